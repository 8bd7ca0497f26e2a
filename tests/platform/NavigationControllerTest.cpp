/*
 * Checks a navigation stack by the order in which its screens and its delegate are told of pushes,
 * pops and back swipes. Screens and delegate write into one shared log, so a single list
 * comparison covers the order between them. Time moves only when a test advances the manual clock,
 * which lets a test look at a transition just before and just after its end at 350. Tests clear
 * the log before the step they examine, so that earlier entries do not mix with the expected ones.
 */
#include "platform/NavigationController.h"
#include "platform/NavigationControllerDelegate.h"
#include "platform/Window.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::ManualClock;

namespace {

// A screen that writes its appearance calls into a shared log.
class NavLoggingController : public pf::ViewController {
public:
    NavLoggingController(QString name, QStringList* log) : _name(std::move(name)), _log(log) {}
    bool textEditing = false;

protected:
    void viewWillAppear(bool) override { _log->append(_name + " willAppear"); }
    void viewDidAppear(bool) override { _log->append(_name + " didAppear"); }
    void viewWillDisappear(bool) override { _log->append(_name + " willDisappear"); }
    void viewDidDisappear(bool) override { _log->append(_name + " didDisappear"); }

private:
    QString _name;
    // Borrowed, not owned: the log must outlive every controller that writes into it.
    QStringList* _log;
};

class LoggingDelegate : public pf::NavigationControllerDelegate {
public:
    explicit LoggingDelegate(QStringList* log) : _log(log) {}
    void willShowViewController(pf::NavigationController*, pf::ViewController* vc, bool) override {
        _log->append("willShow " + vc->objectName());
    }
    void didShowViewController(pf::NavigationController*, pf::ViewController* vc, bool) override {
        _log->append("didShow " + vc->objectName());
    }

private:
    QStringList* _log;
};

class NavigationControllerTest : public ::testing::Test {
protected:
    // The name is given twice because the controller logs its own copy while the delegate logs the
    // object name. Both must match for entries such as "willShow B" and "B willAppear" to speak of
    // the same screen.
    NavLoggingController* make(const QString& name) {
        auto* vc = new NavLoggingController(name, &log);
        vc->setObjectName(name);
        return vc;
    }
    void SetUp() override {
        nav = new pf::NavigationController(make("A"));
        nav->setDelegate(&delegate);
        window.setRootViewController(nav);
        window.show();
        // Drops whatever putting the root on screen has logged, so each test starts with an empty
        // log and A showing.
        log.clear();
    }

    // Members are destroyed in reverse order, so the window goes while the delegate, the log and
    // the clock still exist. Keep the log above the delegate, which takes its address.
    ManualClock clock;
    QStringList log;
    LoggingDelegate delegate{&log};
    pf::Window window;
    pf::NavigationController* nav = nullptr;
};

TEST_F(NavigationControllerTest, PushAndPopCallAppearanceInOrder) {
    // In each phase the leaving screen is told before the arriving one, and the delegate's two
    // calls enclose the four appearance calls.
    const QStringList pushOrder{"willShow B",     "A willDisappear", "B willAppear",
                                "A didDisappear", "B didAppear",     "didShow B"};
    const QStringList popOrder{"willShow A",     "B willDisappear", "A willAppear",
                               "B didDisappear", "A didAppear",     "didShow A"};
    // The second pass relies on the first having popped B again, which leaves A alone on the
    // stack.
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "immediate");
        log.clear();
        auto* b = make("B");
        nav->pushViewController(b, animated);
        EXPECT_EQ(b->navigationController(), nav);
        if (animated) {
            // An animated push logs its first three entries at once and the other three only at
            // the end: at 349 there are still three, at 350 all six.
            EXPECT_EQ(log, pushOrder.mid(0, 3));
            EXPECT_TRUE(nav->isTransitioning());
            clock.advance(349);
            EXPECT_EQ(log.size(), 3);
            clock.advance(1);
        }
        EXPECT_EQ(log, pushOrder);
        EXPECT_EQ(nav->topViewController(), b);
        EXPECT_TRUE(b->view()->isDescendantOf(nav->view()));

        log.clear();
        // A QPointer turns null by itself when its object is deleted, so the deletion can be
        // checked below without touching freed memory.
        QPointer<pf::ViewController> popped = nav->popViewController(animated);
        EXPECT_EQ(popped, b);
        if (animated) {
            EXPECT_EQ(log, popOrder.mid(0, 3));
            clock.advance(350);
        }
        EXPECT_EQ(log, popOrder);
        EXPECT_EQ(nav->viewControllers().size(), 1);
        testing_support::spin();
        EXPECT_TRUE(popped.isNull()) << "a popped controller is deleted once it has gone";
    }
}

