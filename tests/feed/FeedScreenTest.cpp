// The feed screen against a local community peer: pages, load-more, offline files, the ad
// banner and where taps lead.
#include "feed/DynamicController.h"
#include "feed/DynamicFeedView.h"
#include "feed/DynamicFriendsView.h"
#include "feed/DynamicMineView.h"
#include "feeditems/GXDynamicAT.h"
#include "feeditems/GXDynamicActivity.h"
#include "feeditems/GXDynamicActivityATMe.h"
#include "feeditems/GXDynamicCircle.h"
#include "feeditems/GXDynamicCmtActivity.h"
#include "feeditems/GXDynamicCmtSubject.h"
#include "feeditems/GXDynamicDirector.h"
#include "feeditems/GXDynamicFollow.h"
#include "feeditems/GXDynamicPost.h"
#include "feeditems/GXDynamicSubjectATMe.h"
#include "feeditems/GXDynamicVote.h"
#include "feeditems/GXDynamicZuzOraComment.h"
#include "feeditems/GXPostRemoved.h"
#include "kit/GXAppContext.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXController.h"
#include "kit/GXManualLoadMoreView.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/RefreshTableHeaderView.h"
#include "peers/HttpTestServer.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/DurableFile.h"
#include "platform/DurableWriter.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Reachability.h"
#include "platform/Render.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPQueue.h"
#include "services/OfflineFiles.h"
#include "services/ServiceAccess.h"
#include "support/DiskFault.h"
#include "support/ScreenToasts.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>

#include <atomic>
#include <mutex>

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;
// Refreshes and load-more calls both go to this one path; the action form field tells them apart,
// so request counts on it cover the two together.
const QString kListPath = "/sid/feedService/vid/sevenFeedList";
const QString kAdPath = "/sid/feedService/vid/adImage";

// Supplies the app state the screen asks for, with one switch the tests can turn. The fixture
// shares it by address, so it has to stay alive until TearDown sets the shared context back to
// null.
class LoggedInContext final : public GXAppContext {
public:
    pf::NavigationController* currentNavController() const override { return nullptr; }
    bool isHasNewPostNotice() const override { return false; }
    bool hasNewFan() const override { return false; }
    QVariantMap launchDictionary() const override { return {}; }
    void setLaunchDictionary(const QVariantMap&) override {}
    void acquireCurrentUser(bool, bool) override {}
    bool isRefreshTable() const override { return refreshTable; }
    // With false, opening a screen sends no list request, as the "before a login" case shows; the
    // other tests leave it true.
    bool refreshTable = true;
};

// n post items, newest first, one minute apart from `newest`.
QJsonArray posts(int n, qint64 newest = 1700000000000LL) {
    QJsonArray list;
    // Ids follow the index and not the time, so pages built from different `newest` values share
    // ids: posts(3) is p0, p1, p2 whatever the start. isTop is set on each item so that a test can
    // see the feed clear it.
    for (int i = 0; i < n; ++i)
        list.append(QJsonObject{{"feedType", 107},
                                {"idPost", QString("p%1").arg(i)},
                                {"isTop", 1},
                                {"timestamp", newest - i * 60000LL},
                                {"titlePost", "t"}});
    return list;
}

// page(0) still carries a "list" key with nothing in it, which empties the rows on a refresh. A
// reply without that key is a different case and leaves the rows alone.
Reply page(int n, qint64 newest = 1700000000000LL) {
    return Reply::ok(QJsonObject{{"list", posts(n, newest)}});
}

