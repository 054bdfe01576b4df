#pragma once
// What every monitoring window shares: its set-up as a fixed dialog, its row of help and
// close buttons, the wait for the RTU (hourglass, window disabled, no second exchange, no
// closing) and the key filter of the number boxes.

#include "Controles.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

class BusyCursor;

// The window's name, caption and help context, as a fixed dialog (no resizing, no minimise
// or maximise button) with its close box.
void PrepararVentanaRtu(QWidget* ventana, const char* nombre, const QString& titulo, int contextoAyuda);

// The bottom row of a window: its help button on the left, its close button on the right.
void FilaAyudaCerrar(QHBoxLayout* fila, QPushButton* ayuda, QPushButton* cerrar);

// While an object of this type lives the window waits for the RTU: the hourglass is shown
// and the window's controls are disabled, so that no second exchange starts on the shared
// link; pending events run at the start and at the end, so that the window repaints.
class EsperaRtu {
public:
    explicit EsperaRtu(QWidget* ventana);
    ~EsperaRtu();
    EsperaRtu(const EsperaRtu&) = delete;
    EsperaRtu& operator=(const EsperaRtu&) = delete;

    // Some window of the program is waiting for the RTU or runs a command that does.
    static bool Activa();

private:
    QPointer<QWidget> ventana_;
    bool estabaHabilitada_ = true;
    std::unique_ptr<BusyCursor> cursor_;
};

// While an object of this type lives a command of a window that talks to the RTU runs (its
// questions and messages included): no other command starts and no window closes. The
// window stays enabled, so that its message boxes work; only the waits disable it.
class OrdenEnCurso {
public:
    OrdenEnCurso();
    ~OrdenEnCurso();
    OrdenEnCurso(const OrdenEnCurso&) = delete;
    OrdenEnCurso& operator=(const OrdenEnCurso&) = delete;
};

// Key filter of a number box: digits and control characters (codes 0 to 31, such as
// Backspace) pass, as do keys that type nothing (arrows, Home, ...); any other key is
// dropped with a beep.
class FiltroDigitos : public QObject {
public:
    explicit FiltroDigitos(QObject* parent) : QObject(parent) {}
    // Installs a filter on the widget (owned by it).
    static void Instalar(QWidget* caja);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
