/*
 * Makes named controls, sets a window's name, caption and help context, and lays controls out in a
 * grid by row and column.
 */
#include "Controles.h"

#include "HelpService.h"

#include <QGridLayout>
#include <QPushButton>

QPushButton* botonNombrado(QWidget* padre, const char* nombre, const QString& texto, bool porDefecto)
{
    auto* boton = nombrar(new QPushButton(texto, padre), nombre);
    // Without this a push button in a dialog can become the one Enter presses while it has the
    // focus.
    if (porDefecto)
        boton->setDefault(true);
    else
        boton->setAutoDefault(false);
    return boton;
}

void prepararVentana(QWidget* ventana, const char* nombre, const QString& titulo, int contextoAyuda)
{
    ventana->setObjectName(QString::fromUtf8(nombre));
    ventana->setWindowTitle(titulo);
    help::setHelpContext(ventana, contextoAyuda);
}

QGridLayout* rejilla(std::initializer_list<std::initializer_list<QWidget*>> filas, QWidget* padre)
{
    // Given a parent, the layout is installed on it; without one the caller must place it.
    auto* grid = padre ? new QGridLayout(padre) : new QGridLayout;
    int fila = 0;
    for (const auto& controles : filas) {
        int columna = 0;
        for (QWidget* control : controles) {
            if (control)
                grid->addWidget(control, fila, columna);
            // Advanced for null entries too, so a null leaves its column empty rather than
            // shifting the rest left.
            ++columna;
        }
        ++fila;
    }
    return grid;
}
