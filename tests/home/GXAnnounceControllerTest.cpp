// The announcement list of one application against the content peer: title, paging by offset,
// rows of pages without the detail part, and the stored newest times.
#include "HomeTestSupport.h"

#include "platform/Render.h"

#include "home/AnnounceManager.h"
#include "home/CellAnnouce.h"
#include "home/GXAnnounceController.h"
#include "home/IconTextView.h"
#include "home/NewsReadInfo.h"
#include "interfaces/content/Announcement.h"
#include "platform/Label.h"

namespace {
namespace CAMPUS_TEST_FILE {

using peers::BusinessData;

constexpr int64_t kSource = 8301;
constexpr int64_t kAnnounceMinute = 60000;

// Replaces the announcements of a source by count new ones, a minute apart.
void setAnnouncements(BusinessData& data, int64_t ssid, int count) {
    // Removes this source's announcements and leaves those of other sources alone, so a test can
    // change one tab's list without touching the rest. A count of 0 therefore just empties the
    // source.
    std::erase_if(data.announcements,
                  [ssid](const auto& a) { return a.detailInfo.subscribeSource.id == ssid; });
    Announcement::TSubscribeSource source;
    for (const auto& s : data.announceSources)
        if (s.id == ssid) source = s;
    for (int i = 0; i < count; ++i) {
        Announcement::TAnnouncement a;
        a.id = ssid * 1000 + i;
        a.baseInfo.title = "notice " + std::to_string(i);
        a.detailInfo.subscribeSource = source;
        // The first announcement is the newest: number 0 lies one minute before 1789000000000, at
        // 1788999940000, number 1 two minutes before, and so on. Titles and ids rise as the times
        // fall, so "notice 20" is the 21st row of a list sorted newest first.
        a.detailInfo.onlineTime = 1789000000000 - (i + 1) * kAnnounceMinute;
        a.adminTime.updateTime = a.detailInfo.onlineTime;
        data.announcements.push_back(a);
    }
}

class GXAnnounceControllerTest : public ContentServerTest {
protected:
    // Read times live in the user defaults and the manager is shared, so both would carry over
    // from one test to the next. The stored keys go first, then the shared manager, which starts
    // afresh without them.
    void SetUp() override {
        ContentServerTest::SetUp();
        for (const char* key : {"announcereadinfo", "announce_tt_1"})
            pf::UserDefaults::standardUserDefaults().removeObjectForKey(key);
        AnnounceManager::resetSharedForTesting();
    }
    void TearDown() override {
        delete screen;
        ContentServerTest::TearDown();
    }
    // Asking for view() starts the loading, so the application id and title have to be set before
    // it. Use it once per test, as TearDown deletes only the screen held last. An empty title
    // leaves the screen to its default one.
    bool open(const QString& title = QString()) {
        screen = new GXAnnounceController();
        screen->setAppid(1);
        screen->setNavtitle(title);
        screen->view();
        return testing_support::spinUntil([&] {
                   return peer.calls("oAnnouncementService", "initAnnouncementIndexByAppId").size() == 1;
               }) &&
               settle();
    }
    std::vector<peers::BusinessPeer::Call> queries() const {
        return peer.calls("oAnnouncementService", "queryAnnouncements");
    }
    // Waits for the number of queries to grow past its value before the pull, so it works at any
    // point of a test. It returns false if no query goes out.
    bool loadMore() {
        const size_t before = queries().size();
        screen->currentList()->pullRefreshTableViewDidTriggerUpRefresh(screen->currentTableView());
        return testing_support::spinUntil([&] { return queries().size() > before; }) && settle();
    }
    // The cell is asked for directly, outside the table's own display, so the fixture takes
    // ownership in cells. A cell of another class would come back as nullptr.
    CellAnnouce* row(int index) {
        auto* cell = qobject_cast<CellAnnouce*>(screen->currentList()->cellForRow(
            screen->currentTableView()->table(), pf::IndexPath::forRow(index, 0)));
        cells.emplace_back(cell);
        return cell;
    }

