/*
 * Checks two event pumps that share one waiting interface. The virtual pump runs on a ManualClock:
 * it runs scheduled actions in time order and moves the clock forward itself. The Qt pump blocks
 * on the real event loop. In both, a wait returns true once its condition holds, or false if the
 * deadline comes first.
 */
#include "EventPump.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <ctime>

TEST(VirtualEventPump, RunsScheduledActionsInTimeOrderAndStopsAtTheDeadline)
{
    ManualClock clock;
    VirtualEventPump pump(clock);
    QStringList seen;
    pump.scheduleAt(300, [&] { seen << QStringLiteral("b"); });
    pump.scheduleAt(100, [&] { seen << QStringLiteral("a"); });
    pump.scheduleAt(5000, [&] { seen << QStringLiteral("late"); });
    // The condition never holds, so the pump runs the actions due at 100 and 300 and stops the
    // clock exactly at the absolute deadline 1000. The action due at 5000 is left pending.
    EXPECT_FALSE(pump.waitUntil(1000, [] { return false; }));
    EXPECT_EQ(clock.nowMs(), 1000);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(pump.pendingActions(), 1);
}

TEST(VirtualEventPump, AWaitEndsAsSoonAsItsConditionHolds)
{
    ManualClock clock;
    clock.set(10'000);
    VirtualEventPump pump(clock);
    bool arrived = false;
    pump.scheduleIn(250, [&] { arrived = true; });
    // waitFor is relative to the clock's 10000, and the action is due at 10250. The wait ends
    // there once the flag is set, well short of 13000.
    EXPECT_TRUE(pump.waitFor(3000, [&] { return arrived; }));
    EXPECT_EQ(clock.nowMs(), 10'250);
}

TEST(QtEventPump, WakesForAnEventBeforeTheDeadline)
{
    QtEventPump pump;
    bool fired = false;
    QTimer::singleShot(30, [&] { fired = true; });
    const qint64 start = pump.clock().nowMs();
    EXPECT_TRUE(pump.waitFor(5000, [&] { return fired; }));
    EXPECT_LT(pump.clock().nowMs() - start, 2000);
}

TEST(QtEventPump, AWaitWithNothingHappeningCostsNoCpu)
{
    QtEventPump pump;
    const std::clock_t cpu0 = std::clock();
    const qint64 start = pump.clock().nowMs();
    EXPECT_FALSE(pump.waitFor(600, [] { return false; }));
    const qint64 elapsed = pump.clock().nowMs() - start;
    // std::clock measures process CPU time, not wall time, so a spinning wait would show up here.
    const double cpuMs = double(std::clock() - cpu0) * 1000.0 / CLOCKS_PER_SEC;
    EXPECT_GE(elapsed, 600);
    EXPECT_LT(elapsed, 3000);
    // A spinning wait would use about the whole 600 ms; blocking uses almost none.
    EXPECT_LT(cpuMs, 150.0);
}
