/*
 * Exercises the base screen inside and outside a navigation stack, then the map screen built on
 * it. Frames are compared with fixed numbers, which hold only because the fixture sets the shared
 * screen's height and system version before each test. Most tests build a stack, ask a screen for
 * its view so that it is loaded, and then read frames, subviews or logged calls. The map tests go
 * on to drive the map through its delegate, mouse events, panning and zooming.
 */
#include "kit/GXController.h"
#include "kit/GXLocationController.h"
#include "kit/GXNavigationBar.h"
#include "kit/UINavigationControllerBackSwipe.h"
#include "platform/Analytics.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

namespace {
namespace CAMPUS_TEST_FILE {

// Puts the four numbers of a rectangle into a failure message.
std::string str(const QRectF& r) {
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

class GXControllerTest : public ::testing::Test {
protected:
    // Analytics and the main screen are shared by the whole process, so calls logged or sizes set
    // by an earlier test would otherwise show up here.
    void SetUp() override {
        pf::Analytics::resetForTesting();
        pf::Screen::mainScreen().setHeight(568);
        pf::Screen::mainScreen().setSystemVersion(QStringLiteral("7.0"));
    }
    // One test switches to 6.1.3; putting 7.0 back keeps that from reaching tests outside this
    // fixture.
    void TearDown() override { pf::Screen::mainScreen().setSystemVersion(QStringLiteral("7.0")); }

    // A navigation stack of n plain screens; the navigation controller owns them.
    std::unique_ptr<pf::NavigationController> stack(int n, QList<GXController*>* screens = nullptr) {
        // The root comes with the controller, so the loop starts at 1 and n = 3 pushes two more.
        // An n below 1 still gives one screen.
        auto nav = std::make_unique<pf::NavigationController>(new GXController());
        for (int i = 1; i < n; ++i) nav->pushViewController(new GXController(), false);
        if (screens) {
            // The cast holds because the stack contains only GXController objects at this point.
            // Plain controllers have to be pushed after the list is filled.
            for (auto* vc : nav->viewControllers()) screens->append(static_cast<GXController*>(vc));
        }
        return nav;
    }

    testing_support::ManualClock clock;
};

TEST_F(GXControllerTest, ContentRectAndRootOfNavigation) {
    QList<GXController*> screens;
    auto nav = stack(2, &screens);
    GXController alone;
    struct Case {
        const char* name;
        GXController* screen;
        bool root;
        QRectF content;
    };
    // The bar ends at 20 + 44 = 64, which leaves 568 - 64 = 504 for content. The root of a stack
    // gives up another 50 at the bottom, hence 454. A screen without a navigation controller does
    // not count as a root.
    const Case cases[] = {
        {"root of a stack", screens[0], true, QRectF(0, 64, 320, 454)},
        {"pushed above the root", screens[1], false, QRectF(0, 64, 320, 504)},
        {"outside navigation", &alone, false, QRectF(0, 64, 320, 504)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.screen->isRootOfNavigation(), c.root);
        EXPECT_EQ(c.screen->contentRect(), c.content) << str(c.screen->contentRect());
        EXPECT_EQ(c.screen->navbar()->frame(), QRectF(0, 20, 320, 44));
    }
}

TEST_F(GXControllerTest, OlderSystemsPutTheBarAtTheTop) {
    // Set before the screen exists, so that its view is laid out under the older version.
    pf::Screen::mainScreen().setSystemVersion(QStringLiteral("6.1.3"));
    GXController screen;
    EXPECT_FALSE(GXController::isIOS7());
    // The view is 20 shorter here, 568 - 20 = 548, and the bar starts at 0. Content therefore
    // begins at 44 but keeps the 504 points it has on 7.0.
    EXPECT_EQ(screen.view()->frame(), QRectF(0, 0, 320, 548));
    EXPECT_TRUE(screen.vStatusBarBG()->isHidden());
    EXPECT_EQ(screen.contentRect(), QRectF(0, 44, 320, 504));
}

TEST_F(GXControllerTest, BackSwipeGuard) {
    struct Case {
        const char* name;
        int screens;
        bool haveTextView;
        bool textFieldEditing;
        bool plainTop;
        bool begins;
    };
    // Two conditions decide: there must be a screen to go back to, and the top screen must neither
    // hold a text view nor be editing a field. A top screen that is no GXController cannot object,
    // so the swipe begins.
    const Case cases[] = {
        {"one screen", 1, false, false, false, false},
        {"two screens", 2, false, false, false, true},
        {"top holds a text view", 2, true, false, false, false},
        {"top edits a text field", 2, false, true, false, false},
        {"both", 2, true, true, false, false},
        {"top does not answer", 2, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<GXController*> screens;
        // For the plain case the stack starts with one screen and the plain controller makes the
        // second. The flags below then go to the covered root, not to the top, and are false in
        // that case.
        auto nav = stack(c.plainTop ? 1 : c.screens, &screens);
        if (c.plainTop) nav->pushViewController(new pf::ViewController(), false);
        screens.last()->setHaveTextView(c.haveTextView);
        screens.last()->setIsTextFieldEditing(c.textFieldEditing);
        UINavigationControllerBackSwipe::install(nav.get());
        EXPECT_EQ(UINavigationControllerBackSwipe::gestureShouldBegin(nav.get()), c.begins);
        const int before = int(nav->viewControllers().size());
        // The swipe is begun but not completed, so the stack must keep its size even where the
        // guard lets it start.
        EXPECT_EQ(nav->backSwipeForTesting(false), c.begins);
        EXPECT_EQ(int(nav->viewControllers().size()), before);
    }
}

TEST_F(GXControllerTest, PagesAreLoggedOnAppearAndDisappear) {
    GXController named, unnamed;
    named.setStrPageName(QStringLiteral("查看地图"));
    for (GXController* screen : {&named, &unnamed}) {
        // Loads the view before the transitions, as a screen is loaded before it appears.
        screen->view();
        screen->beginAppearanceTransition(true, false);
        screen->endAppearanceTransition();
        screen->beginAppearanceTransition(false, false);
        screen->endAppearanceTransition();
    }
    using K = pf::Analytics::Call::Kind;
    // The list is compared whole and in order, so a missing or doubled call fails. A screen
    // without a page name still logs its begin and end, with an empty name.
    const QList<pf::Analytics::Call> expected{
        {K::PageBegin, "查看地图"}, {K::PageEnd, "查看地图"}, {K::PageBegin, ""}, {K::PageEnd, ""}};
    EXPECT_EQ(pf::Analytics::shared().calls(), expected);
}

// Of the values 0 to 4 only 1 is accepted.
TEST_F(GXControllerTest, PortraitOnly) {
    GXController screen;
    for (int orientation : {0, 1, 2, 3, 4}) {
        EXPECT_EQ(screen.shouldAutorotateToInterfaceOrientation(orientation), orientation == 1)
            << orientation;
    }
}

TEST_F(GXControllerTest, EachReloadTapRemovesOnlyItsButton) {
    GXController screen;
    screen.showReloadButton();
    screen.showReloadButton();
    QList<pf::Button*> buttons;
    for (pf::View* v : screen.view()->subviews()) {
        if (auto* b = qobject_cast<pf::Button*>(v)) buttons.append(b);
    }
    ASSERT_EQ(buttons.size(), 2);
    // The button starts at 44 and reaches the bottom of the screen: 44 + 524 = 568.
    EXPECT_EQ(buttons[0]->frame(), QRectF(0, 44, 320, 524));
    EXPECT_EQ(buttons[0]->currentTitle(), QStringLiteral("点击屏幕 重新加载"));
    EXPECT_EQ(screen.view()->subviews().last(), screen.navbar()) << "the bar stays above the buttons";
    // The button is read again after its own tap, so the tap handler may take it out of the view
    // but must not delete it on the spot.
    buttons[0]->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(buttons[0]->superview(), nullptr);
    EXPECT_EQ(buttons[1]->superview(), screen.view());
}

// The reload picture sits on the button's centre, where the title is: the picture is clear over
// the title's line, so "点击屏幕 重新加载" stays readable.
TEST_F(GXControllerTest, ReloadPictureLeavesItsTitleReadable) {
    std::unique_ptr<pf::Button> button(GXController::reloadButtonWithFrame(QRectF(0, 44, 320, 524), {}));
    pf::ImageView* picture = nullptr;
    for (pf::View* v : button->subviews())
        if (auto* iv = qobject_cast<pf::ImageView*>(v)) picture = iv;
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(picture->image().isNull()) << "blank_screen_bg is not drawn";
    const QImage pixels = picture->image().pixels().convertToFormat(QImage::Format_ARGB32);
    const double scale = picture->image().scale();
    // The title's line: 14-point text centred on the button, some 18 points high.
    const QPointF centre = QRectF(QPointF(), button->frame().size()).center();
    // With a 320 by 524 button the centre is (160, 262), so the line checked is 120 by 18 points
    // from (100, 253).
    const QRectF line(centre.x() - 60, centre.y() - 9, 120, 18);
    // Moves the line from button to picture coordinates, then clips it to the picture so that the
    // loops do not ask for pixels outside the image.
    const QRectF inPicture =
        line.translated(-picture->frame().topLeft()).intersected(QRectF(QPointF(), picture->frame().size()));
    int covered = 0;
    // Frames are in points and the image in pixels, hence the scale: at scale 2, an 18-point line
    // covers 36 pixel rows.
    for (int y = int(inPicture.top() * scale); y < int(inPicture.bottom() * scale); ++y)
        for (int x = int(inPicture.left() * scale); x < int(inPicture.right() * scale); ++x)
            covered += qAlpha(pixels.pixel(x, y)) > 0;
    EXPECT_EQ(covered, 0) << "pixels of the picture over the title";
    // A picture of no height would cover nothing and pass the check above, so its size is checked
    // too.
    EXPECT_GT(picture->frame().height(), 0);
}

// With two screens, going back already leads to the root, so the call adds no button; from the
// third screen on it fills the right slot.
TEST_F(GXControllerTest, HomeButtonOnlyAboveTwoScreens) {
    for (int depth : {2, 3}) {
        QList<GXController*> screens;
        auto nav = stack(depth, &screens);
        screens.last()->view();
        screens.last()->showBackToRootButton();
        EXPECT_EQ(screens.last()->navbar()->righView() != nullptr, depth == 3) << depth;
    }
}

TEST_F(GXControllerTest, LocationScreenPinsOnlyAValidPlace) {
    struct Case {
        const char* name;
        LocationCoordinate2D place;
        bool pinned;
    };
    // Latitude runs from -90 to 90 and longitude from -180 to 180, so 200 and -181 each break one
    // limit while the other value stays valid.
    const Case cases[] = {
        {"campus", {30.26, 120.12}, true},
        {"latitude out of range", {200, 120}, false},
        {"longitude out of range", {30, -181}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GXLocationController screen;
        // The place has to be known before the view is first asked for, since the pin and region
        // are expected as soon as it is loaded.
        screen.setCoordinate(c.place);
        screen.view();
        GXMapView* map = screen.mapview();
        EXPECT_EQ(map->frame(), QRectF(0, 64, 320, 504));
        EXPECT_EQ(screen.navbar()->title(), QStringLiteral("查看位置"));
        EXPECT_EQ(screen.strPageName(), QStringLiteral("查看地图"));
        // Stops the test on a wrong count, as front() below needs at least one annotation. An
        // invalid place must leave the region untouched as well.
        ASSERT_EQ(map->annotations().size(), c.pinned ? 1u : 0u);
        EXPECT_EQ(map->regionChanges(), c.pinned ? 1 : 0);
        if (!c.pinned) continue;
        EXPECT_EQ(map->region(), (GXMapView::Region{c.place, 0.05, 0.05}));
        const GXAnnotation* pin = map->annotations().front();
        EXPECT_EQ(map->appearanceForAnnotation(pin).reuseIdentifier, QStringLiteral("pin"));
        // The selection reaches the screen through the map's delegate, which takes it back before
        // the next line runs.
        map->selectAnnotation(pin, true);
        EXPECT_EQ(map->selectedAnnotation(), nullptr) << "no callout";
    }
}

TEST_F(GXControllerTest, LocationMapPansZoomsAndTouchingThePinShowsNoCallout) {
    GXLocationController screen;
    screen.setCoordinate({30.26, 120.12});
    screen.view();
    GXMapView* map = screen.mapview();
    const GXAnnotation* pin = map->annotations().front();

    // A click on the pin's head selects it; the screen deselects it at once.
    struct Recorder : GXMapViewDelegate {
        GXMapViewDelegate* inner = nullptr;
        int selections = 0;
        void mapViewDidSelectAnnotationView(GXMapView* m, const GXAnnotation* a) override {
            ++selections;
            inner->mapViewDidSelectAnnotationView(m, a);
        }
    } recorder;
    recorder.inner = map->delegate();
    map->setDelegate(&recorder);
    // Aims 14 points above the place's own point, where the pin's head is drawn.
    const QPointF head = map->pointForCoordinate(pin->coordinate()) - QPointF(0, 14);
    // The click needs both press and release. sendEvent delivers them before it returns, so the
    // count can be read without running the event loop.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, head, map->mapToGlobal(head), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(map, &event);
    }
    EXPECT_EQ(recorder.selections, 1);
    EXPECT_EQ(map->selectedAnnotation(), nullptr);
    map->tapAt(head + QPointF(100, 100));
    EXPECT_EQ(recorder.selections, 1) << "away from the pin";
    // The recorder is declared after the screen and so destroyed before it; left in place, the map
    // would keep a pointer to a dead delegate.
    map->setDelegate(recorder.inner);

    // Dragging right by a quarter of the width shows a quarter of the region further west.
    const GXMapView::Region before = map->region();
    // 80 of 320 points is a quarter, so a width of 0.05 degrees moves the centre 0.0125 west, from
    // 120.12 to 120.1075.
    map->panBy(QPointF(80, 0));
    EXPECT_NEAR(map->region().center.longitude, before.center.longitude - before.longitudeDelta / 4, 1e-9);
    // Zooming by 2 halves the span, from 0.05 to 0.025.
    map->zoomBy(2);
    EXPECT_NEAR(map->region().latitudeDelta, before.latitudeDelta / 2, 1e-9);
    map->setScrollEnabled(false);
    map->setZoomEnabled(false);
    // Taken after both switches are off, so the comparison can be exact: pan and zoom must change
    // nothing at all.
    const GXMapView::Region frozen = map->region();
    map->panBy(QPointF(50, 50));
    map->zoomBy(3);
    EXPECT_EQ(map->region(), frozen);
}

TEST_F(GXControllerTest, LocationScreenThirdOnTheStackOffersHome) {
    QList<GXController*> screens;
    auto nav = stack(2, &screens);
    auto* location = new GXLocationController();
    // Pushed before its view is loaded, because the button depends on the depth of the stack.
    // Nothing here asks for the button; the screen adds it while loading.
    nav->pushViewController(location, false);
    location->view();
    EXPECT_NE(location->navbar()->righView(), nullptr);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
