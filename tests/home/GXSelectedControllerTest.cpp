// The selection page and the curated list screen against a local community server: pages made
// when first shown, the headline reloading from its title, what a tile opens on each screen, the
// curated list's paging and its kept rows.
#include "HomeTestSupport.h"

#include "headlines/CullingCell.h"
#include "headlines/CullingSquareView.h"
#include "headlines/GXTouView.h"
#include "home/GXCullingController.h"
#include "home/GXSelectedController.h"
#include "kit/GXAppContext.h"
#include "kit/GXPullRefreshTableView.h"
#include "peers/CuratedPeer.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/Render.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "router/GXScreenRegistry.h"
#include "router/GXWebviewController.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using home_test::pngReply;
using Reply = peers::HttpTestServer::Reply;
using peers::CuratedPeer;

// Runs the selection page and the curated list in a navigation controller against a local server
// and records what they ask of the rest of the app. SelectionContext counts profile loads and
// badge refreshes and carries the login flag, while the fixture registers screens that note their
// name and values in opened. tap() sends a tile's touch to either screen. The context and the
// registered screens have to be in place before a screen is built, and the screens are deleted
// before both are taken away.
class SelectionContext final : public GXAppContext {
public:
    pf::NavigationController* currentNavController() const override { return nullptr; }
    bool isHasNewPostNotice() const override { return false; }
    bool hasNewFan() const override { return false; }
    QVariantMap launchDictionary() const override { return {}; }
    void setLaunchDictionary(const QVariantMap&) override {}
    void acquireCurrentUser(bool, bool) override { ++profileLoads; }
    bool isRefreshTable() const override { return refreshTable.get(); }
    // Hands out a pointer to the member itself, so this object has to outlive the screens that
    // observe it.
    pf::Observable<bool>* refreshTableFlag() override { return &refreshTable; }
    void refreshMessagesBadge() override { ++badgeRefreshes; }
    pf::Observable<bool> refreshTable{true};
    int profileLoads = 0;
    int badgeRefreshes = 0;
};

// The i and p prefixes keep the ids apart: tileOf(3, "12", "1") gets cullingid and url 12, itemid
// i12 and posterid p12, so an expected objectid shows which of them the screen passed on. An empty
// url falls back to the id.
GXCullingItem tileOf(int type, const QString& id, const QString& source, const QString& url = {}) {
    GXCullingItem item;
    item.setCullingType(type);
    item.setCullingid(id);
    item.setUrl(url.isEmpty() ? id : url);
    item.itemid = "i" + id;
    item.posterid = "p" + id;
    item.width = 2;
    item.setSource(source);
    return item;
}

class SelectionTest : public HomeServerTest {
protected:
    void SetUp() override {
        HomeServerTest::SetUp();
        curated = std::make_unique<CuratedPeer>(server.baseUrl() + "/fs/culling");
        curated->install(server);
        server.handlePrefix("GET", "/fs/culling/",
                            [](const auto&) { return pngReply(64, 48, QColor(0x9e, 0xbb, 0xad)); });
        // Headlines or posts kept by an earlier test could fill the page before a request and
        // upset what is expected of a first showing.
        for (const char* key : {GXTouView::kStoreKey, GXTouView::kStoreVersionKey, GXChuanView::kStoreKey})
            pf::UserDefaults::standardUserDefaults().removeObjectForKey(key);
        GXAppContext::setShared(&appContext);
        // GXHotCircleController is not in this list; the page test depends on that to get a plain
        // page at index 1.
        for (const char* name : {"DynamicDetailController", "GXCullingSubjectController",
                                 "GXCullingAlbumController", "GXDirectDetailController",
                                 "GoodsDetaillController", "ShopDetailController", "GXDarenController"}) {
            const QString screen = name;
            GXScreenRegistry::registerScreen(screen, [this, screen](const QVariantMap& values) {
                opened.append({screen, values});
                return new pf::ViewController();
            });
        }
        nav = new pf::NavigationController(new pf::ViewController());
        window->setRootViewController(nav);
    }
    // The order matters: the window lets go of nav before it is deleted, the screens go while the
    // context they observe is still set, and the registry drops the lambdas that hold this fixture
    // before the fixture ends.
    void TearDown() override {
        window->setRootViewController(nullptr);
        delete nav;
        GXScreenRegistry::resetForTesting();
        GXAppContext::setShared(nullptr);
        curated.reset();
        HomeServerTest::TearDown();
    }
    static bool settled() {
        return testing_support::spinUntil([] { return GXActivity::counter() == 0; });
    }
    // The tile lives only for this call, so the host has to act on the touch before sendActions
    // returns and must not keep the tile.
    void tap(CullingClicking* host, const GXCullingItem& item) {
        CullingSquareView tile;
        tile.setCullingitem(item);
        tile.setSource(item.source());
        tile.setDelegate(host);
        tile.button()->sendActions(pf::Control::TouchUpInside);
    }

