/*
 * Implements the base of the editor windows. reject and closeEvent first check the EsperaEscritura
 * mark and then hand over to the overridable Cerrar. EnviarEscritura marks the block as touched
 * before each request, so EscrituraInterrumpida stays true until a subclass calls
 * EscrituraCompleta.
 */
#include "VentanaEditor.h"

#include "Controles.h"
#include "UtilEditores.h"

#include <QCloseEvent>
#include <QLayout>
#include <QPushButton>

VentanaEditor::VentanaEditor(QWidget* parent) : QDialog(parent)
{
    // Only the title bar and the close button are shown, with no minimize or maximize buttons.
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
    // The event is ignored while a write waits and also when the window is already hidden, so a
    // hidden dialog is never really closed.
    if (editores::EsperaEscritura::Esperando(*this) || !isVisible()) {
        evento->ignore();
        return;
    }
    Cerrar();
    // Cerrar decides the outcome: if an override leaves the window visible, the close is
    // cancelled; the default hide lets it go on.
    if (isVisible())
        evento->ignore();
}

bool VentanaEditor::EnviarEscritura(int registro, const QString& datos, double esperar, int16_t veces,
                                    double puntos)
{
    // Set before the send, so a raised error or an unanswered request leaves the block counted as
    // touched.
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

void VentanaEditor::CrearBotones(QWidget* padre, std::array<QPushButton*, 2>& cmd, QPushButton*& cmdAyuda,
                                 std::function<void(int)> alPulsar, std::function<void()> ayuda,
                                 bool aceptarPorDefecto)
{
    cmd[0] = botonNombrado(padre, "cmd_0", QStringLiteral("Aceptar"), aceptarPorDefecto);
    cmd[1] = botonNombrado(padre, "cmd_1", QStringLiteral("Cancelar"));
    cmdAyuda = botonNombrado(padre, "cmdAyuda", QStringLiteral("A&yuda"));
    // Each button passes its own index, 0 for Aceptar and 1 for Cancelar, to the one handler.
    connect(cmd[0], &QPushButton::clicked, this, [alPulsar] { alPulsar(0); });
    connect(cmd[1], &QPushButton::clicked, this, [alPulsar] { alPulsar(1); });
    connect(cmdAyuda, &QPushButton::clicked, this, std::move(ayuda));
}
