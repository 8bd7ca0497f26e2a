// The circle tab's screens against a loopback community peer: "我的圈子" (groups, unread marks,
// cache), "刚刚发生" (paging by timestamp, the end mark, a stale load-more), the tab root (which
// page loads when, refresh), the hot circles (one request at a time, title), search results and a
// category's circles (initial text, blank search, paging, failures, joins seen by another list),
// the circle picker, the introduction page, the application page and the rows' pictures.
#include "CircleTabFixture.h"
#include "circles/CellCircleSearch.h"
#include "circles/CircleTabCache.h"
#include "circles/CirclesScreens.h"
#include "circles/GXCircleApplyJoinViewController.h"
#include "circles/GXCircleClassifyController.h"
#include "circles/GXCircleCreateViewController.h"
#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXCircleFindResultController.h"
#include "circles/GXCircleIntroController.h"
#include "circles/GXCircleListController.h"
#include "circles/GXCircleMineView.h"
#include "circles/GXCircleMineViewController.h"
#include "circles/GXCircleRecentPostView.h"
#include "circles/GXCircleRoot2Controller.h"
#include "circles/GXHotRoomView.h"
#include "kit/GXController.h"
#include "kit/GXSearchBar.h"
#include "kit/NSBundleGXExtend.h"
#include "kit/UIColorHex.h"
#include "kit/UINavigationControllerBackSwipe.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "platform/WindowCapture.h"
#include "router/GXScreenRegistry.h"
#include "support/OnScreenKeyboard.h"

#include <QBuffer>
#include <QDir>
#include <QMutex>
#include <QPointer>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace circle_tab_test;

const QString kNewIndex = kService + "/newIndex/";
const QString kRecent = QStringLiteral("/sid/recommendPostService/vid/recommendPost");
const QString kTop = kService + "/topCircle";
const QString kSearch = kService + "/getSearchCircleList";
const QString kCategory = kService + "/catCircles/";
const QString kJoin = kService + "/postJoinCircle";
const QString kPicker = QStringLiteral("/sid/postService/vid/circleList");

// Builds posts newest first, with timestamps 1000 apart: three posts from 1700000000000 end at
// 1699999998000. The ids fall by 1 only, so a following page that starts 1000 below the oldest
// timestamp shares no id with this one.
QJsonArray recentPosts(int n, qint64 newest) {
    QJsonArray items;
    for (int i = 0; i < n; ++i)
        items.append(QJsonObject{{"feedType", 107},
                                 {"timestamp", newest - i * 1000},
                                 {"idPost", QString::number(newest - i)},
                                 {"titlePost", "t"}});
    return items;
}

class CircleTabScreensTest : public CircleTabFixture {
protected:
    // Places a page view in the window as the tab does.
    template <class T>
    T* place(T* page) {
        window->addSubview(page);
        settle();
        return page;
    }
};

// Keeps the tapped ids in order. Comparing the whole list with one id also catches a second call
// for the same tap.
class MineDelegate final : public GXCircleMineViewDelegate {
public:
    void didClickCircle2(const QString& id) override { clicked << id; }
    QStringList clicked;
};