TEST_F(NavigationControllerTest, PopToRootSkipsTheMiddleScreens) {
    nav->pushViewController(make("B"), false);
    nav->pushViewController(make("C"), false);
    // The stack is A, B, C, so index 1 is the screen that the pop passes over.
    QPointer<pf::ViewController> b = nav->viewControllers().at(1);
    log.clear();
    const auto popped = nav->popToRootViewController(true);
    EXPECT_EQ(popped.size(), 2);
    clock.advance(350);
    // B is missing here because it was already covered by C: it gets no appearance calls, yet it
    // is popped and deleted too.
    EXPECT_EQ(log, (QStringList{"willShow A", "C willDisappear", "A willAppear", "C didDisappear",
                                "A didAppear", "didShow A"}));
    testing_support::spin();
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(nav->popToRootViewController(false).isEmpty());
    EXPECT_EQ(nav->popViewController(false), nullptr) << "the root is never popped";
}

TEST_F(NavigationControllerTest, ChangeDuringTransitionCompletesTheRunningOne) {
    nav->pushViewController(make("B"), true);
    nav->pushViewController(make("C"), true);
    // The clock has not moved since the first push, so its last three entries can only come from
    // the second push finishing it early.
    EXPECT_EQ(log.mid(0, 6), (QStringList{"willShow B", "A willDisappear", "B willAppear", "A didDisappear",
                                          "B didAppear", "didShow B"}));
    clock.advance(350);
    EXPECT_EQ(log.last(), "didShow C");
    EXPECT_EQ(nav->viewControllers().size(), 3);
}

TEST_F(NavigationControllerTest, TransitionFinishedEarlyDoesNotCutTheNextShort) {
    nav->pushViewController(make("B"), true);
    clock.advance(100);
    nav->pushViewController(make("C"), true);
    log.clear();
    // B was pushed at 0 and C at 100, so their ends fall at 350 and 450. The clock now stands at
    // 350, where an end left over from the first push would wrongly finish the second; the steps
    // of 99 and 1 then reach 450.
    clock.advance(250);  // the first push's deadline passes
    EXPECT_TRUE(nav->isTransitioning());
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    clock.advance(99);
    EXPECT_TRUE(nav->isTransitioning());
    clock.advance(1);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(log, (QStringList{"B didDisappear", "C didAppear", "didShow C"}));

    // The same after a cancelled back swipe finished early by a pop.
    EXPECT_TRUE(nav->backSwipeForTesting(false));
    clock.advance(100);
    nav->popViewController(true);
    log.clear();
    // Counted from the start of the swipe, the pop came at 100. The clock now reaches the swipe's
    // end at 350, while the pop runs on until 450.
    clock.advance(250);
    EXPECT_TRUE(nav->isTransitioning());
    clock.advance(100);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(log, (QStringList{"C didDisappear", "B didAppear", "didShow B"}));
}

TEST_F(NavigationControllerTest, BackSwipeOnlyWhenTheAppAllows) {
    EXPECT_FALSE(nav->backSwipeForTesting()) << "never with one screen";
    auto* b = make("B");
    nav->pushViewController(b, false);
    bool allow = false;
    // The lambda captures the flag by reference, so changing it later alters the answer without
    // setting the callback again.
    nav->gestureShouldBegin = [&](pf::NavigationController*) { return allow; };
    EXPECT_FALSE(nav->backSwipeForTesting());
    EXPECT_EQ(nav->topViewController(), b);

    allow = true;
    log.clear();
    EXPECT_TRUE(nav->backSwipeForTesting(false));
    clock.advance(350);
    EXPECT_EQ(nav->topViewController(), b) << "a cancelled swipe keeps the screen";
    // A cancelled swipe turns the appearance calls round midway: A is told it will appear, then
    // that it will disappear. The delegate hears willShow A with no didShow after it, so the two
    // calls do not always come in pairs.
    EXPECT_EQ(log, (QStringList{"willShow A", "B willDisappear", "A willAppear", "A willDisappear",
                                "B willAppear", "A didDisappear", "B didAppear"}));
    EXPECT_TRUE(b->isVisible());

    log.clear();
    EXPECT_TRUE(nav->backSwipeForTesting());
    clock.advance(350);
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_EQ(log.last(), "didShow A");
}

TEST_F(NavigationControllerTest, HiddenNavigationGetsNoAppearanceCalls) {
    // This controller is never put into a window. Its screens write to the fixture's log too, so
    // an empty log proves that they were not called, while the stack itself still changes.
    pf::NavigationController offscreen(make("X"));
    offscreen.pushViewController(make("Y"), false);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(offscreen.visibleViewController()->objectName(), "Y");
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
