#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

using testing_support::ManualClock;

TEST(ClockTest, ManualTimeFiresDueCallsInDeadlineOrder) {
    ManualClock clock;
    auto& c = pf::Clock::shared();
    std::vector<int> order;
    c.schedule(300, [&] { order.push_back(3); });
    c.schedule(100, [&] { order.push_back(1); });
    c.schedule(100, [&] { order.push_back(2); });  // same deadline: scheduling order
    clock.advance(99);
    EXPECT_TRUE(order.empty());
    clock.advance(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    clock.advance(1000);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(ClockTest, CancelByTargetLeavesOtherTargetsAlone) {
    ManualClock clock;
    auto& c = pf::Clock::shared();
    int a = 0, b = 0, one = 0;
    const int targetA = 0, targetB = 0;
    c.schedule(
        10, [&] { ++a; }, &targetA);
    c.schedule(
        20, [&] { ++a; }, &targetA);
    c.schedule(
        10, [&] { ++b; }, &targetB);
    const auto id = c.schedule(
        10, [&] { ++one; }, &targetB);
    EXPECT_EQ(c.pendingCount(&targetA), 2);
    c.cancelTarget(&targetA);
    c.cancel(id);
    clock.advance(100);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(one, 0);
}

TEST(ClockTest, RepeatingTimerSeesItsOwnDeadlineAndStopsWhenCancelled) {
    ManualClock clock(1000000);
    auto& c = pf::Clock::shared();
    const qint64 start = c.now();
    std::vector<qint64> seen;
    pf::Clock::TimerId id = 0;
    id = c.repeat(500, [&] {
        seen.push_back(c.now() - start);
        if (seen.size() == 3) c.cancel(id);
    });
    clock.advance(5000);
    EXPECT_EQ(seen, (std::vector<qint64>{500, 1000, 1500}));
    EXPECT_EQ(c.wallTime(), 1000000 + 5000);
    EXPECT_FALSE(c.isScheduled(id));
}

TEST(ClockTest, AGoneOwnerNeverGetsItsCallsAndOtherOwnersKeepTheirs) {
    struct Case {
        const char* name;
        bool blockSignals;  // destroyed without its destruction being heard
    };
    const Case cases[] = {{"destroyed", false}, {"destroyed with signals blocked", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        auto& clk = pf::Clock::shared();
        auto gone = std::make_unique<QObject>();
        QObject stays;
        int goneCalls = 0, staysCalls = 0;
        clk.schedule(
            100, [&] { ++goneCalls; }, gone.get());
        clk.repeat(
            50, [&] { ++goneCalls; }, gone.get());
        clk.repeat(
            50, [&] { ++staysCalls; }, &stays);
        EXPECT_EQ(clk.pendingCount(gone.get()), 2);
        clock.advance(50);
        EXPECT_EQ(goneCalls, 1);
        gone->blockSignals(c.blockSignals);
        gone.reset();
        if (!c.blockSignals) EXPECT_EQ(clk.pendingCount(), 1);
        clock.advance(1000);
        EXPECT_EQ(goneCalls, 1);
        EXPECT_EQ(staysCalls, 21);
        EXPECT_EQ(clk.pendingCount(), 1);  // a gone owner's timer is dropped at its next tick
        clk.cancelTarget(&stays);
    }
}

TEST(ClockTest, CallScheduledFromCallbackInsideWindowFiresInSamePass) {
    ManualClock clock;
    auto& c = pf::Clock::shared();
    int fired = 0;
    c.schedule(100, [&] { c.schedule(100, [&] { ++fired; }); });
    clock.advance(250);
    EXPECT_EQ(fired, 1);
}

TEST(DispatcherTest, BackgroundWorkHopsBackToTheMainThread) {
    std::atomic<bool> ranOffMain{false};
    bool doneOnMain = false;
    bool done = false;
    pf::Dispatcher::background([&] { ranOffMain = !pf::Dispatcher::isMainThread(); },
                               [&] {
                                   doneOnMain = pf::Dispatcher::isMainThread();
                                   done = true;
                               });
    ASSERT_TRUE(testing_support::spinUntil([&] { return done; }));
    EXPECT_TRUE(ranOffMain);
    EXPECT_TRUE(doneOnMain);
    EXPECT_EQ(pf::Dispatcher::backgroundPending(), 0);
}
