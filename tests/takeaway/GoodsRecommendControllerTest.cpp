// The takeaway home and its category drawer against the commerce peer: the three parts of the
// home from one answer, the poster turner on the test clock, failures, poster links, today's
// pager and the drawer's choices in home and category mode.
#include "kit/GXPullRefreshTableView.h"
#include "kit/SideDrawerController.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/TapGestureRecognizer.h"
#include "takeaway/ZuzOraLoadingView.h"
#include "takeaway/shop/GoodsHeaderView.h"
#include "takeaway/shop/GoodsPostCell.h"
#include "takeaway/shop/GoodsRecommendController.h"
#include "takeaway/shop/GoodsRecommendSideController.h"
#include "takeaway/shop/GoodsTodayRecommondCell.h"
#include "takeaway/shop/ShopCategoryController.h"
#include "takeaway/shop/ShopDetailController.h"
#include "takeaway/shop/ShopHotRecommendCell.h"
#include "takeaway/shop/ShopPageControl.h"

#include "TakeawayFixture.h"

#include "platform/WindowCapture.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace takeaway_testing;

// Opens the home inside its drawer container and keeps pointers to the container, the home and the
// drawer's list. They are null until open() has run, and table() and posters() go through them, so
// each test calls open() first. A second open() pushes a new container and points all three at the
// new screens.
class GoodsRecommendControllerTest : public TakeawayFixture {
protected:
    // The takeaway home as the shell opens it, pushed and answered.
    void open() {
        // The home and the drawer list are reached through the container, so the test uses the
        // very pair that newTakeawayHome() wired together. A controller of another type makes the
        // cast null, which the asserts catch.
        container = push(ZuzOraCommenController::newTakeawayHome());
        home = qobject_cast<GoodsRecommendController*>(container->centerViewController());
        side = qobject_cast<GoodsRecommendSideController*>(container->rightDrawerViewController());
        // A fatal assert returns from the function it stands in, so a failure here skips settle()
        // and leaves open(), which therefore has to return void.
        ASSERT_NE(home, nullptr);
        ASSERT_NE(side, nullptr);
        settle();
    }
    pf::TableView* table() const { return home->dataTable()->table(); }
    // Looked up afresh on every call, so a reload that replaces the cell does not leave a test
    // with the old one. The result is null if the row has no cell of this type.
    GoodsPostCell* posters() const {
        return qobject_cast<GoodsPostCell*>(
            table()->cellForRow(pf::IndexPath::forRow(0, home->postSection())));
    }

    SideDrawerController* container = nullptr;
    GoodsRecommendController* home = nullptr;
    GoodsRecommendSideController* side = nullptr;
};

