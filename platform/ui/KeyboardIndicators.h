#pragma once
// The keyboard's state for a status bar: Caps Lock and Num Lock as the display system
// reports its lock indicators (the X11 keyboard extension, on the xcb platform; other
// platforms do not tell them), and the program's own Insert toggle, switched by every press
// of the Insert key in the program.

#include <QObject>

#include <functional>
#include <optional>

struct KeyboardLocks {
    bool capsLock = false;
    bool numLock = false;
};

class KeyboardIndicators : public QObject {
public:
    // Watches the program's key presses and activation; `changed` runs whenever the states
    // may have changed.
    explicit KeyboardIndicators(QObject* parent = nullptr);
    ~KeyboardIndicators() override;

    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }

    // The lock states, or nothing where the display system does not tell them.
    static std::optional<KeyboardLocks> locks();
    // The Insert toggle: off at start, switched by every press of the Insert key.
    bool insert() const { return insert_; }

    using LockReader = std::function<std::optional<KeyboardLocks>()>;
    // Tests: a reader in place of the display system; an empty one goes back to it.
    static void setLockReader(LockReader reader);
    // What the display system tells (see KeyboardLocks.cpp); nothing where it tells nothing.
    static std::optional<KeyboardLocks> systemLocks();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> changed_;
    bool insert_ = false;
};
