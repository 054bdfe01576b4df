#include "VentanaEditor.h"

#include "UtilEditores.h"

#include <QCloseEvent>
#include <QLayout>

VentanaEditor::VentanaEditor(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
}

void VentanaEditor::reject()
{
    if (editores::EsperaEscritura::Esperando(*this))
        return;
    Cerrar();
}

void VentanaEditor::closeEvent(QCloseEvent* evento)
{
    if (editores::EsperaEscritura::Esperando(*this) || !isVisible()) {
        evento->ignore();
        return;
    }
    Cerrar();
    if (isVisible())
        evento->ignore();
}

bool VentanaEditor::EnviarEscritura(int registro, const QString& datos, double esperar, int16_t veces,
                                    double puntos)
{
    interrumpida_ = true;
    return editores::EscribirRegistros(registro, datos, esperar, veces, puntos);
}

void VentanaEditor::Cerrar()
{
    hide();
}

void VentanaEditor::FijarTamano()
{
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
}