// The reply holds 25 circles, 100 to 124. 100 and 102 have isJoin 4, with types 1 and 3, and both
// land among the managed ones. The other 23 are joined. The flags are merged from two sources, the
// stored dictionary and the reply, and either one is enough to set a mark.
TEST_F(CircleTabScreensTest, MyCirclesGroupMarkAndKeepTheirCache) {
    QJsonArray list;
    list.append(circleJson(0, 4, 1, 1));
    list.append(circleJson(1));
    list.append(circleJson(2, 4, 1, 3));
    QJsonObject fresh = circleJson(3);
    fresh.insert("flagNewFeed", 1);
    list.append(fresh);
    for (int i = 4; i < 25; ++i) list.append(circleJson(i));
    server.reply("POST", kNewIndex, Reply::ok(QJsonObject{{"circleList", list}}));
    // Stored before the view is placed, since placing it sends the request whose reply is merged
    // with these flags.
    defaults().setObject(QVariantMap{{"101", true}}, GXCircleMineView::kReadFlagKey);

    MineDelegate delegate;
    auto* mine = place(new GXCircleMineView(QRectF(0, 0, 320, 400)));
    mine->setDelegate(&delegate);
    EXPECT_EQ(server.lastRequest().formField("isNewImg"), "1");
    ASSERT_EQ(mine->arrManager().size(), 2);
    EXPECT_EQ(mine->arrManager().at(1)->mdlId, "102");
    ASSERT_EQ(mine->arrJoin().size(), 23);
    // Looks through both lists, because a circle's mark works the same in either group.
    const auto mark = [&](const QString& id) {
        for (const auto* list : {&mine->arrManager(), &mine->arrJoin()})
            for (const auto& c : *list)
                if (c->mdlId == id) return c->hasNewFeed;
        // An unknown id fails the test here. Returning false alone would let an EXPECT_FALSE pass
        // for a circle that is not listed.
        ADD_FAILURE() << "no circle " << id.toStdString();
        return false;
    };
    EXPECT_TRUE(mark("101"));  // stored flag, reply 0
    EXPECT_TRUE(mark("103"));  // the reply's own flag
    EXPECT_FALSE(mark("104"));
    EXPECT_EQ(defaults().dictionaryForKey(GXCircleMineView::kReadFlagKey).value("104"), QVariant(false));
    // Managed rows come first; the cache holds the first 20.
    const GXCircleList cached =
        CircleTabCache::unarchiveCircles(defaults().dataForKey(GXCircleMineView::kCacheKey));
    // The 25 circles are cut to 20: the 2 managed ones and the first 18 joined. Circle 102 was
    // third in the reply and is second here, which shows that the cache follows the grouped order
    // and not the reply's.
    ASSERT_EQ(cached.size(), 20);
    EXPECT_EQ(cached.at(1)->mdlId, "102");
    // Three rows are the title row and the two managed circles. Section 2 stays empty while there
    // are circles and gets its single row only when both lists are empty, as the end of this test
    // shows.
    EXPECT_EQ(mine->DataTable()->table()->numberOfRows(0), 3);
    EXPECT_EQ(mine->DataTable()->table()->numberOfRows(2), 0);

    // A chat-room message sets the mark and the flag; a tap clears both and opens the circle.
    pf::NotificationCenter::defaultCenter().postNotificationName("chatroomMsg", nullptr,
                                                                 {{"circleId", "104"}});
    EXPECT_TRUE(mark("104"));
    pf::NotificationCenter::defaultCenter().postNotificationName("chatroomMsg", nullptr,
                                                                 {{"circleId", "999"}});
    // 999 is in neither list, so there is no row to mark, but its flag is stored all the same.
    EXPECT_EQ(defaults().dictionaryForKey(GXCircleMineView::kReadFlagKey).value("999"), QVariant(true));
    // Row of 104 in the joined section: title row, 101, 103, 104.
    mine->didSelectRow(mine->DataTable()->table(), pf::IndexPath{1, 3});
    EXPECT_FALSE(mark("104"));
    EXPECT_EQ(defaults().dictionaryForKey(GXCircleMineView::kReadFlagKey).value("104"), QVariant(false));
    EXPECT_EQ(delegate.clicked, QStringList{"104"});

    // A refused or unreadable reply keeps the lists and the cache and says why.
    const QByteArray cache = defaults().dataForKey(GXCircleMineView::kCacheKey);
    struct Refusal {
        Reply reply;
        QString toast;
    };
    // A readable refusal shows the server's own message. A body that is not JSON and an HTTP error
    // carry no such message and share the general network text.
    const Refusal refusals[] = {{Reply::envelope(0, 1, "请稍后"), "请稍后"},
                                {Reply::raw("<html>", "text/html"), kNetworkFail},
                                {Reply::withStatus(500), kNetworkFail}};
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.toast.toStdString());
        // Two of the cases expect the same text, so the toasts of the case before must go first or
        // the last check could pass on an old one.
        clearToasts();
        server.reply("POST", kNewIndex, r.reply);
        mine->loadCircleFromServer();
        settle();
        EXPECT_EQ(mine->arrManager().size() + mine->arrJoin().size(), 25);
        EXPECT_EQ(defaults().dataForKey(GXCircleMineView::kCacheKey), cache);
        EXPECT_TRUE(toasts().contains(r.toast)) << toasts().join("|").toStdString();
    }

    // Logged out: nothing is asked.
    shell.loggedIn = false;
    const int before = count(kNewIndex);
    mine->loadCircleFromServer();
    settle();
    EXPECT_EQ(count(kNewIndex), before);
    // The delegate is a local of this test while the view stays in the window until TearDown, so
    // the view must let go of it first.
    mine->setDelegate(nullptr);

    // A cache of another version is dropped, not shown.
    defaults().setObject(QStringLiteral("0.0.1"), GXCircleMineView::kCacheVersionKey);
    // The shell is still logged out, so this view asks the server nothing and the stored cache is
    // the only place its rows could come from. Empty lists therefore show that the cache was
    // refused.
    auto* again = place(new GXCircleMineView(QRectF(0, 0, 320, 400)));
    EXPECT_TRUE(again->arrManager().isEmpty() && again->arrJoin().isEmpty());
    EXPECT_FALSE(defaults().objectForKey(GXCircleMineView::kCacheKey).isValid());
    EXPECT_EQ(again->DataTable()->table()->numberOfRows(2), 1);
}

