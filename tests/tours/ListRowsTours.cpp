// The lists a student walks show the rows the peers answered, in their order: the news and the
// announcements (the demo's campus data), my circles, the fans, the friends' feed and the
// conversations.
#include "support/TourFixture.h"

#include "peers/BusinessData.h"
#include "peers/UserCenterPeer.h"

#include <QDateTime>

#include <algorithm>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

// Expected texts come by two routes: expectFirstRowsAnswered reads them from a peer's answer and
// hands them to expectFirstRows, while the news test builds them from demo data and calls
// expectFirstRows directly.
class ListRowsTour : public TourTest {
protected:
    // The first rows the peers answered for this path (by key, under listKey), as many as the
    // screen shows at once, are the screen's, in the same order.
    void expectFirstRowsAnswered(const QString& path, const QString& key, const QString& listKey, int count) {
        // Declared outside the lambda so that the list from the last poll survives the wait. An
        // answer that stays without rows fails here, before anything is compared with the screen.
        QStringList answered;
        ASSERT_TRUE(driver().waitFor([&] {
            return !(answered = answeredTexts(path, key, listKey)).isEmpty();
        })) << path.toStdString();
        // mid() returns what there is when fewer than count rows were answered, so count is an
        // upper limit and not a required number.
        expectFirstRows(answered.mid(0, count));
    }

    // These texts show, each once and in this order, among the screen's.
    void expectFirstRows(const QStringList& answered) {
        // Collects the expected texts in the order the driver lists them, skipping all others and
        // repeats. With A, B expected and T, B, A, B on screen, shown becomes B, A: the wait ends
        // on the size, then the comparison fails on the order. The expected texts must differ from
        // one another, since A, A could never be matched by a list without repeats.
        QStringList shown;
        ASSERT_TRUE(driver().waitFor([&] {
            shown.clear();
            for (const QString& text : driver().texts())
                if (answered.contains(text) && !shown.contains(text)) shown << text;
            return shown.size() == answered.size();
        })) << "answered: "
            << answered.join(' ').toStdString() << "\n"
            << driver().describe().toStdString();
        // The wait has already settled that every expected text is present, so what this can still
        // find is a wrong order.
        EXPECT_EQ(shown, answered);
    }
};

TEST_F(ListRowsTour, MyCirclesAreTheAnsweredCircles) {
    ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("我的圈子"))) << driver().describe().toStdString();
    expectFirstRowsAnswered(QStringLiteral("/sid/circleService/vid/newIndex/"), QStringLiteral("nameCircle"),
                            QStringLiteral("circleList"), 4);
}

TEST_F(ListRowsTour, TheFansAreTheAnsweredPeople) {
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("粉丝"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] {
        return driver().screenClass() == "GXUserCenterPersonsViewController";
    })) << driver().describe().toStdString();
    expectFirstRowsAnswered(QString::fromLatin1(peers::UserCenterPeer::kFanList), QStringLiteral("nameUser"),
                            QStringLiteral("list"), 5);
}

TEST_F(ListRowsTour, TheConversationsAreTheAnsweredChatFriends) {
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "FriendViewController"; }))
        << driver().describe().toStdString();
    // Read once, without polling, so the answer has to be in by the time the screen's class has
    // changed.
    const QStringList friends =
        answeredTexts(QStringLiteral("/sid/imService/vid/chatFriends"), QStringLiteral("nameUser"));
    // Without this, an empty answer would skip the loop and the test would pass having checked no
    // name.
    ASSERT_FALSE(friends.isEmpty());
    // Each name is scrolled to in turn, so rows outside the first view count too. This checks
    // presence, not order, and a missing name does not stop the check of the others.
    for (const QString& name : friends)
        EXPECT_TRUE(driver().scrollTo(name)) << name.toStdString() << "\n"
                                             << driver().describe().toStdString();
}

TEST_F(ListRowsTour, TheFeedIsTheAnsweredFeed) {
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("好友动态"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "DynamicController"; }))
        << driver().describe().toStdString();
    // Rows are told apart by the author's name alone, so the first two feed entries must come from
    // different people.
    expectFirstRowsAnswered(QStringLiteral("/sid/feedService/vid/sevenFeedList"), QStringLiteral("nameUser"),
                            QStringLiteral("list"), 2);
}

namespace {

// The titles of the demo's items of one source, newest first.
template <class Item, class Source, class Time, class Title>
QStringList newestTitles(const std::vector<Item>& items, Source source, Time time, Title title,
                         int64_t sourceId) {
    // Pointers into the caller's vector, which outlives them; sorting moves these and leaves the
    // items as they are.
    std::vector<const Item*> of;
    for (const Item& item : items)
        if (source(item) == sourceId) of.push_back(&item);
    // Stable, so items of equal time keep their order in the data: times 5, 9, 5 give the 9, then
    // the first 5, then the second.
    std::stable_sort(of.begin(), of.end(), [&](const Item* a, const Item* b) { return time(*a) > time(*b); });
    QStringList titles;
    for (const Item* item : of) titles << QString::fromStdString(title(*item));
    return titles;
}

}  // namespace

TEST_F(ListRowsTour, TheNewsAndTheAnnouncementsAreTheDemosNewestFirst) {
    // Built here and not read from an answer; the test uses its source ids, titles and the
    // relative order of its times.
    const peers::BusinessData data = peers::businessDemoData(QDateTime::currentMSecsSinceEpoch(), 10001);
    ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXNewsController"; }))
        << driver().describe().toStdString();
    // The first subscribed source's news.
    const int64_t newsSource = data.news.front().basicInfo.subscribeSource.id;
    expectFirstRows(newestTitles(
                        data.news, [](const auto& n) { return n.basicInfo.subscribeSource.id; },
                        [](const auto& n) { return n.basicInfo.timePublish; },
                        [](const auto& n) { return n.basicInfo.title; }, newsSource)
                        .mid(0, 3));
    // A fatal failure inside expectFirstRows returns only from that helper, so the test has to
    // stop itself before it leaves the news screen.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().tap(QStringLiteral("教务公告"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXAnnounceController"; }))
        << driver().describe().toStdString();
    // front() needs at least one announcement. The source is taken anew from this list,
    // independent of the one chosen for the news.
    const int64_t announceSource = data.announcements.front().detailInfo.subscribeSource.id;
    expectFirstRows(newestTitles(
                        data.announcements, [](const auto& a) { return a.detailInfo.subscribeSource.id; },
                        [](const auto& a) { return a.detailInfo.onlineTime; },
                        [](const auto& a) { return a.baseInfo.title; }, announceSource)
                        .mid(0, 2));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
