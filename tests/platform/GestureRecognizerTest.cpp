/*
 * Drives tap, swipe, long-press and pan recognizers with made-up touches and compares the states
 * their actions saw. Most tests call the touch methods directly; one sends mouse events through
 * the view instead. The fixture's action appends a state to a shared list on each call, and tests
 * that depend on time advance a manual clock instead of sleeping, so gaps, durations and speeds
 * are exact.
 */
#include "platform/LongPressGestureRecognizer.h"
#include "platform/PanGestureRecognizer.h"
#include "platform/SwipeGestureRecognizer.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/View.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

namespace {
namespace CAMPUS_TEST_FILE {

using GestureState = pf::GestureRecognizer::State;

class GestureRecognizerTest : public ::testing::Test {
protected:
    testing_support::ManualClock clock;
    pf::View view{QRectF(0, 0, 200, 200)};
    std::vector<GestureState> states;
    // The state is copied during the call because it does not last: a tap that reported Ended is
    // back to Possible afterwards.
    pf::GestureRecognizer::Action record() {
        return [this](pf::GestureRecognizer* g) { states.push_back(g->state()); };
    }
};

TEST_F(GestureRecognizerTest, DoubleTapNeedsBothTapsWithinTheGap) {
    auto* tap = new pf::TapGestureRecognizer(record());
    tap->setNumberOfTapsRequired(2);
    view.addGestureRecognizer(tap);
    EXPECT_EQ(view.gestureRecognizers().size(), 1);

    tap->touchBegan({10, 10});
    tap->touchEnded({10, 10});
    clock.advance(pf::TapGestureRecognizer::kTapGapMs + 1);  // too slow: starts over
    tap->touchBegan({10, 10});
    tap->touchEnded({10, 10});
    EXPECT_TRUE(states.empty());
    // The late tap counted as the first of a new pair, so this one completes it, two points away
    // and with no time passed on the clock.
    tap->touchBegan({12, 10});
    tap->touchEnded({12, 10});
    EXPECT_EQ(states, std::vector<GestureState>{GestureState::Ended});
    EXPECT_EQ(tap->state(), GestureState::Possible);
}

TEST_F(GestureRecognizerTest, ShouldBeginAnsweringNoKeepsTheActionSilent) {
    auto* tap = new pf::TapGestureRecognizer(record());
    view.addGestureRecognizer(tap);
    bool allow = false;
    // The answer is read through a reference at each attempt, so flipping allow below takes effect
    // without setting the callback again.
    tap->setShouldBegin([&](pf::GestureRecognizer*) { return allow; });
    tap->fireForTesting({5, 5});
    EXPECT_TRUE(states.empty());
    allow = true;
    tap->fireForTesting({5, 5});
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(GestureRecognizerTest, RealMousePressesOnTheViewDriveTheTap) {
    auto* tap = new pf::TapGestureRecognizer(record());
    view.addGestureRecognizer(tap);
    const QPointF at(20, 20);
    QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    // The buttons argument holds what is still pressed after the event: left for the press, none
    // for the release. sendEvent delivers synchronously, so the states can be checked right after
    // it.
    QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(&view, &press);
    QCoreApplication::sendEvent(&view, &release);
    EXPECT_EQ(states, std::vector<GestureState>{GestureState::Ended});
    EXPECT_EQ(tap->locationInView(&view), at);
}

TEST_F(GestureRecognizerTest, SwipeRecognisesOnlyItsDirections) {
    struct Case {
        pf::SwipeGestureRecognizer::Direction allowed;
        QPointF stroke;
        bool fires;
    };
    // y grows downwards, so {0, -80} is a stroke up. Directions combine as a mask, and 5 points of
    // drift over 60 are accepted where 50 over 60 are not.
    const Case cases[] = {
        {pf::SwipeGestureRecognizer::Up, {0, -80}, true},
        {pf::SwipeGestureRecognizer::Up, {0, 80}, false},
        {pf::SwipeGestureRecognizer::Left | pf::SwipeGestureRecognizer::Right, {-60, 5}, true},
        {pf::SwipeGestureRecognizer::Right, {20, 0}, false},   // too short
        {pf::SwipeGestureRecognizer::Right, {60, 50}, false},  // too slanted
    };
    for (const Case& c : cases) {
        auto* swipe = new pf::SwipeGestureRecognizer(record());
        swipe->setDirection(c.allowed);
        view.addGestureRecognizer(swipe);
        states.clear();
        swipe->touchBegan({100, 100});
        swipe->touchEnded(QPointF(100, 100) + c.stroke);
        EXPECT_EQ(!states.empty(), c.fires) << c.stroke.x() << "," << c.stroke.y();
        // Each case has its own recognizer, taken off the view before the next one is added.
        view.removeGestureRecognizer(swipe);
    }
}

TEST_F(GestureRecognizerTest, LongPressBeginsAfterTheMinimumDurationOnTheClock) {
    auto* press = new pf::LongPressGestureRecognizer(record());
    press->setMinimumPressDuration(0.8);
    view.addGestureRecognizer(press);
    press->touchBegan({50, 50});
    // The minimum is 0.8 s, so at 799 ms the press is still pending and one more millisecond
    // reaches it. The move and the release then add Changed and Ended.
    clock.advance(799);
    EXPECT_TRUE(states.empty());
    clock.advance(1);
    press->touchMoved({52, 50});
    press->touchEnded({52, 50});
    EXPECT_EQ(states,
              (std::vector<GestureState>{GestureState::Began, GestureState::Changed, GestureState::Ended}));

    // Released early: nothing, also not later.
    states.clear();
    press->touchBegan({50, 50});
    clock.advance(300);
    press->touchEnded({50, 50});
    // 1300 ms after the touch began, well past the minimum: a timer left running by the early
    // release would show up here.
    clock.advance(1000);
    EXPECT_TRUE(states.empty());
}

TEST_F(GestureRecognizerTest, PanReportsTranslationFromThePressPoint) {
    std::vector<QPointF> translations;
    auto* pan = new pf::PanGestureRecognizer([&](pf::GestureRecognizer* g) {
        states.push_back(g->state());
        translations.push_back(static_cast<pf::PanGestureRecognizer*>(g)->translationInView(&view));
    });
    view.addGestureRecognizer(pan);
    pan->touchBegan({10, 10});
    pan->touchMoved({14, 10});  // within the hysteresis
    pan->touchMoved({40, 10});
    clock.advance(100);
    pan->touchMoved({60, 20});
    pan->touchEnded({60, 20});
    // The 4-point move reports nothing; the move to x = 40 gives Began and the one to x = 60 gives
    // Changed.
    EXPECT_EQ(states,
              (std::vector<GestureState>{GestureState::Began, GestureState::Changed, GestureState::Ended}));
    // From the press at {10, 10} to {60, 20}: the points spent inside the hysteresis count too.
    EXPECT_EQ(translations.back(), QPointF(50, 10));
    EXPECT_NEAR(pan->velocityInView(&view).x(), 200, 1);  // 20 points in 0.1 s
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
