/*
 * Holds the shared set-up of the monitoring windows and their waiting state. g_esperas counts the
 * living EsperaRtu objects and g_ordenes the living OrdenEnCurso objects. Activa is true while
 * either count is above zero or the link reports itself busy. EsperaRtu disables its window and
 * shows the busy cursor, and on destruction gives the window back its former enabled state.
 * FiltroDigitos drops typed keys other than digits and control characters.
 */
#include "VentanaRtu.h"

#include "EnlaceRtu.h"
#include "HelpService.h"
#include "UiUtil.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace {
int g_esperas = 0;
int g_ordenes = 0;
}

void PrepararVentanaRtu(QWidget* ventana, const char* nombre, const QString& titulo, int contextoAyuda)
{
    ventana->setObjectName(QString::fromUtf8(nombre));
    ventana->setWindowTitle(titulo);
    ventana->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                            | Qt::WindowCloseButtonHint);
    help::setHelpContext(ventana, contextoAyuda);
}

void FilaAyudaCerrar(QHBoxLayout* fila, QPushButton* ayuda, QPushButton* cerrar)
{
    fila->addWidget(ayuda);
    fila->addStretch();
    fila->addWidget(cerrar);
}

OrdenEnCurso::OrdenEnCurso() { ++g_ordenes; }
OrdenEnCurso::~OrdenEnCurso() { --g_ordenes; }

EsperaRtu::EsperaRtu(QWidget* ventana) : ventana_(ventana)
{
    ++g_esperas;
    cursor_ = std::make_unique<BusyCursor>();
    if (ventana_) {
        // Nested waits on one window restore correctly when they end in reverse order: the inner
        // one finds the window disabled and leaves it disabled.
        estabaHabilitada_ = ventana_->isEnabled();
        ventana_->setEnabled(false);
    }
    QCoreApplication::processEvents();
}

EsperaRtu::~EsperaRtu()
{
    // The QPointer is null if the window was destroyed during the wait, and then the restore is
    // skipped.
    if (ventana_)
        ventana_->setEnabled(estabaHabilitada_);
    cursor_.reset();
    --g_esperas;
    QCoreApplication::processEvents();
}

bool EsperaRtu::Activa()
{
    return g_esperas > 0 || g_ordenes > 0 || enlace::Ocupado();
}

void FiltroDigitos::Instalar(QWidget* caja)
{
    // The box is the filter's parent, so the filter is deleted with it.
    caja->installEventFilter(new FiltroDigitos(caja));
}

bool FiltroDigitos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const QString texto = tecla->text();
        if (texto.isEmpty())
            return false;
        const QChar c = texto.at(0);
        // Only the first character is checked: '7', Backspace (8) and Delete (127) pass, while 'a'
        // is dropped.
        if (c.unicode() < 32 || c.unicode() == 127 || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
        ui::beep();
        // Returning true consumes the key, so the box never receives it.
        return true;
    }
    return QObject::eventFilter(objeto, evento);
}
