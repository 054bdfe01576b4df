#pragma once
// Letting pending events run, and waiting for a condition or a deadline. The real pump
// blocks in the Qt event loop (no busy spinning): it wakes for each event and at the
// deadline. The virtual pump runs scheduled actions in virtual time, so that retries and
// long waits run at once in tests.

#include "Clock.h"

#include <functional>
#include <map>

class EventPump {
public:
    virtual ~EventPump() = default;
    virtual const Clock& clock() const = 0;
    // Lets every pending event run, then returns.
    virtual void processPending() = 0;
    // Runs events until `done()` is true or the clock reaches `deadlineMs`. Returns done().
    virtual bool waitUntil(qint64 deadlineMs, const std::function<bool()>& done) = 0;
    // Waits for the given time, letting events run.
    bool waitFor(qint64 ms, const std::function<bool()>& done = {});

    // The real pump of the process (the Qt event loop on the system clock).
    static EventPump& system();
};

class QtEventPump : public EventPump {
public:
    explicit QtEventPump(const Clock& clock = Clock::system());
    const Clock& clock() const override { return clock_; }
    void processPending() override;
    bool waitUntil(qint64 deadlineMs, const std::function<bool()>& done) override;

private:
    const Clock& clock_;
};

// Virtual time: waitUntil() jumps the clock from one scheduled action to the next, running
// each at its time, until the condition holds or the deadline passes.
class VirtualEventPump : public EventPump {
public:
    explicit VirtualEventPump(ManualClock& clock);
    const Clock& clock() const override { return clock_; }
    void processPending() override;
    bool waitUntil(qint64 deadlineMs, const std::function<bool()>& done) override;

    // Runs `action` when the virtual clock reaches `atMs` (during a wait or processPending).
    void scheduleAt(qint64 atMs, std::function<void()> action);
    void scheduleIn(qint64 delayMs, std::function<void()> action);
    // Called on every processPending() and every step of a wait (e.g. to feed input).
    void setOnPump(std::function<void()> hook) { onPump_ = std::move(hook); }
    int pendingActions() const { return int(actions_.size()); }

private:
    void runDue();
    ManualClock& clock_;
    std::multimap<qint64, std::function<void()>> actions_;
    std::function<void()> onPump_;
};
