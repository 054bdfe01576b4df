/*
 * The process clock counts milliseconds from its first use.
 */
#include "Clock.h"

SteadyClock::SteadyClock() { timer_.start(); }

qint64 SteadyClock::nowMs() const { return timer_.elapsed(); }

Clock& Clock::system()
{
    static SteadyClock clock;
    return clock;
}