TEST_F(GoodsRecommendControllerTest, PostersTodayAndHotShopsComeFromOneAnswer) {
    struct Case {
        const char* what;
        bool noRecommendations;
        int sections;
        int hotSection;
    } cases[] = {
        {"with today's goods", false, 3, 2},
        {"an empty recommended list leaves two sections", true, 2, 1},
    };
    // The order of the cases matters: the edit that empties the list is not undone, so the case
    // with today's goods has to run first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.noRecommendations)
            peer->edit([](peers::BusinessData& d) {
                // Only the items go; the "recommend" list itself stays in the data, so the home
                // has to treat an empty list like a missing section.
                for (auto& list : d.productLists)
                    if (list.key == "recommend") list.items.clear();
            });
        open();
        const auto data = peer->data();
        EXPECT_EQ(calls("oTakeawayIndexService", "getTakeawayIndex").size(), 1u);
        EXPECT_TRUE(home->loadingView()->isHidden());
        EXPECT_EQ(home->navbar()->title(), QStringLiteral("快点餐"));
        EXPECT_EQ(table()->numberOfSections(), c.sections);
        EXPECT_EQ(home->recommendSection(), c.hotSection);
        EXPECT_EQ(posters()->imageArray().size(), int(data.posters.size()));
        EXPECT_EQ(posters()->pageControl()->numberPage(), int(data.posters.size()));
        if (!c.noRecommendations) {
            // Today's section is number 1, with the heading in row 0 and the pager in row 1.
            // Without recommendations the hot shops move up to section 1, so these casts would
            // meet other cells.
            auto* header = qobject_cast<GoodsHeaderView*>(table()->cellForRow(pf::IndexPath::forRow(0, 1)));
            ASSERT_NE(header, nullptr);
            EXPECT_EQ(header->title(), QStringLiteral("今日推荐"));
            EXPECT_EQ(header->numberPage(), 4);
            auto* today =
                qobject_cast<GoodsTodayRecommondCell*>(table()->cellForRow(pf::IndexPath::forRow(1, 1)));
            ASSERT_NE(today, nullptr);
            EXPECT_EQ(today->viewArray().size(), 4);
        }
        // The hot shops: a heading and one row per shop, in the answer's order.
        const auto& hot = home->model()->hotShops;
        // The heading takes row 0, so shop i sits in row i + 1; that is why hot[0] is read from
        // and tapped at row 1.
        EXPECT_EQ(table()->numberOfRows(c.hotSection), int(hot.size()) + 1);
        auto* first =
            qobject_cast<ShopHotRecommendCell*>(table()->cellForRow(pf::IndexPath::forRow(1, c.hotSection)));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->nameLabel()->text(), hot[0].name);
        // The line runs from 7 to 7 + 306 = 313, and its half-point height ends at 95.
        EXPECT_EQ(first->lineView()->frame(), QRectF(7, 94.5, 306, 0.5));
        // The drawer: "热门推荐" and the categories, the first row selected.
        EXPECT_EQ(side->dataTable()->numberOfRows(0), 5);
        EXPECT_EQ(side->selectedRow(), 0);
        // A hot shop opens its page.
        home->list()->didSelectRow(table(), pf::IndexPath::forRow(1, c.hotSection));
        flush();
        auto* shop = qobject_cast<ShopDetailController*>(nav->topViewController());
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->shopId(), hot[0].id);
        // Takes both the shop page and this home off the stack before the next case opens a new
        // one.
        nav->popToRootViewController(false);
        flush();
        // Without this the second case would count the first one's index request as well and find
        // two instead of one.
        peer->clearCalls();
    }
}

TEST_F(GoodsRecommendControllerTest, PostersTurnEveryThreeSecondsAndADragResetsTheWait) {
    open();
    GoodsPostCell* pager = posters();
    ASSERT_NE(pager, nullptr);
    QList<int> shown{pager->selectedIndex()};
    // Each pass checks both sides of the limit: nothing turns at 2999 ms, and the one millisecond
    // more brings the turn. Three turns from 0 give 1, 2 and then 0 again, so the seeded data must
    // hold three posters.
    for (int i = 0; i < 3; ++i) {
        clock.advance(2999);
        EXPECT_EQ(pager->selectedIndex(), shown.last());
        clock.advance(1);
        shown << pager->selectedIndex();
    }
    EXPECT_EQ(shown, (QList<int>{0, 1, 2, 0}));
    EXPECT_EQ(pager->pageControl()->current(), 0);

    // A swipe 2 s into a period: the next turn comes a full 3 s after the finger lets go.
    clock.advance(2000);
    pager->scrollView()->beginDragForTesting();
    pager->scrollView()->dragToForTesting(QPointF(320, 0));
    pager->scrollView()->endDragForTesting(false);
    flush();
    EXPECT_EQ(pager->selectedIndex(), 1);
    // Had the old period kept running, its turn would have come 1000 ms after the release and the
    // pager would already be on 2 here.
    clock.advance(2999);
    EXPECT_EQ(pager->selectedIndex(), 1);
    clock.advance(1);
    EXPECT_EQ(pager->selectedIndex(), 2);
}