    std::unique_ptr<CuratedPeer> curated;
    SelectionContext appContext;
    pf::NavigationController* nav = nullptr;
    QList<QPair<QString, QVariantMap>> opened;
};

TEST_F(SelectionTest, PagesAreMadeOnceWhenFirstShownAndTheSelectedTitleReloads) {
    auto* page = new GXSelectedController();
    nav->pushViewController(page, false);
    page->view();
    // A first load runs on into a second page, so a zero counter is not taken as the end by
    // itself; the pull-up and first-page flags must be down as well.
    auto headlineIdle = [page] {
        return testing_support::spinUntil([page] {
            return GXActivity::counter() == 0 && !page->touView()->didTrigPullUp() &&
                   !page->touView()->isLoadingFirstPage();
        });
    };
    ASSERT_TRUE(headlineIdle());
    // Logged in: the headlines load at once (with their second page).
    EXPECT_EQ(server.requestCount(CuratedPeer::kHeadline), 1);
    // Two pages but one kHeadline request, so the second page is asked for under another path.
    EXPECT_EQ(page->touView()->pageList().size(), 2);
    EXPECT_EQ(page->container()->contentSize().width(), 1280);
    EXPECT_EQ(page->topBar()->titleArray(), (QStringList{"头条", "热门圈子", "达人榜", "串门"}));

    struct Step {
        int index;
        QRectF frame;
    };
    // A page slot is 320 wide. Pages 1 and 2 sit 4 in from each side, so page 2 starts at 640 + 4
    // and is 312 wide; page 3 fills its slot from 960.
    const Step steps[] = {{2, {644, 0, 312, page->container()->frame().height()}},
                          {1, {324, 0, 312, page->container()->frame().height()}},
                          {3, {960, 0, 320, page->container()->frame().height()}}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.index);
        page->container()->setContentOffset(QPointF(320 * s.index, 0));
        page->scrollViewDidEndDecelerating(page->container());
        ASSERT_TRUE(settled());
        EXPECT_EQ(page->topBar()->selectedIndex(), s.index);
        ASSERT_NE(page->pageView(s.index), nullptr);
        EXPECT_EQ(page->pageView(s.index)->frame(), s.frame);
    }
    // The popular users' page is the people folder's screen; nothing registered the hot circles.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().first, "GXDarenController");
    EXPECT_EQ(server.requestCount(CuratedPeer::kRecommend), 1);
    EXPECT_EQ(page->chuanView()->arrPost().size(), 20);
    // Selecting the hosted pages again loads them again (through their screens' actions).
    QStringList reloads;
    // Both actions get registered, yet only the one for page 2 may run: page 1 is a plain page
    // that did not come from the registry.
    for (const char* action : {"GXDarenController::loadData", "GXHotCircleController::loadData"}) {
        const QString name = action;
        GXScreenRegistry::registerAction(
            name, [&reloads, name](pf::ViewController*, const QVariantMap&) { reloads << name; });
    }
    pf::View* daren = page->pageView(2);
    page->didSelectedTopBar(2);
    EXPECT_EQ(page->pageView(2), daren);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(reloads, QStringList{"GXDarenController::loadData"});
    page->didSelectedTopBar(1);  // nothing registered the hot circles: a plain page, nothing to load
    EXPECT_EQ(reloads.size(), 1);
    page->didSelectedTopBar(3);  // posts shown: nothing asked
    ASSERT_TRUE(settled());
    EXPECT_EQ(server.requestCount(CuratedPeer::kRecommend), 1);

    // Tapping the selected headline title scrolls its list to the top and loads its first page.
    page->topBar()->setSelectedIndex(0);
    clock.advance(1000);
    EXPECT_EQ(page->container()->contentOffset().x(), 0);
    page->touView()->DataTable()->table()->setContentOffset(QPointF(0, 300));
    ASSERT_TRUE(settled());
    page->refreshAtIndex(0);
    EXPECT_EQ(page->touView()->DataTable()->table()->contentOffset().y(), 0);
    ASSERT_TRUE(headlineIdle());
    // One request came from the first showing and one from refreshAtIndex; selecting title 0 above
    // added none.
    EXPECT_EQ(server.requestCount(CuratedPeer::kHeadline), 2);
    {
        const QImage shot = pf::Render::toImage(page->view(), 1);
        EXPECT_FALSE(pf::Render::isBlank(shot));
        home_test::keepShot(shot, "selected");
    }
    // A new login selects the headlines again and loads the profile.
    appContext.refreshTable.set(true);
    // The flag was already true, so this relies on set() telling observers even when the value
    // does not change. It also shows that building the page loaded no profile.
    EXPECT_EQ(appContext.profileLoads, 1);
}

