#pragma once
// Small user-interface services: the beep, the busy cursor, Qt's own texts in Spanish.

#include <functional>

class QCoreApplication;

namespace ui {

// Sounds the beep (through the handler a test installed, if any).
void beep();
// Installs a beep handler (an empty one restores the real beep).
void setBeepHandler(std::function<void()> handler);

// Loads Qt's Spanish translations (standard dialogs and buttons). False when they are not
// installed.
bool installSpanishTranslations(QCoreApplication& app);

} // namespace ui

// The hourglass while an object of this type lives.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
