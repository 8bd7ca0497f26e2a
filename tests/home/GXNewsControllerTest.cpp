// The news list against the news service's local peer: sources, paging, the first showing of a
// source, the stored newest times and the rows.
#include "HomeTestSupport.h"

#include "home/GXNewsController.h"
#include "home/NewsCell.h"
#include "home/NewsItem.h"
#include "home/NewsManager.h"
#include "home/NewsReadInfo.h"
#include "interfaces/content/News.h"
#include "kit/GXActivity.h"
#include "peers/BusinessPeer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Dispatcher.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/Render.h"
#include "services/ServiceAPIManager.h"

#include <algorithm>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::BusinessData;
using peers::BusinessPeer;
using peers::ThriftTestServer;

// Drives a real news screen while the data behind the service is edited, then compares the
// requests the peer recorded with what the screen shows. setNews shapes one source, open() builds
// the screen and waits for its index request, and loadMore() asks for an older page. The fixture
// holds one screen at a time, so a test that builds another deletes the old one and clears the
// recorded calls first. An edit to the peer has to come before the request that should see it.
constexpr int64_t kMinute = 60000;
constexpr int64_t kFirstSource = 8101;

// Replaces the items of a source by count new ones, a minute apart, the newest a minute old.
constexpr int64_t kNow = 1789000000000;

// sid has to be among data.newsSources, because the items copy their source from there; with an
// unknown one they would carry a default source and not belong to sid.
void setNews(BusinessData& data, int64_t sid, int count, int64_t smallIcon = 0) {
    // The old items go first, so repeated calls replace and don't add up: 14 and then 15 leaves
    // 15, not 29.
    std::erase_if(data.news, [sid](const auto& n) { return n.basicInfo.subscribeSource.id == sid; });
    News::TSubscribeSource source;
    for (const auto& s : data.newsSources)
        if (s.id == sid) source = s;
    for (int i = 0; i < count; ++i) {
        News::TNews item;
        // For one source, ids and times depend on i alone, so a later call with a larger count
        // rebuilds the first items unchanged and puts the new ones behind them as older news.
        item.id = sid * 1000 + i;
        item.basicInfo.title = "news " + std::to_string(i);
        item.basicInfo.subscribeSource = source;
        item.basicInfo.smallIcon = smallIcon;
        item.basicInfo.timePublish = item.basicInfo.timeCreate = kNow - (i + 1) * kMinute;
        data.news.push_back(item);
    }
}

class GXNewsControllerTest : public ContentServerTest {
protected:
    void SetUp() override {
        ContentServerTest::SetUp();
        // Stored values outlast a test. Marks or a timestamp left by an earlier one would change
        // the times expected here, so both keys go before the shared manager is reset.
        pf::UserDefaults::standardUserDefaults().removeObjectForKey("newsreadinfo");
        pf::UserDefaults::standardUserDefaults().removeObjectForKey("newsTimeStamp");
        NewsManager::resetSharedForTesting();
    }
    void TearDown() override {
        delete screen;
        ContentServerTest::TearDown();
    }
    // Opens the list and waits for its first load.
    bool open() {
        screen = new GXNewsController();
        screen->view();
        // The count must be exactly 1, so the recorded calls have to be empty beforehand: a
        // left-over call could end the wait before the new request, or bring the count to 2.
        return testing_support::spinUntil(
                   [&] { return peer.calls("oNewsService", "getIndexNews").size() == 1; }) &&
               settle();
    }
    int calls(const std::string& method) const { return int(peer.calls("oNewsService", method).size()); }
    QStringList titles() const {
        QStringList t;
        for (pf::Button* b : screen->segment()->buttons()) t << b->title();
        return t;
    }
    // Gives false when no further getNewss goes out. The count is taken before the trigger, so
    // earlier pages don't satisfy the wait.
    bool loadMore() {
        const int before = calls("getNewss");
        screen->currentList()->loadOlder();
        return testing_support::spinUntil([&] { return calls("getNewss") > before; }) && settle();
    }

    GXNewsController* screen = nullptr;
};

