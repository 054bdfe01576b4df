/*
 * Waits until a condition holds or a deadline passes. The Qt pump blocks in the real event loop.
 * The virtual pump moves a manual clock from one scheduled action to the next, running each action
 * once it is due.
 */
#include "EventPump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

bool EventPump::waitFor(qint64 ms, const std::function<bool()>& done)
{
    const qint64 deadline = clock().nowMs() + ms;
    // A null condition becomes one that never holds, so waitFor spends the whole time.
    return waitUntil(deadline, done ? done : [] { return false; });
}

EventPump& EventPump::system()
{
    static QtEventPump pump;
    return pump;
}

QtEventPump::QtEventPump(const Clock& clock) : clock_(clock) {}

void QtEventPump::processPending()
{
    if (!QCoreApplication::instance())
        return;
    // Posted events are delivered first, then whatever else is waiting.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtEventPump::waitUntil(qint64 deadlineMs, const std::function<bool()>& done)
{
    // A condition that already holds returns at once, without running any event.
    if (done && done())
        return true;
    if (!QCoreApplication::instance()) {
        // Without an event loop there is nothing to wake for: sleep until the deadline.
        const qint64 left = deadlineMs - clock_.nowMs();
        if (left > 0)
            QThread::msleep(quint64(left));
        // After sleeping, the result rests only on a last check of the condition.
        return done && done();
    }
    // A timer wakes the blocking wait at the deadline; every other event (socket data,
    // serial data, user input) wakes it too, so the condition is checked after each one.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    auto* dispatcher = QAbstractEventDispatcher::instance();
    while (true) {
        if (done && done())
            return true;
        const qint64 left = deadlineMs - clock_.nowMs();
        if (left <= 0)
            break;
        // The timer is capped at one day so the int cannot overflow. A longer wait restarts the
        // timer for the rest on each pass.
        deadline.start(int(std::min<qint64>(left, 24LL * 3600 * 1000)));
        QCoreApplication::sendPostedEvents();
        if (dispatcher)
            dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // At the deadline one last check still counts a condition met just then.
    return done && done();
}

VirtualEventPump::VirtualEventPump(ManualClock& clock) : clock_(clock) {}

void VirtualEventPump::runDue()
{
    while (!actions_.empty() && actions_.begin()->first <= clock_.nowMs()) {
        // The action is taken out before it runs, so it may schedule others or pump again safely.
        auto action = std::move(actions_.begin()->second);
        actions_.erase(actions_.begin());
        action();
    }
}

void VirtualEventPump::processPending()
{
    if (onPump_)
        onPump_();
    runDue();
}

bool VirtualEventPump::waitUntil(qint64 deadlineMs, const std::function<bool()>& done)
{
    while (true) {
        processPending();
        if (done && done())
            return true;
        if (clock_.nowMs() >= deadlineMs)
            return false;
        qint64 next = deadlineMs;
        if (!actions_.empty() && actions_.begin()->first < next)
            next = std::max(actions_.begin()->first, clock_.nowMs());
        // Forcing one millisecond ahead keeps the loop moving. Example: now 0, action at 20,
        // deadline 50 sets the clock to 20, and the next pass runs it.
        if (next == clock_.nowMs())
            next = clock_.nowMs() + 1;
        clock_.set(std::min(next, deadlineMs));
    }
}

void VirtualEventPump::scheduleAt(qint64 atMs, std::function<void()> action)
{
    actions_.emplace(atMs, std::move(action));
}

void VirtualEventPump::scheduleIn(qint64 delayMs, std::function<void()> action)
{
    // The delay counts from the manual clock's current time, not from real time.
    scheduleAt(clock_.nowMs() + delayMs, std::move(action));
}
