/*
 * Checks how pf::View::animate and pf::Animation put a block's changes on a view over time. Most
 * tests create a ManualClock before the view, start an animation, then step time with advance()
 * and compare the frame, the alpha and the completion's flag with values worked out by hand. The
 * number of running animations is shared by the whole process, so those tests also check that it
 * is back at 0 at the end. The last test needs no clock: it swaps in a driver that records the
 * request, and must take it out again.
 */
#include "platform/View.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::ManualClock;

namespace {

TEST(AnimationTest, FinalValuesAtOnceAndCompletionAfterDelayPlusDuration) {
    struct Case {
        double duration, delay;
        qint64 valuesAtMs, completionAtMs;
        pf::Animation::Options options = pf::Animation::CurveEaseInOut;
        double repeatCount = 0;
    };
    using A = pf::Animation;
    // For the second case the delay of 0.1 s puts the values at 100 ms, and the 0.25 s duration
    // puts the completion at 100 + 250 = 350 ms.
    for (const Case& c : {Case{0.3, 0, 0, 300}, Case{0.25, 0.1, 100, 350}, Case{0, 0, 0, 0},
                          // Repeated without a duration: nothing to play, done at once.
                          Case{0, 0, 0, 0, A::CurveLinear | A::Autoreverse, 3}}) {
        SCOPED_TRACE(c.completionAtMs);
        ManualClock clock;
        pf::View view(QRectF(0, 0, 100, 100));
        int finished = 0;
        bool finishedFlag = false;
        const auto change = [&] {
            view.setAlpha(0);
            view.setFrame(QRectF(-320, 0, 100, 100));
        };
        const auto done = [&](bool f) {
            ++finished;
            finishedFlag = f;
        };
        // Only the last case carries Autoreverse, so it alone takes the repeating entry point; the
        // others go through the view's one-shot call.
        if (c.options.testFlag(A::Autoreverse))
            pf::Animation::animateRepeating(c.duration, c.delay, c.options, c.repeatCount, change, done);
        else
            pf::View::animate(c.duration, c.delay, c.options, change, done);
        // With a delay the view must still show its old alpha after the call returns. Without one
        // the final values are expected at once, before the clock has moved.
        if (c.valuesAtMs > 0) {
            EXPECT_EQ(view.alpha(), 1.0);
            clock.advance(c.valuesAtMs);
        }
        EXPECT_EQ(view.alpha(), 0.0);
        EXPECT_EQ(view.frame().x(), -320);
        if (c.completionAtMs > c.valuesAtMs) {
            // Stops one millisecond short of the completion, so a callback that came early is
            // caught: 350 - 100 - 1 = 249 ms for the delayed case.
            clock.advance(c.completionAtMs - c.valuesAtMs - 1);
            EXPECT_EQ(finished, 0);
            clock.advance(1);
        } else {
            // Nothing is left to wait for, but a completion may still be queued on the clock;
            // advancing by 0 runs what is already due.
            clock.advance(0);
        }
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(finishedFlag);
        EXPECT_EQ(pf::Animation::runningCount(), 0);
    }
}

TEST(AnimationTest, RepeatedAndReversedRunsMoveOnTheClockAndEndOnTheBlocksValues) {
    using A = pf::Animation;
    // One run takes a second after half a second's delay, linearly from x 0 to x 100; where x
    // stands at times after the request (the end of every case is its completion).
    struct Sample {
        qint64 atMs;
        double x;
    };
    // Elapsed time counts from the request, so 500 ms of delay come off first. In "three runs
    // there and back", 4000 ms is 3500 ms of play: the second run's way back is half done, hence
    // 50. The eased case expects 100 * (3t² - 2t³), which is 15.625 at t = 0.25, and the same
    // value at 2250 ms with a quarter of the way back left.
    const struct {
        const char* name;
        A::Options options;
        double repeatCount;
        std::vector<Sample> samples;
        // Delay plus runs times one second, doubled when each run also comes back: 500 + 3 * 2 *
        // 1000 = 6500.
        qint64 completionAtMs;
    } cases[] = {
        {"two runs",
         A::CurveLinear | A::Repeat,
         2,
         {{400, 0}, {1000, 50}, {1480, 98}, {1520, 2}, {2000, 50}},
         2500},
        {"one run there and back",
         A::CurveLinear | A::Autoreverse,
         0,
         {{1000, 50}, {1500, 100}, {2000, 50}, {2480, 2}},
         2500},
        {"three runs there and back",
         A::CurveLinear | A::Autoreverse | A::Repeat,
         3,
         {{1500, 100}, {2500, 0}, {3000, 50}, {3500, 100}, {4000, 50}, {5000, 50}, {6000, 50}},
         6500},
        {"eased both ways",
         A::CurveEaseInOut | A::Autoreverse,
         0,
         {{750, 15.625}, {1000, 50}, {2250, 15.625}},
         2500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        pf::View view(QRectF(0, 0, 100, 100));
        int finished = 0;
        // An unfinished completion adds 100 instead of 1, so the later comparison with 1 proves
        // both that it ran once and that it reported true.
        A::animateRepeating(
            1.0, 0.5, c.options, c.repeatCount, [&] { view.setFrame(QRectF(100, 0, 100, 100)); },
            [&](bool f) { finished += f ? 1 : 100; });
        qint64 now = 0;
        for (const Sample& s : c.samples) {
            // advance() takes a step and not a point in time, so the previous sample's time is
            // subtracted.
            clock.advance(s.atMs - now);
            now = s.atMs;
            SCOPED_TRACE(s.atMs);
            // A frame every 16 ms: at most 1.6 points behind.
            EXPECT_NEAR(view.frame().x(), s.x, 1.7);
            EXPECT_EQ(view.frame().size(), QSizeF(100, 100));
            EXPECT_EQ(finished, 0);
        }
        // The extra frame is there because the end may only be noticed at the first frame tick
        // after it.
        clock.advance(c.completionAtMs - now + A::kFrameMs);
        EXPECT_EQ(finished, 1);
        // Holds for the reversed runs too: they travel back to 0, yet the view ends on the value
        // the block set.
        EXPECT_EQ(view.frame().x(), 100);
        EXPECT_EQ(A::runningCount(), 0);
        clock.advance(1000);
        EXPECT_EQ(view.frame().x(), 100);
    }
}

TEST(AnimationTest, AnEndlessAnimationGoesBackAndForthUntilItsViewIsGone) {
    ManualClock clock;
    // On the heap, so that it can be deleted while its animation is still running.
    auto* view = new pf::View(QRectF(0, 0, 100, 100));
    std::vector<bool> finished;
    pf::Animation::animateRepeating(
        2.0, 0, pf::Animation::CurveLinear | pf::Animation::Autoreverse, HUGE_VAL,
        [view] {
            view->setFrame(QRectF(-200, 0, 100, 100));
            view->setAlpha(0.5);
        },
        [&](bool f) { finished.push_back(f); });
    // Ten minutes on, still swinging: at each period's quarter marks, left, halfway, right.
    clock.advance(600000);
    // One period is 4 s, 2 s each way, so 600000 ms is exactly 150 periods and the swing stands at
    // x 0 when the loop starts. The view covers 0.1 points a millisecond, 1.6 a frame, so the
    // tolerance of 3.3 allows about two frames of lag.
    for (const double x : {-100.0, -200.0, -100.0, 0.0, -100.0, -200.0}) {
        clock.advance(1000);
        EXPECT_NEAR(view->frame().x(), x, 3.3);
        // Alpha runs from 1 to 0.5 while x runs from 0 to -200, so both must show the same
        // progress: x -100 goes with alpha 0.75.
        EXPECT_NEAR(view->alpha(), 1.0 + x / 400.0, 0.01);
    }
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(pf::Animation::runningCount(), 1);
    delete view;
    // The animation is given one frame to find its view gone; it then ends and reports false,
    // without touching the deleted view.
    clock.advance(pf::Animation::kFrameMs);
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(pf::Animation::runningCount(), 0);
}

// A stopped animation, waiting for its delay or running, moves its view no more, and its
// completion hears that it did not finish; stopping it again, or a made-up id, does nothing.
TEST(AnimationTest, AStoppedAnimationLeavesItsViewWhereItStands) {
    // Stopped at 1500 ms, the second case has played 500 ms of a 2000 ms way to -200, which is
    // -50.
    const struct {
        const char* name;
        qint64 stopAtMs;
        double x;  // where the view stands from then on
    } cases[] = {{"waiting for its delay", 500, 0}, {"running", 1500, -50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        pf::View view(QRectF(0, 0, 100, 100));
        std::vector<bool> finished;
        const pf::Clock::TimerId run = pf::Animation::animateRepeating(
            2.0, 1.0, pf::Animation::CurveLinear | pf::Animation::Autoreverse, HUGE_VAL,
            [&view] { view.setFrame(QRectF(-200, 0, 100, 100)); }, [&](bool f) { finished.push_back(f); });
        clock.advance(c.stopAtMs);
        EXPECT_NEAR(view.frame().x(), c.x, 1.7);
        // The exact position is kept because the check above allows a tolerance, while after the
        // stop the view may not move at all.
        const double x = view.frame().x();
        pf::Animation::stop(run);
        // The clock has not moved since stop(), so the completion must have run inside that call.
        EXPECT_EQ(finished, std::vector<bool>{false});
        EXPECT_EQ(pf::Animation::runningCount(), 0);
        clock.advance(5000);
        EXPECT_EQ(view.frame().x(), x);
        pf::Animation::stop(run);
        pf::Animation::stop(run + 1000);
        EXPECT_EQ(finished.size(), 1u);
    }
}

TEST(AnimationTest, InstalledDriverReceivesTheRequest) {
    // Stands in for the real player: it keeps the request and reports false at once, so the test
    // can read what transition() passed on without any time passing.
    struct RecordingDriver : pf::Animation::Driver {
        pf::Animation::Request last;
        pf::Clock::TimerId play(pf::Animation::Request r) override {
            last = r;
            // The completion is optional in a request, and calling an empty std::function would
            // throw.
            if (r.completion) r.completion(false);
            return 0;
        }
    } driver;
    pf::Animation::setDriver(&driver);
    bool finished = true;
    pf::View view;
    pf::Animation::transition(&view, pf::Animation::Transition::Fade, 0.3, {}, [&](bool f) { finished = f; });
    // The driver is a local object and the setting outlives this test, so it has to be cleared
    // before the object goes.
    pf::Animation::setDriver(nullptr);
    EXPECT_EQ(driver.last.transition, pf::Animation::Transition::Fade);
    EXPECT_EQ(driver.last.view, &view);
    EXPECT_DOUBLE_EQ(driver.last.duration, 0.3);
    EXPECT_FALSE(finished);
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