TEST_F(GXNewsControllerTest, AFullPageOffersMoreUntilALoadBringsNothing) {
    struct Case {
        int items;
        bool more;
    };
    // 15 is the page size the request carries below, so 14 is the largest short page and 15 the
    // smallest full one.
    for (const Case& c : {Case{14, false}, Case{15, true}}) {
        SCOPED_TRACE(c.items);
        peer.edit([&](BusinessData& d) { setNews(d, kFirstSource, c.items); });
        delete screen;
        peer.clearCalls();
        ASSERT_TRUE(open());
        ASSERT_TRUE(screen->currentSubscription());
        EXPECT_EQ(screen->currentSubscription()->arrObjects().size(), c.items);
        EXPECT_EQ(screen->currentSubscription()->hasMore(), c.more);
        EXPECT_EQ(screen->currentTableView()->loadMoreEnabled(), c.more);
        EXPECT_EQ(screen->currentTableView()->table()->numberOfRows(0), c.items);
    }
    // 18 items: the next page brings 3 and more is still offered; only an empty page ends it.
    peer.edit([&](BusinessData& d) { setNews(d, kFirstSource, 18); });
    // The screen still holds items 0 to 14, and setNews rebuilt those with the same ids and times,
    // so the page older than item 14 is items 15 to 17.
    ASSERT_TRUE(loadMore());
    const auto more = peer.calls("oNewsService", "getNewss");
    ASSERT_EQ(more.size(), 1u);
    // Action 2 from the creation time of the last item held.
    EXPECT_EQ(more[0].arguments[0], "2");
    EXPECT_EQ(more[0].arguments[1], std::to_string(kFirstSource));
    EXPECT_EQ(more[0].arguments[2], std::to_string(kNow - 15 * kMinute));
    EXPECT_EQ(more[0].arguments[3], "15");
    EXPECT_EQ(screen->currentSubscription()->arrObjects().size(), 18);
    EXPECT_TRUE(screen->currentTableView()->loadMoreEnabled());
    // This request starts from item 17, the oldest there is, so the answer is empty: the count
    // stays 18 and the offer ends.
    ASSERT_TRUE(loadMore());
    EXPECT_EQ(screen->currentSubscription()->arrObjects().size(), 18);
    EXPECT_FALSE(screen->currentTableView()->loadMoreEnabled());
}

TEST_F(GXNewsControllerTest, ASourceLoadsWhenFirstShownAndNeverBetweenPages) {
    ASSERT_TRUE(open());
    EXPECT_EQ(titles(), (QStringList{"校园要闻", "学术动态", "就业信息"}));
    EXPECT_EQ(screen->arrTables().size(), 3);
    EXPECT_EQ(calls("getNewss"), 0);
    // Fails only when the list is empty and the blank label is hidden too, which would leave the
    // user looking at nothing.
    EXPECT_FALSE(screen->labBlank()->isHidden() && screen->currentSubscription()->arrObjects().isEmpty());

    const double width = screen->pages()->frame().width();
    // Setting the offset and then calling the end-of-scroll callback by hand plays a finished
    // swipe.
    auto swipeTo = [&](double x) {
        screen->pages()->setContentOffset(QPointF(x, 0));
        screen->scrollViewDidEndDecelerating(screen->pages());
        settle();
    };
    swipeTo(width * 1.5);  // between pages: nothing
    EXPECT_EQ(screen->segment()->selectedIndex(), 0);
    EXPECT_EQ(calls("getNewss"), 0);
    swipeTo(width);
    EXPECT_EQ(screen->segment()->selectedIndex(), 1);
    ASSERT_EQ(calls("getNewss"), 1);
    EXPECT_EQ(peer.calls("oNewsService", "getNewss")[0].arguments[0], "0");
    EXPECT_EQ(peer.calls("oNewsService", "getNewss")[0].arguments[1], "8102");
    EXPECT_EQ(screen->currentSubscription()->arrObjects().size(), 2);
    swipeTo(0);
    const QImage shot = pf::Render::toImage(screen->view(), 1);
    EXPECT_FALSE(pf::Render::isBlank(shot));
    home_test::keepShot(shot, "news");
    swipeTo(width);
    EXPECT_EQ(calls("getNewss"), 1);  // loaded sources show without a request

    // A tap on the third segment pages there and loads it.
    screen->segment()->itemButtonClicked(2);
    settle();
    EXPECT_EQ(calls("getNewss"), 2);
    EXPECT_EQ(peer.calls("oNewsService", "getNewss")[1].arguments[1], "8104");
}

