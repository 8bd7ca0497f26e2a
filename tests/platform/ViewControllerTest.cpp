/*
 * Checks when a controller's view is loaded, the order in which appearance callbacks arrive, and
 * how modal presentation and containers bring screens on and off. Two small subclasses append
 * their callbacks to a QStringList held by the test, which is then compared with the exact
 * sequence expected. Animated transitions end when the test advances a ManualClock, so the state
 * can be examined both during a transition and after it.
 */
#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>

#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::ManualClock;

namespace {

// Controllers given the same list interleave their entries, so a test can check the order between
// two controllers and not just within one. The list is borrowed and has to outlive the controller.
class VcLoggingController : public pf::ViewController {
public:
    VcLoggingController(QString name, QStringList* log) : _name(std::move(name)), _log(log) {}
    int loads = 0;

protected:
    void viewDidLoad() override { ++loads; }
    void viewWillAppear(bool) override { _log->append(_name + " willAppear"); }
    void viewDidAppear(bool) override { _log->append(_name + " didAppear"); }
    void viewWillDisappear(bool) override { _log->append(_name + " willDisappear"); }
    void viewDidDisappear(bool) override { _log->append(_name + " didDisappear"); }

private:
    QString _name;
    QStringList* _log;
};

TEST(ViewControllerTest, ViewIsLoadedOnceOnFirstAccess) {
    QStringList log;
    VcLoggingController vc("A", &log);
    EXPECT_FALSE(vc.isViewLoaded());
    pf::View* v = vc.view();
    EXPECT_TRUE(vc.isViewLoaded());
    EXPECT_EQ(vc.view(), v);
    EXPECT_EQ(vc.loads, 1);
    EXPECT_EQ(v->frame(), QRectF(0, 0, 320, 568));
}

TEST(ViewControllerTest, ModalPresentationCoversTheWindowAndDismissesInOrder) {
    ManualClock clock;
    QStringList log;
    pf::Window window;
    auto* root = new VcLoggingController("R", &log);
    auto* nav = new pf::NavigationController(root);
    window.setRootViewController(nav);
    window.show();

    // Both rounds use the same root and window, so the second also shows that the first dismissal
    // left root able to present again.
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "immediate");
        log.clear();
        QPointer<VcLoggingController> modal = new VcLoggingController("M", &log);
        int presented = 0, dismissed = 0;
        root->presentViewController(modal, animated, [&] { ++presented; });
        EXPECT_EQ(root->presentedViewController(), modal);
        EXPECT_EQ(modal->presentingViewController(), root);
        EXPECT_EQ(nav->visibleViewController(), modal);
        EXPECT_EQ(modal->view()->superview(), &window);
        EXPECT_EQ(modal->view()->frame(), window.bounds());
        // The hierarchy checks above hold at once even when animated; what waits is the
        // completion. Without animation it must have run by the time the call returns, with it not
        // before the clock moves.
        if (animated) {
            EXPECT_EQ(presented, 0);
            clock.advance(350);
        }
        EXPECT_EQ(presented, 1);
        EXPECT_EQ(log, (QStringList{"R willDisappear", "M willAppear", "R didDisappear", "M didAppear"}));

        QPointer<VcLoggingController> second = new VcLoggingController("X", &log);
        // Refused while modal is still up. The deletion of the refused controller may be deferred,
        // so its pointer is checked after spin().
        root->presentViewController(second, false);
        EXPECT_EQ(root->presentedViewController(), modal) << "one presentation at a time";
        testing_support::spin();
        EXPECT_TRUE(second.isNull()) << "the controller not shown goes";

        log.clear();
        modal->dismissViewController(animated, [&] { ++dismissed; });  // asks its presenter
        if (animated) clock.advance(350);
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(log, (QStringList{"M willDisappear", "R willAppear", "M didDisappear", "R didAppear"}));
        EXPECT_EQ(root->presentedViewController(), nullptr);
        testing_support::spin();
        EXPECT_TRUE(modal.isNull());
    }
}

TEST(ViewControllerTest, PresentationTransitionFollowsTheStyle) {
    ManualClock clock;
    struct Recorder final : pf::Animation::Driver {
        QList<pf::Animation::Transition> played;
        // Applies the animations at once and leaves the completion to the shared clock, turning
        // seconds into milliseconds: a duration of 0.25 is scheduled as 250. The completion is
        // moved out and captured by value because the request is gone when the timer fires.
        pf::Clock::TimerId play(pf::Animation::Request request) override {
            played.append(request.transition);
            if (request.animations) request.animations();
            auto completion = std::move(request.completion);
            return pf::Clock::shared().schedule(qint64(request.duration * 1000), [completion] {
                if (completion) completion(true);
            });
        }
    } driver;
    pf::Animation::setDriver(&driver);
    pf::Window window;
    auto* root = new pf::ViewController;
    window.setRootViewController(root);
    for (auto style : {pf::ViewController::ModalTransitionStyle::CoverVertical,
                       pf::ViewController::ModalTransitionStyle::CrossDissolve}) {
        auto* modal = new pf::ViewController;
        modal->setModalTransitionStyle(style);
        root->presentViewController(modal, true);
        clock.advance(350);
        root->dismissViewController(true);
        clock.advance(350);
    }
    // The driver is a local of this test, so the global setting must not keep pointing at it
    // afterwards.
    pf::Animation::setDriver(nullptr);
    using T = pf::Animation::Transition;
    // Two entries per style, one for presenting and one for dismissing: a dismissal requests the
    // same transition as the presentation it undoes.
    EXPECT_EQ(driver.played, (QList<T>{T::MoveInFromBottom, T::MoveInFromBottom, T::Fade, T::Fade}));
}

