#pragma once
// The base of the editor windows: a fixed dialog centred over its owner that refuses to be
// closed while one of its writes waits for the RTU. What the close box and Esc do is each
// window's own (Cerrar).

#include <QDialog>

class VentanaEditor : public QDialog {
public:
    explicit VentanaEditor(QWidget* parent = nullptr);

    // The close box and Esc; nothing while a write waits.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* evento) override;
    // What the close box does (hides the window by default, flags unchanged).
    virtual void Cerrar();
    // The window's layout is final: its size is fixed.
    void FijarTamano();
};