// Runs each test against a server in this process, with the shared services put back to a fresh
// state first. Screens held in a test's locals are destroyed before TearDown runs, so they go
// while the context and server still exist.
class FeedScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server has to be running before its base address is read and handed to the build
        // manager as both service hosts. A failed start ends SetUp here, and the test body is then
        // not run.
        ASSERT_TRUE(server.start());
        const QString base = server.baseUrl();
        GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(
            QVariantMap{
                {"mainservicehost", base}, {"snsservicehost", base}, {"tarvelproductcode", "campus-test"}},
            GXBuildManager::Options{}));
        ServiceAccess::setUp();
        GXHTTPQueue::resetSharedForTesting();
        pf::Reachability::resetForTesting();
        // The closed state of the ad banner is kept in these defaults, so without the reset one
        // test's closed banner could carry over into the next.
        pf::UserDefaults::resetStandardForTesting();
        // Each test starts as a new run would, with no offline list.
        OfflineFiles::shared().restartForTesting();
        // Removes the offline lists and ad pictures a previous test left. The folders go with
        // them, so createAllPath has to come after this.
        QDir(GXFileManager::documentPath()).removeRecursively();
        GXFileManager::createAllPath();
        GXAppContext::setShared(&context);
        // A default answer without a picture for the ad request, so that tests not concerned with
        // the banner need no setup for it. The ad test registers its own replies for GET.
        server.reply("*", kAdPath, Reply::envelope(0, 0));
    }
    void TearDown() override {
        // Lets events still queued by the test run while the context, queue and server are in
        // place; the steps below take those away.
        testing_support::spin();
        // The context is a member of this fixture and is destroyed with it, so the shared pointer
        // must not outlast the test.
        GXAppContext::setShared(nullptr);
        GXHTTPQueue::resetSharedForTesting();
        server.stop();
        GXBuildManager::setSharedManager(nullptr);
    }
    // A screen of a list type with its view loaded (the first page requested), after its reply.
    std::unique_ptr<DynamicController> open(int listType) {
        auto screen = std::make_unique<DynamicController>();
        // The type has to be set before view(), because loading the view sends the first request,
        // and its scope and offline file depend on the type.
        screen->setListType(listType);
        screen->view();
        settle(*screen);
        return screen;
    }
    // Waits until the screen has no request running, then spins once more for events the reply
    // handlers queued. A timeout is recorded as a failure, but the test goes on.
    static void settle(DynamicController& screen) {
        EXPECT_TRUE(testing_support::spinUntil([&] { return screen.runningRequestCount() == 0; }));
        testing_support::spin();
    }

    testing_support::ManualClock clock;
    peers::HttpTestServer server;
    LoggedInContext context;
};

TEST_F(FeedScreenTest, RefreshAndMorePagesTurnLoadingMoreOnAndOff) {
    // The replies are used up in order: open() takes the 20 items, loadOlder() the empty page, and
    // the two loadNewer() calls take the 19 and then the 20.
    server.replySequence("POST", kListPath, {page(20), page(0), page(19, 1600000000000LL), page(20)});
    auto screen = open(1);
    ASSERT_EQ(server.requestCount(kListPath), 1);
    const auto first = server.lastRequest();
    // The first load is a refresh with timestamp 0, meaning no item to start from. The comparison
    // covers the whole field list, so an extra or missing field fails too.
    EXPECT_EQ(first.formFields,
              (peers::FieldList{{"scope", "1"}, {"action", "refresh"}, {"timestamp", "0"}}));
    DynamicFeedView* list = screen->currentTableView();
    ASSERT_EQ(list->items().size(), 20);
    EXPECT_TRUE(list->list()->hasMore());
    EXPECT_TRUE(list->dataTable()->loadMoreEnabled());
    // The feed shows no pinned mark.
    EXPECT_FALSE(std::dynamic_pointer_cast<GXDynamicPost>(list->items().first())->isTop);

    // "more" sends the last item's timestamp; an empty page ends loading more.
    list->list()->loadOlder();
    settle(*screen);
    EXPECT_EQ(server.lastRequest().formField("action"), "more");
    // The 20 items run from p0 to p19, one minute apart, so the last lies 19 minutes before the
    // first: 1700000000000 - 1140000 = 1699998860000.
    EXPECT_EQ(server.lastRequest().formField("timestamp"), QString::number(1700000000000LL - 19 * 60000LL));
    EXPECT_FALSE(list->list()->hasMore());
    EXPECT_FALSE(list->dataTable()->loadMoreEnabled());

    // 19 items replace the list and leave the flag; 20 turn loading more on again.
    list->list()->loadNewer();
    settle(*screen);
    // Had the refresh added to the 20 rows already there, the count would be 39.
    EXPECT_EQ(list->items().size(), 19);
    EXPECT_FALSE(list->list()->hasMore());
    list->list()->loadNewer();
    settle(*screen);
    EXPECT_EQ(list->items().size(), 20);
    EXPECT_TRUE(list->list()->hasMore());
    EXPECT_TRUE(list->dataTable()->loadMoreEnabled());
    EXPECT_EQ(screen->runningRequestCount(), 0) << "finished requests leave the list";
}