// Notes when its view loads and, as it hears it will appear, how tall its view is then.
class LoadProbe : public pf::ViewController {
public:
    explicit LoadProbe(QStringList* log) : _log(log) {}

protected:
    void viewDidLoad() override { _log->append("didLoad"); }
    void viewWillAppear(bool) override {
        // Asking with view() would load the view here and hide the very mistake this probe has to
        // report.
        pf::View* v = viewIfLoaded();
        _log->append(v ? QStringLiteral("willAppear %1").arg(v->frame().height()) : "willAppear unloaded");
    }
    void viewDidAppear(bool) override { _log->append("didAppear"); }

private:
    QStringList* _log;
};

// As on a phone, whatever brings a screen on: its view is loaded (viewDidLoad), then sized by its
// container, before it hears that it will appear. The window is shorter than the screen, so a view
// not yet sized by its container still has the screen's height.
TEST(ViewControllerTest, AScreenIsLoadedAndSizedBeforeItWillAppearOnEveryPath) {
    struct Scene {
        pf::TabBarController* tabs;
        pf::NavigationController* nav;
        pf::ViewController* root;
    };
    // Each entry brings the screen on by another route. Where secondTab is true the screen is
    // already in the tab bar, so show is passed null and must not use its controller argument.
    const struct {
        const char* name;
        std::function<void(Scene&, pf::ViewController*)> show;
        bool secondTab;  // the screen is the second tab
    } cases[] = {
        {"push", [](Scene& s, pf::ViewController* vc) { s.nav->pushViewController(vc, false); }, false},
        {"animated push", [](Scene& s, pf::ViewController* vc) { s.nav->pushViewController(vc, true); },
         false},
        {"pop back to it",
         [](Scene& s, pf::ViewController* vc) {
             // The screen starts beneath the top of the stack, so it must stay silent here. An
             // appearance at this point would add entries to the log and break the exact
             // comparison below.
             s.nav->setViewControllers({s.root, vc, new pf::ViewController}, false);
             s.nav->popViewController(true);
         },
         false},
        {"pop to it",
         [](Scene& s, pf::ViewController* vc) {
             s.nav->setViewControllers({s.root, vc, new pf::ViewController, new pf::ViewController}, false);
             s.nav->popToViewController(vc, false);
         },
         false},
        {"back swipe to it",
         [](Scene& s, pf::ViewController* vc) {
             s.nav->setViewControllers({s.root, vc, new pf::ViewController}, false);
             s.nav->backSwipeForTesting(true);
         },
         false},
        {"new stack",
         [](Scene& s, pf::ViewController* vc) {
             s.nav->setViewControllers({s.root, vc}, true);
         },
         false},
        {"present", [](Scene& s, pf::ViewController* vc) { s.root->presentViewController(vc, true); }, false},
        {"present in a stack",
         [](Scene& s, pf::ViewController* vc) {
             s.root->presentViewController(new pf::NavigationController(vc), false);
         },
         false},
        {"tab switch", [](Scene& s, pf::ViewController*) { s.tabs->setSelectedIndex(1); }, true},
        // The tab changes under a presented screen; the screen appears as that one goes.
        {"dismiss",
         [](Scene& s, pf::ViewController*) {
             s.root->presentViewController(new pf::ViewController, false);
             // Selecting the tab must not send willAppear yet; the dismissal sends it, and the log
             // may hold just one.
             s.tabs->setSelectedIndex(1);
             s.root->dismissViewController(true);
         },
         true},
    };
    ManualClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList log;
        pf::Window window(QRectF(0, 0, 320, 480));
        auto* root = new pf::ViewController;
        auto* nav = new pf::NavigationController(root);
        auto* tabs = new pf::TabBarController;
        auto* screen = new LoadProbe(&log);
        tabs->setViewControllers({nav, c.secondTab ? screen : new pf::ViewController});
        window.setRootViewController(tabs);
        window.show();
        Scene scene{tabs, nav, root};
        c.show(scene, c.secondTab ? nullptr : screen);
        clock.advance(1000);
        // Compared as one string, so a missing, repeated or misplaced callback fails. The height
        // tells whether the container had sized the view in time: 480 is the window's, while a
        // view still at its initial size would give 568.
        EXPECT_EQ(log.join(", ").toStdString(), "didLoad, willAppear 480, didAppear");
        EXPECT_TRUE(screen->isVisible());
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