TEST_F(GXNewsControllerTest, WithoutSourcesOrAnswerTheListAsksForSubscriptions) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"nothing subscribed",
         [&] {
             peer.edit([](BusinessData& d) {
                 for (auto& s : d.newsSources) s.subscribeStatus = 0;
             });
         }},
        {"the service fails",
         [&] {
             thrift.setFault("oNewsService", "getIndexNews", ThriftTestServer::Fault::exception(1, "down"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        delete screen;
        peer.clearCalls();
        screen = new GXNewsController();
        screen->view();
        // Waiting on the activity counter fits both cases, whether the index request ends in an
        // empty list or an exception; open() would insist on a recorded call.
        ASSERT_TRUE(testing_support::spinUntil([&] { return GXActivity::counter() == 0; }));
        ASSERT_TRUE(settle());
        EXPECT_EQ(screen->labBlank()->text(), "您还没有订阅任何信息，\n请点击右上角订阅。");
        EXPECT_FALSE(screen->labBlank()->isHidden());
        EXPECT_TRUE(screen->segment()->isHidden());
        EXPECT_TRUE(screen->pages()->isHidden());
        EXPECT_TRUE(screen->arrTables().isEmpty());
    }
}

TEST_F(GXNewsControllerTest, NewestTimesOnlyGrowAndFollowTheSubscribedSources) {
    peer.edit([&](BusinessData& d) { setNews(d, kFirstSource, 3); });
    NewsReadInfo::mergeAndSave({{kFirstSource, kNow + 5}, {9999, 7}, {8102, 1}});
    ASSERT_TRUE(open());
    // 8101 keeps kNow + 5 because its newest item, at kNow - 60000, is older. 9999 belongs to no
    // subscribed source and is dropped. 8102 keeps 1, as its page has not been loaded yet, and
    // 8104 had no mark and starts at 0.
    const QList<NewsUnreadMark> expected{{kFirstSource, kNow + 5}, {8102, 1}, {8104, 0}};
    EXPECT_EQ(screen->arrUnread(), expected);
    EXPECT_EQ(NewsReadInfo::stored(), expected);
    // The badge counts from the newest page's time.
    EXPECT_EQ(NewsManager::timestamp(), kNow - kMinute);

    // A source's reload raises its time.
    screen->segment()->itemButtonClicked(2);
    ASSERT_TRUE(settle());
    // Entry 2 is 8104, whose mark goes from 0 to the time of its newest item, 8 hours or 28800000
    // before kNow.
    EXPECT_EQ(NewsReadInfo::stored().at(2).timestamp, kNow - 8 * 3600000LL);
}

TEST_F(GXNewsControllerTest, RowsShowReadStateAndPosters) {
    peer.edit([&](BusinessData& d) { setNews(d, kFirstSource, 2); });
    pf::UserDefaults::standardUserDefaults().setObject("10001", "username");
    // This is id 8101001, item 1 of setNews, which stands in row 1 because it is a minute older
    // than item 0.
    NewsManager::saveNewReadNews(QString::number(kFirstSource * 1000 + 1));
    ASSERT_TRUE(open());
    pf::TableView* table = screen->currentTableView()->table();
    table->layoutSubviews();
    // The cell is asked for directly and deleted by the test below. qobject_cast gives null for
    // another cell type, which the assertion catches before the labels are read.
    auto* unread =
        qobject_cast<NewsCell*>(screen->currentList()->cellForRow(table, pf::IndexPath::forRow(0, 0)));
    auto* read =
        qobject_cast<NewsCell*>(screen->currentList()->cellForRow(table, pf::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(unread && read);
    EXPECT_EQ(unread->labTitle()->text(), "news 0");
    EXPECT_EQ(unread->labTitle()->textColor(), QColor("#000000"));
    EXPECT_EQ(read->labTitle()->textColor(), QColor("#666666"));
    // Without a poster file no download starts.
    testing_support::spin();
    // setNews left smallIcon at 0. The spin before this gives a download the chance to start, so a
    // count of 0 means none was asked for.
    EXPECT_EQ(server.requestCount(), 0);
    delete unread;
    delete read;

    // With one, the file server's "news-icon" picture is fetched into the cache.
    NewsItem item;
    item.smallIcon = 77;
    EXPECT_EQ(NewsCell::posterURL(item), server.baseUrl() + "/fs/news-icon/z2/77");
}

TEST_F(GXNewsControllerTest, ASubscriptionChangeReloadsAtTheNextShowing) {
    ASSERT_TRUE(open());
    screen->segment()->itemButtonClicked(1);
    ASSERT_TRUE(settle());
    pf::NotificationCenter::defaultCenter().postNotificationName(GXNewsController::kRSSChangedNotification);
    EXPECT_TRUE(screen->needRefresh());
    EXPECT_EQ(calls("getIndexNews"), 1);
    // The arguments say that the screen is appearing and that it is not animated. The pair plays a
    // new showing, which is where the flag is acted on and cleared.
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    ASSERT_TRUE(testing_support::spinUntil([&] { return calls("getIndexNews") == 2; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen->segment()->selectedIndex(), 0);
    EXPECT_FALSE(screen->needRefresh());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