TEST_F(GoodsRecommendControllerTest, FailureWithoutContentOffersARetryLaterFailuresKeepIt) {
    // The last argument limits the fault to one request, so the retry below succeeds without
    // clearing anything. It is armed before open() because opening already sends the request.
    fail(QStringLiteral("oTakeawayIndexService"), "getTakeawayIndex", 1);
    open();
    EXPECT_FALSE(home->loadingView()->isHidden());
    EXPECT_TRUE(home->loadingView()->isErrorState());
    EXPECT_EQ(home->model(), nullptr);
    // Zero means that no turner is running; it starts once an answer has brought posters.
    EXPECT_EQ(home->postTimer(), 0u);
    // Fires the view's own tap recogniser, so the test also covers its connection to the reload.
    // Recognisers of other kinds are skipped by the cast.
    for (auto* g : home->loadingView()->gestureRecognizers())
        if (auto* tap = qobject_cast<pf::TapGestureRecognizer*>(g)) tap->fireForTesting();
    settle();
    ASSERT_NE(home->model(), nullptr);
    EXPECT_TRUE(home->loadingView()->isHidden());
    EXPECT_NE(home->postTimer(), 0u);

    // A pull-down that fails keeps what is shown; the reload waits half a second after the pull.
    fail(QStringLiteral("oTakeawayIndexService"), "getTakeawayIndex", 1);
    // Compared by pointer later on: the failed reload must leave this same model in place, not
    // build an equal one.
    const auto shownModel = home->model();
    peer->clearCalls();
    home->dataTable()->delegate()->pullRefreshTableViewDidTriggerDownRefresh(home->dataTable());
    // The settle() after 499 ms gives a request sent too early time to reach the peer, so the
    // empty list really shows that none was made. One millisecond later the half second is full.
    clock.advance(499);
    settle();
    EXPECT_TRUE(calls("oTakeawayIndexService", "getTakeawayIndex").empty());
    clock.advance(1);
    settle();
    EXPECT_EQ(home->model(), shownModel);
    EXPECT_TRUE(home->loadingView()->isHidden());
    // With content on screen the failure stays silent: no error view and no toast.
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(GoodsRecommendControllerTest, PosterTapCountsAHitAndOpensItsLinkWhateverTheAnswer) {
    open();
    // Pins the seeded link, since the shop number 2001 expected below comes from it.
    EXPECT_EQ(home->model()->posters[0].link, QStringLiteral("campus://ecom/shop/2001"));
    for (bool hitFails : {false, true}) {
        SCOPED_TRACE(hitFails);
        // Faults stay armed until cleared, so each pass starts clean and then adds its own if
        // needed.
        server.clearFaults();
        if (hitFails) fail(QStringLiteral("oImageListService"), "hitImage");
        peer->clearCalls();
        posters()->tapAt(10);
        settle();
        // A hit answered by the injected fault is not recorded by the peer, hence 0 in the second
        // pass; the shop page must open all the same.
        EXPECT_EQ(calls("oImageListService", "hitImage").size(), hitFails ? 0u : 1u);
        auto* shop = qobject_cast<ShopDetailController*>(nav->topViewController());
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->shopId(), 2001);
        // Checked after both outcomes, as a failed hit must also bring the activity count back to
        // zero.
        EXPECT_EQ(GXActivity::counter(), 0);
        nav->popViewController(false);
        flush();
    }
}

TEST_F(GoodsRecommendControllerTest, TodayPagerMovesTheDotsAndANewAnswerStartsOver) {
    open();
    // Both helpers fetch the cell at each use, so the checks after loadData() read the cells of
    // the new answer.
    auto today = [&] {
        return qobject_cast<GoodsTodayRecommondCell*>(table()->cellForRow(pf::IndexPath::forRow(1, 1)));
    };
    auto header = [&] {
        return qobject_cast<GoodsHeaderView*>(table()->cellForRow(pf::IndexPath::forRow(0, 1)));
    };
    today()->scrollView()->beginDragForTesting();
    // A page is 320 wide, so an offset of 640 is page 2, counted from 0. The later tap at 650 is
    // in content coordinates and falls on that same page, which runs from 640 to 960.
    today()->scrollView()->dragToForTesting(QPointF(640, 0));
    today()->scrollView()->endDragForTesting(false);
    flush();
    EXPECT_EQ(home->currentTodayIndex(), 2);
    EXPECT_EQ(header()->currentPage(), 2);
    EXPECT_EQ(today()->scrollView()->contentOffset().x(), 640);
    // A tap on the page opens its goods.
    today()->tapAt(650);
    flush();
    // Compared by class name, so the controller's header is not needed. QByteArray makes it a
    // comparison of the text, not of two char pointers.
    EXPECT_EQ(nav->topViewController()->metaObject()->className(), QByteArray("GoodsDetaillController"));
    nav->popViewController(false);
    flush();
    // Reloads while page 2 is showing; the index and the dots must both return to 0, or they would
    // point into the previous answer's pages.
    home->loadData(true);
    settle();
    EXPECT_EQ(home->currentTodayIndex(), 0);
    EXPECT_EQ(header()->currentPage(), 0);
}

