#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>

using testing_support::ManualClock;

namespace {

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
        if (animated) {
            EXPECT_EQ(presented, 0);
            clock.advance(350);
        }
        EXPECT_EQ(presented, 1);
        EXPECT_EQ(log, (QStringList{"R willDisappear", "M willAppear", "R didDisappear", "M didAppear"}));

        QPointer<VcLoggingController> second = new VcLoggingController("X", &log);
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
    pf::Animation::setDriver(nullptr);
    using T = pf::Animation::Transition;
    EXPECT_EQ(driver.played, (QList<T>{T::MoveInFromBottom, T::MoveInFromBottom, T::Fade, T::Fade}));
}

}  // namespace
