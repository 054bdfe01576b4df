#pragma once
// Every window's controls: the widget classes the windows' headers name, declared once, and
// the making of the controls: each control gets its name (its objectName, by which the tests
// and the help find it) as it is created, and the windows' push buttons take their part in
// the Enter key in one of two ways.

#include <QString>
#include <initializer_list>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The control, named.
template <class Control>
Control* nombrar(Control* control, const char* nombre)
{
    control->setObjectName(QString::fromUtf8(nombre));
    return control;
}
template <class Control>
Control* nombrar(Control* control, const QString& nombre)
{
    control->setObjectName(nombre);
    return control;
}

// A push button of the window, named: its default button (Enter presses it) when
// `porDefecto`, otherwise a button that Enter never presses, whatever has the focus.
QPushButton* botonNombrado(QWidget* padre, const char* nombre, const QString& texto, bool porDefecto = false);

// The window's name, caption and help context.
void prepararVentana(QWidget* ventana, const char* nombre, const QString& titulo, int contextoAyuda);

// A grid of controls given row by row, each row's controls in columns 0, 1, 2, ... (a null
// entry leaves its cell empty); the layout of `padre` when one is given.
QGridLayout* rejilla(std::initializer_list<std::initializer_list<QWidget*>> filas, QWidget* padre = nullptr);
