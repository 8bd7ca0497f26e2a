// The live-event screens against the local peer and the test clock: the countdown text and its
// ticks (late, first, after a push, two counting screens, a jump of the wall clock), the vote rows
// and their heights, the programme links, the circle posts to their end, the post button, and
// shake to vote.
#include "ActivitiesTestFixture.h"

#include "activities/DirectJump.h"
#include "activities/GXDirectDateCell.h"
#include "activities/GXDirectDetailController.h"
#include "activities/GXDirectShakeController.h"
#include "activities/GXDirectShakeViews.h"
#include "activities/GXDirectVoteCell.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXThemeManager.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Motion.h"
#include "platform/SystemSound.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "services/GXFileManager.h"
#include "services/GXServiceURLs.h"

#include <QDateTime>
#include <QJsonArray>

namespace {
namespace CAMPUS_TEST_FILE {

using activities_test::ActivitiesFixture;
using activities_test::kMe;
using peers::ActivitiesPeer;

namespace {

// All begin and end times below are offsets from this one millisecond value, so the seconds left
// depend only on the offset: 10 * 60000 ahead gives 600 s left.
constexpr qint64 kServerNow = 1790000000000LL;

// Adds the live-event helpers to the shared fixture: addLive() puts an event on the peer,
// openLive() shows it, dateText() reads what its date row says. Add the event before opening its
// screen, because the screen asks the peer for it by id as soon as it is pushed.
class GXDirectScreensTest : public ActivitiesFixture {
protected:
    // The base SetUp() has to run first, since the peer is used on the next line.
    void SetUp() override {
        ActivitiesFixture::SetUp();
        // The server's time stands still while the test clock advances. An event opened late in a
        // test therefore still starts with its full offset: one added 20 minutes ahead has 1200 s
        // left whenever it is opened.
        peer->setServerTime([] { return kServerNow; });
        // The recorder of sounds is shared by the whole process. Requests left by an earlier test
        // would break the checks on an empty list and on an exact number of sounds.
        pf::SystemSound::resetForTesting();
    }
    // A live event starting `ahead` ms after the server's time, with the given extra keys.
    void addLive(const QString& id, qint64 ahead, const QJsonObject& extra = {}) {
        ActivitiesPeer::Live live;
        live.id = id;
        // The event lasts one hour from its begin, so the sign and size of `ahead` choose its
        // phase: 600000 is still to come, -60000 is running, and -5 hours ended four hours ago.
        live.detail = QJsonObject{{"titleLive", "晚会" + id},
                                  {"timeBegin", double(kServerNow + ahead)},
                                  {"timeEnd", double(kServerNow + ahead + 3600000)},
                                  {"isVote", 1},
                                  {"isHasCurr", 1},
                                  {"idCircle", "c" + id},
                                  {"nameCircle", "圈子"},
                                  {"canJoin", 1},
                                  {"rangeCircle", 1},
                                  {"descLive", "介绍"}};
        // Runs after the defaults, and insert() replaces the value of a key already there, so a
        // test can override a default such as isVote or canJoin as well as add keys.
        for (auto it = extra.begin(); it != extra.end(); ++it) live.detail.insert(it.key(), it.value());
        // The ranks run against the positions: v0 comes first with rank 3 and v2 comes last with
        // rank 1. A screen that numbered its rows by rank would show it.
        for (int i = 0; i < 3; ++i)
            live.items.append(QJsonObject{{"rank", 3 - i},
                                          {"nameLiveCell", QString("节目%1").arg(i)},
                                          {"idLiveCell", QString("v%1").arg(i)},
                                          {"isPull", 1},
                                          {"typeJump", 2},
                                          {"url", "s1"}});
        // A vote for v2 is refused by the peer, while v0 and v1 can be voted for.
        live.refusedItems = {"v2"};
        live.descPoll = "投票说明";
        // The shake screen votes for this item, v0. numMax is sent as a number, and the shake test
        // expects the model to hold it as the text "5".
        live.shake =
            QJsonObject{{"idLiveCell", "v0"},
                        {"nameLiveCell", "节目0"},
                        {"numMax", 5},
                        {"actorsList", QJsonArray{QJsonObject{{"codeUser", kMe}, {"nameUser", "小明"}},
                                                  QJsonObject{{"codeUser", ""}, {"nameUser", "乐队"}}}}};
        peer->addLive(live);
    }
    GXDirectDetailController* openLive(const QString& id) {
        auto* screen = new GXDirectDetailController();
        screen->setIdLive(id);
        // The tests read the model straight after this call without settling, so push() has to
        // return only once the reply with the event has been handled.
        return push(screen);
    }
    QString dateText(GXDirectDetailController* screen) {
        // The date row is made when the intro tab is drawn.
        screen->dataTable()->table()->layoutIfNeeded();
        // A missing row gives a null cell and so an empty text, which fails the caller's
        // comparison instead of crashing the test.
        auto* cell = screen->dataTable()->table()->findChild<GXDirectDateCell*>();
        return cell ? cell->dateLabel()->text() : QString();
    }
};

TEST_F(GXDirectScreensTest, ShowDateRoundsAndSplitsTheTimeLeft) {
    // An absent text means that no whole second is left, which is different from a text that says
    // zero.
    struct Case {
        float left;
        std::optional<QString> text;
    };
    // The time is rounded to whole seconds before it is split. 3725.4 becomes 3725 = 3600 + 2 * 60
    // + 5, and 59.6 becomes 60, so it reads one minute and zero seconds, not 59 seconds. 86399.6
    // rounds up to a full day. From one day on only whole days are shown, cut and not rounded, so
    // 25 and 47 hours both read one day.
    const Case cases[] = {{3725.4f, QStringLiteral("距开始: 1时2分5秒")},
                          {59.6f, QStringLiteral("距开始: 1分0秒")},
                          {0.4f, std::nullopt},
                          {86399.6f, QStringLiteral("距开始: 1天")},
                          {25 * 3600.0f, QStringLiteral("距开始: 1天")},
                          {47 * 3600.0f, QStringLiteral("距开始: 1天")},
                          {5.5f, QStringLiteral("距开始: 6秒")},
                          {-3.0f, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(GXDirectDateCell::countdownText(c.left), c.text);
    }
    // With nothing left the text stays and the start is told.
    struct Started final : GXDirectDateCellDelegate {
        int n = 0;
        void directDidStart() override { ++n; }
    } delegate;
    // Declared after the delegate, so it is destroyed before it and never holds a pointer to a
    // dead delegate.
    GXDirectDateCell cell;
    cell.setDelegate(&delegate);
    cell.setLeftSeconds(61);
    cell.showDate();
    // 0.4 rounds to zero, so this second showDate() leaves the label with the text for 61 s and
    // calls the delegate. The count of one also proves that the first showDate() did not call it.
    cell.setLeftSeconds(0.4f);
    cell.showDate();
    EXPECT_EQ(cell.dateLabel()->text(), "距开始: 1分1秒");
    EXPECT_EQ(delegate.n, 1);
}

TEST_F(GXDirectScreensTest, CountdownRunsByElapsedTimeOnItsOwnTicks) {
    // 10 * 60000 ms is 600 s, inside the last day, so the screen counts down.
    addLive("1", 10 * 60000);
    auto* screen = openLive("1");
    ASSERT_TRUE(screen->detailModel());
    // The timer belongs to the shell and is shared. A screen that counts holds it, and the holders
    // are what the checks on holdsCountDown() and countDownHolders() look at.
    EXPECT_TRUE(shell.timerRunning());
    EXPECT_TRUE(screen->holdsCountDown());
    // The first tick of a fresh countdown subtracts nothing.
    EXPECT_FLOAT_EQ(screen->detailModel()->leftSeconds, 600);
    shoot(screen, "live-countdown");
    // Late ticks: the time between them counts, not their number.
    clock.advance(500);
    EXPECT_NEAR(screen->detailModel()->leftSeconds, 599.5, 0.01);
    clock.advance(10000);
    EXPECT_NEAR(screen->detailModel()->leftSeconds, 589.5, 0.01);
    // 589.5 s rounds up to 590, which is 9 * 60 + 50.
    EXPECT_EQ(dateText(screen), "距开始: 9分50秒");
    // A jump of the wall clock changes nothing.
    pf::Clock::shared().setWallTime(pf::Clock::shared().wallTime() + 3600000);
    // Half a second of the test clock takes off half a second, 589.5 to 589.0, although the wall
    // clock has just moved by an hour.
    clock.advance(500);
    EXPECT_NEAR(screen->detailModel()->leftSeconds, 589.0, 0.01);
    // Opening a counting event stores this offset in the user defaults.
    // EventsOutsideTheLastDayDoNotCount checks that an event too far away leaves it unset.
    EXPECT_TRUE(pf::UserDefaults::standardUserDefaults().objectForKey("serverTimeOffset").isValid());

    // Another counting screen on top: this one lets go, the other counts; coming back subtracts
    // the whole time away.
    addLive("2", 20 * 60000);
    auto* second = openLive("2");
    EXPECT_FALSE(screen->holdsCountDown());
    EXPECT_TRUE(second->holdsCountDown());
    // The second event began with 1200 s, so 30 s of counting leaves 1170. The first stays frozen
    // at 589.0 because it holds no countdown while covered.
    clock.advance(30000);
    EXPECT_NEAR(screen->detailModel()->leftSeconds, 589.0, 0.01);
    EXPECT_NEAR(second->detailModel()->leftSeconds, 1170.0, 0.01);
    nav->popViewController(false);
    flush();
    EXPECT_TRUE(screen->holdsCountDown());
    // One holder, not two: the popped screen has let go and the uncovered one has taken hold
    // again.
    EXPECT_EQ(shell.countDownHolders(), 1);
    clock.advance(500);
    // 589.0 less the 30 s spent covered and the last 0.5 s gives 558.5. The time of the last tick
    // therefore has to survive the screen being covered; starting afresh on return would leave
    // about 589.
    EXPECT_NEAR(screen->detailModel()->leftSeconds, 558.5, 0.01);
}

// A login made while the event is shown (the shell sets its flag again after each one) loads the
// event again, in place; a logout loads nothing, and a screen gone hears nothing.
TEST_F(GXDirectScreensTest, ALoginReloadsTheShownEvent) {
    addLive("1", 10 * 60000);
    auto* screen = openLive("1");
    ASSERT_TRUE(screen->detailModel());
    const QString path = QUrl(GXServiceURLs::liveDetails()).path();
    struct Step {
        const char* name;
        bool flag;
        int loads;  // detail requests after the step, counted from the first
    };
    // The loads are running totals. Opening the screen made the first, the login makes the second,
    // the logout adds none, and the next login makes the third.
    const Step steps[] = {{"a login", true, 2}, {"a logout", false, 2}, {"another login", true, 3}};
    ASSERT_EQ(server.requestCount(path), 1);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        shell.loggedIn.set(step.flag);
        // The reload goes through the peer, so it has to finish before its request is counted. The
        // wait also gives a wrong reload after the logout time to show up.
        settle();
        EXPECT_EQ(server.requestCount(path), step.loads);
    }
    EXPECT_EQ(screen->detailModel()->name, "晚会1");
    nav->popViewController(false);
    // Lets the pop finish before the flag is set, so the count of 3 below is about a screen that
    // has really gone.
    flush();
    shell.loggedIn.set(true);
    settle();
    EXPECT_EQ(server.requestCount(path), 3);
}

TEST_F(GXDirectScreensTest, CountdownStartsWhenTheEventAnswersDuringThePush) {
    addLive("1", 10 * 60000);
    auto* screen = new GXDirectDetailController();
    screen->setIdLive("1");
    // The usual animated push: the shell's first tick comes before the event, the event before
    // the push ends.
    nav->pushViewController(screen, true);
    // Handles the replies but does not move the test clock, so the event is loaded while the push
    // animation is still unfinished. The Appearing state checked below depends on this.
    settle();
    ASSERT_TRUE(screen->detailModel());
    EXPECT_EQ(screen->appearState(), pf::ViewController::AppearState::Appearing);
    EXPECT_TRUE(screen->holdsCountDown());
    // One second of clock time gives the countdown ticks to run on.
    clock.advance(1000);
    flush();
    EXPECT_TRUE(shell.timerRunning());
    // Asks only that some time has been subtracted. The exact value would depend on when the first
    // tick, which takes nothing off, fell within that second.
    EXPECT_LT(screen->detailModel()->leftSeconds, 600);
}

TEST_F(GXDirectScreensTest, TwoCountingScreensNeverStallEachOther) {
    addLive("1", 60000);
    addLive("2", 120000);
    auto* first = openLive("1");
    // The second screen is shown in a second window: both count at once on one shared timer.
    pf::Window other;
    // The second stack needs a root of its own, so that the event screen can be pushed on it and
    // popped again at the end.
    pf::NavigationController otherNav(new GXController());
    other.setRootViewController(&otherNav);
    other.makeKeyAndVisible();
    auto* second = new GXDirectDetailController();
    second->setIdLive("2");
    otherNav.pushViewController(second, false);
    second->view();
    settle();
    EXPECT_EQ(shell.countDownHolders(), 2);
    // In these 5 s the first event goes from 60 to 55. The second loses only 4.5, from 120 to
    // 115.5, because its first tick comes half a second in and only marks where its counting
    // begins.
    clock.advance(5000);
    EXPECT_NEAR(first->detailModel()->leftSeconds, 55, 0.01);
    // The second's first tick came after its load and subtracted nothing.
    EXPECT_NEAR(second->detailModel()->leftSeconds, 115.5, 0.01);
    // The first reaches its start and lets go; the second still counts.
    clock.advance(56000);
    // 55 s less 56 s passes the start, so the event moves to state 2 and its screen lets go of the
    // timer.
    EXPECT_EQ(first->detailModel()->state, 2);
    EXPECT_FALSE(first->holdsCountDown());
    EXPECT_TRUE(shell.timerRunning());
    clock.advance(1000);
    // 115.5 less 56 and then less 1 is 58.5, so the second lost no tick when the first let go.
    EXPECT_NEAR(second->detailModel()->leftSeconds, 58.5, 0.01);
    // The window and its stack are locals, so the screen is popped and the pop is finished before
    // they go out of scope.
    otherNav.popViewController(false);
    flush();
}

TEST_F(GXDirectScreensTest, EventsOutsideTheLastDayDoNotCount) {
    // 25 hours is more than one day. The date row still gets its text, but it shows whole days, so
    // there is nothing to tick for.
    addLive("1", 25 * 3600000LL);
    auto* screen = openLive("1");
    EXPECT_FALSE(screen->holdsCountDown());
    EXPECT_FALSE(shell.timerRunning());
    EXPECT_EQ(dateText(screen), "距开始: 1天");
    EXPECT_FALSE(pf::UserDefaults::standardUserDefaults().objectForKey("serverTimeOffset").isValid());
}

TEST_F(GXDirectScreensTest, VotesByRowSendTheDeviceAndShowTheReply) {
    addLive("1", -60000);
    auto* screen = openLive("1");
    screen->setIndex(GXDirectDetailController::Vote);
    settle();
    // Three items are needed here before the checks below index into the array.
    ASSERT_EQ(screen->voteArray().size(), 3);
    // Badges by position, not by the reply's rank.
    EXPECT_EQ(screen->voteArray()[0].index, 1);
    EXPECT_EQ(screen->voteArray()[2].index, 3);
    shoot(screen, "live-vote");
    // Taps the vote button of the row of an item, as the list shows it.
    auto voteFor = [&](const QString& id) {
        // Redraws the rows from the current models first, so that a vote made earlier in the test
        // is reflected in the cells searched here.
        screen->dataTable()->table()->reloadData();
        flush();
        // The search walks the object tree, which can also hold cells that are not on show. The
        // check for a superview leaves those out, so the tap lands on the row the user would see.
        for (GXDirectVoteCell* cell : screen->dataTable()->table()->findChildren<GXDirectVoteCell*>())
            if (cell->model().voteId == id && cell->superview()) {
                cell->voteButton()->sendActions(pf::Control::TouchUpInside);
                settle();
                return true;
            }
        // No row shows the item. The callers assert on the result, so a missing row stops the test
        // and is not mistaken for a vote that did nothing.
        return false;
    };
    // toasts() hands over what was collected and empties the list. Calling it here drops earlier
    // messages, so each later check sees only the message of its own vote.
    toasts();
    ASSERT_TRUE(voteFor("v0"));
    const QList<ActivitiesPeer::Request> votes = peer->requestsTo(ActivitiesPeer::kLiveVote);
    ASSERT_EQ(votes.size(), 1);
    // A vote made from a row carries the device field imei. The vote made by shaking leaves it
    // out, as ShakeVotesOnceWithoutTheDevice checks.
    EXPECT_FALSE(votes.last().field("imei").isEmpty());
    EXPECT_EQ(votes.last().field("idLive"), "1");
    EXPECT_EQ(votes.last().field("idLiveCell"), "v0");
    EXPECT_EQ(toasts(), QStringList{"投票成功"});
    // A vote the peer accepts moves the item from state 1 to 2, and its count becomes the text
    // "1".
    EXPECT_EQ(screen->voteArray()[0].voteState, 2);
    EXPECT_EQ(screen->voteArray()[0].voteNum, "1");
    // Refused item: the reply's words, the item unchanged.
    ASSERT_TRUE(voteFor("v2"));
    // The second request was sent, so the refusal comes from the peer and not from a check in the
    // screen.
    EXPECT_EQ(peer->requestsTo(ActivitiesPeer::kLiveVote).size(), 2);
    EXPECT_EQ(toasts(), QStringList{"该节目暂未开放投票"});
    EXPECT_EQ(screen->voteArray()[2].voteState, 1);
}

TEST_F(GXDirectScreensTest, EndedEventsShowNoVoteButtons) {
    // Five hours ago plus the one-hour length means that the event ended four hours ago, which
    // gives state 3.
    addLive("1", -5 * 3600000LL);
    auto* screen = openLive("1");
    ASSERT_EQ(screen->detailModel()->state, 3);
    screen->setIndex(GXDirectDetailController::Vote);
    settle();
    // The items are the same ones that have voteState 1 in a running event. Here the end of the
    // event alone brings them to 0.
    for (const GXDirectVoteModel& item : screen->voteArray()) EXPECT_EQ(item.voteState, 0);
    EXPECT_FALSE(shell.timerRunning());
}

TEST_F(GXDirectScreensTest, VoteRowHeightsFollowTheCachedPicture) {
    struct Case {
        const char* name;
        QSize picture;  // empty: not cached
        bool hasUrl;
        double height;
    };
    // The expected heights fit a picture scaled to 304 points wide plus 60 for the rest of the
    // row. 1216 x 860 gives 215 + 60 = 275, 300 x 600 gives 608 + 60 = 668, and 608 x 304 gives
    // 152 + 60 = 212. A picture not yet cached gets the same 275, and an item without one gets 80.
    const Case cases[] = {{"no picture", {}, false, 80},
                          {"not cached", {}, true, 275},
                          {"wide, trimmed", {1216, 860}, true, 275},
                          {"tall, unchanged", {300, 600}, true, 668},
                          {"608 wide, unchanged", {608, 304}, true, 212}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GXDirectVoteModel item;
        // Each case with a picture gets an address of its own, so a file saved for one case is not
        // found by the next.
        if (c.hasUrl) item.imageURL = server.baseUrl() + QString("/pic%1.png").arg(n++);
        if (!c.picture.isEmpty()) {
            QImage picture(c.picture, QImage::Format_RGB32);
            picture.fill(Qt::blue);
            // The picture has to lie where the file manager looks for that address, because the
            // height is worked out from the cached file.
            const QString path = GXFileManager::filePathForURL(QUrl(item.imageURL));
            // QImage::save() does not create missing folders, so without this the save would fail.
            QDir().mkpath(QFileInfo(path).absolutePath());
            ASSERT_TRUE(picture.save(path, "PNG"));
        }
        EXPECT_DOUBLE_EQ(GXDirectVoteCell::heightForVoteCell(item), c.height);
    }
}

TEST_F(GXDirectScreensTest, ProgrammeLinksOpenTheirScreens) {
    // `pushed` is the class name that open() returns, and it is empty for a type that opens
    // nothing. `values` are the properties expected on the new screen.
    struct Case {
        const char* type;
        const char* value;
        const char* pushed;
        QVariantMap values;
    };
    // The type chooses the screen and the value becomes its id or address. Type 6 also looks at
    // the value: the user's own code opens the user centre with a back button, and another code
    // opens that user's details. Types 0 and 8 push nothing.
    const Case cases[] = {
        {"0", "x", "", {}},
        {"1", "p1", "DynamicDetailController", {{"initpostid", "p1"}}},
        {"2", "s1", "GXActivityDetailsViewController", {}},
        {"3", "9", "GXCullingSubjectController", {{"subjectid", "9"}}},
        // The album loads by its curated id.
        {"4", "8", "GXCullingAlbumController", {{"objectid", "8"}, {"cullingid", "8"}}},
        {"5", "c1", "GXCircleDetailsViewController", {{"circleId", "c1"}}},
        {"6", kMe, "GXUserCenterRootViewController", {{"shouldShowBack", true}}},
        {"6", "20002", "GXUserDetailsViewController", {{"userCode", "20002"}}},
        {"7", "3", "GXDirectDetailController", {}},
        {"8", "x", "", {}},
        {"9", "http://example.org/", "GXWebviewController", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.type, c.value).toStdString());
        EXPECT_EQ(DirectJump::open(nav.get(), c.type, c.value), c.pushed);
        // An empty map means that the values are not compared. Types 2, 7 and 9 are checked by
        // class name only, and for 0 and 8 there is no new screen to read from.
        if (!c.values.isEmpty()) {
            EXPECT_EQ(topValues(), c.values);
        }
        while (nav->viewControllers().size() > 1) nav->popViewController(false);
        // Finishes the pops, so that the next link opens from the root screen alone.
        flush();
    }
}

TEST_F(GXDirectScreensTest, CirclePostsPageToTheirEndWithoutDuplicates) {
    addLive("1", -60000);
    // 25 posts in pages of 10 arrive as 10, 10 and 5, so the first load and two more reach the
    // end.
    peer->setCirclePosts("c1", 25, 10);
    auto* screen = openLive("1");
    screen->setIndex(GXDirectDetailController::Hudong);
    settle();
    ASSERT_TRUE(screen->hudongArray());
    EXPECT_EQ(screen->hudongArray()->size(), 10);
    shoot(screen, "live-posts");
    screen->reloadMore();
    settle();
    screen->reloadMore();
    settle();
    EXPECT_EQ(screen->hudongArray()->size(), 25);
    EXPECT_FALSE(screen->hudongNextPage());
    // Taken after the last page. The next reloadMore() must send nothing, so the number of
    // requests has to stay the same.
    const int asked = int(peer->requestsTo(ActivitiesPeer::kCirclePosts).size());
    screen->reloadMore();
    settle();
    EXPECT_EQ(peer->requestsTo(ActivitiesPeer::kCirclePosts).size(), asked);
    QStringList ids;
    for (const auto& post : *screen->hudongArray()) ids << post->post.postid;
    // removeDuplicates() returns how many entries it removed, so zero means that no post was added
    // twice across the pages.
    EXPECT_EQ(ids.removeDuplicates(), 0);
    for (const ActivitiesPeer::Request& r : peer->requestsTo(ActivitiesPeer::kCirclePosts)) {
        EXPECT_EQ(r.field("idCircle"), "c1");
        EXPECT_EQ(r.field("type"), "timeCreate");
        EXPECT_EQ(r.field("flagReq"), "1");
    }
    // A refused first page keeps the posts; a refresh starts again from the first page.
    peer->setFault(ActivitiesPeer::kCirclePosts, peers::HttpTestServer::Reply::envelope(0, 1, "no"));
    // No value asks for the first page. The reply is refused, so the 25 posts have to stay, which
    // means the old list may not be cleared when the request is sent.
    screen->loadHudong(std::nullopt);
    settle();
    EXPECT_EQ(screen->hudongArray()->size(), 25);
    // A fault stays on the peer until it is cleared, so the refresh below would be refused as well
    // without this line.
    peer->setFault(ActivitiesPeer::kCirclePosts, std::nullopt);
    screen->refreshHudong();
    settle();
    // 10 and not 35: a first page that succeeds replaces the posts, and hudongNextPage() is true
    // again because more pages follow.
    EXPECT_EQ(screen->hudongArray()->size(), 10);
    EXPECT_TRUE(screen->hudongNextPage());
}

TEST_F(GXDirectScreensTest, PostButtonByStandingAndJoinRule) {
    enum class Outcome { Composer, Toast, AskDirect, AskApplication, Nothing };
    struct Case {
        int memberState, canJoin, range;
        Outcome outcome;
        const char* toast;
    };
    // Standings 1, 2 and 5 open the composer whatever canJoin says, and 3 is told to wait. For 0
    // and 4 the join rule decides: canJoin 0 and 2 each give a refusal, while 1 asks the user.
    // With canJoin 1, range 2 asks about an application, and the other ranges listed ask for a
    // direct join. Standing 6 does nothing.
    const Case cases[] = {
        {1, 1, 1, Outcome::Composer, ""},
        {2, 0, 2, Outcome::Composer, ""},
        {5, 2, 1, Outcome::Composer, ""},
        {3, 1, 1, Outcome::Toast, "请等待圈主同意您的加入请求！"},
        {4, 0, 1, Outcome::Toast, "您无法加入该圈子"},
        {0, 2, 1, Outcome::Toast, "您已经被圈主拉黑, 不能加入圈子"},
        {4, 1, 2, Outcome::AskApplication, ""},
        {0, 1, 1, Outcome::AskDirect, ""},
        {4, 1, 4, Outcome::AskDirect, ""},
        {6, 1, 1, Outcome::Nothing, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Traces the row counted from zero. The id made on the next line is one higher, so row 0
        // uses event "1".
        SCOPED_TRACE(n);
        const QString id = QString::number(++n);
        addLive(id, -60000, QJsonObject{{"canJoin", c.canJoin}, {"rangeCircle", c.range}});
        ActivitiesPeer::Live live;
        auto* screen = new GXDirectDetailController();
        screen->setIdLive(id);
        // The peer answers the standing of its live event.
        peer->addLive([&] {
            ActivitiesPeer::Live l;
            l.id = id;
            l.detail = QJsonObject{{"titleLive", "x"},
                                   {"timeBegin", double(kServerNow - 60000)},
                                   {"timeEnd", double(kServerNow + 60000)},
                                   {"idCircle", "c" + id},
                                   {"canJoin", c.canJoin},
                                   {"rangeCircle", c.range}};
            // The standing is a field of the peer's event and not a key of its detail, so the
            // `extra` argument of the fixture's addLive() cannot carry it.
            l.memberState = c.memberState;
            return l;
        }());
        push(screen);
        // Drops messages from opening the screen, so that the toast checks see only what the
        // button causes.
        toasts();
        screen->postButtonClicked();
        flush();
        // Null unless the button asked something, so only the two asking outcomes assert on it and
        // the clean-up below is conditional.
        auto* alert = window->findChild<pf::AlertView*>();
        switch (c.outcome) {
            case Outcome::Composer:
                EXPECT_EQ(topClass(), "PostController");
                // Opened straight from the button, the composer is given the live event. After a
                // join made from the alert it is not, as the next test checks.
                EXPECT_EQ(topValues().value("idLive").toString(), id);
                break;
            case Outcome::Toast:
                EXPECT_EQ(toasts(), QStringList{c.toast});
                break;
            case Outcome::AskApplication:
                ASSERT_TRUE(alert);
                EXPECT_EQ(alert->title(), "加入该圈子需申请，是否加入？");
                break;
            case Outcome::AskDirect:
                ASSERT_TRUE(alert);
                EXPECT_EQ(alert->title(), "需要加入互动圈子，才能参与互动哦！");
                break;
            case Outcome::Nothing:
                EXPECT_EQ(top(), screen);
                EXPECT_TRUE(toasts().isEmpty());
                break;
        }
        // The alert would otherwise still be in the window when the next row searches it, and
        // would be taken for that row's question. Its delegate is cleared first so that the
        // removal calls nothing on the screen about to be popped.
        if (alert) {
            alert->setDelegate(nullptr);
            alert->removeFromSuperview();
            alert->deleteLater();
        }
        while (nav->viewControllers().size() > 1) nav->popViewController(false);
        flush();
    }
}

TEST_F(GXDirectScreensTest, DirectJoinOpensTheComposerWithoutTheLiveEvent) {
    ActivitiesPeer::Live live;
    live.id = "1";
    // canJoin 1 with range 1 makes the post button ask for a direct join, which is the question
    // this test answers.
    live.detail = QJsonObject{{"titleLive", "x"},
                              {"timeBegin", double(kServerNow - 60000)},
                              {"timeEnd", double(kServerNow + 60000)},
                              {"idCircle", "c1"},
                              {"canJoin", 1},
                              {"rangeCircle", 1}};
    peer->addLive(live);
    auto* screen = openLive("1");
    screen->postButtonClicked();
    flush();
    auto* alert = window->findChild<pf::AlertView*>();
    ASSERT_TRUE(alert);
    // Button 0 is the one that agrees to join.
    alert->tapButtonForTesting(0);
    clock.advance(1000);
    settle();
    EXPECT_EQ(peer->requestsTo(ActivitiesPeer::kJoinCircle).size(), 1);
    // The loaded model is updated in place. Standing 2 is one that opens the composer directly, so
    // another press of the button would not ask again.
    EXPECT_EQ(screen->detailModel()->memberState, 2);
    EXPECT_EQ(topClass(), "PostController");
    // The whole map is compared, so a composer that was also given idLive would fail here.
    EXPECT_EQ(topValues(), (QVariantMap{{"circelid", "c1"}}));
    EXPECT_EQ(toasts(), QStringList{"加入成功"});
}

TEST_F(GXDirectScreensTest, APullDownReloadsTheVoteTabOnly) {
    addLive("1", -60000);
    auto* screen = openLive("1");
    // The screen opens on the intro tab, which has nothing to pull. The switch has to follow the
    // selected tab.
    EXPECT_FALSE(screen->dataTable()->pullDownEnabled());
    screen->setIndex(GXDirectDetailController::Vote);
    settle();
    ASSERT_EQ(screen->liveList()->rows().size(), 4);  // the description, then one per item
    EXPECT_TRUE(screen->dataTable()->pullDownEnabled());
    EXPECT_FALSE(screen->dataTable()->loadMoreEnabled());
    // Counted just before the refresh, so the check holds however many list requests opening the
    // tab made.
    const qsizetype asked = peer->requestsTo(ActivitiesPeer::kLiveVoteList).size();
    // What a pull-down does: the list asks the screen for the tab again.
    EXPECT_TRUE(screen->liveList()->refresh());
    settle();
    EXPECT_EQ(peer->requestsTo(ActivitiesPeer::kLiveVoteList).size(), asked + 1);
    EXPECT_EQ(screen->liveList()->rows().size(), 4);
    // The loading state has to end with the reply.
    EXPECT_FALSE(screen->liveList()->isLoading());
    // A refused reload keeps the items.
    peer->setFault(ActivitiesPeer::kLiveVoteList, peers::HttpTestServer::Reply::envelope(0, 1, "no"));
    EXPECT_TRUE(screen->liveList()->refresh());
    settle();
    // The three items survive the refusal, and so do the four rows built from them.
    EXPECT_EQ(screen->voteArray().size(), 3);
    EXPECT_EQ(screen->liveList()->rows().size(), 4);
}

TEST_F(GXDirectScreensTest, TabsFollowWhatTheEventHas) {
    using Tab = GXDirectDetailController::Tab;
    // A typed empty value, needed so that both branches of the conditionals below have the same
    // type.
    const std::optional<QRectF> none;
    // The 320 points are shared by the tabs the event has, with the edges rounded to whole points.
    // Three tabs have edges at 0, 107, 213 and 320, so their widths are 107, 106 and 107. The
    // indicator is 320 / 3 cut to 106, whichever tab is selected.
    const struct {
        const char* name;
        bool vote, circle;
        QRectF intro;
        std::optional<QRectF> voteTab, hudongTab;
        double indicator;
        QList<int> swipedThrough;  // the tabs left swipes visit from the intro
    } cases[] = {
        {"vote and circle",
         true,
         true,
         {0, 0, 107, 30},
         QRectF(107, 0, 106, 30),
         QRectF(213, 0, 107, 30),
         106,
         {Tab::Intro, Tab::Vote, Tab::Hudong}},
        {"circle only",
         false,
         true,
         {0, 0, 160, 30},
         none,
         QRectF(160, 0, 160, 30),
         160,
         {Tab::Intro, Tab::Hudong}},
        {"vote only",
         true,
         false,
         {0, 0, 160, 30},
         QRectF(160, 0, 160, 30),
         none,
         160,
         {Tab::Intro, Tab::Vote}},
        {"neither", false, false, {0, 0, 320, 30}, none, none, 320, {Tab::Intro}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QString::number(++n);
        QJsonObject extra{{"isVote", c.vote ? 1 : 0}};
        if (!c.circle) extra.insert("idCircle", "");
        addLive(id, -60000, extra);
        auto* screen = openLive(id);
        ASSERT_TRUE(screen->tabButton(Tab::Intro));
        EXPECT_EQ(screen->tabButton(Tab::Intro)->frame(), c.intro);
        // tabButton() gives null for a tab the event lacks, which becomes the empty value here so
        // that it can be compared with the table.
        EXPECT_EQ(screen->tabButton(Tab::Vote) ? std::optional(screen->tabButton(Tab::Vote)->frame()) : none,
                  c.voteTab);
        EXPECT_EQ(
            screen->tabButton(Tab::Hudong) ? std::optional(screen->tabButton(Tab::Hudong)->frame()) : none,
            c.hudongTab);
        EXPECT_DOUBLE_EQ(screen->selectedIndexView()->frame().width(), c.indicator);
        // Posting goes to the circle, so without one the button is hidden.
        EXPECT_EQ(screen->postButton()->isHidden(), !c.circle);
        // Swipes step through the tabs the event has, and stop at either end.
        QList<int> visited{screen->selectedIndex()};
        // Three swipes are one more than the longest row needs, so the last one always runs
        // against the end. Only changes are recorded, so a swipe that stays put adds nothing.
        for (int i = 0; i < 3; ++i) {
            screen->swipe(true);
            settle();
            if (screen->selectedIndex() != visited.last()) visited << screen->selectedIndex();
        }
        EXPECT_EQ(visited, c.swipedThrough);
        for (int i = 0; i < 3; ++i) {
            screen->swipe(false);
            settle();
        }
        EXPECT_EQ(screen->selectedIndex(), Tab::Intro);
        // The next row must open its event from the root screen again.
        nav->popViewController(false);
        flush();
    }
    // The title opens the full name and closes it again.
    auto* screen = openLive("1");
    screen->toggleTitlePopover();
    ASSERT_TRUE(screen->titlePopover());
    screen->toggleTitlePopover();
    // Closing is animated: the popover is gone only after the test clock has moved on. Opening can
    // be checked at once.
    clock.advance(300);
    flush();
    EXPECT_FALSE(screen->titlePopover());
}

TEST_F(GXDirectScreensTest, ShakeHalvesHoldTheRockAndTheItemRowCentresItsTexts) {
    GXDirectShakeAnimationView animation(QRectF(0, 0, 320, 480));
    // At rest the halves lie just outside the 320-point view, the left one ending at 0 and the
    // right one starting at 320. Each holds half of the rock at its inner edge: 160 - 52 = 108 on
    // the left and 0 on the right, at the height (480 - 85) / 2 = 197.5. Once the halves meet, the
    // two pieces join in the middle.
    const struct {
        const char* name;
        pf::View* half;
        QRectF rest;
        QRectF rock;
    } halves[] = {{"left", animation.leftHalf(), {-160, 0, 160, 480}, {108, 197.5, 52, 85}},
                  {"right", animation.rightHalf(), {320, 0, 160, 480}, {0, 197.5, 52, 85}}};
    for (const auto& h : halves) {
        SCOPED_TRACE(h.name);
        ASSERT_TRUE(h.half);
        EXPECT_EQ(h.half->frame(), h.rest);
        EXPECT_EQ(h.half->backgroundColor(), QColor(Qt::white));
        // Asserted and not just expected, because first() on an empty list is not allowed.
        ASSERT_EQ(h.half->subviews().size(), 1);
        auto* rock = qobject_cast<pf::ImageView*>(h.half->subviews().first());
        ASSERT_TRUE(rock);
        EXPECT_EQ(rock->frame(), h.rock);
        // The image has the size of its frame, so the rock is drawn without scaling.
        EXPECT_EQ(rock->image().size(), QSizeF(52, 85));
    }
    // Both labels start at 4 and are 312 wide, which leaves 4 on the right of a 320-point row.
    // Centred text therefore sits in the middle of the screen.
    GXDirectShakeInfoCell cell;
    for (pf::Label* label : {cell.nameLabel(), cell.academyLabel()}) {
        EXPECT_DOUBLE_EQ(label->frame().x(), 4);
        EXPECT_DOUBLE_EQ(label->frame().width(), 312);
        EXPECT_EQ(label->textAlignment(), pf::TextAlignment::Center);
    }
}

TEST_F(GXDirectScreensTest, ShakeVotesOnceWithoutTheDevice) {
    addLive("5", -60000);
    auto* shake = new GXDirectShakeController();
    // Set before the push, because the screen loads its event by this id when it is shown.
    shake->setIdLive("5");
    push(shake);
    ASSERT_TRUE(shake->model());
    EXPECT_EQ(shake->model()->maxNum, "5");
    // Motion events go to the first responder, so the shakes sent below reach the screen only if
    // it has taken that role.
    EXPECT_EQ(pf::Motion::shared().firstResponder(), shake);
    shoot(shake, "live-shake");
    // A motion that is not a shake does nothing.
    pf::Motion::shared().motionEnded(pf::MotionSubtype::None);
    EXPECT_TRUE(shake->animationView()->isHidden());
    EXPECT_TRUE(pf::SystemSound::shared().requests().isEmpty());
    // A shake, and another one mid-animation: one vote at the end of the second run.
    pf::Motion::shared().motionEnded(pf::MotionSubtype::Shake);
    clock.advance(1200);
    shoot(shake, "live-shake-closed");  // the halves have met over the screen
    {
        // The status strip and the bar stay above the closed halves: in a picture of the screen the
        // bar shows its own colour, not the halves' white.
        pf::View* root = shake->view();
        // Subviews are drawn in list order, so a higher index lies on top.
        const QList<pf::View*> layers = root->subviews();
        EXPECT_GT(layers.indexOf(shake->navbar()), layers.indexOf(shake->animationView()));
        // At scale 1 one point is one pixel, so the frames can be used directly as positions in
        // the picture.
        const QImage picture = pf::Render::toImage(root, 1);
        const QRectF bar = shake->navbar()->frame();
        // Two points below the top edge of the bar, to read its background and not what is drawn
        // across its middle.
        const QColor shown = picture.pixelColor(QPointF(bar.center().x(), bar.top() + 2).toPoint());
        EXPECT_NE(shown, QColor(Qt::white));
        EXPECT_EQ(shown.rgb(), GXThemeManager::themeColor().rgb());
        // The halves themselves do cover the screen under the bar.
        const QColor below = picture.pixelColor(QPoint(20, int(bar.bottom()) + 20));
        EXPECT_EQ(below, QColor(Qt::white));
    }
    // With the 1200 before it, this puts the second shake 1500 ms after the first, while the first
    // run is still going.
    clock.advance(300);
    pf::Motion::shared().motionEnded(pf::MotionSubtype::Shake);
    // This is 3500 ms after the first shake and 2000 after the second. A run votes between 2000
    // and 2500 ms after its shake, so a vote from the first run would already be here. Its absence
    // shows that the second shake started the run again.
    clock.advance(2000);
    flush();
    EXPECT_TRUE(peer->requestsTo(ActivitiesPeer::kLiveVote).isEmpty());
    clock.advance(500);
    settle();
    const QList<ActivitiesPeer::Request> votes = peer->requestsTo(ActivitiesPeer::kLiveVote);
    ASSERT_EQ(votes.size(), 1);
    EXPECT_FALSE(votes.first().has("imei"));
    EXPECT_EQ(votes.first().field("idLive"), "5");
    EXPECT_EQ(votes.first().field("idLiveCell"), "v0");
    EXPECT_EQ(shake->model()->voteState, 2);
    EXPECT_EQ(toasts(), QStringList{"投票成功"});
    using Kind = pf::SystemSound::Request::Kind;
    const QList<pf::SystemSound::Request> sounds = pf::SystemSound::shared().requests();
    // Two shakes with two requests each, a vibration and then the sound. The motion that was not a
    // shake added none.
    ASSERT_EQ(sounds.size(), 4);
    EXPECT_EQ(sounds[0].kind, Kind::Vibrate);
    EXPECT_EQ(sounds[1], (pf::SystemSound::Request{Kind::Sound, "shake", "wav"}));
    nav->popViewController(false);
    flush();
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
