/*
 * Checks the shared pf::Clock under hand-driven time and the hand-over between background work and
 * the main thread. In the clock tests a ManualClock comes first, calls are scheduled on
 * pf::Clock::shared(), and advance() runs those whose deadline falls inside the step. The
 * dispatcher tests use real threads instead, and spinUntil() lets the main thread take the calls
 * that come back to it.
 */
#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QObject>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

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
    // Only the addresses matter, as the names of two owners; the equal values play no part.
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
    // Cancels one call by its id. The other call with the same target must still run, which is why
    // b ends at 1.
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
    // Declared ahead of the timer because the callback captures it by reference to cancel itself.
    // It is assigned before the first tick, since ticks only come from advance().
    pf::Clock::TimerId id = 0;
    id = c.repeat(500, [&] {
        // All three ticks fall inside one advance(5000), yet each reads its own deadline from
        // now() and not the end of the step.
        seen.push_back(c.now() - start);
        if (seen.size() == 3) c.cancel(id);
    });
    clock.advance(5000);
    EXPECT_EQ(seen, (std::vector<qint64>{500, 1000, 1500}));
    // Wall time starts at the value given to ManualClock and goes on to the end of the step,
    // although the timer stopped at 1500.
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
        // At 50 ms only the repeating timer has fired; the single call at 100 ms is still waiting
        // when its owner goes.
        EXPECT_EQ(goneCalls, 1);
        // Blocking signals also holds back QObject::destroyed, so the clock must find out in some
        // other way that the owner is gone.
        gone->blockSignals(c.blockSignals);
        gone.reset();
        // When the destruction is heard, both calls go at once and just the other owner's timer is
        // left. When it is not, they may stay listed until they fall due, so the count is checked
        // only after time has moved.
        if (!c.blockSignals) {
            EXPECT_EQ(clk.pendingCount(), 1);
        }
        clock.advance(1000);
        EXPECT_EQ(goneCalls, 1);
        // 1050 ms in all at one tick every 50 ms makes 21.
        EXPECT_EQ(staysCalls, 21);
        EXPECT_EQ(clk.pendingCount(), 1);  // a gone owner's timer is dropped at its next tick
        // The callback refers to counters local to this round of the loop, so the timer must not
        // outlive them.
        clk.cancelTarget(&stays);
    }
}

TEST(ClockTest, CallScheduledFromCallbackInsideWindowFiresInSamePass) {
    ManualClock clock;
    auto& c = pf::Clock::shared();
    int fired = 0;
    // The inner delay counts from the outer call's deadline: 100 + 100 = 200, inside the 250 ms
    // step. Counted from the end of the step it would be due at 350 and missed.
    c.schedule(100, [&] { c.schedule(100, [&] { ++fired; }); });
    clock.advance(250);
    EXPECT_EQ(fired, 1);
}

TEST(DispatcherTest, BackgroundWorkHopsBackToTheMainThread) {
    // Atomic because a worker thread writes it; the two plain flags below are written by the
    // completion, which runs on the main thread.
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

// Background work may wait for the main thread (a service call hands its result over that way)
// while the main thread waits for Qt's own pool (a large picture is converted or scaled there in
// slices). The work keeps off that pool: with it down to one thread, as on one core, a picture
// converted while the work waits still comes out, and the work then finishes.
TEST(DispatcherTest, WorkWaitingForTheMainThreadLeavesQtsPoolToThePictures) {
    QThreadPool* qtPool = QThreadPool::globalInstance();
    const int threads = qtPool->maxThreadCount();
    // Runs on every way out, including an early return from a failed ASSERT, so later tests get
    // the pool's old size back.
    const auto restore = qScopeGuard([&] { qtPool->setMaxThreadCount(threads); });
    qtPool->setMaxThreadCount(1);
    struct State {
        std::atomic<bool> started{false};
        std::atomic<bool> onQtPool{false};
        bool handedOver = false;
        bool done = false;
    };
    // Shared with both callbacks, so it still exists for them if the test returns early.
    auto state = std::make_shared<State>();
    pf::Dispatcher::background(
        [state, qtPool] {
            // Stored before "started" is set, so the main thread reads a settled answer once its
            // waiting loop ends.
            state->onQtPool = qtPool->contains(QThread::currentThread());
            state->started = true;
            // Blocks the worker until the main thread runs the call, which cannot happen before
            // spinUntil() below.
            pf::Dispatcher::mainSync([state] { state->handedOver = true; });
        },
        [state] { state->done = true; });
    while (!state->started) QThread::yieldCurrentThread();
    // Has to stop the test here: with the pool's only thread taken by the waiting work, the
    // conversion below could not finish.
    ASSERT_FALSE(state->onQtPool) << "a picture converted now would wait for ever";
    QImage picture(1024, 1024, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QImage converted = picture.convertToFormat(QImage::Format_RGB666);
    EXPECT_EQ(converted.pixelColor(512, 512), QColor(Qt::red));
    // The main thread has not handled its queue since the work began, so the picture came out
    // while the worker was still blocked. The flag needs no atomic, as only the main thread
    // touches it.
    EXPECT_FALSE(state->handedOver) << "the work was still waiting";
    ASSERT_TRUE(testing_support::spinUntil([&] { return state->done; }));
    EXPECT_TRUE(state->handedOver);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
