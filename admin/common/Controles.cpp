#include "Controles.h"

#include "HelpService.h"

#include <QPushButton>

QPushButton* botonNombrado(QWidget* padre, const char* nombre, const QString& texto, bool porDefecto)
{
    auto* boton = nombrar(new QPushButton(texto, padre), nombre);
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