TEST_F(SelectionTest, TilesOpenByTypeOnEachScreen) {
    auto* selected = new GXSelectedController();
    nav->pushViewController(selected, false);
    selected->view();
    ASSERT_TRUE(settled());
    // The cases below pop this screen and push it again, so it has to survive being popped.
    auto* list = new GXCullingController();
    struct Case {
        const char* name;
        CullingClicking* host;
        GXCullingItem item;
        QString screen;  // empty: nothing; "web": the web page screen
        QVariantMap values;
    };
    // The type picks the screen, and the values come from different fields: type 3 passes the
    // posterid as objectid (p12), types 1 and 4 the itemid (i77, i6), and types 8 and 10 turn the
    // url into a number, so 1024 is passed and the id 9 is not. Type 8 opens goods on the
    // selection but nothing on the list.
    const Case cases[] = {
        {"poster on the selection",
         selected,
         tileOf(3, "12", "1"),
         "GXCullingSubjectController",
         {{"subjectid", "12"}, {"source", "1"}, {"objectid", "p12"}}},
        {"tile on the selection",
         selected,
         tileOf(1, "77", "2"),
         "DynamicDetailController",
         {{"initpostid", "77"}, {"source", "2"}, {"objectid", "i77"}}},
        {"goods by url",
         selected,
         tileOf(8, "9", "2", "1024"),
         "GoodsDetaillController",
         {{"productId", 1024}}},
        {"shop by url", selected, tileOf(10, "9", "2", "55"), "ShopDetailController", {{"shopId", 55}}},
        {"web page", selected, tileOf(9, "http://127.0.0.1/w.html", "2"), "web", {}},
        {"unknown type", selected, tileOf(12, "1", "2"), "", {}},
        {"entry of the list",
         list,
         tileOf(4, "6", ""),
         "GXCullingAlbumController",
         {{"cullingid", "6"}, {"source", ""}, {"objectid", "i6"}}},
        {"goods on the list", list, tileOf(8, "9", ""), "", {}},
        {"web page on the list", list, tileOf(9, "http://127.0.0.1/w.html", ""), "web", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        // Back to the selection first, or a web page left by the case before could still be on top
        // and pass for this one's.
        nav->popToViewController(selected, false);
        if (c.host == list) {
            nav->pushViewController(list, false);
            list->view();
        }
        tap(c.host, c.item);
        if (c.screen == "web") {
            // The web page is not among the screens the fixture registers, so it is looked for on
            // top of the navigation controller and not in opened.
            auto* web = qobject_cast<GXWebviewController*>(nav->topViewController());
            ASSERT_NE(web, nullptr);
            EXPECT_EQ(web->url(), c.item.cullingid());
            EXPECT_TRUE(web->source().isEmpty());
            EXPECT_TRUE(web->objectid().isEmpty());
        } else if (c.screen.isEmpty()) {
            EXPECT_TRUE(opened.isEmpty());
        } else {
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened.first().first, c.screen);
            EXPECT_EQ(opened.first().second, c.values);
        }
        // Takeaway entries of the selection send no hit record.
        EXPECT_EQ(server.requestCount("/sid/bestService/vid/hitBestEcom"), 0);
    }
}

