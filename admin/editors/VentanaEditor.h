#pragma once
// The base of the editor windows: a fixed dialog centred over its owner that refuses to be
// closed while one of its writes waits for the RTU. What the close box and Esc do is each
// window's own (Cerrar).

#include "Controles.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

class VentanaEditor : public QDialog {
public:
    explicit VentanaEditor(QWidget* parent = nullptr);

    // The close box and Esc; nothing while a write waits.
    void reject() override;

    // A write of this window sent requests to the RTU and did not end with all of them
    // answered: what the RTU now holds of the block is not known.
    bool EscrituraInterrumpida() const { return interrumpida_; }

protected:
    // Sends one function-16 request of the window's block (editores::EscribirRegistros);
    // true when the RTU answered. From the first request on, the block counts as touched
    // until the whole write ends well (EscrituraCompleta).
    bool EnviarEscritura(int registro, const QString& datos, double esperar, int16_t veces,
                         double puntos = 0);
    void EscrituraCompleta() { interrumpida_ = false; }

    void closeEvent(QCloseEvent* evento) override;
    // What the close box does (hides the window by default, flags unchanged).
    virtual void Cerrar();
    // The window's layout is final: its size is fixed.
    void FijarTamano();
    // Creates in `padre` the buttons "Aceptar" (cmd_0) and "Cancelar" (cmd_1), each running
    // `alPulsar` with its index, and "A&yuda" (cmdAyuda), running `ayuda`. Enter presses none
    // of them, or "Aceptar" when `aceptarPorDefecto`.
    void CrearBotones(QWidget* padre, std::array<QPushButton*, 2>& cmd, QPushButton*& cmdAyuda,
                      std::function<void(int)> alPulsar, std::function<void()> ayuda,
                      bool aceptarPorDefecto = false);

private:
    bool interrumpida_ = false;
};
