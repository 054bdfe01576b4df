#pragma once
// The monotonic clock behind every wait, and a test clock that a test moves by hand.

#include <QElapsedTimer>
#include <QtGlobal>

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic scale (never jumps with the time of day).
    virtual qint64 nowMs() const = 0;

    // The real clock of the process.
    static Clock& system();
};

class SteadyClock : public Clock {
public:
    SteadyClock();
    qint64 nowMs() const override;

private:
    QElapsedTimer timer_;
};

class ManualClock : public Clock {
public:
    qint64 nowMs() const override { return now_; }
    void advance(qint64 ms) { now_ += ms; }
    void set(qint64 ms) { now_ = ms; }

private:
    qint64 now_ = 0;
};
