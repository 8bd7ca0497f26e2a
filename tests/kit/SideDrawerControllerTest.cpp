// The side-drawer container: which gestures open and close the drawer under each mask, the centre
// following the finger and settling, the closing completion and the drawer hearing when it shows.
#include "kit/GXController.h"
#include "kit/SideDrawerController.h"
#include "platform/Application.h"
#include "platform/GestureRecognizer.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using Mask = SideDrawerController::GestureMask;
using Flag = SideDrawerController::GestureFlag;

// A drawer screen that counts its appearances.
class DrawerProbe final : public pf::ViewController {
public:
    int appeared = 0;
    int disappeared = 0;

protected:
    // Counted when the drawer is about to show, so the number rises at the start of a slide and
    // not at its end.
    void viewWillAppear(bool) override { ++appeared; }
    void viewWillDisappear(bool) override { ++disappeared; }
};

// Puts a container with a centre and a counting drawer on a navigation stack in a key window. The
// gestures are fed directly to the container's own recognizers, and the manual clock decides both
// the speed of a pan and how far a slide has come.
class SideDrawerControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::Screen::mainScreen().setHeight(568);
        pf::Screen::mainScreen().setSystemVersion(QStringLiteral("7.0"));
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
        nav = std::make_unique<pf::NavigationController>(new GXController());
        window->setRootViewController(nav.get());
        centre = new GXController();
        drawer = new DrawerProbe();
        container = new SideDrawerController(centre, drawer);
        // The distance the centre slides: it stands at x -117 when the drawer is open and at 0
        // when closed.
        container->setMaximumRightDrawerWidth(117);
        // 14 lets pans on the bar, the centre and its edge open the drawer. 126 lets pans and taps
        // on the bar and centre close it, and pans on the drawer too. Tests that need other masks
        // replace them row by row.
        container->setOpenDrawerGestureMask(Mask::fromInt(14));
        container->setCloseDrawerGestureMask(Mask::fromInt(126));
        nav->pushViewController(container, false);
        flush();
        clock.advance(1000);
    }
    void TearDown() override {
        // The navigation controller goes before the window that shows it, and the flush then
        // carries out the deletions both have posted.
        nav.reset();
        window.reset();
        flush();
    }
    static void flush() {
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    double centreX() const { return centre->view()->frame().x(); }
    // A slow pan (so the position, not the speed, decides where it settles).
    void pan(const QPointF& from, double dx) {
        // With dx -90 from x 160 the finger passes 115 and 70, rests for a second and ends at 69.
        // That last single point after 1000 ms brings the speed down to about a point a second, so
        // the 91 points travelled decide. The closing 300 ms let the slide finish.
        pf::GestureRecognizer* g = container->panGestureRecognizer();
        g->touchBegan(from);
        clock.advance(100);
        g->touchMoved(from + QPointF(dx / 2, 0));
        clock.advance(100);
        g->touchMoved(from + QPointF(dx, 0));
        clock.advance(1000);
        g->touchMoved(from + QPointF(dx + (dx < 0 ? -1 : 1), 0));
        g->touchEnded(from + QPointF(dx + (dx < 0 ? -1 : 1), 0));
        clock.advance(300);
    }
    void tap(const QPointF& at) {
        pf::GestureRecognizer* g = container->tapGestureRecognizer();
        // Down and up at the same point and the same clock time, so nothing can take it for a pan.
        g->touchBegan(at);
        g->touchEnded(at);
        clock.advance(300);
    }

    // Made together with the fixture and declared first, so it is there before SetUp builds the
    // window and outlives all the other members.
    std::unique_ptr<pf::Application> app = std::make_unique<pf::Application>();
    testing_support::ManualClock clock;
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<pf::NavigationController> nav;
    GXController* centre = nullptr;
    DrawerProbe* drawer = nullptr;
    SideDrawerController* container = nullptr;
};

