#include "KeyboardIndicators.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace {
KeyboardIndicators::LockReader& installedReader()
{
    static KeyboardIndicators::LockReader reader;
    return reader;
}
} // namespace

KeyboardIndicators::KeyboardIndicators(QObject* parent) : QObject(parent)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

KeyboardIndicators::~KeyboardIndicators()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

std::optional<KeyboardLocks> KeyboardIndicators::locks()
{
    if (installedReader())
        return installedReader()();
    return systemLocks();
}

void KeyboardIndicators::setLockReader(LockReader reader)
{
    installedReader() = std::move(reader);
}

bool KeyboardIndicators::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A key event reaches the window first and then its way through the widgets: it is
        // counted once, at the window.
        if (!watched->isWindowType())
            break;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Insert && !key->isAutoRepeat())
            insert_ = !insert_;
        if (changed_)
            changed_();
        break;
    }
    case QEvent::ApplicationStateChange:
        // The locks may have changed while another program had the keyboard.
        if (watched == QCoreApplication::instance() && changed_)
            changed_();
        break;
    default:
        break;
    }
    return false;
}