    GXAnnounceController* screen = nullptr;
    std::vector<std::unique_ptr<CellAnnouce>> cells;
};

TEST_F(GXAnnounceControllerTest, LoadMoreGoesByOffsetAndEndsWithAShortPage) {
    // 44 makes pages of 15, 15 and 14. The first page comes with the index call when the screen
    // opens; the other two are fetched by queries.
    peer.edit([](BusinessData& d) { setAnnouncements(d, kSource, 44); });
    ASSERT_TRUE(open());
    EXPECT_EQ(screen->navbar()->title(), "通知公告");
    EXPECT_EQ(screen->currentSubscription()->arrObjects().size(), 15);
    EXPECT_TRUE(screen->currentTableView()->loadMoreEnabled());
    struct Step {
        const char* offset;
        int held;
        bool more;
    };
    // Two full pages, then one of 14 ends it.
    for (const Step& s : {Step{"offset=15,", 30, true}, Step{"offset=30,", 44, false}}) {
        SCOPED_TRACE(s.offset);
        ASSERT_TRUE(loadMore());
        // The offset is the number of rows already held: 15, then 30. The comma in the expected
        // text keeps offset=15 from also matching a longer number such as 150.
        const std::string query = queries().back().arguments[0];
        EXPECT_NE(query.find(s.offset), std::string::npos) << query;
        EXPECT_NE(query.find("catIds={8301}"), std::string::npos);
        EXPECT_NE(queries().back().arguments[1].find("detail=0"), std::string::npos);  // no detail part
        EXPECT_EQ(screen->currentSubscription()->arrObjects().size(), s.held);
        EXPECT_EQ(screen->currentTableView()->loadMoreEnabled(), s.more);
    }
    // Rows of the first page show their time; rows loaded later came without one and show none.
    EXPECT_FALSE(row(0)->viewITTime()->labText()->text().isEmpty());
    EXPECT_EQ(row(20)->viewITTime()->labText()->text(), "");
    EXPECT_EQ(row(20)->labTitle()->text(), "notice 20");
}

TEST_F(GXAnnounceControllerTest, TitleTimesAndAnEmptyReload) {
    peer.edit([](BusinessData& d) { setAnnouncements(d, kSource, 15); });
    // Stored beforehand are a source that is not subscribed (9999) and a time for 8302 one
    // millisecond past the base time. After opening, 9999 must be gone, 8302 must keep its time,
    // 8301 must take its newest notice's time, and 8304, with nothing known, must get 0.
    NewsReadInfo::mergeAndSave({{9999, 5}, {8302, 1789000000000 + 1}}, NewsReadInfo::announcements());
    ASSERT_TRUE(open("教务公告"));
    EXPECT_EQ(screen->navbar()->title(), "教务公告");
    EXPECT_EQ(screen->segment()->buttons().size(), 3);  // 8301, 8302, 8304 subscribed
    {
        const QImage shot = pf::Render::toImage(screen->view(), 1);
        EXPECT_FALSE(pf::Render::isBlank(shot));
        home_test::keepShot(shot, "announcements");
    }
    const QList<NewsUnreadMark> expected{
        {kSource, 1789000000000 - kAnnounceMinute}, {8302, 1789000000000 + 1}, {8304, 0}};
    EXPECT_EQ(NewsReadInfo::stored(NewsReadInfo::announcements()), expected);
    // The application's own time is that of the newest notice of 8301, although the time stored
    // for 8302 is later.
    EXPECT_EQ(AnnounceManager::timestampForAppid(1), 1789000000000 - kAnnounceMinute);

    // A reload that brings nothing keeps load-more on; the next load-more brings nothing and ends it.
    peer.edit([](BusinessData& d) { setAnnouncements(d, kSource, 0); });
    screen->currentList()->pullRefreshTableViewDidTriggerDownRefresh(screen->currentTableView());
    // Exactly one query: opening the screen used the index call and no query, so the pull down is
    // the first.
    ASSERT_TRUE(testing_support::spinUntil([&] { return queries().size() == 1; }) && settle());
    EXPECT_TRUE(screen->currentSubscription()->arrObjects().isEmpty());
    EXPECT_TRUE(screen->currentTableView()->loadMoreEnabled());
    EXPECT_EQ(screen->labBlank()->text(), "暂无数据");
    ASSERT_TRUE(loadMore());
    EXPECT_FALSE(screen->currentTableView()->loadMoreEnabled());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
