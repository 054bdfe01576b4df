#pragma once
// What every monitoring window shares: the wait for the RTU (hourglass, window disabled,
// no second exchange, no closing) and the key filter of the number boxes.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

class BusyCursor;

// While an object of this type lives the window waits for the RTU: the hourglass is shown
// and the window's controls are disabled, so that no second exchange starts on the shared
// link; pending events run at the start and at the end, so that the window repaints.
class EsperaRtu {
public:
    explicit EsperaRtu(QWidget* ventana);
    ~EsperaRtu();
    EsperaRtu(const EsperaRtu&) = delete;
    EsperaRtu& operator=(const EsperaRtu&) = delete;

    // Some window of the program is waiting for the RTU.
    static bool Activa();

private:
    QPointer<QWidget> ventana_;
    bool estabaHabilitada_ = true;
    std::unique_ptr<BusyCursor> cursor_;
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