// The gesture itself: a release past the threshold asks for the newest page, which replaces the
// rows; a reply without a list keeps them and says nothing, a failed connection says so.
TEST_F(FeedScreenTest, APullDownAsksForTheNewestPageAndItReplacesTheRows) {
    // The application and window are declared before the screen, so they outlive it. The window is
    // also where the toasts are looked for.
    pf::Application app;
    pf::Window window;
    window.makeKeyAndVisible();
    // The first reply serves open(), and each pull takes one of the other three: a shorter and
    // newer page, a reply without a list, and a server error.
    server.replySequence(
        "POST", kListPath,
        {page(20), page(3, 1800000000000LL), Reply::ok(QJsonObject{{"other", 1}}), Reply::withStatus(500)});
    auto screen = open(1);
    DynamicFeedView* list = screen->currentTableView();
    ASSERT_EQ(list->items().size(), 20);
    // Drops whatever toasts opening the screen may have left, so the counts below concern the
    // pulls alone.
    testing_support::takeToasts(window);
    // One whole gesture with its reply. The loading state is checked right after the release,
    // before settle() lets the reply be handled; the header must be back to normal afterwards,
    // whether the reply was good or a failure.
    auto pull = [&] {
        pf::TableView* table = list->dataTable()->table();
        table->beginDragForTesting();
        table->dragToForTesting(QPointF(0, -70));
        table->endDragForTesting(false);
        EXPECT_TRUE(list->dataTable()->isLoadingLatest());
        EXPECT_EQ(list->dataTable()->viewPullDown()->state(), RefreshTableHeaderView::Loading);
        settle(*screen);
        EXPECT_FALSE(list->dataTable()->isLoadingLatest());
        EXPECT_EQ(list->dataTable()->viewPullDown()->state(), RefreshTableHeaderView::Normal);
    };

    pull();
    EXPECT_EQ(server.requestCount(kListPath), 2);
    EXPECT_EQ(server.lastRequest().formFields,
              (peers::FieldList{{"scope", "1"}, {"action", "refresh"}, {"timestamp", "0"}}));
    // Stops the test if the count is wrong, since first() on an empty list is not allowed.
    ASSERT_EQ(list->items().size(), 3);
    EXPECT_EQ(list->items().first()->timestamp.toLongLong(), 1800000000000LL);
    // Each item has a section of its own in the table, so three items give three sections.
    EXPECT_EQ(list->dataTable()->table()->numberOfSections(), 3) << "the rows show the new page";
    EXPECT_TRUE(testing_support::takeToasts(window).isEmpty());

    pull();
    EXPECT_EQ(list->items().size(), 3) << "a reply without a list keeps the rows";
    EXPECT_TRUE(testing_support::takeToasts(window).isEmpty()) << "and says nothing";

    pull();
    EXPECT_EQ(list->items().size(), 3);
    EXPECT_EQ(testing_support::takeToasts(window).size(), 1) << "a failed connection says so once";
    // One request from opening plus one for each of the three pulls: the failed one is not sent
    // again.
    EXPECT_EQ(server.requestCount(kListPath), 4);
}

TEST_F(FeedScreenTest, AnEmptyOwnFeedShowsTheBlankMessage) {
    server.reply("POST", kListPath, page(0));
    auto screen = open(2);
    // List type 2 goes out as scope 2, and tableMine() is the list that belongs to it.
    EXPECT_EQ(server.lastRequest().formField("scope"), "2");
    EXPECT_FALSE(screen->tableMine()->list()->hasMore());
    EXPECT_FALSE(screen->labBlank()->isHidden());
    EXPECT_EQ(screen->labBlank()->text(), QStringLiteral("还没有动态？快去圈子里发帖报到吧~"));
    EXPECT_TRUE(screen->tableMine()->dataTable()->viewLoadMore()->isHidden());
}