TEST_F(SelectionTest, TheCuratedListPagesDropsEmptyEntriesAndKeepsItsRows) {
    const int badgeRefreshes = appContext.badgeRefreshes;
    auto* list = new GXCullingController();
    nav->pushViewController(list, false);
    list->view();
    EXPECT_EQ(appContext.badgeRefreshes, badgeRefreshes + 1);  // the messages tab counts its badge
    ASSERT_TRUE(settled());
    EXPECT_EQ(list->navbar()->title(), "黑板报");
    EXPECT_EQ(server.requestCount(CuratedPeer::kBestIndex), 1);
    ASSERT_EQ(list->arrList().size(), CuratedPeer::kRowsPerPage);
    EXPECT_TRUE(list->arrList().first().first().source().isEmpty());
    EXPECT_EQ(list->table()->table()->rectForRow({0, 0}).height(), 66);
    EXPECT_FALSE(list->nextPage().isEmpty());
    list->downloadMoreCulling();
    ASSERT_TRUE(settled());
    EXPECT_EQ(list->arrList().size(), 2 * CuratedPeer::kRowsPerPage);
    EXPECT_TRUE(list->nextPage().isEmpty());
    EXPECT_FALSE(list->table()->loadMoreEnabled());
    {
        const QImage shot = pf::Render::toImage(list->view(), 1);
        EXPECT_FALSE(pf::Render::isBlank(shot));
        home_test::keepShot(shot, "cullinglist");
    }
    // The kept rows show on the next visit before any answer, even logged out.
    appContext.refreshTable.set(false);
    nav->popToRootViewController(false);
    auto* again = new GXCullingController();
    nav->pushViewController(again, false);
    again->view();
    // Read right after view(), with no wait, so the rows can only be those the first screen kept;
    // the first-page request count stays at 1.
    EXPECT_EQ(again->arrList().size(), 2 * CuratedPeer::kRowsPerPage);
    EXPECT_EQ(server.requestCount(CuratedPeer::kBestIndex), 1);

    // Entries without tiles add no row; a failed page keeps the rows.
    curated->setFault(CuratedPeer::kBestIndex,
                      Reply::ok(QJsonObject{{"bestList", QJsonArray{QJsonObject{{"itemList", QJsonArray()}}}},
                                            {"nextPage", "/sid/bestService/vid/index/more?page=2"}}));
    // Called directly, since showing the screen while logged out sent no request. The one entry
    // has an empty itemList, so the kept rows give way to none while its nextPage is still taken
    // over.
    again->downloadCulling();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(again->arrList().isEmpty());
    EXPECT_FALSE(again->nextPage().isEmpty());
    curated->setFault(CuratedPeer::kBestIndexMore, Reply::withStatus(500));
    again->downloadMoreCulling();
    ASSERT_TRUE(settled());
    // Exactly one message: the answer without tiles showed none, only the failed page did.
    EXPECT_EQ(toasts(), QStringList{"网络异常, 请稍后再试"});
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