TEST_F(GoodsRecommendControllerTest, DrawerChoicesCloseFirstThenOpenTheCategory) {
    open();
    container->openRightDrawer(false);
    // "热门推荐" only closes the drawer.
    side->didSelectRow(side->dataTable(), pf::IndexPath::forRow(0, 0));
    clock.advance(300);
    flush();
    EXPECT_FALSE(container->isRightDrawerOpen());
    EXPECT_EQ(nav->topViewController(), container);

    // A category: the drawer closes, then the shop list is pushed in a drawer container of its own.
    container->openRightDrawer(false);
    side->didSelectRow(side->dataTable(), pf::IndexPath::forRow(1, 0));
    // Choosing a category leaves the home's own highlight on row 0, because the home stays behind
    // the list that is about to be pushed.
    EXPECT_EQ(side->selectedRow(), 0);
    // The push waits for the drawer to close: right after the choice the home's container is still
    // on top, and only the 300 ms below let the list appear.
    EXPECT_EQ(nav->topViewController(), container);
    clock.advance(300);
    flush();
    auto* listContainer = qobject_cast<SideDrawerController*>(nav->topViewController());
    ASSERT_NE(listContainer, nullptr);
    ASSERT_NE(listContainer, container);
    auto* list = qobject_cast<ShopCategoryController*>(listContainer->centerViewController());
    auto* listSide = qobject_cast<GoodsRecommendSideController*>(listContainer->rightDrawerViewController());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(listSide, nullptr);
    EXPECT_EQ(list->key(), QStringLiteral("kuaican"));
    EXPECT_EQ(list->navbar()->title(), QStringLiteral("快餐简餐"));
    EXPECT_EQ(list->drawerController(), listContainer);
    // The drawer list serves both screens. Here it is tied to the shop list and has no main
    // controller, whereas in the home the same row 0 only closes the drawer.
    EXPECT_EQ(listSide->categoryController(), list);
    EXPECT_EQ(listSide->mainController(), nullptr);
    EXPECT_EQ(listContainer->maximumRightDrawerWidth(), 117);
    EXPECT_EQ(listContainer->openDrawerGestureMask().toInt(), 14);
    EXPECT_EQ(listContainer->closeDrawerGestureMask().toInt(), 126);
    settle();

    // Its drawer highlights the category when it opens.
    listContainer->openRightDrawer(false);
    // Row 0 is "热门推荐", so the first category, "kuaican", is row 1.
    EXPECT_EQ(listSide->selectedRow(), 1);
    listContainer->closeDrawer(false);

    // "热门推荐" in the list's drawer goes back to the home.
    listContainer->openRightDrawer(false);
    listSide->didSelectRow(listSide->dataTable(), pf::IndexPath::forRow(0, 0));
    clock.advance(500);
    flush();
    // Must be the container opened at the start, so the list was popped and no second home was
    // pushed.
    EXPECT_EQ(nav->topViewController(), container);
}

// The home, its open drawer and a shop list as a student sees them; the pictures go to
// $CAMPUS_TAKEAWAY_SHOTS when set (kept for a look), else to a temporary folder.
TEST_F(GoodsRecommendControllerTest, ScreensDrawTheirContentOffscreen) {
    // The folder is deleted with this object at the end of the test, so pictures last only when
    // the variable names another place.
    QTemporaryDir temp;
    const QString folder = qEnvironmentVariableIsSet("CAMPUS_TAKEAWAY_SHOTS")
                               ? qEnvironmentVariable("CAMPUS_TAKEAWAY_SHOTS")
                               : temp.path();
    QDir().mkpath(folder);
    // Counts distinct colours on every third pixel in both directions, about a ninth of the
    // picture. A blank or nearly empty screen gives only a few, which the limit of 20 in shoot()
    // turns into a failure.
    const auto colours = [](const QImage& image) {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3) seen.insert(image.pixel(x, y));
        return int(seen.size());
    };
    const auto shoot = [&](const char* file) {
        SCOPED_TRACE(file);
        // Answers come first, then a second for animations, then the repaint, so the picture shows
        // a finished screen and not one still loading or moving.
        settle();
        clock.advance(1000);
        flush();
        window->repaint();
        const QImage picture = pf::WindowCapture::capture(window.get());
        ASSERT_FALSE(picture.isNull());
        EXPECT_GT(colours(picture), 20);
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QString::fromLatin1(file))));
    };
    open();
    shoot("takeaway-home.png");
    container->openRightDrawer(false);
    shoot("takeaway-drawer.png");
    side->didSelectRow(side->dataTable(), pf::IndexPath::forRow(1, 0));
    // Lets the drawer close and the list be pushed before shoot() starts, so that its settle() can
    // wait for the list's own answer.
    clock.advance(300);
    shoot("takeaway-shop-list.png");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