TEST_F(CircleTabScreensTest, RecentPostsPageByTimestampAndRecomputeTheirEnd) {
    // What the peer answers next. The test changes it while the handler may be reading it, so both
    // sides take the lock for each access.
    struct Script {
        QMutex lock;
        int size = 20;
        int delayMoreMs = 0;
    };
    // Shared with the handler, which belongs to the fixture's server and can outlive this
    // function's locals.
    auto script = std::make_shared<Script>();
    server.handle("POST", kRecent, [script](const HttpTestServer::Request& r) {
        QMutexLocker locker(&script->lock);
        const bool more = r.formField("action") == "more";
        // A load-more names the timestamp of the oldest row and gets posts from 1000 below it. The
        // first page ends at 1699999981000, so the second begins at 1699999980000, with no gap and
        // no repeated post.
        const qint64 newest = more ? r.formField("timestamp").toLongLong() - 1000 : 1700000000000LL;
        Reply reply = Reply::ok(QJsonObject{{"hotList", recentPosts(script->size, newest)}});
        // Only load-more replies are held back. A refresh sent afterwards is then answered first,
        // which the stale-page check below relies on.
        if (more && script->delayMoreMs) reply.delay(script->delayMoreMs);
        return reply;
    });
    auto* recent = place(new GXCircleRecentPostView(QRectF(0, 0, 320, 400)));
    ASSERT_EQ(recent->arrPost().size(), 20);
    EXPECT_EQ(server.lastRequest().formField("timestamp"), "0");
    EXPECT_EQ(server.lastRequest().formField("action"), "refresh");
    EXPECT_TRUE(recent->list()->hasMore());
    EXPECT_TRUE(recent->DataTable()->loadMoreEnabled());

    struct Step {
        const char* what;
        bool more;
        int size;
        int total;
        bool end;
    };
    // The steps build on each other. A full page of 20 keeps paging open and a shorter one ends
    // it: 20 + 20 = 40 goes on, 40 + 19 = 59 ends. A refresh replaces the rows and judges the end
    // afresh, so 20 reopens paging and 7 closes it again.
    const Step steps[] = {{"a full page goes on", true, 20, 40, false},
                          {"19 ends it", true, 19, 59, true},
                          {"a refresh decides again", false, 20, 20, false},
                          {"a short refresh ends it", false, 7, 7, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Read before the load, because the load changes the list and the request must carry the
        // timestamp of the row that was last until then.
        const QString last = recent->arrPost().last()->timestamp.toString();
        {
            QMutexLocker locker(&script->lock);
            script->size = s.size;
        }
        s.more ? recent->list()->loadOlder() : recent->list()->loadNewer();
        settle();
        if (s.more) {
            EXPECT_EQ(server.lastRequest().formField("timestamp"), last);
        }
        EXPECT_EQ(recent->arrPost().size(), s.total);
        EXPECT_EQ(recent->list()->hasMore(), !s.end);
        EXPECT_EQ(recent->DataTable()->loadMoreEnabled(), !s.end && s.total >= 20);
    }
    // The cache holds the first 20 of the last list.
    EXPECT_EQ(CircleTabCache::unarchivePosts(defaults().dataForKey(GXCircleRecentPostView::kCacheKey)).size(),
              7);

    // A load-more answered after a later refresh is dropped.
    {
        QMutexLocker locker(&script->lock);
        script->size = 20;
    }
    // The last step ended paging at 7 rows. A full refresh opens it again, so that there is an
    // older page to ask for.
    recent->list()->loadNewer();
    settle();
    {
        QMutexLocker locker(&script->lock);
        script->delayMoreMs = 300;
    }
    // The older page is requested first but answered 300 ms later, while the refresh is answered
    // at once. When the older page arrives it belongs to a list that has been replaced.
    recent->list()->loadOlder();
    recent->list()->loadNewer();
    settle();
    // Appending the late page would give 40 rows. The first timestamp shows that the rows are
    // those of the refresh.
    EXPECT_EQ(recent->arrPost().size(), 20);
    EXPECT_EQ(recent->arrPost().first()->timestamp.toLongLong(), 1700000000000LL);

    // A refusal shows its message and keeps the rows.
    clearToasts();
    server.handle("POST", kRecent,
                  [](const HttpTestServer::Request&) { return Reply::envelope(0, 1, "稍后再来"); });
    recent->list()->loadNewer();
    settle();
    EXPECT_EQ(recent->arrPost().size(), 20);
    EXPECT_TRUE(toasts().contains("稍后再来"));
}

TEST_F(CircleTabScreensTest, TabLoadsEmptyPagesOnlyAndReselectReloads) {
    server.reply("POST", kNewIndex, Reply::ok(QJsonObject{{"circleList", circlesJson(2)}}));
    // Both lists are given rows, so that selecting a page later has no reason to load it. Three
    // posts are enough, since this test does not page.
    server.reply("POST", kRecent, Reply::ok(QJsonObject{{"hotList", recentPosts(3, 1700000000000LL)}}));
    auto* root = push(new GXCircleRoot2Controller());
    // The pages load once when placed; "热点" is shown and the find button is not.
    EXPECT_EQ(count(kRecent), 1);
    EXPECT_EQ(count(kNewIndex), 1);
    EXPECT_EQ(root->topBar()->selectedIndex(), 0);
    EXPECT_TRUE(root->bottomBar()->isHidden());

    // Each step gives the expected request counts since the start of the test, not per step. A
    // number that stays the same from one row to the next says that the action asked nothing.
    struct Step {
        const char* what;
        std::function<void()> act;
        int index;
        int recent, mine;
        bool findShown;
    };
    const Step steps[] = {
        {"tap 刚刚发生: has rows, no load", [&] { root->topBar()->setSelectedIndex(1); }, 1, 1, 1, false},
        {"tap it again: reload", [&] { root->refreshAtIndex(1); }, 1, 2, 1, false},
        {"tab item again: reload", [&] { root->refreshCurrentList(); }, 1, 3, 1, false},
        {"swipe to 我的圈子: has rows",
         [&] {
             // Setting the offset only moves the pages. The tab takes up the new page when
             // scrolling ends, so the test calls that callback itself: 640 / 320 = 2.
             root->scrollView()->setContentOffset(QPointF(640, 0));
             root->scrollViewDidEndDecelerating(root->scrollView());
         },
         2, 3, 1, true},
        {"after a login: 热点", [&] { root->moveToIndex(0); }, 0, 3, 1, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        settle();
        EXPECT_EQ(root->topBar()->selectedIndex(), s.index);
        // Pages are 320 wide, so the offset must agree with the index whichever way the page was
        // chosen: by tap, swipe or code.
        EXPECT_EQ(root->scrollView()->contentOffset().x(), 320.0 * s.index);
        EXPECT_EQ(count(kRecent), s.recent);
        EXPECT_EQ(count(kNewIndex), s.mine);
        EXPECT_EQ(!root->bottomBar()->isHidden(), s.findShown);
    }
    EXPECT_EQ(root->reloadCount(), 1);

    // "我的圈子" counts as empty only when both its lists are.
    server.reply("POST", kNewIndex, Reply::ok(QJsonObject{{"circleList", QJsonArray()}}));
    // Reloading with an empty reply is what empties both lists. This load is the second one
    // counted.
    root->refreshAtIndex(2);
    settle();
    EXPECT_EQ(count(kNewIndex), 2);
    // Selecting this page while it had rows asked nothing. Now that it is empty, the same
    // selection loads it, which makes three.
    root->didSelectedTopBar(2);
    settle();
    EXPECT_EQ(count(kNewIndex), 3);
}

TEST_F(CircleTabScreensTest, MyCirclesReloadAfterASavedCircleOnly) {
    server.reply("POST", kNewIndex, Reply::ok(QJsonObject{{"circleList", circlesJson(2)}}));
    server.reply("POST", kRecent, Reply::ok(QJsonObject{{"hotList", recentPosts(3, 1700000000000LL)}}));
    // Registers the circle screens before the root opens the create form. The registry is shared
    // by the whole process, so the test resets it at its end.
    registerCirclesScreens();
    auto* root = push(new GXCircleRoot2Controller());
    ASSERT_EQ(count(kNewIndex), 1);
    // The form is presented inside a navigation controller of its own, so it is looked up as the
    // first screen of that stack. Nothing presented, an empty stack or another screen gives null,
    // and the caller's assertion stops the test.
    const auto presentedForm = [root]() -> GXCircleCreateViewController* {
        auto* nav = qobject_cast<pf::NavigationController*>(root->presentedViewController());
        return nav ? qobject_cast<GXCircleCreateViewController*>(nav->viewControllers().value(0)) : nullptr;
    };
    // Closed without a new circle: the list stays as it is.
    root->goAddCircleWithNum(3, 1, QString(), QString());
    GXCircleCreateViewController* form = presentedForm();
    ASSERT_TRUE(form);
    form->backHandling();
    settle();
    EXPECT_EQ(count(kNewIndex), 1);
    // A saved circle reloads it.
    root->goAddCircleWithNum(3, 1, QString(), QString());
    form = presentedForm();
    ASSERT_TRUE(form);
    // The signal alone sets off the reload, while the form is still open. Closing the form
    // afterwards must not add a second one, so the count stays at 2.
    emit form->circleSaved();
    settle();
    EXPECT_EQ(count(kNewIndex), 2);
    form->backHandling();
    settle();
    EXPECT_EQ(count(kNewIndex), 2);
    GXScreenRegistry::resetForTesting();
}

TEST_F(CircleTabScreensTest, HotCirclesAskOnceAtATimeAndTakeTheirTitle) {
    // The delay keeps the first request under way while the test asks again. The recommended
    // circles start at id 110, clear of the hot ones at 100 and 101.
    server.reply("GET", kTop,
                 Reply::ok(QJsonObject{{"hotCircleList", circlesJson(2)},
                                       {"remCircleList", circlesJson(25, 10)},
                                       {"title", "大家在玩"}})
                     .delay(100));
    auto* hot = place(new GXHotRoomView(QRectF(0, 0, 312, 400)));
    EXPECT_EQ(hot->headerTitle(), "推荐圈子");
    // One load and two refreshes in a row, all before the first reply. They must join the request
    // under way, so the peer sees a single one.
    hot->loadData();
    hot->list()->refresh();
    hot->list()->refresh();
    settle();
    EXPECT_EQ(count(kTop), 1);
    EXPECT_EQ(hot->headerTitle(), "大家在玩");
    EXPECT_EQ(hot->room24Array().size(), 2);
    // The 25 recommended circles and one further row. The cache check below counts circles only
    // and finds the first 20 of them.
    EXPECT_EQ(hot->DataTable()->table()->numberOfRows(1), 26);
    EXPECT_EQ(CircleTabCache::unarchiveCircles(defaults().dataForKey(GXHotRoomView::kRecommendKey)).size(),
              20);
    // Loaded: loadData asks nothing more.
    hot->loadData();
    settle();
    EXPECT_EQ(count(kTop), 1);

    // Opened again: the cached lists at once, the default title until the reply.
    server.reply("GET", kTop, Reply::envelope(0, 1, "no"));
    hot->removeFromSuperview();
    window->addSubview(hot);
    EXPECT_EQ(hot->headerTitle(), "推荐圈子");
    clearToasts();
    hot->loadData();
    // Read before settling, so these rows cannot come from the new request. The live list had 25,
    // and 20 is the size of the cached one.
    EXPECT_EQ(hot->recommondArray().size(), 20);
    settle();
    EXPECT_EQ(hot->recommondArray().size(), 20);
    // The refusal's own message is "no", yet this page shows the general network text, unlike the
    // user's own circles, which show what the server says.
    EXPECT_TRUE(toasts().contains(kNetworkFail));
}

// A user's circles: pages as the server names them, however short, until a page names none; a
// lost page says "服务器连接失败" and keeps the rows; an empty list shows its text.
TEST_F(CircleTabScreensTest, UserCirclesPageByTheNamedAddress) {
    const QString path = kService + "/getCreateCircleList4New";
    // The first page names the second by its full address, and the second names none. Whether
    // paging goes on depends on that name: 3 circles with a next page continue, although the page
    // is short.
    server.handle("POST", path, [this, path](const HttpTestServer::Request& r) {
        if (r.queryItem("page") == "2") return Reply::ok(QJsonObject{{"list", circlesJson(2, 30)}});
        return Reply::ok(
            QJsonObject{{"list", circlesJson(3)}, {"nextPage", server.baseUrl() + path + "?page=2"}});
    });
    auto* mine = new GXCircleMineViewController();
    // Set before the push, because the screen loads as it appears and the request must already
    // carry the user.
    mine->setCodeUser("u7");
    push(mine);
    EXPECT_EQ(server.lastRequest().formField("codeUser"), "u7");
    ASSERT_EQ(mine->mineDataSourceArray().size(), 3);
    EXPECT_TRUE(mine->list()->hasMore()) << "a short page that names the next one goes on";
    EXPECT_TRUE(mine->list()->labBlank()->isHidden());

    clearToasts();
    server.reply("POST", path, Reply::withStatus(502));
    // True means that a request was started. At the end of the list the same call returns false
    // and asks nothing.
    EXPECT_TRUE(mine->list()->loadOlder());
    settle();
    EXPECT_EQ(mine->mineDataSourceArray().size(), 3);
    EXPECT_EQ(toasts(), QStringList{"服务器连接失败"});
    // A lost page does not end paging: the next address is kept, so the same page can be asked for
    // again, as happens below.
    EXPECT_TRUE(mine->list()->hasMore());

    server.handle("POST", path, [](const HttpTestServer::Request&) {
        return Reply::ok(QJsonObject{{"list", circlesJson(2, 30)}});
    });
    EXPECT_TRUE(mine->list()->loadOlder());
    settle();
    ASSERT_EQ(mine->mineDataSourceArray().size(), 5);
    // The new rows are appended behind the first three, so index 3 is the first circle of the
    // second page, 100 + 30.
    EXPECT_EQ(mine->mineDataSourceArray().at(3)->mdlId, "130");
    EXPECT_FALSE(mine->list()->hasMore());
    EXPECT_FALSE(mine->list()->loadOlder());

    server.reply("POST", path, Reply::ok(QJsonObject{{"list", QJsonArray()}}));
    auto* empty = push(new GXCircleMineViewController());
    EXPECT_FALSE(empty->list()->labBlank()->isHidden());
    EXPECT_EQ(empty->list()->labBlank()->text(), "您还没有加入任何圈子");
}

// A circle opened from a user's circles: coming back without an edit keeps the list; an edit made on
// the circle page loads the first page again.
TEST_F(CircleTabScreensTest, UserCirclesReloadAfterAnEditOnTheCirclePageOnly) {
    const QString path = kService + "/getCreateCircleList4New";
    server.reply("POST", path, Reply::ok(QJsonObject{{"list", circlesJson(3)}}));
    auto* mine = push(new GXCircleMineViewController());
    ASSERT_EQ(count(path), 1);
    ASSERT_EQ(mine->mineDataSourceArray().size(), 3);
    // Taps the first row and returns the screen that is then on top, or null if it is not a circle
    // page, so the assertions after it catch a tap that opened something else.
    const auto openCircle = [mine] {
        mine->list()->didSelectRow(mine->list()->table(), {0, 0});
        return qobject_cast<GXCircleDetailsViewController*>(
            mine->navigationController()->topViewController());
    };
    // Guarded pointers turn null when the object is destroyed, which lets the test see that the
    // page and its row are freed after the pop without touching freed memory.
    QPointer<GXCircleDetailsViewController> page = openCircle();
    ASSERT_TRUE(page);
    // The page's detail fails here: its basic-info row never reached the table.
    QPointer<pf::TableViewCell> row = page->viewDetails()->cellBasicInfo();
    ASSERT_TRUE(row);
    mine->navigationController()->popViewController(false);
    settle();
    EXPECT_FALSE(page) << "the circle page went";
    EXPECT_FALSE(row) << "its row went with it";
    settle();
    EXPECT_EQ(count(path), 1) << "back without an edit";
    page = openCircle();
    ASSERT_TRUE(page);
    // The reload comes with the edit, while the circle page is still on top. Going back afterwards
    // finds the list already renewed and must not load it a second time.
    page->editFinished();  // what the edit form calls back once it saved
    settle();
    EXPECT_EQ(count(path), 2);
    mine->navigationController()->popViewController(false);
    settle();
    settle();
    EXPECT_EQ(count(path), 2);
}

TEST_F(CircleTabScreensTest, SearchResultsPageKeepRowsOnFailureAndFollowJoins) {
    server.handle("POST", kSearch, [](const HttpTestServer::Request& r) {
        // The next page is given as a bare path here. The screen completes it with the server's
        // address, which the check of nextPage below confirms.
        QJsonObject data{{"list", circlesJson(20)}, {"nextPage", kService + "/getSearchCircleList?page=2"}};
        if (r.formField("nameCircle") == "none") data = QJsonObject{{"list", QJsonArray()}};
        return Reply::ok(data);
    });
    // The first page is asked with POST and the following ones with GET, so the two can be
    // scripted separately on the same path. This page has 19 circles, 120 to 138, and names no
    // next page.
    server.reply("GET", kSearch, Reply::ok(QJsonObject{{"list", circlesJson(19, 20)}}));
    server.reply("POST", kJoin, Reply::envelope(1, 1));

    auto* results = new GXCircleFindResultController();
    results->setInitSearchString(QStringLiteral(" 圈 "));
    push(results);
    // The text is sent with its spaces. Blankness is judged separately: a search of spaces only is
    // held back, while this one goes out untrimmed.
    EXPECT_EQ(server.lastRequest().formField("nameCircle"), " 圈 ");
    ASSERT_EQ(results->rows().size(), 20);
    EXPECT_EQ(results->nextPage(), server.baseUrl() + kService + "/getSearchCircleList?page=2");
    EXPECT_TRUE(results->list()->hasMore());

    // A blank search sends nothing.
    const int searches = count(kSearch);
    results->searchBar()->txfield()->setText("   ");
    results->searchButtonClicked();
    settle();
    EXPECT_EQ(count(kSearch), searches);

    results->list()->loadOlder();
    settle();
    // 20 + 19 = 39 rows. The second page is short and names no successor, so the list and its
    // table both stop offering more.
    EXPECT_EQ(results->rows().size(), 39);
    EXPECT_FALSE(results->list()->hasMore());
    EXPECT_FALSE(results->table()->loadMoreEnabled());

    // A failed search keeps the rows; an empty one says so and empties the list.
    clearToasts();
    server.reply("POST", kSearch, Reply::withStatus(502));
    results->downloadCircleWithSearchString("x");
    settle();
    EXPECT_EQ(results->rows().size(), 39);
    EXPECT_TRUE(toasts().contains(kNetworkFail));

    // A category listing the same circle follows a join made in the results.
    server.reply("POST", kCategory, Reply::ok(QJsonObject{{"circleList", circlesJson(6)}}));
    auto* category = new GXCircleClassifyController();
    GXCircleClassification c;
    c.code = "c1";
    c.name = "兴趣";
    category->setClassification(c);
    push(category);
    EXPECT_EQ(server.lastRequest().formField("codeCat"), "c1");
    ASSERT_EQ(category->rows().size(), 6);
    clearToasts();
    results->join()->didOperateButtonClicked(results->rows().at(5));
    settle();
    EXPECT_EQ(server.lastRequest().formField("action"), "join");
    EXPECT_EQ(server.lastRequest().formField("idCircle"), "105");
    EXPECT_EQ(results->rows().at(5)->relation, 0);
    // The join was made through the results screen, and the category sent no request for it. The
    // relation changes from 1 to 0 in its row as well, so the two lists agree on the membership.
    EXPECT_EQ(category->rows().at(5)->relation, 0);
    EXPECT_TRUE(toasts().contains("加入圈子成功"));
    // Quitting from a row goes at once; a refusal keeps the relation and shows the server's text.
    server.reply("POST", kJoin, Reply::envelope(0, 1, QString(), QJsonObject{{"errorType", 4}}));
    clearToasts();
    // The same button call now sends "exit", because the relation is 0 after the join. The action
    // is chosen from the row's current relation, and a refusal leaves that relation at 0.
    category->join()->didOperateButtonClicked(category->rows().at(5));
    settle();
    EXPECT_EQ(server.lastRequest().formField("action"), "exit");
    EXPECT_EQ(category->rows().at(5)->relation, 0);
    EXPECT_TRUE(toasts().contains("该圈子已超出人数限制，无法加入"));
    // A pending row's button takes no taps.
    CellCircleSearch cell;
    auto pending =
        std::make_shared<GXCircleModel>(GXCircleModel::modelWithDict(circleJson(9, 2).toVariantMap()));
    cell.setCircle(pending);
    EXPECT_EQ(cell.btnOperate()->title(), "待审核");
    EXPECT_FALSE(cell.btnOperate()->isEnabled());
    auto owned =
        std::make_shared<GXCircleModel>(GXCircleModel::modelWithDict(circleJson(9, 4).toVariantMap()));
    // The same cell is reused for a circle the user owns, so its button must be set up anew for
    // each circle: the disabled state shown for the pending one gives way to a hidden button.
    cell.setCircle(owned);
    EXPECT_TRUE(cell.btnOperate()->isHidden());
}

TEST_F(CircleTabScreensTest, PickerTicksTheChoiceAndHandsItBack) {
    QJsonArray list;
    for (int i = 0; i < 20; ++i)
        list.append(QJsonObject{{"idCircle", QString::number(100 + i)},
                                {"nameCircle", QStringLiteral("圈%1").arg(i)}});
    server.reply("GET", kPicker,
                 Reply::ok(QJsonObject{{"list", list}, {"more", "/sid/postService/vid/circleList?p=2"}}));
    struct Case {
        const char* initial;
        int ticked;  // -1 none
    };
    // Ids start at 100, so "103" is row 3. "999" is not on the page, and then nothing is ticked
    // rather than some fallback row.
    const Case cases[] = {{"", 0}, {"103", 3}, {"999", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial);
        auto* picker = new GXCircleListController();
        picker->setInitCircleid(QString::fromLatin1(c.initial));
        // Empty until the block runs, so a choice that was never handed back stops the test
        // instead of comparing a blank circle.
        std::optional<GXCircle> chosen;
        picker->setFinishBlock([&](const GXCircle& circle) { chosen = circle; });
        QVariantMap signalled;
        QObject::connect(picker, &GXCircleListController::circleChosen,
                         [&](const QVariantMap& m) { signalled = m; });
        push(picker);
        ASSERT_EQ(picker->list()->rows().size(), 20);
        EXPECT_EQ(picker->list()->nextPath(), server.baseUrl() + "/sid/postService/vid/circleList?p=2");
        EXPECT_TRUE(picker->list()->tableView()->loadMoreEnabled());
        // Lays the rows out now, so that the tick is read from a finished table and not from
        // whatever stage it had reached.
        picker->list()->table()->layoutIfNeeded();
        EXPECT_EQ(picker->lastSelected() ? picker->lastSelected()->row : -1, c.ticked);
        picker->list()->didSelectRow(picker->list()->table(), pf::IndexPath{0, 7});
        settle();
        ASSERT_TRUE(chosen);
        // Row 7 is circle 107. The choice goes out twice, through the block and through the
        // signal, and openers may rely on either, so both are checked.
        EXPECT_EQ(chosen->circleid, "107");
        EXPECT_EQ(signalled.value("idCircle").toString(), "107");
        // The picker has closed itself after the choice. Its pointer is only compared here, since
        // the object may be gone by now.
        EXPECT_NE(nav->topViewController(), picker);
    }
    // A page of 19 ends paging; a user in no circle sees the blank text.
    server.reply("GET", kPicker, Reply::ok(QJsonObject{{"list", QJsonArray()}}));
    auto* empty = push(new GXCircleListController());
    EXPECT_FALSE(empty->list()->tableView()->loadMoreEnabled());
    EXPECT_FALSE(empty->list()->labBlank()->isHidden());
    EXPECT_EQ(empty->list()->labBlank()->text(), "请先加入圈子才能发帖");
}

TEST_F(CircleTabScreensTest, TheNoticeEditorSharesTheCircleOfTheIntro) {
    QVariantMap given;
    // Replaces the editor with an empty screen that records the values it was opened with. The
    // lambda refers to a local of this test, so the registration must be removed before the test
    // returns.
    GXScreenRegistry::registerScreen(QStringLiteral("GXEditRoomNoticeController"),
                                     [&given](const QVariantMap& values) -> pf::ViewController* {
                                         given = values;
                                         return new GXController();
                                     });
    auto model = std::make_shared<GXCircleDetailModel>();
    model->mdlId = "105";
    model->mdlName = "棋社";
    model->mdlMemberState = 1;
    model->relation = 4;
    model->hasChatRoom = true;
    auto* intro = new GXCircleIntroController();
    intro->setDetailModel(model);
    push(intro);
    ASSERT_EQ(intro->numberOfRows(intro->table(), 2), 2);
    // Section 2 holds the owner's tools, and its second row opens the notice editor.
    intro->didSelectRow(intro->table(), {2, 1});
    settle();
    EXPECT_EQ(given.value("circleid").toString(), "105");
    // Compares the pointers, not the contents: the editor gets the very model the introduction
    // shows, so a change made there is seen here too.
    EXPECT_EQ(given.value("modelDetails").value<std::shared_ptr<GXCircleDetailModel>>(), model);
    GXScreenRegistry::resetForTesting();
}

TEST_F(CircleTabScreensTest, IntroShowsSectionsAndTheOperationOfTheRelation) {
    struct Case {
        const char* what;
        int state, relation;
        bool room;
        int sections, tools;
        const char* button;  // "" hidden
    };
    // The management section follows the member state: states 1 and 5 have it, and relation 4
    // alone, in the last case, does not. A chat room adds the second tool. Relation chooses the
    // button's text, so state 2 reads "退出圈子" with relation 0 and "编辑圈子" with relation 4, while an
    // owner by state has no button.
    const Case cases[] = {
        {"owner", 1, 4, true, 3, 2, ""},          {"vice-owner member", 5, 0, false, 3, 1, "退出圈子"},
        {"member", 2, 0, true, 2, 0, "退出圈子"}, {"visitor", 4, 1, false, 2, 0, "加入圈子"},
        {"pending", 3, 2, false, 2, 0, "审核中"}, {"owner by relation only", 2, 4, false, 2, 0, "编辑圈子"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = std::make_shared<GXCircleDetailModel>();
        model->mdlId = "105";
        model->mdlName = "棋社";
        model->mdlMemberState = c.state;
        model->relation = c.relation;
        model->hasChatRoom = c.room;
        model->mdlRange = 1;
        auto* intro = new GXCircleIntroController();
        intro->setDetailModel(model);
        push(intro);
        EXPECT_EQ(intro->numberOfSections(intro->table()), c.sections);
        if (c.sections == 3) {
            EXPECT_EQ(intro->numberOfRows(intro->table(), 2), c.tools);
        }
        EXPECT_EQ(intro->btnOperate()->isHidden(), *c.button == 0);
        if (*c.button) {
            EXPECT_EQ(intro->btnOperate()->title(), QString::fromUtf8(c.button));
        }
        // Takes the screen off again, so that each case starts from the same stack.
        nav->popViewController(false);
        settle();
    }

    // A vice-owner quits after "确定" and becomes "not a member"; the open list follows.
    server.reply("POST", kJoin, Reply::envelope(1, 1));
    auto model = std::make_shared<GXCircleDetailModel>();
    model->mdlId = "105";
    model->mdlMemberState = 5;
    model->mdlCanOperate = 1;
    model->relation = 0;
    model->mdlRange = 1;
    model->mdlName = "棋艺社";
    model->mdlDescription = "下棋的同学在这里交流棋艺。";
    model->mdlNameCreator = "小明";
    model->mdlNumberMember = 45;
    model->levelStr = "LV2";
    auto* intro = new GXCircleIntroController();
    intro->setDetailModel(model);
    push(intro);
    // A look at the page when asked for (CAMPUS_SHOT_DIR).
    if (const QString dir = qEnvironmentVariable("CAMPUS_SHOT_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(pf::WindowCapture::save(window.get(), dir + "/circle-intro.png"));
    }
    intro->operate();
    ASSERT_TRUE(intro->quitAlert());
    EXPECT_EQ(intro->quitAlert()->title(), "您确定要退出该圈子吗？");
    // operate only opens the question. The request is sent when button 0 confirms it.
    EXPECT_EQ(count(kJoin), 0);
    intro->quitAlert()->tapButtonForTesting(0);
    settle();
    EXPECT_EQ(server.lastRequest().formField("action"), "exit");
    // The quit rewrites the model in place: state 5 becomes 4, the right to operate goes, joining
    // becomes possible and relation 0 becomes 1. The button reads its title from these, which is
    // why it offers to join again.
    EXPECT_EQ(model->memberState(), 4);
    EXPECT_EQ(model->mdlCanOperate.toInt(), 0);
    EXPECT_EQ(model->mdlCanJoin.toInt(), 1);
    EXPECT_EQ(model->relation, 1);
    EXPECT_EQ(intro->btnOperate()->title(), "加入圈子");
}

TEST_F(CircleTabScreensTest, ApplicationCountsUnitsAndPopsAfterItsDelay) {
    // Must exist before the page is pushed, because the message starts editing at once and the
    // layout is measured against this keyboard.
    testing_support::OnScreenKeyboard drawn;  // the box makes way for a keyboard drawn on the screen
    server.reply("POST", kJoin, Reply::envelope(1, 1, "服务器说好"));
    // Made as openers in other folders make it: by name, with the block among its values.
    int succeeded = 0;
    // The factory sets the properties by name from a map. The block travels inside a QVariant, and
    // a wrong name or type would show up as a missing circle id or a success that is never
    // counted.
    auto* apply = qobject_cast<GXCircleApplyJoinViewController*>(
        GXScreenRegistry::propertyFactory<GXCircleApplyJoinViewController>()(
            {{"circleId", "105"},
             {"successBlock", QVariant::fromValue(GXScreenBlock([&] { ++succeeded; }))}}));
    ASSERT_TRUE(apply);
    EXPECT_EQ(apply->circleId(), "105");
    push(apply);
    EXPECT_EQ(apply->lblNum()->text(), "30");
    // The circle screens' own bar, under the status strip, with the panel below it.
    GXNavigationBar* bar = apply->nvbNavigationBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->title(), "申请留言");
    // With the status strip the bar covers 20 to 70 and the panel starts at 70. Without it both
    // move up by 20.
    const double strip = GXController::isIOS7() ? 20 : 0;
    EXPECT_EQ(bar->frame(), QRectF(0, strip, 320, 50));
    EXPECT_DOUBLE_EQ(apply->viewApply()->frame().top(), strip + 50);
    EXPECT_DOUBLE_EQ(apply->viewApply()->frame().bottom(), apply->view()->bounds().bottom());
    EXPECT_EQ(apply->lblNum()->font().pointSizeF(), pf::Font::systemFont(16).pointSizeF());
    EXPECT_EQ(apply->lblNum()->textColor(), UIColorHex::hexChangeFloat("b4b4b4"));
    EXPECT_EQ(apply->lblPlaceholder()->textColor(), UIColorHex::hexChangeFloat("b4b4b4"));
    EXPECT_EQ(apply->imgvNum()->image().pixels(), pf::Image::named("circle_wordnumber_bg").pixels());
    EXPECT_EQ(apply->btnNum()->image().pixels(), pf::Image::named("logon_ic_close_normal").pixels());
    EXPECT_EQ(apply->btnNum()->imageEdgeInsets(), pf::EdgeInsets(0, 20, 0, 0));
    // The message takes the keyboard at once and its box makes way for it; while it edits the
    // back swipe does not start.
    EXPECT_TRUE(apply->txtvApply()->isEditing());
    EXPECT_FALSE(UINavigationControllerBackSwipe::gestureShouldBegin(nav.get()));
    EXPECT_EQ(apply->lblPlaceholder()->text(), "填写留言更容易通过申请哦！");
    EXPECT_EQ(apply->txtvApply()->font().pointSizeF(), pf::Font::systemFont(16).pointSizeF());
    EXPECT_EQ(apply->lblPlaceholder()->font(), apply->txtvApply()->font());
    const double panel = apply->viewApply()->frame().height();
    const double keyboard = pf::Keyboard::shared().frame().height();
    ASSERT_GT(keyboard, 0);
    // 14 is the margin that stays in both layouts, while the 7 is left above the keyboard only
    // when it is shown. Once the keyboard has gone the box is back to the panel's height less 14.
    EXPECT_DOUBLE_EQ(apply->imgvApplyBg()->frame().height(), panel - keyboard - 7 - 14);
    EXPECT_DOUBLE_EQ(apply->txtvApply()->frame().height(), apply->imgvApplyBg()->frame().height() - 50);
    EXPECT_DOUBLE_EQ(apply->viewNum()->frame().top(), apply->txtvApply()->frame().bottom() + 3);
    // The box is placed relative to its panel, so the panel's top is added before comparing it
    // with the keyboard's upper edge.
    EXPECT_LE(apply->imgvApplyBg()->frame().bottom() + apply->viewApply()->frame().top(),
              window->bounds().height() - keyboard);
    if (const QString dir = qEnvironmentVariable("CAMPUS_SHOT_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(pf::WindowCapture::save(window.get(), dir + "/circle-apply.png"));
    }
    // A Chinese character counts as two units: 16 of them use 32 of the 30, which leaves -2.
    // Fifteen use exactly 30 and leave 0, the longest message of this kind that can be sent.
    apply->txtvApply()->setText(QString(16, QChar(0x4E2D)));
    // The counter is worked out in this callback, so the test calls it after setting the text.
    apply->textViewDidChange(apply->txtvApply());
    EXPECT_EQ(apply->lblNum()->text(), "-2");
    // An overlong message is stopped before any request. The keyboard is dismissed all the same,
    // and the box grows back.
    apply->didSendButtonTouched();
    settle();
    EXPECT_DOUBLE_EQ(apply->imgvApplyBg()->frame().height(), panel - 14) << "the keyboard went";
    EXPECT_EQ(count(kJoin), 0);
    EXPECT_TRUE(toasts().contains("申请留言过长"));

    apply->txtvApply()->setText(QString(15, QChar(0x4E2D)));
    apply->textViewDidChange(apply->txtvApply());
    EXPECT_EQ(apply->lblNum()->text(), "0");
    clearToasts();
    apply->didSendButtonTouched();
    settle();
    const auto sent = server.lastRequest();
    // Exactly three fields, with the circle's id first. The count would reveal an extra field.
    ASSERT_EQ(sent.formFields.size(), 3);
    EXPECT_EQ(sent.formFields.at(0).first, "idCircle");
    EXPECT_EQ(sent.formField("action"), "join");
    EXPECT_EQ(sent.formField("message"), QString(15, QChar(0x4E2D)));
    // The block has already run while the page is still open. Openers are told on success, not
    // when the page leaves.
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(toasts().contains("申请成功"));
    // Stops 1 ms short of the delay, so the page must still be there. The last millisecond is
    // added after the clearing checks and has to bring the pop.
    clock.advance(GXCircleApplyJoinViewController::kPopDelayMs - 1);
    EXPECT_EQ(nav->topViewController(), apply);
    // Clearing asks first; only "删除" empties the message.
    for (const int button : {1, 0}) {
        apply->didClearButtonTouched();
        ASSERT_TRUE(apply->clearSheet());
        apply->clearSheet()->tapButtonForTesting(button);
        EXPECT_EQ(apply->txtvApply()->text().isEmpty(), button == 0);
    }
    clock.advance(1);
    settle();
    EXPECT_NE(nav->topViewController(), apply);
}

TEST_F(CircleTabScreensTest, ARowNeverShowsThePictureOfItsPreviousCircle) {
    const QString folder = QDir::tempPath();
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // The first picture is held back for 150 ms, long enough for the cell to be given another
    // circle while it is still loading.
    server.reply("GET", "/fs/a.png", Reply::raw(png, "image/png").delay(150));
    server.reply("GET", "/fs/b.png", Reply::raw(png, "image/png"));

    CellCircleSearch cell;
    auto a = std::make_shared<GXCircleModel>();
    a->mdlId = "a";
    a->mdlImageUrl = server.baseUrl() + "/fs/a.png";
    auto b = std::make_shared<GXCircleModel>();
    b->mdlId = "b";
    cell.setCircle(a);
    // Waits until the peer has the request, so that the cell really changes circles during a
    // running download and not before it began.
    EXPECT_TRUE(testing_support::spinUntil([&] { return count("/fs/a.png") == 1; }));
    cell.setCircle(a);  // drawn again while its picture loads: no second request
    cell.setCircle(b);  // no address: the placeholder, and a's late picture never lands here
    const QImage placeholder = cell.ivHead()->image().pixels();
    // Wait past a's reply by fetching b's address (answered at once) after it.
    b->mdlImageUrl = server.baseUrl() + "/fs/b.png";
    cell.setCircle(b);
    // The downloaded picture is stored on the model as well as shown in the cell, so a non-null
    // image means the reply has arrived and been decoded.
    EXPECT_TRUE(testing_support::spinUntil([&] { return !b->mdlImage.isNull(); }));
    EXPECT_TRUE(a->mdlImage.isNull());
    EXPECT_EQ(count("/fs/a.png"), 1);
    EXPECT_FALSE(placeholder.isNull());
    EXPECT_EQ(cell.ivHead()->image().pixels().pixelColor(0, 0), QColor(Qt::red));
    // Set again while cached: no request.
    const int fetched = count("/fs/b.png");
    // A new model with an address already fetched. Its image is there right after setCircle, with
    // no waiting, so the cache is found by address and not by circle.
    auto c = std::make_shared<GXCircleModel>();
    c->mdlImageUrl = b->mdlImageUrl;
    cell.setCircle(c);
    EXPECT_EQ(count("/fs/b.png"), fetched);
    EXPECT_FALSE(c->mdlImage.isNull());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