TEST_F(FeedScreenTest, NoRequestBeforeLoginOrWithoutNetworkAndFailuresKeepTheList) {
    // One way for the first page not to arrive. `requests` is how many list requests the screen
    // may send: 0 where it must not ask at all, 1 where it asks and gets nothing usable.
    struct Case {
        const char* name;
        bool loggedIn;
        bool network;
        Reply reply;
        int requests;
    };
    // The first two cases have a full page ready although no request is expected: if one were
    // sent, the screen would show 20 items and not the single offline one. The last three do ask,
    // and fail at the HTTP status, in the envelope, and by lacking a list.
    const QList<Case> cases = {
        {"before a login", false, true, page(20), 0},
        {"without network", true, false, page(20), 0},
        {"server failure", true, true, Reply::withStatus(500), 1},
        {"refused envelope", true, true, Reply::envelope(0, 1, "稍后再试"), 1},
        {"no list", true, true, Reply::ok(QJsonObject{{"other", 1}}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The offline file shows at once and stays when the page does not come.
        DynamicController::saveArray({GXDynamic::dynamicWithDic(posts(1).first().toVariant())},
                                     DynamicController::offlinePath(1));
        // The server serves all the cases, so its record is cleared to let each case count its
        // requests from zero.
        server.clearRecord();
        server.reply("POST", kListPath, c.reply);
        // Login and network state are set before open(), because the screen decides whether to ask
        // while its view loads.
        context.refreshTable = c.loggedIn;
        pf::Reachability::shared().setStatusForTesting(c.network
                                                           ? pf::Reachability::NetworkStatus::ReachableViaWiFi
                                                           : pf::Reachability::NetworkStatus::NotReachable);
        auto screen = open(1);
        EXPECT_EQ(server.requestCount(kListPath), c.requests);
        EXPECT_EQ(screen->currentArray().size(), 1);
        pf::Reachability::resetForTesting();
    }
}

TEST_F(FeedScreenTest, OfflineFilesKeepTheFirstTwentyAndGoWithADeletedPost) {
    QList<GXDynamicPtr> many;
    // 35 is well over the 20 an offline list keeps, so a read that gives 20 shows the cut.
    for (const QJsonValue& v : posts(35)) many.append(GXDynamic::dynamicWithDic(v.toVariant()));
    DynamicController::saveArray(many, DynamicController::offlinePath(2));
    EXPECT_EQ(DynamicController::readArray(DynamicController::offlinePath(2)).size(), 20);
    // An empty list writes nothing: the older file stays.
    DynamicController::saveArray({}, DynamicController::offlinePath(2));
    EXPECT_EQ(DynamicController::readArray(DynamicController::offlinePath(2)).size(), 20);
    // A file that does not exist reads as an empty list and not as an error, so callers cannot
    // tell the two apart from the result.
    EXPECT_TRUE(DynamicController::readArray(QStringLiteral("/nonexistent/feed")).isEmpty());

    // The empty page answers open(). The second reply answers the refresh that the removal notice
    // starts, and its delay keeps that request running long enough to be counted below.
    server.replySequence("POST", kListPath,
                         {page(0), Reply::ok(QJsonObject{{"list", QJsonArray{}}}).delay(50)});
    auto screen = open(2);
    // A refresh that brought nothing replaces the list but not the file.
    EXPECT_TRUE(screen->currentArray().isEmpty());
    EXPECT_EQ(DynamicController::readArray(DynamicController::offlinePath(2)).size(), 20);
    // The notice takes effect within this call: the file is gone and a new request is running
    // before any event is processed. p1 is among the p0 to p19 saved above.
    GXChangeNotice<GXPostRemoved>::post({QStringLiteral("p1")});
    EXPECT_FALSE(QFile::exists(DynamicController::offlinePath(2)));
    // Nor does its last good copy keep the deleted post.
    EXPECT_FALSE(QFile::exists(pf::DurableFile::lastGoodPath(DynamicController::offlinePath(2))));
    EXPECT_EQ(screen->runningRequestCount(), 1);
    settle(*screen);
    EXPECT_EQ(server.requestCount(kListPath), 2);
}

// An offline list the disk does not take leaves the one before it in place; a list that does not
// read gives way to its last good copy.
TEST_F(FeedScreenTest, OfflineListsSurviveAFullDiskAndADamagedFile) {
    using Step = pf::DurableFile::Step;
    // The count is what tells one saved list from another here: 3 is the list that reached the
    // disk, 5 the one that did not, 4 the last good copy.
    const auto list = [](int count) {
        QList<GXDynamicPtr> items;
        for (const QJsonValue& v : posts(count)) items.append(GXDynamic::dynamicWithDic(v.toVariant()));
        return items;
    };
    for (const int type : {1, 2}) {
        const QString path = DynamicController::offlinePath(type);
        // Fails the write at each of its steps in turn. Whichever step fails, the file must still
        // hold the list before it in full.
        for (const Step step : {Step::Open, Step::Write, Step::Flush, Step::Sync, Step::Rename}) {
            SCOPED_TRACE(QStringLiteral("list %1, step %2").arg(type).arg(int(step)).toStdString());
            DynamicController::saveArray(list(3), path);
            // saveArray only hands the list over, so flush waits until the 3 items are really in
            // the file. Otherwise there would be no older list for the failed write to leave in
            // place.
            ASSERT_TRUE(OfflineFiles::shared().flush(pf::DurableWriter::kFlushMs));
            {
                testing_support::DiskFault fault(step, path);
                DynamicController::saveArray(list(5), path);
                // This run still shows the list; the file keeps the one before it.
                EXPECT_FALSE(OfflineFiles::shared().flush(pf::DurableWriter::kFlushMs));
                EXPECT_EQ(DynamicController::readArray(path).size(), 5);
                // Forgets the 5 items held in memory while the fault still stands, so the read
                // after the block comes from the file and gives 3.
                OfflineFiles::shared().restartForTesting();
            }
            EXPECT_EQ(DynamicController::readArray(path).size(), 3);
        }
        SCOPED_TRACE(QStringLiteral("list %1, damaged").arg(type).toStdString());
        // The last good copy is the list the last write replaced.
        DynamicController::saveArray(list(4), path);
        // The flush between the two saves matters: without it they would count as a burst, only
        // the 5 items would be written, and the copy would not hold the 4.
        ASSERT_TRUE(OfflineFiles::shared().flush(pf::DurableWriter::kFlushMs));
        DynamicController::saveArray(list(5), path);
        ASSERT_TRUE(OfflineFiles::shared().flush(pf::DurableWriter::kFlushMs));
        OfflineFiles::shared().restartForTesting();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.close();  // emptied, as by a disk that never took it
        // Shared with the hook, which the writer's thread also calls, so the counter is atomic and
        // lives as long as the hook does.
        auto synced = std::make_shared<std::atomic<int>>(0);
        QThread* window = QThread::currentThread();
        // Returning false lets every step succeed; the hook is here only to count syncs made on
        // the test's own thread, which stands for the window's.
        pf::DurableFile::setFaultForTesting([synced, window](Step step, const QString&) {
            if (step == Step::Sync && QThread::currentThread() == window) ++*synced;
            return false;
        });
        // The file holds nothing and memory was dropped by the restart, so the list comes from the
        // last good copy: 4 items, not the 5 written last.
        EXPECT_EQ(DynamicController::readArray(path).size(), 4);
        // The unreadable file is kept under a path of its own and not thrown away.
        EXPECT_TRUE(QFile::exists(pf::DurableFile::damagedPath(path)));
        // Put back in place by the file's writer, not the window's thread; the copy stays good.
        EXPECT_TRUE(OfflineFiles::shared().flush(pf::DurableWriter::kFlushMs));
        pf::DurableFile::setFaultForTesting({});
        EXPECT_EQ(synced->load(), 0);
        OfflineFiles::shared().restartForTesting();
        // With the damaged file removed, one that turns up again could only come from another
        // failed read. Its absence after the next read shows that the restored file reads by
        // itself.
        ASSERT_TRUE(QFile::remove(pf::DurableFile::damagedPath(path)));
        EXPECT_EQ(DynamicController::readArray(path).size(), 4);
        EXPECT_FALSE(QFile::exists(pf::DurableFile::damagedPath(path)));
        EXPECT_EQ(DynamicController::readArray(pf::DurableFile::lastGoodPath(path)).size(), 4);
    }
}

// The offline lists are written by a thread of their own: the window hands a list over and goes on,
// a burst is one write, a list the file holds is not written again, and a list removed (a deleted
// post, a logout) is not brought back by a write that waited, nor kept in the file's copy. Readers
// get the list last handed; a new run reads the file.
TEST_F(FeedScreenTest, OfflineListsAreWrittenOffTheWindowsThreadAndARemovedListStaysRemoved) {
    using Step = pf::DurableFile::Step;
    const QString mine = DynamicController::offlinePath(2);
    // Builds and hands over a list of `count` items without waiting for the disk; the write
    // happens when flush() below asks for it.
    const auto save = [&mine](int count) {
        QList<GXDynamicPtr> items;
        for (const QJsonValue& v : posts(count)) items.append(GXDynamic::dynamicWithDic(v.toVariant()));
        DynamicController::saveArray(items, mine);
    };
    const auto flush = [] { EXPECT_TRUE(OfflineFiles::shared().flush(pf::DurableWriter::kFlushMs)); };
    const auto logout = [] {
        GXFileManager::clearOffline();
        GXFileManager::createAllPath();
    };
    // What the hook saw. The writer's thread fills it while the test reads it, so both take the
    // mutex.
    struct Seen {
        std::mutex mutex;
        QStringList syncedOnTheWindowsThread;
        int writes = 0;
    };
    auto seen = std::make_shared<Seen>();
    QThread* window = QThread::currentThread();
    // A delay far longer than the test runs, so a list that was handed over stays waiting until
    // flush(). That makes the bursts, and the removals during a wait, come out the same on each
    // run.
    pf::DurableWriter::setDelayForTesting(600000);
    // Counts a write at the rename onto the list's own path, the step that puts the new content in
    // place. Renames onto other paths, such as the last good copy, are left out. Returning false
    // injects no failure.
    pf::DurableFile::setFaultForTesting([seen, window, mine](Step step, const QString& path) {
        std::lock_guard lock(seen->mutex);
        if (step == Step::Sync && QThread::currentThread() == window)
            seen->syncedOnTheWindowsThread << QFileInfo(path).fileName();
        if (step == Step::Rename && path == mine) ++seen->writes;
        return false;
    });
    // In "a post deleted while a list waits", the 5 are flushed (one write), the 6 wait, and the
    // removal drops both: 0 shown, no copy, one write. In the last case the 5 are written, the 6
    // are dropped by the logout and the 2 are written later: two writes, and the copy holds the 2,
    // nothing of the earlier student's list.
    const struct {
        const char* name;
        std::function<void()> act;
        int shown;   // items read at once, and by a new run
        int copy;    // items in the file's last good copy (-1: none)
        int writes;  // of the file
    } cases[] = {
        {"a burst", [&] { save(3), save(4), save(5); }, 5, 5, 1},
        {"the list the file holds", [&] { save(5), flush(), save(5); }, 5, 5, 1},
        {"a post deleted while a list waits",
         [&] { save(5), flush(), save(6), GXFileManager::clearDynamicMine(); }, 0, -1, 1},
        {"a logout while a list waits", [&] { save(5), logout(); }, 0, -1, 0},
        {"the next student's list after a logout", [&] { save(5), flush(), save(6), logout(), save(2); }, 2,
         2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with nothing in memory and none of the three files, so the shown, copy
        // and write numbers come from its own steps.
        OfflineFiles::shared().restartForTesting();
        for (const QString& file :
             {mine, pf::DurableFile::lastGoodPath(mine), pf::DurableFile::damagedPath(mine)})
            QFile::remove(file);
        seen->writes = 0;
        c.act();
        // Read before the flush, this is the list as handed over. The same count is asked for
        // again after the flush and restart, when only the file can supply it.
        EXPECT_EQ(DynamicController::readArray(mine).size(), c.shown);
        // Must succeed also when nothing is waiting any more, as after the logout that dropped the
        // only list.
        flush();
        OfflineFiles::shared().restartForTesting();
        EXPECT_EQ(DynamicController::readArray(mine).size(), c.shown);
        // Nothing of a removed list, nor of a list a burst replaced, stays in the file's copy.
        const QString copy = pf::DurableFile::lastGoodPath(mine);
        // A missing file also reads as an empty list, so its existence is checked first: -1 means
        // no copy, 0 would mean a copy with nothing readable in it.
        EXPECT_EQ(QFile::exists(copy) ? int(DynamicController::readArray(copy).size()) : -1, c.copy);
        std::lock_guard lock(seen->mutex);
        EXPECT_EQ(seen->writes, c.writes);
    }
    OfflineFiles::shared().restartForTesting();
    // The hook and the delay are set for the whole process, not for this test, so they are put
    // back before other tests run.
    pf::DurableFile::setFaultForTesting({});
    pf::DurableWriter::setDelayForTesting(0);
    std::lock_guard lock(seen->mutex);
    EXPECT_EQ(seen->syncedOnTheWindowsThread, QStringList());
}

TEST_F(FeedScreenTest, TheAdShowsOnceItsPictureCameAndStaysClosed) {
    // SetUp emptied the documents folder, so the folder the server serves the pictures from is
    // made here.
    QDir().mkpath(GXFileManager::documentPath() + "/ads");
    QImage picture(64, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(GXFileManager::documentPath() + "/ads/a.png"));
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(GXFileManager::documentPath() + "/ads/b.png"));
    server.serveFiles("/ads/", GXFileManager::documentPath() + "/ads");
    server.reply("POST", kListPath, page(1));
    // Type "3" names a circle, so the "url" field holds a circle id and not an address; the route
    // below is expected to carry c9 as circleId.
    auto ad = [&](const char* file) {
        return Reply::ok(
            QJsonObject{{"image", server.baseUrl() + "/ads/" + file}, {"type", "3"}, {"url", "c9"}});
    };
    server.reply("GET", kAdPath, ad("a.png"));

    auto screen = open(1);
    // Taken before the banner shows. The banner moves the list down by 50, and closing it must
    // bring the list back to exactly this position.
    const double listTop = screen->tableFriend()->frame().y();
    clock.advance(3000);
    ASSERT_TRUE(testing_support::spinUntil([&] { return screen->btnAd()->alpha() == 1.0; }));
    EXPECT_DOUBLE_EQ(screen->tableFriend()->frame().y(), listTop + 50);
    EXPECT_EQ(screen->advertise()->strurl, "c9");
    EXPECT_EQ(DynamicController::routeForAd(*screen->advertise())->values.value("circleId").toString(), "c9");
    screen->closeAd();
    EXPECT_TRUE(pf::UserDefaults::standardUserDefaults().boolForKey("adclosed"));
    EXPECT_DOUBLE_EQ(screen->tableFriend()->frame().y(), listTop);

    // The same picture, closed: never again. A new picture shows the banner again.
    for (const char* file : {"a.png", "b.png"}) {
        server.reply("GET", kAdPath, ad(file));
        // A new screen, so what it knows of the closed banner can only come from what was stored,
        // not from the screen that was closed.
        auto again = open(1);
        clock.advance(3000);
        settle(*again);
        // The result is not checked, because for a.png the wait is meant to run out, which is why
        // it is limited. The line below decides: shown for b.png, not shown for a.png.
        testing_support::spinUntil([&] { return again->btnAd()->alpha() == 1.0; }, 1000);
        EXPECT_EQ(again->btnAd()->alpha() == 1.0, QByteArray(file) == "b.png") << file;
    }
}

// The screen on a phone-sized window: its rows drawn from a page of every kind.
TEST_F(FeedScreenTest, TheScreenDrawsItsRows) {
    QJsonArray list;
    // One item for each of twelve feed types. They all get the same wide set of fields, so each
    // kind of row finds the ones it draws.
    const QList<int> types{107, 105, 106, 101, 104, 108, 112, 113, 115, 117, 118, 207};
    for (int i = 0; i < types.size(); ++i)
        list.append(QJsonObject{{"feedType", types[i]},
                                {"timestamp", 1700000000000LL - i * 60000LL},
                                {"nameUser", "同学"},
                                {"nameCreator", "同学"},
                                {"idPost", "p"},
                                {"titlePost", "周末[微笑]"},
                                {"contentPost", "一起去爬山吧"},
                                {"shareComments", "说得好"},
                                {"idCircle", "c"},
                                {"nameCircle", "户外"},
                                {"nameActivity", "晚会"},
                                {"content", "不错"}});
    server.reply("POST", kListPath, Reply::ok(QJsonObject{{"list", list}}));
    pf::Window window(QRectF(0, 0, 320, 568));
    window.makeKeyAndVisible();
    // Built by hand and not through open(), because the screen has to sit in a window to be drawn.
    // Pushing it loads the view, and with it the first request.
    auto* screen = new DynamicController();
    auto* nav = new pf::NavigationController(new GXController());
    window.setRootViewController(nav);
    nav->pushViewController(screen, false);
    settle(*screen);
    // Each type in the page must become an item; a type that was not recognised and dropped would
    // make the count fall below 12.
    ASSERT_EQ(screen->currentArray().size(), types.size());
    testing_support::spin();
    const QImage picture = pf::Render::toImage(screen->view());
    EXPECT_FALSE(pf::Render::isBlank(picture));
    // For a look: into $CAMPUS_SHOTS_DIR when that is set.
    if (const QString folder = qEnvironmentVariable("CAMPUS_SHOTS_DIR"); !folder.isEmpty())
        picture.save(folder + "/feed-screen.png");
    EXPECT_FALSE(screen->currentTableView()->dataTable()->table()->visibleCells().isEmpty());
    window.setRootViewController(nullptr);
    // Objects released by taking the root away may be waiting for deferred deletion. Sending those
    // events now destroys them while the window, context and server still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A screen whose window goes first (its view and lists already destroyed) tears down without
// touching them.
TEST_F(FeedScreenTest, AScreenLeavingWithItsWindowTearsDownCleanly) {
    server.reply("POST", kListPath, page(20));
    {
        pf::Window window(QRectF(0, 0, 320, 568));
        window.makeKeyAndVisible();
        auto* screen = new DynamicController();
        auto* nav = new pf::NavigationController(new GXController());
        window.setRootViewController(nav);
        nav->pushViewController(screen, false);
        settle(*screen);
        // Has the window paint its rows, so that the teardown starts from a screen that was really
        // shown.
        window.repaint();
        ASSERT_EQ(screen->currentArray().size(), 20);
        window.setRootViewController(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The window is gone by now, so anything the screen left queued runs here without it. Getting
    // past this line without a crash is the whole check.
    testing_support::spin();
    SUCCEED();
}

TEST_F(FeedScreenTest, EveryTapOpensWhatTheItemNames) {
    // Builds an item from its type and only the fields given, so a route can rest on nothing but
    // the id the case names.
    auto make = [](int type, QVariantMap extra) {
        QVariantMap entry{{"feedType", type}};
        entry.insert(extra);
        return GXDynamic::dynamicWithDic(entry);
    };
    // An empty `screen` means that a tap leads nowhere; key and value are then not looked at.
    struct Case {
        GXDynamicPtr item;
        QString screen;
        QString key;
        QVariant value;
    };
    // Type 118 appears twice: with idObject "88" it opens product 88, without one it opens
    // nothing. Types 115, 403 and 405 lead to an activity, while 116, 404 and 406 take the same
    // idObject field to a subject.
    const QList<Case> cases = {
        {make(107, {{"idPost", "p1"}}), "DynamicDetailController", "initpostid", "p1"},
        {make(106, {{"idPost", "v1"}}), "DynamicDetailController", "initpostid", "v1"},
        {make(108, {{"idActivity", "a1"}}), "GXActivityDetailsViewController", "activityId", "a1"},
        {make(101, {{"idCircle", "c1"}}), "GXCircleDetailsViewController", "circleId", "c1"},
        {make(115, {{"idObject", "o1"}}), "GXActivityDetailsViewController", "activityId", "o1"},
        {make(116, {{"idObject", "o2"}}), "GXCullingSubjectController", "subjectid", "o2"},
        {make(403, {{"idObject", "o3"}}), "GXActivityDetailsViewController", "activityId", "o3"},
        {make(404, {{"idObject", "o4"}}), "GXCullingSubjectController", "subjectid", "o4"},
        {make(117, {{"idLive", 5}}), "GXDirectDetailController", "idLive", 5},
        {make(405, {{"idObject", "o5"}}), "GXActivityDetailsViewController", "activityId", "o5"},
        {make(406, {{"idObject", "o6"}}), "GXCullingSubjectController", "subjectid", "o6"},
        {make(118, {{"idObject", "88"}}), "GoodsDetaillController", "productId", 88},
        {make(118, {}), "", "", {}},
        {make(104, {}), "", "", {}},
        {make(112, {}), "", "", {}},
        {make(113, {}), "", "", {}},
        {make(212, {}), "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->type);
        const auto route = DynamicController::routeForDynamic(c.item);
        // Checks that a route exists exactly when a screen is named, and stops the test otherwise,
        // so the route is not read when there is none.
        ASSERT_EQ(route.has_value(), !c.screen.isEmpty());
        if (!route) continue;
        EXPECT_EQ(route->className, c.screen);
        EXPECT_EQ(route->values.value(c.key), c.value);
    }
    struct AdCase {
        QString type;
        QString screen;
        QString key;
    };
    // The type decides which key receives the ad's strurl: "x" is expected under url for type 9
    // and under an id key for 1, 2 and 3. Type 7 stands for one without a target and gives no
    // route.
    for (const AdCase& c : QList<AdCase>{{"9", "GXWebviewController", "url"},
                                         {"1", "DynamicDetailController", "initpostid"},
                                         {"2", "GXActivityDetailsViewController", "activityId"},
                                         {"3", "GXCircleDetailsViewController", "circleId"},
                                         {"7", "", ""}}) {
        GXAd ad;
        ad.type = c.type;
        ad.strurl = "x";
        const auto route = DynamicController::routeForAd(ad);
        ASSERT_EQ(route.has_value(), !c.screen.isEmpty()) << c.type.toStdString();
        if (route) {
            EXPECT_EQ(route->values.value(c.key).toString(), "x");
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