// Each row pans 91 points to the left, more than half of the drawer's 117 (58.5). A drawer that
// stays closed was therefore held back by the mask and not by too short a pan.
TEST_F(SideDrawerControllerTest, OnlyTheMaskedPansOpenTheDrawer) {
    const QPointF bar(160, 40);      // on the centre's navigation bar
    const QPointF middle(160, 300);  // elsewhere on the centre
    const QPointF edge(310, 300);    // within 20 points of the centre's right edge
    struct Case {
        const char* what;
        int mask;
        QPointF from;
        bool opens;
    } cases[] = {
        {"the router's mask: bar", 14, bar, true},
        {"the router's mask: centre", 14, middle, true},
        {"the router's mask: edge", 14, edge, true},
        {"bar only: bar", Flag::GesturePanningNavigationBar, bar, true},
        {"bar only: centre", Flag::GesturePanningNavigationBar, middle, false},
        {"centre only: bar", Flag::GesturePanningCenterView, bar, false},
        {"centre only: centre", Flag::GesturePanningCenterView, middle, true},
        {"edge only: edge", Flag::GestureBezelPanningCenterView, edge, true},
        {"edge only: centre", Flag::GestureBezelPanningCenterView, middle, false},
        {"closing flags never open", Flag::GestureTapCenterView | Flag::GesturePanningDrawerView, middle,
         false},
        {"none", 0, bar, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row before may have left the drawer open; closing it without animation gives each
        // row the same start with no clock time spent.
        container->closeDrawer(false);
        container->setOpenDrawerGestureMask(Mask::fromInt(c.mask));
        pan(c.from, -90);
        EXPECT_EQ(container->isRightDrawerOpen(), c.opens);
        EXPECT_EQ(centreX(), c.opens ? -117 : 0);
    }
}

TEST_F(SideDrawerControllerTest, OnlyTheMaskedPansAndTapsCloseTheDrawer) {
    // With the drawer open the centre has moved 117 to the left, so x 100 still falls on the
    // centre while x 260 falls on the uncovered drawer.
    const QPointF bar(100, 40);
    const QPointF middle(100, 300);
    const QPointF onDrawer(260, 300);
    enum class Act { Pan, Tap };
    struct Case {
        const char* what;
        int mask;
        Act act;
        QPointF at;
        bool closes;
    } cases[] = {
        {"the router's mask: pan bar", 126, Act::Pan, bar, true},
        {"the router's mask: pan centre", 126, Act::Pan, middle, true},
        {"the router's mask: tap bar", 126, Act::Tap, bar, true},
        {"the router's mask: tap centre", 126, Act::Tap, middle, true},
        {"the router's mask: pan drawer", 126, Act::Pan, onDrawer, true},
        {"tap bar only: tap bar", Flag::GestureTapNavigationBar, Act::Tap, bar, true},
        {"tap bar only: tap centre", Flag::GestureTapNavigationBar, Act::Tap, middle, false},
        {"tap bar only: pan bar", Flag::GestureTapNavigationBar, Act::Pan, bar, false},
        {"tap centre only: tap centre", Flag::GestureTapCenterView, Act::Tap, middle, true},
        {"tap centre only: tap bar", Flag::GestureTapCenterView, Act::Tap, bar, false},
        {"pan drawer only: pan drawer", Flag::GesturePanningDrawerView, Act::Pan, onDrawer, true},
        {"pan drawer only: pan centre", Flag::GesturePanningDrawerView, Act::Pan, middle, false},
        {"pan centre only: pan drawer", Flag::GesturePanningCenterView, Act::Pan, onDrawer, false},
        {"a tap on the drawer never closes", 126, Act::Tap, onDrawer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened again for each row, as the row before may have closed it; the opening mask plays
        // no part in a call from code.
        container->openRightDrawer(false);
        container->setCloseDrawerGestureMask(Mask::fromInt(c.mask));
        // The pan carries the centre from -117 by 91 points to -26, nearer to closed than the
        // halfway point of -58.5, so an allowed pan settles closed.
        if (c.act == Act::Pan)
            pan(c.at, 90);
        else
            tap(c.at);
        EXPECT_EQ(container->isRightDrawerOpen(), !c.closes);
        EXPECT_EQ(centreX(), c.closes ? 0 : -117);
    }
}

// One drag is followed step by step and let go slowly, then a second one is let go fast. The slow
// one is settled by the halfway point, 58.5 of 117, the fast one by its speed.
TEST_F(SideDrawerControllerTest, CentreFollowsTheFingerAndSettlesByPositionOrFlick) {
    pf::GestureRecognizer* g = container->panGestureRecognizer();
    const QPointF from(160, 300);
    g->touchBegan(from);
    clock.advance(100);
    g->touchMoved(from + QPointF(-40, 0));
    EXPECT_EQ(centreX(), -40);
    clock.advance(100);
    g->touchMoved(from + QPointF(-300, 0));
    EXPECT_EQ(centreX(), -117);  // never beyond the drawer's width
    clock.advance(100);
    // The position is measured from where the touch began. Coming back from -300 the centre is at
    // once at -50 and does not first use up the distance beyond -117.
    g->touchMoved(from + QPointF(-50, 0));
    EXPECT_EQ(centreX(), -50);
    // After this pause the last point is slow, so the 51 points count, and they fall short of
    // 58.5.
    clock.advance(1000);
    g->touchMoved(from + QPointF(-51, 0));
    g->touchEnded(from + QPointF(-51, 0));
    clock.advance(300);
    EXPECT_FALSE(container->isRightDrawerOpen());  // less than half: back
    EXPECT_EQ(centreX(), 0);

    // A quick flick opens whatever the distance.
    g->touchBegan(from);
    // 20 points in 10 ms is 2 points a millisecond. The finger lifts at 30 points, well short of
    // half, and the drawer opens all the same.
    clock.advance(10);
    g->touchMoved(from + QPointF(-20, 0));
    g->touchEnded(from + QPointF(-30, 0));
    clock.advance(300);
    EXPECT_TRUE(container->isRightDrawerOpen());
    EXPECT_EQ(centreX(), -117);
}

TEST_F(SideDrawerControllerTest, ClosingCompletesAfterTheSlideAndTheDrawerHearsItsShowing) {
    EXPECT_EQ(drawer->appeared, 0);
    container->openRightDrawer(true);
    // Checked before the clock moves: the drawer is told when the slide begins.
    EXPECT_EQ(drawer->appeared, 1);
    clock.advance(300);
    int done = 0;
    // A finished call adds 1 and an unfinished one 100, so a total of 1 proves a single call that
    // reported finished.
    container->closeDrawer(true, [&](bool finished) { done += finished ? 1 : 100; });
    EXPECT_EQ(done, 0);
    // The slide takes 300 ms: at 299 the completion has not run, and the next millisecond brings
    // it.
    clock.advance(299);
    EXPECT_EQ(done, 0);
    clock.advance(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(drawer->disappeared, 1);
    EXPECT_EQ(centreX(), 0);

    // Without animation the completion runs at once.
    container->openRightDrawer(false);
    EXPECT_EQ(drawer->appeared, 2);
    container->closeDrawer(false, [&](bool) { ++done; });
    // Read without advancing the clock, so the completion must have run inside closeDrawer itself.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(drawer->disappeared, 2);
    // A pan that starts to open tells the drawer as soon as it shows.
    pf::GestureRecognizer* g = container->panGestureRecognizer();
    g->touchBegan(QPointF(160, 300));
    // 15 points to the left are enough for the pan to start showing the drawer; the count is read
    // while the finger is still down.
    g->touchMoved(QPointF(145, 300));
    EXPECT_EQ(drawer->appeared, 3);
    // A cancelled pan that has come only this far slides back to closed, and the drawer is told
    // that it disappears, so the two counts match again.
    g->touchCancelled();
    clock.advance(300);
    EXPECT_EQ(drawer->disappeared, 3);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
