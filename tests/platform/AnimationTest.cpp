#include "platform/View.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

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
    for (const Case& c : {Case{0.3, 0, 0, 300}, Case{0.25, 0.1, 100, 350}, Case{0, 0, 0, 0},
                          // Repeated runs, each there and back with auto-reverse.
                          Case{0.25, 0.1, 100, 850, A::CurveLinear, 3},
                          Case{0.25, 1.0, 1000, 2500, A::CurveLinear | A::Autoreverse, 3},
                          Case{0.3, 0, 0, 600, A::Autoreverse, 0}}) {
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
        if (c.repeatCount > 0)
            pf::Animation::animateRepeating(c.duration, c.delay, c.options, c.repeatCount, change, done);
        else
            pf::View::animate(c.duration, c.delay, c.options, change, done);
        if (c.valuesAtMs > 0) {
            EXPECT_EQ(view.alpha(), 1.0);
            clock.advance(c.valuesAtMs);
        }
        EXPECT_EQ(view.alpha(), 0.0);
        EXPECT_EQ(view.frame().x(), -320);
        if (c.completionAtMs > c.valuesAtMs) {
            clock.advance(c.completionAtMs - c.valuesAtMs - 1);
            EXPECT_EQ(finished, 0);
            clock.advance(1);
        } else {
            clock.advance(0);
        }
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(finishedFlag);
        EXPECT_EQ(pf::Animation::runningCount(), 0);
    }
}

TEST(AnimationTest, InstalledDriverReceivesTheRequest) {
    struct RecordingDriver : pf::Animation::Driver {
        pf::Animation::Request last;
        pf::Clock::TimerId play(pf::Animation::Request r) override {
            last = r;
            if (r.completion) r.completion(false);
            return 0;
        }
    } driver;
    pf::Animation::setDriver(&driver);
    bool finished = true;
    pf::View view;
    pf::Animation::transition(&view, pf::Animation::Transition::Fade, 0.3, {}, [&](bool f) { finished = f; });
    pf::Animation::setDriver(nullptr);
    EXPECT_EQ(driver.last.transition, pf::Animation::Transition::Fade);
    EXPECT_EQ(driver.last.view, &view);
    EXPECT_DOUBLE_EQ(driver.last.duration, 0.3);
    EXPECT_FALSE(finished);
}

}  // namespace
