// What each community call declares it does at the server, read from how its request behaves on
// the wire: every service method is called against a local server that closes the connection of
// each path's first request before any byte of its reply. A request declared a read goes once more
// and arrives twice; one declared a change is never sent again and arrives once. The expected
// effect of every row is read from docs/peers.md's table ("What each action changes"): an endpoint
// named in that table changes something, any other only reads. And the other way: every call the
// table names is a row here, but for the few this client never sends.
#include "account/AccountService.h"
#include "campus/CampusService.h"
#include "campus/Config.h"
#include "campus/GradeService.h"
#include "peers/HttpTestServer.h"
#include "peers/ThriftTestServer.h"
#include "platform/Dispatcher.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPQueue.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceAccess.h"
#include "support/PeersEffectsTable.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>

#include "account/AccountService.h"
#include "activities/ActivitiesService.h"
#include "app/ShellService.h"
#include "chat/GXChatMediaSender.h"
#include "chat/GXChatRoomNotice.h"
#include "chat/GXChatRoomService.h"
#include "chat/GXChatService.h"
#include "chat/GXChatStore.h"
#include "circles/CircleTabService.h"
#include "circles/CirclesService.h"
#include "emoji/PictureService.h"
#include "feed/FeedService.h"
#include "headlines/CullingReply.h"
#include "headlines/HeadlineService.h"
#include "home/GXCullingAlbum.h"
#include "home/HomeService.h"
#include "home/RecommendPage.h"
#include "kit/KitService.h"
#include "people/FindPersonService.h"
#include "people/PeopleDetailService.h"
#include "postdetail/PostDetailService.h"
#include "postmodels/PostActionService.h"
#include "posts/PostsService.h"
#include "services/GXServiceRequests.h"
#include "services/GXServiceURLs.h"
#include "services/TARVELPush.h"
#include "sharing/SharingService.h"
#include "takeaway/TakeawayService.h"
#include "usercenter/UserCenterService.h"
#include "userrows/UserProfileService.h"

#include <QHash>

#include <functional>
#include <mutex>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

using testing_support::PeersEffectsTable;

// Both runners compare what they counted with these two words as text, so the spelling here has to
// match the "read" and "change" they build themselves. Their third outcome, "sent N times", equals
// neither word and so fails whatever the table says.
const char* nameOf(bool change) { return change ? "change" : "read"; }

// The calls the table names that this client never sends: the identity service's account calls
// (accounts are the community's), an order without the product errors' answer and the demo's own
// chat road.
const QStringList& notSentByTheClient() {
    // Both kinds of key share this one list: names such as oIdentityService.hitSession belong to
    // the Thrift run, while the path /demo/chat/send belongs to the community run. Each key has to
    // be spelled exactly as the table's reader gives it, because expectEveryTableCallJudged
    // compares whole strings here and does no pattern matching. So oOrderService.batchCreateOrder
    // does not cover batchCreateOrderWithEx, which has a row of its own.
    static const QStringList keys{
        "oIdentityService.hitSession",
        "oIdentityService.setSessionAttributes",
        "oIdentityService.removeSessionAttributes",
        "oIdentityService.registerAccount",
        "oIdentityService.registerDefaultAccount",
        "oIdentityService.updateAccountPassword",
        "oIdentityService.sendCredentialVerifyCode",
        "oIdentityService.renameCredential",
        "oIdentityService.updateCredentialToken",
        "oIdentityService.updateUser",
        "oIdentityService.updateSimpleUser",
        "oIdentityService.setUserAttributes",
        "oIdentityService.removeUserAttributes",
        "oOrderService.batchCreateOrder",
        "/demo/chat/send",
    };
    return keys;
}

// A call of a Thrift service by its method, which the platform rows judge; a whole Thrift service
// (its calls go by the service's path) is the community rows'.
bool isThriftKey(const QString& key) {
    // The size check comes first because key[1] is read next, so an empty or one-letter key is
    // simply not Thrift. For example, oCartService.addItem passes, postService.setFavorite fails
    // on its first letter, /sns/login fails on the slash, and oShareService.* fails on its ending.
    // The last one is therefore expected among the community rows, where the path
    // /service/oShareService judges it.
    return key.size() > 1 && key[0] == 'o' && key[1].isUpper() && !key.endsWith(QStringLiteral(".*"));
}

// The other way round: every call of the table (of one kind, community or Thrift) that a row judged,
// or that this client never sends. A name the table lost from the list above fails too.
void expectEveryTableCallJudged(const QStringList& judged, bool thrift) {
    // A table that cannot be read ends this function at once, since with no entries the first loop
    // would pass without having checked a thing. An ASSERT leaves only this function and not the
    // test that called it, so both callers make this their last step.
    const auto& table = PeersEffectsTable::shared();
    ASSERT_TRUE(table.error().isEmpty()) << table.error().toStdString();
    for (const auto& entry : table.entries()) {
        // Each test judges one kind of call, so entries of the other kind are passed over here;
        // otherwise each run would report the other run's calls as having no row.
        if (isThriftKey(entry.key) != thrift || notSentByTheClient().contains(entry.key)) continue;
        // The comparison goes through matches() and not through equality, because an entry may
        // stand for more than one call. An entry written with an ellipsis, such as batch… for the
        // orders, has to accept the judged key oOrderService.batchCreateOrderWithEx, and a whole
        // service has to accept a call by that service's path.
        const bool seen = std::any_of(judged.begin(), judged.end(), [&](const QString& key) {
            return PeersEffectsTable::matches(entry, key);
        });
        // This is an EXPECT inside the loop, so one run names every uncovered call and does not
        // stop at the first. The cell is cut to 80 characters to keep the message readable while
        // still showing where in the table the entry stands.
        EXPECT_TRUE(seen) << entry.key.toStdString()
                          << " changes something in docs/peers.md, and no row calls it ("
                          << entry.cell.left(80).toStdString() << "…)";
    }
    // The list of unsent calls is held to the table from both sides. A key the table no longer has
    // must leave the list, and a key some row does send must leave it too; otherwise the first
    // loop would go on excusing a call that needs no excuse.
    for (const QString& key : notSentByTheClient()) {
        if (isThriftKey(key) != thrift) continue;
        // Equality is meant here: an entry that merely covers the key by a pattern does not count
        // as naming it. A key in the list needs its own entry in the table.
        const bool named = std::any_of(table.entries().begin(), table.entries().end(),
                                       [&](const auto& entry) { return entry.key == key; });
        EXPECT_TRUE(named) << key.toStdString() << " is no longer in docs/peers.md's table";
        // This also compares whole keys, so the judged oOrderService.batchCreateOrderWithEx does
        // not clash with the listed oOrderService.batchCreateOrder.
        EXPECT_FALSE(judged.contains(key)) << key.toStdString() << " is sent by a row after all";
    }
}

// Takes any result a service hands over and does nothing with it.
struct Ignore {
    // The variadic template lets one object be turned into a callback of whatever signature a
    // service asks for, so the rows need no lambda for each result type. It has no members, so a
    // copy that is called late touches nothing that belongs to the test.
    template <class... Args>
    void operator()(Args&&...) const {}
};

// Scheme, host, port and query fall away, so a service URL ending in /sns/login?a=1 becomes
// /sns/login. That is the form in which the server's handler counts arrivals and in which the
// table is asked, so a row's path has to go through the same cut.
QString pathOf(const QString& url) { return QUrl(url).path(); }

// The fixture of both wire tests. It points the client's configuration at two local servers, one
// for plain HTTP paths and one for Thrift calls, and counts the arrivals of the HTTP one by path.
// Thrift calls are counted by the Thrift server itself, and their lost exchange is set row by row
// in the second test, not here.
class CommunityEffectsTest : public ::testing::Test {
protected:
    // The order matters: the servers start first because their base URLs are only known
    // afterwards, then the configuration is built from those URLs, and only then is anything set
    // up that could use it. If a server fails to start, the ASSERT marks the failure and
    // GoogleTest does not run the test body.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(thrift.start());
        // The context sits in an optional so that it can be built here, once the servers have
        // their addresses, and be taken down at a chosen moment in TearDown. The two service
        // addresses lead to the Thrift server and the herald host to the HTTP one.
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(
            server.baseUrl(), {{"ecomserviceip", thrift.baseUrl()},
                               {"zulserviceip", thrift.baseUrl()},
                               {"zul_at", "app-token"},
                               {"tarvelpushclientkey", "push-key"},
                               {"heraldhost", server.baseUrl()},
                               {"heraldappid", "key"}}));
        // Config is a singleton that outlives this test, so its host is remembered before it is
        // replaced and TearDown puts it back. The new host ends in /campus/, which is why the
        // timetable and book rows expect /campus/timetable.aspx and /campus/book.aspx.
        _campusHost = Config::shareSingleton().Host();
        Config::shareSingleton().setHost(server.baseUrl() + "/campus/");
        ServiceAccess::setUp();
        // The first request of every path loses its connection before any reply byte; every later
        // one is answered.
        server.handlePrefix("*", "/", [this](const peers::HttpTestServer::Request& request) {
            // The counts are touched by this handler and by the test body through forget() and
            // arrivals(), so each of the three takes the lock before it reads or writes them.
            std::lock_guard lock(_mutex);
            // A path not seen before starts at 0 in the hash, so its first request makes the count
            // 1 and is dropped, and the second makes it 2 and is answered. A read therefore ends
            // at 2 and a change at 1. Counting goes by path, so a call that sends requests to two
            // paths loses the first one on each. An empty object is enough of an answer, because
            // the rows ignore their results.
            if (++_arrivals[request.path] == 1) return Reply::dropped();
            return Reply::ok(QJsonObject{});
        });
    }
    void TearDown() override {
        // Background work may still use the context and the singletons, so it is given time to run
        // out before either is touched. The wait is bounded and its result is not looked at: if
        // work is still pending at the limit, the teardown goes on.
        testing_support::spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }, 5000);
        // The grade service is a singleton and the platform rows log in and out through it, so
        // without this reset its state would carry over into whichever test runs next.
        GradeService::shareInstance().resetForTesting();
        Config::shareSingleton().setHost(_campusHost);
        // The context is dropped by hand, after the host has been restored, while both servers are
        // still members in use. Whatever it does on its way out thus still finds the addresses it
        // was configured with.
        context.reset();
    }

    // Forgets what arrived: the next request of every path loses its connection again.
    void forget() {
        // This clears every path's count, not just one, so the drop rule starts over for the whole
        // server. It has to run between two rows and not while a call is still under way: a resend
        // would then count as a first request and be dropped again.
        std::lock_guard lock(_mutex);
        _arrivals.clear();
    }
    int arrivals(const QString& path) {
        std::lock_guard lock(_mutex);
        // value() gives 0 for a path that has not arrived and, unlike the [] in the handler, does
        // not add it to the hash. The wait in runRows relies on that 0 to tell that nothing has
        // been sent yet.
        return _arrivals.value(path);
    }

    testing_support::ManualClock clock;
    // Both servers are declared before the context, so even without the explicit reset in TearDown
    // they would be destroyed after it, as members go in reverse order.
    peers::HttpTestServer server;
    peers::ThriftTestServer thrift;
    std::optional<testing_support::ScopedApplicationContext> context;
    // The host Config had before SetUp replaced it, kept only so that TearDown can put it back.
    QString _campusHost;
    std::mutex _mutex;
    // The number of requests for each path since the last forget(). The key is the path alone, so
    // requests to the same path by different HTTP methods share one count.
    QHash<QString, int> _arrivals;
};

// One community call and the path it should reach. A row holds no expected effect of its own: that
// is looked up in the table by the path, so a new row needs only a correct path and call. The last
// member defaults to an empty function, which the runner tests for before calling, so rows whose
// request goes through the HTTP queue leave it out.
struct Row {
    // The name goes into the failure trace and the printed summary. Several rows reach the same
    // path from different services, so the name is what tells them apart.
    const char* name;
    // The path of the request the row judges (the one the table names).
    QString path;
    // The owner is a fresh object that lives for this row alone, for services that take one. Calls
    // without an owner parameter leave the argument unnamed.
    std::function<void(QObject* owner)> call;
    // For a call outside the HTTP queue: whether it has ended.
    std::function<bool()> ended{};
};

// Hears how a push registration ended.
struct PushWatch final : TARVELPushDelegate {
    // Success and failure both set this, because the runner only needs to know that the
    // registration is over, not how it went. It is not set back to false, so one watch serves one
    // row.
    bool ended = false;
    void tarvelPushDidFinishingWithData(const QByteArray&) override { ended = true; }
    void tarvelPushDidFailedWithError(const QString&) override { ended = true; }
};

// Each row's request on connections of its own, its first send lost: how many times it arrived
// tells what it declared.
void runRows(peers::HttpTestServer& server, const std::vector<Row>& rows, const std::function<void()>& forget,
             const std::function<int(const QString&)>& arrivals) {
    // The table is checked before the first row runs. Judging against a table that failed to load
    // would fault the rows for a mistake that lies in the document.
    const auto& effects = PeersEffectsTable::shared();
    ASSERT_TRUE(effects.error().isEmpty()) << effects.error().toStdString();
    // Two lists are gathered along the way: one holds printable lines for the summary, the other
    // the keys that the closing check compares with the table.
    QStringList table;
    QStringList judged;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new queue means that no connection and no waiting request of the previous row is left,
        // so the idle check below speaks of this row only.
        GXHTTPQueue::resetSharedForTesting();
        // Many rows share a path, so the counts must start at zero each time. The feed list is
        // called twice in a row, for example: the first call leaves a count of 2, and without this
        // the second call's request would be the third, would be answered at once and would be
        // reported as "sent 3 times".
        forget();
        // This record feeds only the failure message below; clearing it keeps the paths of earlier
        // rows out of that list.
        server.clearRecord();
        {
            // The calls receive a raw pointer to this object, so it has to stay alive through the
            // wait. The block ends before the arrivals are judged, and whatever was tied to the
            // owner ends with it before the next row resets the queue.
            QObject owner;
            row.call(&owner);
            // An arrival is asked for first, because the queue and the background work are also
            // idle before the request has gone out. Only after that does idleness mean the call is
            // over. Stopping at the first arrival alone would be too early: a read would be caught
            // between its lost send and its second one and be taken for a change.
            const bool ended = testing_support::spinUntil([&] {
                const auto& queue = GXHTTPQueue::shared();
                // The last condition serves calls that bypass the HTTP queue, such as the push
                // registration, whose end the queue's counters do not show. For all other rows the
                // function is empty and the condition is already met.
                return arrivals(row.path) > 0 && queue.runningCount() == 0 && queue.waitingCount() == 0 &&
                       pf::Dispatcher::backgroundPending() == 0 && (!row.ended || row.ended());
            });
            // One more turn of the event loop handles what was already posted when the wait ended,
            // while the owner is still alive, so a late callback or send belongs to this row and
            // not to the next.
            testing_support::spin();
            // The message lists the paths that did arrive, which separates a call that sent
            // nothing from one that went to another path than the row names. The failure is not
            // fatal, so the remaining rows are still run.
            EXPECT_TRUE(ended) << "never reached " << row.path.toStdString() << "; seen: " << [&] {
                QStringList seen;
                for (const auto& r : server.requests()) seen << r.path;
                return seen.join(' ').toStdString();
            }();
        }
        // The count is taken once, after the owner is gone, and the verdict and its message both
        // work from this one number.
        const int seen = arrivals(row.path);
        // Two arrivals mean the lost request was sent again, one means it was given up. Any other
        // count is kept as text: a call that went elsewhere reads "sent 0 times" and one repeated
        // twice reads "sent 3 times", and neither can equal the expected word.
        const QString declared = seen == 2   ? "read"
                                 : seen == 1 ? "change"
                                             : QString("sent %1 times").arg(seen);
        // A path the table does not name comes back as no change and is expected to be a read. A
        // new changing endpoint therefore has to be written into docs/peers.md, or its row fails
        // here.
        const char* expected = nameOf(effects.changesPath(row.path));
        table << QString("%1 %2: declared %3, the table says %4")
                     .arg(row.name, row.path, declared, QString::fromLatin1(expected));
        EXPECT_EQ(declared.toStdString(), expected) << row.path.toStdString();
        // The key is added even if the comparison above failed, so a wrongly declared call is
        // reported once and does not turn up again as a call without a row.
        judged << PeersEffectsTable::keyOfPath(row.path);
    }
    // The full list is printed on success as well, so the output shows what each call was found to
    // do and not only the mismatches. It comes before the closing check, whose own failures then
    // follow it.
    std::printf("[ effects ] %s\n", qPrintable(table.join("\n[ effects ] ")));
    // False picks the community entries, which include whole Thrift services known by their path.
    // This needs the keys of all rows, so it has to stay after the loop.
    expectEveryTableCallJudged(judged, false);
}

// To add a call, add a row with the path it should reach; the expected effect follows from the
// table. Two services that reach the same endpoint each need a row, because the declaration is
// judged for the call that was made and not for the endpoint.
TEST_F(CommunityEffectsTest, EveryCommunityCallDeclaresWhatThePeersTableSaysItDoes) {
    using U = GXServiceURLs;
    const Ignore ignore;
    // These drafts and the helpers after them are captured by reference in the rows' lambdas,
    // which run only inside runRows. They must stay in scope until it returns and must not be
    // changed between rows.
    PostDraft post;
    post.title = "题";
    post.content = "内容";
    post.circleId = "31";
    PostDraft votePost = post;
    // The vote flag is the only difference from the plain draft, and createPost chooses the
    // endpoint by it: the plain post is awaited at postCreating and this one at postVoteCreating.
    votePost.isVote = true;
    CommentDraft postComment;
    // The module picks the comment's endpoint, and the rows ask commentURL() with the same number:
    // 1 for a post, 2 for an activity, 3 for a subject. Draft and URL have to agree, or the row
    // waits on a path that gets no request.
    postComment.module = 1;
    postComment.postID = "p1";
    postComment.text = "好";
    CommentDraft activityComment = postComment;
    activityComment.module = 2;
    CommentDraft subjectComment = postComment;
    subjectComment.module = 3;
    MediaPart photo;
    photo.fieldName = "photo";
    photo.fileName = "p.jpg";
    photo.contentType = "image/jpeg";
    // The content is filler: the test looks at how often the upload arrives, not at what it
    // carries.
    photo.data = QByteArray(300, 'p');
    // The push row hands out a pointer to this object and also asks it whether the registration
    // has ended, so it is declared outside the rows and outlives them.
    PushWatch push;
    // A picture of the chat, kept and waiting for its upload.
    const QTemporaryDir chatFolder;
    // The database file lies in the temporary folder declared just before. Locals are destroyed in
    // reverse order, so the store goes first and the folder is removed after it.
    GXChatStore chatStore(chatFolder.filePath("chat.sqlite"));
    // The sender is given a pointer to the store, so the store has to be declared first and
    // outlive it.
    GXChatMediaSender chatMedia(&chatStore, nullptr, "u1");
    const QString pictureURL = server.url("/chat/p1.jpg").toString();
    {
        // The picture's URL is turned into the local path where the chat keeps its file, and the
        // bytes are put there beforehand. The same URL goes into the message below, so that
        // message and file belong together.
        QFile file(GXFileManager::chatFilePathForURL(QUrl(pictureURL)));
        // Opening a QFile for writing does not create missing folders, so the one for the chat's
        // files is made first.
        QDir().mkpath(QFileInfo(file).path());
        // Stopping here gives a clear cause; otherwise a file that could not be written would show
        // up later as an upload that did not reach the server.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The surrounding block closes the file as it ends, which writes out the buffered bytes
        // before the upload row reads anything.
        file.write(QByteArray(300, 'j'));
    }
    ChatMsg picture;
    picture.m_msgType = "2";
    picture.m_msgContent = pictureURL;
    picture.m_senderId = "u1";
    // The state has to be set before the insert, since the stored message is what the sender is
    // later asked to upload.
    picture.m_needUpload = ChatMsg::kMediaStored;
    ASSERT_TRUE(chatStore.insertMessage(picture));
    // The id is read after the insert, because the upload row starts the sender with the id of the
    // stored message and not with the message itself.
    const qint64 chatPicture = picture.rowId;
    GXChatRoomNotice notice;
    notice.circleid = "31";
    notice.content = "公告";
    // The paths are worked out while this list is built, so after SetUp has pointed the service
    // URLs at the local server; the calls run later, one at a time. An expression such as
    // managePageURL(0) or commentURL(2) takes its path from the service's own choice of URL and
    // does not repeat that choice here.
    const std::vector<Row> rows{
        // The feed and the chat tab.
        {"the feed list", pathOf(U::feedListSeven()),
         [&](QObject* o) { FeedService::sevenFeedList(o, 1, "refresh", "0", ignore); }},
        {"the feed list (the shell's)", pathOf(U::feedListSeven()),
         [&](QObject*) { GXServiceRequests::sevenFeedList({{"scope", "1"}}, ignore); }},
        {"the feed's ad", pathOf(U::feedAd()), [&](QObject* o) { FeedService::adInfo(o, ignore); }},
        {"the friends' news teaser", pathOf(U::feedLatestFriendFeed()),
         [&](QObject* o) { GXChatService::latestFriendFeed(o, ignore); }},
        {"the daily-login score", pathOf(U::feedScore()), [&](QObject* o) { GXChatService::score(o, ignore); }},
        {"a chat friend let go", pathOf(U::imDeleteChatFriend()),
         [&](QObject* o) { GXChatService::deleteChatFriend(o, "u2", ignore); }},
        {"a chat partner's profile", pathOf(U::findPersonUserInfo()),
         [&](QObject* o) { GXChatService::userInfo(o, "u2", ignore); }},
        {"a chat partner's profile (on open)", pathOf(U::findPersonUserInfo()),
         [&](QObject* o) { GXChatService::partnerProfile(o, "u2", std::nullopt, ignore); }},
        {"a chat picture uploaded", pathOf(U::fileUploadChatMedia()),
         [&](QObject*) { ASSERT_TRUE(chatMedia.start(chatPicture)); }},
        {"the chat history", pathOf(U::imChatRecords()),
         [&](QObject* o) { GXChatService::chatRecords(o, "u2", ignore); }},
        {"the chat friends", pathOf(U::imChatFriends()),
         [&](QObject* o) { GXChatService::chatFriends(o, "0", 10, ignore); }},
        // A circle's chat room.
        {"a room member muted", pathOf(U::circleMemberShutup()),
         [&](QObject* o) { GXChatRoomService::shutup(o, "31", "u2", true, ignore); }},
        {"a room member on the black list", pathOf(U::circleMemberBlacking()),
         [&](QObject* o) { GXChatRoomService::blacklist(o, "31", "u2", ignore); }},
        {"a room's circle joined", pathOf(U::circleInOrOut()),
         [&](QObject* o) { GXChatRoomService::joinCircle(o, "31", ignore); }},
        {"a room's notice", pathOf(U::circleNotice()),
         [&](QObject* o) { GXChatRoomService::loadNotice(o, "31", ignore); }},
        {"a room's notice saved", pathOf(U::circleNoticeEditing()),
         [&](QObject* o) { GXChatRoomService::saveNotice(o, notice, ignore); }},
        // Circles.
        {"a circle's page", pathOf(U::circleDetail()),
         [&](QObject* o) { CirclesService::circleDetail(o, "31", {}, {}, ignore); }},
        {"a circle's posts", pathOf(U::circlePosts()),
         [&](QObject* o) { CirclesService::posts(o, "31", GXCirclePostLists::Order::PostTime, {}, ignore); }},
        {"a circle joined", pathOf(U::circleInOrOut()), [&](QObject* o) { CirclesService::join(o, "31", ignore); }},
        {"a circle's members", pathOf(U::circleMembers()),
         [&](QObject* o) { CirclesService::memberPage(o, U::circleMembers(), "31", ignore); }},
        {"a circle's member count", pathOf(U::circleMembers()),
         [&](QObject* o) { CirclesService::memberCount(o, "31", ignore); }},
        {"a member on the black list", pathOf(U::circleMemberBlacking()),
         [&](QObject* o) { CirclesService::blackMember(o, "31", "u2", true, ignore); }},
        {"a member muted", pathOf(U::circleMemberShutup()),
         [&](QObject* o) { CirclesService::shutupMember(o, "31", "u2", true, ignore); }},
        {"a circle's applications", pathOf(U::circleApplications()),
         [&](QObject* o) { CirclesService::applications(o, "31", ignore); }},
        {"applications let in", pathOf(U::circleApplicationAgree()),
         [&](QObject* o) { CirclesService::agreeApplications(o, "31", "u2", ignore); }},
        {"an application refused", pathOf(U::circleApplicationRefuse()),
         [&](QObject* o) { CirclesService::refuseApplication(o, "31", "u2", ignore); }},
        {"a circle's icon uploaded", pathOf(U::fileUploadCircleHead()),
         [&](QObject* o) { CirclesService::uploadIcon(o, QByteArray(300, 'i'), ignore); }},
        {"a circle made", pathOf(U::circleCreating()),
         [&](QObject* o) { CirclesService::createCircle(o, {{"nameCircle", "棋"}}, ignore); }},
        {"a circle edited", pathOf(U::circleEditing()),
         [&](QObject* o) { CirclesService::editCircle(o, {{"idCircle", "31"}}, ignore); }},
        {"a circle's managed members", pathOf(CirclesService::managePageURL(0)),
         [&](QObject* o) { CirclesService::managePage(o, CirclesService::managePageURL(0), "31", 0, ignore); }},
        {"a circle's members searched", pathOf(U::circleMemberSearching()),
         [&](QObject* o) { CirclesService::searchMembers(o, {}, "31", 0, "明", ignore); }},
        {"a vice-owner named", pathOf(U::circleMemberEntitle()),
         [&](QObject* o) { CirclesService::entitleMember(o, "31", "u2", "2", ignore); }},
        {"a circle recommended", pathOf(U::circleRecommending()),
         [&](QObject* o) { CirclesService::recommend(o, "31", ignore); }},
        {"my circles", pathOf(U::circleMain()), [&](QObject* o) { CircleTabService::mineCircles(o, ignore); }},
        {"the circles' recent posts", pathOf(U::recommendPostRecommends()),
         [&](QObject* o) { CircleTabService::recentPosts(o, "pre", "0", ignore); }},
        {"the hot circles", pathOf(U::circleHot()), [&](QObject* o) { CircleTabService::hotCircles(o, ignore); }},
        {"the circle categories", pathOf(U::circleCategories()),
         [&](QObject* o) { CircleTabService::categories(o, U::circleCategories(), ignore); }},
        {"a circle search", pathOf(U::circleSearching()),
         [&](QObject* o) { CircleTabService::searchCircles(o, {}, "棋", ignore); }},
        {"a category's circles", pathOf(U::circleListOfCategory()),
         [&](QObject* o) { CircleTabService::categoryCircles(o, {}, "1", ignore); }},
        {"a person's circles", pathOf(U::circleOthersCircles()),
         [&](QObject* o) { CircleTabService::userCircles(o, {}, "u2", ignore); }},
        {"the circles a post may go to", pathOf(U::postCircles()),
         [&](QObject* o) { CircleTabService::postCircles(o, {}, ignore); }},
        {"a circle joined from the tab", pathOf(U::circleInOrOut()),
         [&](QObject* o) { CircleTabService::joinOrQuit(o, "31", "1", std::nullopt, ignore); }},
        {"the circles one may still make", pathOf(U::circleNumCreatable()),
         [&](QObject* o) { CircleTabService::createCheck(o, ignore); }},
        {"a takeaway tap (the circle tab's)", pathOf(U::kivHomeHitBestEcom()),
         [&](QObject*) { CircleTabService::hitTakeaway({{"idObject", "1"}}); }},
        // Posts and comments.
        {"a post's page", pathOf(U::postDetail()),
         [&](QObject* o) { PostDetailService::detail(o, "p1", "0", {}, {}, ignore); }},
        {"a post's further comments", "/next/comments",
         [&](QObject* o) {
             // A further page is asked for by a complete URL passed in by the caller, so a made-up
             // path on the test server does. The table does not name it, and the row is therefore
             // expected to be a read. The participants, album, subject and best-of-campus pages
             // are tested in the same way.
             PostDetailService::moreComments(o, server.url("/next/comments").toString(), "p1", ignore);
         }},
        {"a post's participants", "/next/participants",
         [&](QObject* o) { PostDetailService::participants(o, server.url("/next/participants").toString(), ignore); }},
        {"a post kept as a favourite", pathOf(U::postFavoriting()),
         [&](QObject* o) { PostDetailService::favorite(o, "p1", true, ignore); }},
        {"a favourite post let go", pathOf(U::postUnFavoriting()),
         [&](QObject* o) { PostDetailService::favorite(o, "p1", false, ignore); }},
        {"a post pinned", pathOf(U::postTopping()),
         [&](QObject* o) { PostDetailService::top(o, "p1", true, ignore); }},
        {"a post unpinned", pathOf(U::postUnTopping()),
         [&](QObject* o) { PostDetailService::top(o, "p1", false, ignore); }},
        {"a post marked essence", pathOf(U::postEssencing()),
         [&](QObject* o) { PostDetailService::essence(o, "p1", true, ignore); }},
        {"a post's essence mark taken off", pathOf(U::postUnEssencing()),
         [&](QObject* o) { PostDetailService::essence(o, "p1", false, ignore); }},
        {"a post removed", pathOf(U::postDeleting()),
         [&](QObject* o) { PostDetailService::deletePost(o, "p1", true, ignore); }},
        {"a vote", pathOf(U::postVoting()),
         [&](QObject* o) { PostDetailService::vote(o, "p1", {"v1"}, ignore); }},
        {"a post's comment removed", pathOf(U::postCommentDeleting()),
         [&](QObject* o) { PostDetailService::deleteComment(o, "c1", ignore); }},
        {"a post's circle joined", pathOf(U::circleInOrOut()),
         [&](QObject* o) { PostDetailService::joinCircle(o, "31", ignore); }},
        {"a post's pictures uploaded", pathOf(U::fileUploadPostMedia()),
         [&](QObject* o) { PostsService::uploadMedia(o, photo, PostsService::FileIdRule::First, ignore); }},
        {"a post", pathOf(U::postCreating()), [&](QObject* o) { PostsService::createPost(o, post, ignore); }},
        {"a vote post", pathOf(U::postVoteCreating()),
         [&](QObject* o) { PostsService::createPost(o, votePost, ignore); }},
        {"a comment on a post", pathOf(PostsService::commentURL(1)),
         [&](QObject* o) { PostsService::comment(o, postComment, ignore); }},
        {"a comment on an activity", pathOf(PostsService::commentURL(2)),
         [&](QObject* o) { PostsService::comment(o, activityComment, ignore); }},
        {"a comment on a subject", pathOf(PostsService::commentURL(3)),
         [&](QObject* o) { PostsService::comment(o, subjectComment, ignore); }},
        {"the voice rules (the composer's)", pathOf(U::gradeAudioGrade()),
         [&](QObject* o) { PostsService::recordInfo(o, ignore); }},
        {"the @ search", pathOf(U::atSearch()), [&](QObject* o) { PostsService::atFind(o, "明", ignore); }},
        {"the bound accounts (the composer's)", pathOf(U::postBoundList()),
         [&](QObject* o) { PostsService::boundList(o, ignore); }},
        {"an account bound (the composer's)", pathOf(U::userCenterAddBound()),
         [&](QObject* o) { PostsService::addBound(o, "sina", "a1", "t1", "3600", ignore); }},
        {"a report (a post's)", pathOf(U::accuseAccusing()),
         [&](QObject* o) { PostActionService::accuse(o, 1, 1, "p1", ignore); }},
        {"an account bound (a post's share)", pathOf(U::userCenterAddBound()),
         [&](QObject* o) {
             // This call takes the expiry as a point in time, where the other services that bind
             // an account take a number of seconds or its text. All of them meet at
             // userCenterAddBound, yet each is a separate call with a declaration of its own to
             // get right.
             PostActionService::addBound(o, "sina", "a1", "t1", QDateTime::currentDateTimeUtc(), ignore);
         }},
        {"a report (the kit's)", pathOf(U::accuseAccusing()),
         [&](QObject*) { KitService::accuse(1, 1, "p1", ignore); }},
        {"the campus binding check", pathOf(U::postBoundList()),
         [&](QObject*) { KitService::checkBinding(ignore); }},
        {"a poster tap (the kit's)", pathOf(U::bestHitPosterToURL()),
         [&](QObject*) { KitService::hitPoster("1", "p1"); }},
        {"a picture list", pathOf(U::imageViewImageList()),
         [&](QObject* o) { PictureService::imageList(o, "1", "p1", ignore); }},
        // Activities and live events.
        {"the activities", pathOf(U::activityKIVList()),
         [&](QObject* o) { ActivitiesService::activityPage(o, {}, "1", "0", ignore); }},
        {"the activity types", pathOf(U::activityTypeList()),
         [&](QObject* o) { ActivitiesService::typeList(o, ignore); }},
        {"an activity's page", pathOf(U::activityDetailInfo()),
         [&](QObject* o) { ActivitiesService::details(o, "a1", {}, {}, ignore); }},
        {"an activity's comments", pathOf(U::activityCommentsList()),
         [&](QObject* o) { ActivitiesService::comments(o, "a1", "pre", "0", 0, ignore); }},
        {"an activity joined", pathOf(U::activityJoining()),
         [&](QObject* o) { ActivitiesService::join(o, "a1", std::nullopt, ignore); }},
        {"an activity quit", pathOf(U::activityExiting()),
         [&](QObject* o) {
             // One function serves several endpoints and the enum value picks among them: Quit is
             // awaited at activityExiting, Favourite at activityFavoriting and Unfavourite at
             // activityUnFavoriting. Each value needs its own row, since a row shows only the path
             // it took.
             ActivitiesService::stateAction(o, ActivitiesService::StateAction::Quit, "a1", ignore);
         }},
        {"an activity kept as a favourite", pathOf(U::activityFavoriting()),
         [&](QObject* o) {
             ActivitiesService::stateAction(o, ActivitiesService::StateAction::Favourite, "a1", ignore);
         }},
        {"a favourite activity let go", pathOf(U::activityUnFavoriting()),
         [&](QObject* o) {
             ActivitiesService::stateAction(o, ActivitiesService::StateAction::Unfavourite, "a1", ignore);
         }},
        {"an activity's comment removed", pathOf(U::activityDeleteComment()),
         [&](QObject* o) { ActivitiesService::deleteComment(o, "c1", ignore); }},
        {"an activity viewed", pathOf(U::activityViewAcounting()),
         [&](QObject*) { ActivitiesService::countView("a1"); }},
        {"a poster tap (the activities')", pathOf(U::kivHomeHitPoster()),
         [&](QObject*) { ActivitiesService::hitPoster("1"); }},
        {"an account bound (an activity's share)", pathOf(U::userCenterAddBound()),
         [&](QObject* o) { ActivitiesService::addBound(o, "sina", "a1", "t1", 3600, ignore); }},
        {"a live event's page", pathOf(U::liveDetails()),
         [&](QObject* o) { ActivitiesService::liveDetails(o, "l1", {}, {}, ignore); }},
        {"a live event's vote list", pathOf(U::liveVoteList()),
         [&](QObject* o) { ActivitiesService::liveVoteList(o, "l1", ignore); }},
        {"a live event's shake item", pathOf(U::liveShake()),
         [&](QObject* o) { ActivitiesService::liveShake(o, "l1", ignore); }},
        {"a live vote", pathOf(U::liveVoting()),
         [&](QObject* o) {
             // The vote's origin is an argument of the call, but the row judges the endpoint it is
             // awaited at, liveVoting, and how often the request arrives there.
             ActivitiesService::liveVote(o, ActivitiesService::VoteFrom::Shake, "l1", "i1", ignore);
         }},
        {"a live event's circle posts", pathOf(U::circlePostsOld()),
         [&](QObject* o) { ActivitiesService::circlePosts(o, "31", {}, ignore); }},
        {"a live event's circle joined", pathOf(U::circleInOrOut()),
         [&](QObject* o) { ActivitiesService::joinCircle(o, "31", ignore); }},
        // The home tab, curated pages and headlines.
        {"the home", pathOf(U::kivHomeMain()), [&](QObject* o) { HomeService::index(o, ignore); }},
        {"a shortcut tap", pathOf(U::kivHomeHitShortcut()), [&](QObject*) { HomeService::hitShortcut("s1"); }},
        {"a poster tap (the home's)", pathOf(U::kivHomeHitPoster()),
         [&](QObject*) { HomeService::hitPoster("1"); }},
        {"a takeaway tap (the home's)", pathOf(U::kivHomeHitBestEcom()),
         [&](QObject*) { HomeService::hitTakeaway("1", "2"); }},
        {"a takeaway tap (the shell's)", pathOf(U::kivHomeHitBestEcom()),
         [&](QObject*) { GXServiceRequests::hitBestEcom({{"idObject", "1"}}, ignore); }},
        {"a subject's page", pathOf(U::subjectDetail()),
         [&](QObject* o) { HomeService::subjectDetails({"s1", {}, {}, true}, o, ignore); }},
        {"a subject's further comments", "/next/subject",
         [&](QObject* o) {
             // Here too the next page's URL comes from the caller, so the path is one of the
             // test's own and counts as a read.
             HomeService::subjectComments(server.url("/next/subject").toString(), "s1", true, "0", o, ignore);
         }},
        {"a subject kept as a favourite", pathOf(U::subjectFavoriting()),
         [&](QObject* o) { HomeService::subjectFavorite("s1", true, o, ignore); }},
        {"a subject's comment removed", pathOf(U::subjectCommentDeleting()),
         [&](QObject* o) { HomeService::deleteSubjectComment("c1", o, ignore); }},
        {"an album", pathOf(U::albumDetail()), [&](QObject* o) { HomeService::album("b1", {}, {}, o, ignore); }},
        {"an album's next page", "/next/album",
         [&](QObject* o) { HomeService::albumNextPage(server.url("/next/album").toString(), o, ignore); }},
        {"the recommended posts", pathOf(U::recommendPostRecommends()),
         [&](QObject* o) { HomeService::recommendPosts("pre", "0", o, ignore); }},
        {"the bound accounts (the home's)", pathOf(U::postBoundList()),
         [&](QObject* o) { HomeService::boundPlatforms(o, ignore); }},
        {"the headline", pathOf(U::bestHeadline()), [&](QObject* o) { HeadlineService::headline(o, ignore); }},
        {"the best of the campus", pathOf(U::bestMain()), [&](QObject* o) { HeadlineService::bestIndex(o, ignore); }},
        {"the best's next page", "/next/best",
         [&](QObject* o) { HeadlineService::cullingNextPage(server.url("/next/best").toString(), o, ignore); }},
        // The user centre.
        {"the fans", pathOf(U::userCenterFanList()),
         [&](QObject* o) {
             // The list kind selects the endpoint; Fans is awaited at userCenterFanList. The
             // people one follows are read through another service and have a row further down.
             UserCenterService::personPage(o, UserCenterService::PersonList::Fans, "u2", "pre", "0", ignore);
         }},
        {"a follow", pathOf(U::userCenterAddAttention()),
         [&](QObject* o) { UserCenterService::addAttention(o, "u2", false, ignore); }},
        {"an unfollow", pathOf(U::userCenterRemoveAttention()),
         [&](QObject* o) { UserCenterService::removeAttention(o, "u2", ignore); }},
        {"the black list", pathOf(U::userCenterUserBlackList()),
         [&](QObject* o) { UserCenterService::blackList(o, ignore); }},
        {"someone on the black list", pathOf(U::userDetailPullBlack()),
         [&](QObject* o) { UserCenterService::pullBlack(o, "u2", true, ignore); }},
        {"my posts", pathOf(U::userCenterPostList()),
         [&](QObject* o) { UserCenterService::postPage(o, {}, "pre", "0", ignore); }},
        {"a person's posts", pathOf(U::userDetailUserPosts()),
         [&](QObject* o) { UserCenterService::postPage(o, "u2", "pre", "0", ignore); }},
        {"the favourite posts", pathOf(U::userCenterFavoritePosts()),
         [&](QObject* o) { UserCenterService::favoritePosts(o, "pre", "0", ignore); }},
        {"the favourite activities", pathOf(U::activityFavoritesOfUser()),
         [&](QObject* o) { UserCenterService::favoriteActivities(o, "pre", "0", ignore); }},
        {"the favourite subjects", pathOf(U::subjectMyFavorites()),
         [&](QObject* o) { UserCenterService::favoriteSubjects(o, "pre", "0", ignore); }},
        {"a person's activities", pathOf(U::activityListOfUser()),
         [&](QObject* o) { UserCenterService::userActivities(o, "u2", "0", "pre", ignore); }},
        {"my comments", pathOf(U::userCenterCommentList()),
         [&](QObject* o) { UserCenterService::commentPage(o, {}, "pre", "0", ignore); }},
        {"a person's comments", pathOf(U::userDetailUserCommentList()),
         [&](QObject* o) { UserCenterService::commentPage(o, "u2", "pre", "0", ignore); }},
        {"a comment removed (my comments)", pathOf(U::postCommentDeleting()),
         [&](QObject* o) { UserCenterService::deleteComment(o, "c1", ignore); }},
        {"my home", pathOf(U::userCenterGetUserInfo()), [&](QObject* o) { UserCenterService::userInfo(o, ignore); }},
        {"a head uploaded", pathOf(U::fileUploadAuthUserHead()),
         [&](QObject* o) {
             // The kind decides the path, and the two are easy to mix up: Avatar is awaited at
             // fileUploadAuthUserHead and WallPhoto at fileUploadUserHead. With the two swapped,
             // the wait would end without an arrival on the row's path. Uploading stores only the
             // file; saving it to the profile is a call of its own with its own row.
             UserCenterService::uploadPicture(o, UserCenterService::UploadKind::Avatar, QByteArray(300, 'h'),
                                              ignore);
         }},
        {"a wall photo uploaded", pathOf(U::fileUploadUserHead()),
         [&](QObject* o) {
             UserCenterService::uploadPicture(o, UserCenterService::UploadKind::WallPhoto, QByteArray(300, 'w'),
                                              ignore);
         }},
        {"the head saved", pathOf(U::userCenterUpdateUserPhoto()),
         [&](QObject* o) { UserCenterService::updateUserPhoto(o, "f1", ignore); }},
        {"a wall photo saved", pathOf(U::userCenterNewUpdatePhoto()),
         [&](QObject* o) { UserCenterService::newUpdatePhoto(o, "f1", {}, ignore); }},
        {"the background saved", pathOf(U::userCenterSetBgImg()),
         [&](QObject* o) { UserCenterService::setBgImg(o, "f1", {}, "1", std::nullopt, ignore); }},
        {"the medals", pathOf(U::medalDesc()),
         [&](QObject* o) { UserCenterService::medalIntro(o, ignore); }},
        {"the certifications", pathOf(U::certifyDesc()),
         [&](QObject* o) { UserCenterService::certifyIntro(o, ignore); }},
        {"my grade", pathOf(U::userCenterMyGrade()), [&](QObject* o) { UserCenterService::myGrade(o, ignore); }},
        {"a school's departments", pathOf(U::userCenterSchDepartments()),
         [&](QObject* o) { UserProfileService::departments(o, "s1", ignore); }},
        {"a remark", pathOf(U::userDetailModifyAlias()),
         [&](QObject* o) { UserProfileService::modifyAlias(o, "u2", "阿明", ignore); }},
        {"the profile saved", pathOf(U::userCenterSaveUserInfo()),
         [&](QObject* o) { UserProfileService::saveUserInfo(o, {{"nameUser", "明"}}, ignore); }},
        // People.
        {"a person's page", pathOf(U::userDetailUserInfo4New()),
         [&](QObject* o) { PeopleDetailService::userInfo(o, "u2", {}, {}, ignore); }},
        {"a person's feed", pathOf(U::userDetailUserFeeds()),
         [&](QObject* o) { PeopleDetailService::userFeeds(o, "u2", "0", ignore); }},
        {"a follow (a person's page)", pathOf(U::userCenterAddAttention()),
         [&](QObject* o) { PeopleDetailService::follow(o, "u2", false, ignore); }},
        {"an unfollow (a person's page)", pathOf(U::userCenterRemoveAttention()),
         [&](QObject* o) { PeopleDetailService::unfollow(o, "u2", ignore); }},
        {"a greeting", pathOf(U::userDetailSayHello()),
         [&](QObject* o) { PeopleDetailService::sayHello(o, "u2", ignore); }},
        {"someone on the black list (a person's page)", pathOf(U::userDetailPullBlack()),
         [&](QObject* o) { PeopleDetailService::pullBlack(o, "u2", true, ignore); }},
        {"a person's details", pathOf(U::userDetailUserDetail()),
         [&](QObject* o) { PeopleDetailService::profile(o, "u2", ignore); }},
        {"the names one follows", pathOf(U::userCenterAttentionNameList()),
         [&](QObject* o) { FindPersonService::attentionNameList(o, ignore); }},
        {"the people one follows", pathOf(U::userCenterMyAttentionList()),
         [&](QObject* o) { FindPersonService::myAttentionPage(o, "pre", "0", ignore); }},
        {"a people search", pathOf(U::findPersonSearching()),
         [&](QObject* o) { FindPersonService::search(o, "明", {}, ignore); }},
        {"a people list", "/people/list",
         [&](QObject* o) { FindPersonService::listPage(o, server.url("/people/list").toString(), {}, {}, ignore); }},
        {"people online", pathOf(U::friendOnlineUsers()),
         [&](QObject* o) { FindPersonService::randomOnline(o, "0", ignore); }},
        {"people to follow", pathOf(U::friendReommendUsers()),
         [&](QObject* o) { FindPersonService::recommendUsers(o, ignore); }},
        {"people followed (推荐关注)", pathOf(U::friendFollowing()),
         [&](QObject* o) { FindPersonService::followUsers(o, {"u2"}, ignore); }},
        {"the popular people", pathOf(U::findPersonHot()),
         [&](QObject* o) { FindPersonService::hotPersons(o, ignore); }},
        // The account: logins, registration, settings.
        {"the community login", pathOf(U::snsLogin()),
         [&](QObject* o) { AccountService::communityLogin(o, "xiaoming", "secret", ignore); }},
        {"the campus binding looked up", pathOf(U::snsDOVACheckBound()),
         [&](QObject* o) { AccountService::checkBound(o, {{"idsNo", "1"}}, ignore); }},
        {"the campus account's login", pathOf(U::snsDOVALogin()),
         [&](QObject* o) { AccountService::campusAccountLogin(o, {{"idsNo", "1"}}, ignore); }},
        {"a password retrieved", pathOf(U::resetPassWordRetrieving()),
         [&](QObject* o) { AccountService::retrievePassword(o, "a@b.c", ignore); }},
        {"the social login", pathOf(U::snsAuthLogin()),
         [&](QObject* o) { AccountService::socialLogin(o, {{"source", "sina"}}, ignore); }},
        {"the social account completed", pathOf(U::snsAuthUpdateUser()),
         [&](QObject* o) { AccountService::socialUpdateUser(o, {{"nickBound", "明"}}, ignore); }},
        {"the social account's head uploaded", pathOf(U::fileUploadAuthUserHead()),
         [&](QObject* o) {
             // This reaches the same endpoint as the user centre's avatar upload, but from the
             // account service, so its declaration is judged separately.
             AccountService::uploadAvatar(o, QByteArray(300, 'h'), "head.jpg", "image/jpeg", ignore);
         }},
        {"a social account's profile", "/social/profile",
         [&](QObject* o) { AccountService::fetchProfile(o, server.url("/social/profile"), ignore); }},
        {"who may write", pathOf(U::userCenterNoticeSetInfo()),
         [&](QObject* o) { AccountService::messagePermissions(o, ignore); }},
        {"who may write, saved", pathOf(U::userCenterSaveNoticeSet()),
         [&](QObject* o) { AccountService::saveMessagePermissions(o, {}, ignore); }},
        {"the reminders", pathOf(U::userCenterNotifyrecInfo()),
         [&](QObject* o) { AccountService::reminders(o, ignore); }},
        {"the reminders, saved", pathOf(U::userCenterSaveNotifyrecSet()),
         [&](QObject* o) { AccountService::saveReminders(o, {}, ignore); }},
        {"the logout", pathOf(U::snsLogout()), [&](QObject* o) { AccountService::logout(o, {}, ignore); }},
        {"the version (the settings')", pathOf(U::versionChecking() + "1.0"),
         [&](QObject* o) { AccountService::checkVersion(o, "1.0", ignore); }},
        {"the account settings", pathOf(U::userCenterAccountInfo()),
         [&](QObject* o) { AccountService::accountInfo(o, ignore); }},
        {"the account settings, saved", pathOf(U::userCenterSaveAccountInfo()),
         [&](QObject* o) { AccountService::saveAccountInfo(o, "明", "a@b.c", ignore); }},
        {"the settings password", pathOf(U::userCenterSaveAccountInfo()),
         [&](QObject* o) { AccountService::savePassword(o, true, "old", "new", ignore); }},
        {"an account bound (the settings')", pathOf(U::userCenterAddBound()),
         [&](QObject* o) { AccountService::addBound(o, "sina", "a1", "t1", "3600", ignore); }},
        {"an account let go (the settings')", pathOf(U::userCenterRemoveBound()),
         [&](QObject* o) { AccountService::removeBound(o, "sina", ignore); }},
        {"a registration", pathOf(U::registerTokenUserRegister()),
         [&](QObject* o) { AccountService::registerAccount(o, {{"email", "a@b.c"}}, ignore); }},
        {"a registration's head uploaded", pathOf(U::fileUploadUserHead()),
         [&](QObject* o) { AccountService::uploadUserHead(o, QByteArray(300, 'h'), ignore); }},
        {"a registration's profile saved", pathOf(U::registerTokenSaveUserInfo()),
         [&](QObject* o) { AccountService::saveUserInfo(o, {{"nameUser", "明"}}, ignore); }},
        // The shell.
        {"the login (the shell's)", pathOf(U::snsLogin()),
         [&](QObject* o) { ShellService::login(o, {{}, "xiaoming", "secret", {}, "1.0"}, ignore); }},
        {"the current user", pathOf(U::userCenterMain()), [&](QObject* o) { ShellService::currentUser(o, ignore); }},
        {"the voice rules", pathOf(U::gradeAudioGrade()), [&](QObject* o) { ShellService::audioGrade(o, ignore); }},
        {"the splash picture", pathOf(U::snsSplashLatest()),
         [&](QObject* o) { ShellService::latestSplash(o, 3, ignore); }},
        {"the system notices", pathOf(U::systemNotice() + "0"),
         [&](QObject* o) { ShellService::systemNotices(o, "0", ignore); }},
        {"the version", pathOf(U::versionChecking() + "1.0"),
         [&](QObject* o) { ShellService::checkVersion(o, "1.0", 3, ignore); }},
        {"the terminal registration", pathOf(U::statisticRegistering()),
         [&](QObject* o) { ShellService::registerTerminal(o, {"phone", "1.0", "7.0", "imei"}, ignore); }},
        {"the device report", pathOf(U::statisticUploadDeviceInfo()),
         [&](QObject*) { ShellService::reportDevice({"op", "WIFI", "640x1136", "phone", "7.0", "1.0"}); }},
        {"the push binding", pathOf(U::pushBinding()), [&](QObject*) { ShellService::bindPush("<ab>", "u1"); }},
        {"the push registration", pathOf(U::pushRegsitering()),
         [&](QObject*) {
             // The address is set first, because the registration that follows is not given one.
             // Both calls are static, which is why the row passes no owner.
             TARVELPush::setServiceURL(QUrl(U::pushRegsitering()));
             // The token is 32 filler bytes. The watch is passed as the delegate, and its flag is
             // the row's fourth member, so the runner waits for the registration to report back as
             // well as for its request to arrive.
             TARVELPush::registWithToken(QByteArray(32, 'k'), "campus-test", "push-key", &push);
         },
         [&] { return push.ended; }},
        // The share records, and the running count's share picture: made for a count by
        // /running/image, then fetched as a file.
        {"a share recorded (the share service)", "/service/oShareService",
         [&](QObject* o) {
             // The row is judged by the service's path, which does not carry the method name
             // recordShare. That suits the table, which names the share service as a whole, so any
             // call of it counts as a change.
             SharingService::post(o, SharingService::serviceURL(server.baseUrl(), "recordShare"), "at", "a=1",
                                  ignore);
         }},
        {"the running count", "/key/tyx/card/secret/",
         [&](QObject* o) { CampusService::runningCount(o, "card", "secret", ignore); }},
        {"the running count's share picture made", "/running/image",
         [&](QObject* o) { CampusService::runningShareImage(o, "3", ignore); }},
        {"the running count's share picture fetched", "/running/share/count-3.png",
         [&](QObject* o) {
             // The row before gets an empty object as its answer and so no picture address; this
             // row therefore makes up the address itself. Fetching the file is judged apart from
             // making it because the two are separate requests on different paths.
             CampusService::downloadToCache(o, server.url("/running/share/count-3.png").toString(), ignore);
         }},
        // The campus services, a captcha picture, a social profile and the files.
        {"a timetable", "/campus/timetable.aspx",
         [&](QObject* o) { CampusService::timetable(o, "s1", 0, ignore); }},
        {"a book search", "/campus/book.aspx", [&](QObject* o) { CampusService::loans(o, "s1", ignore); }},
        {"a captcha picture", "/captcha.png",
         [&](QObject* o) { CampusService::captchaImage(o, server.url("/captcha.png").toString(), {}, ignore); }},
        {"a social account's profile (the share's)", "/2/users/show.json",
         [&](QObject* o) { SharingService::sinaProfile(o, server.baseUrl(), "key", "token", "1", ignore); }},
        {"the feed ad's picture", "/ad.png",
         [&](QObject* o) { FeedService::adImage(o, server.url("/ad.png"), ignore); }},
        {"a head picture", "/head.png",
         [&](QObject* o) { AccountService::downloadAvatar(o, server.url("/head.png"), 10, ignore); }},
        // The takeaway's community calls.
        {"the bound accounts (the takeaway's)", pathOf(U::postBoundList()),
         [&](QObject* o) { TakeawayService::boundPlatforms(o, ignore); }},
        {"an account bound (the takeaway's)", pathOf(U::userCenterAddBound()),
         [&](QObject* o) { TakeawayService::addBound(o, "sina", "a1", "t1", {}, {}, "3600", ignore); }},
    };
    // runRows is a free function and cannot reach the fixture's counts, so it gets them through
    // these two lambdas. Both go through the locking members and do not touch the hash directly.
    runRows(
        server, rows, [this] { forget(); }, [this](const QString& path) { return arrivals(path); });
}

// The same of the platform's Thrift calls that docs/peers.md's table names, and the reads beside
// them in the same services: each call's first exchange loses its connection before any reply.
TEST_F(CommunityEffectsTest, EveryPlatformCallDeclaresWhatThePeersTableSaysItDoes) {
    // The hub's methods take this completion type, while the grade, campus and account services
    // accept the generic Ignore object. Both drop the result, since only the number of exchanges
    // is judged.
    const ServiceCompletion none([](std::shared_ptr<ServiceObject>) {});
    const Ignore ignore;
    // The hub and the grade service are process-wide singletons and keep whatever the rows leave
    // in them, from one row to the next. TearDown resets the grade service.
    auto& hub = ServiceAPIManager::shareManager();
    auto& grades = GradeService::shareInstance();
    // A Thrift call is known by its service and its method, and the method is not visible in the
    // request path, so path and count as used by the community rows would not tell two calls of
    // one service apart. These rows are counted by the Thrift server under both names instead.
    struct ThriftRow {
        const char* name;
        const char* service;
        const char* method;
        std::function<void(QObject* owner)> call;
    };
    // The same method may be reached from more than one side, and each side gets its row. Taking
    // and dropping a news source both go to subscribeOneSource, for instance, while the
    // announcements use subscribe and unsubscribe. The login appears for the account service, the
    // hub, the grades and the academic account.
    const std::vector<ThriftRow> rows{
        // Sessions and accounts.
        {"the platform login", "oIdentityService", "login",
         [&](QObject* o) { AccountService::platformLogin(o, "xiaoming", "secret", ignore); }},
        {"the platform login on the community session", "oIdentityService", "login",
         [&](QObject*) { hub.loginBlock(none, false); }},
        {"a guest session", "oIdentityService", "createGuestSession",
         [&](QObject*) { hub.refreshGuestToken(none); }},
        {"the platform logout", "oIdentityService", "logout", [&](QObject*) { hub.logout(none); }},
        {"the terminal's session record", "oIdentityService", "logSessionTerminal",
         [&](QObject*) { ShellService::reportTerminal({}); }},
        {"a named credential", "oIdentityService", "createCredential",
         [&](QObject*) { hub.createCredentialWithName("ming", "secret", none); }},
        {"the platform user", "oIdentityService", "getSimpleUser",
         [&](QObject* o) { AccountService::platformUser(o, ignore); }},
        {"the grades' platform login", "oIdentityService", "login",
         [&](QObject* o) { grades.login("ming", "secret", o, ignore); }},
        {"the grades' credential", "oIdentityService", "createCredential",
         [&](QObject* o) { grades.createCredentialWithName("ming", "secret", o, ignore); }},
        {"a grades' credential removed", "oIdentityService", "removeCredential",
         [&](QObject* o) { grades.removeCredential({}, o, ignore); }},
        {"the grades' credentials", "oIdentityService", "listCredentials",
         [&](QObject* o) { grades.listCredentials(o, ignore); }},
        {"the academic login", "oIdentityService", "login",
         [&](QObject* o) {
             // This call is handed the service's address and does not look it up, so it gets the
             // test server's own URL for the identity service. It is then counted there as a login
             // like the others.
             CampusService::academicLogin(o, QUrl(thrift.serviceUrl("oIdentityService")), "ming", "secret",
                                          ignore);
         }},
        // Grades.
        {"the grades' login", "oScoreService", "login",
         [&](QObject* o) { grades.login("ming", "secret", "1234", o, ignore); }},
        {"the grades' logout", "oScoreService", "logout", [&](QObject* o) { grades.logout(o, ignore); }},
        {"the grades' captcha", "oScoreService", "requestCaptcha",
         [&](QObject* o) { grades.getCaptcha(o, ignore); }},
        {"the grades refreshed", "oScoreService", "refresh", [&](QObject* o) { grades.refresh(o, ignore); }},
        {"the grades refreshed (the hub's)", "oScoreService", "refresh",
         [&](QObject*) { hub.refresh(none); }},
        {"the new grades", "oScoreService", "listNewScores",
         [&](QObject* o) { grades.listNewScores(o, ignore); }},
        {"all grades", "oScoreService", "listAllScores",
         [&](QObject* o) { grades.listAllScores(o, ignore); }},
        // News and announcements.
        {"the news home", "oNewsService", "getIndexNews", [&](QObject*) { hub.getFirstNewsBlock(none); }},
        {"a news item", "oNewsService", "getNews", [&](QObject*) { hub.getNewsDetail(7, none); }},
        {"a news source subscribed", "oNewsService", "subscribeOneSource",
         [&](QObject*) { hub.addNewsSubscription(7, none); }},
        {"a news source let go", "oNewsService", "subscribeOneSource",
         [&](QObject*) { hub.removeNewsSubscription(7, none); }},
        {"every news source", "oNewsService", "subscribeAllSource",
         [&](QObject*) { hub.subScribAllNewsSubscription(1, none); }},
        {"the news unread count", "oNewsService", "getUnreadNum",
         [&](QObject*) { hub.getNewsUnreadCountByTimestamp(0, none); }},
        {"the announcements' home", "oAnnouncementService", "initAnnouncementIndex",
         [&](QObject*) { hub.getFirstAnnouncesBlock(none); }},
        {"an app's announcements", "oAnnouncementService", "initAnnouncementIndexByAppId",
         [&](QObject*) { hub.getFirstAnnouncesByAppid(3, none); }},
        {"an announcement", "oAnnouncementService", "getAnnouncement",
         [&](QObject*) { hub.getAnnouncementDetail(7, none); }},
        {"an announcement source subscribed", "oAnnouncementService", "subscribe",
         [&](QObject*) { hub.addAnnouceSubscription(7, none); }},
        {"an announcement source let go", "oAnnouncementService", "unsubscribe",
         [&](QObject*) { hub.removeAnnouceSubscription(7, none); }},
        {"every announcement source", "oAnnouncementService", "subscribe4All",
         [&](QObject*) { hub.addAllAnnouceSubscriptionBlock(none); }},
        {"every announcement source of an app", "oAnnouncementService", "subscribe4AllByAppId",
         [&](QObject*) { hub.addAllAnnouceSubscriptionByAppid(3, none); }},
        {"no announcement source", "oAnnouncementService", "unsubscribe4All",
         [&](QObject*) { hub.removeAllAnnouceSubscriptionBlock(none); }},
        {"no announcement source of an app", "oAnnouncementService", "unsubscribe4AllByAppId",
         [&](QObject*) { hub.removeAllAnnouceSubscriptionByAppid(3, none); }},
        {"the announcements' unread count", "oAnnouncementService", "getUnreadNumByAppId",
         [&](QObject*) { hub.getAnnounceUnreadCountByTimestamp(0, 3, none); }},
        // The takeaway.
        {"a picture list's tap", "oImageListService", "hitImage", [&](QObject*) { hub.hitImage(5, none); }},
        {"the takeaway home", "oTakeawayIndexService", "getTakeawayIndex",
         [&](QObject*) { hub.getRoot(none); }},
        {"a shop", "oShopService", "getShop", [&](QObject*) { hub.getShop(5, none); }},
        {"a goods item", "oProductService", "get", [&](QObject*) { hub.getGoods(5, none); }},
        {"a goods comment", "oProductService", "assessing",
         [&](QObject*) { hub.commentGoods(5, 4, "好", {}, none); }},
        {"a goods item shared", "oProductService", "share",
         [&](QObject*) { hub.shareProduct(5, "好", 1, none); }},
        {"the cart", "oCartService", "getCart", [&](QObject*) { hub.getCart(none); }},
        {"the cart's count", "oCartService", "total", [&](QObject*) { hub.getCartNum(none); }},
        {"an add to the cart", "oCartService", "addItem",
         [&](QObject*) { hub.addProductToCart(5, 1, none); }},
        {"a cart line changed", "oCartService", "updateItem",
         [&](QObject*) { hub.updateProductInCart(5, 2, none); }},
        {"cart lines changed", "oCartService", "updateItems",
         [&](QObject*) {
             // The list form is a different method on the wire, updateItems, and not a repeated
             // updateItem, so it has a row of its own with a list of one line.
             hub.updateProductListInCart({{5, 2}}, none);
         }},
        {"cart lines removed", "oCartService", "removeItems",
         [&](QObject*) { hub.removeProductInCart({5}, none); }},
        {"the cart emptied", "oCartService", "clearItems", [&](QObject*) { hub.clearCart(none); }},
        {"an order", "oOrderService", "getOrder", [&](QObject*) { hub.getOrder(5, none); }},
        {"the orders", "oOrderService", "query", [&](QObject*) { hub.getOrderList(0, {1}, 0, 10, 1, none); }},
        {"an order prepared", "oOrderService", "getOrderPreparesWithEx",
         [&](QObject*) { hub.getOrderPrepares({}, none); }},
        {"orders made", "oOrderService", "batchCreateOrderWithEx",
         [&](QObject*) { hub.batchCrteateOder({}, none); }},
        {"an order cancelled", "oOrderService", "cancelOrder",
         [&](QObject*) { hub.cancelOrder(5, "不要了", none); }},
        {"the receiving addresses", "oReceivingService", "getAddressByUser",
         [&](QObject*) { hub.getAddressByUser(0, 0, 10, none); }},
        {"the receiving people", "oReceivingService", "getPersonByUser",
         [&](QObject*) { hub.getCurrentPersonArray(0, 10, none); }},
        {"an address saved", "oReceivingService", "saveAddress",
         [&](QObject*) { hub.saveAddress(0, 1, 2, 3, "一号楼", none); }},
        {"an address removed", "oReceivingService", "deleteAddress",
         [&](QObject*) { hub.deleteAddress(5, none); }},
        {"a receiving person saved", "oReceivingService", "savePerson",
         [&](QObject*) { hub.savePerson(0, 1, "明", "13800000000", "1234", none); }},
        {"a receiving person removed", "oReceivingService", "deletePerson",
         [&](QObject*) { hub.deletePerson(5, none); }},
        {"a phone code", "oReceivingService", "sendVerificationCode",
         [&](QObject*) { hub.getPhoneCode("13800000000", none); }},
    };
    // The same guard as in the community run: without a readable table there is nothing to judge
    // the rows by.
    const auto& effects = PeersEffectsTable::shared();
    ASSERT_TRUE(effects.error().isEmpty()) << effects.error().toStdString();
    QStringList table;
    QStringList judged;
    for (const ThriftRow& row : rows) {
        SCOPED_TRACE(row.name);
        GXHTTPQueue::resetSharedForTesting();
        // The record is cleared so that calls of earlier rows are not counted: the login alone is
        // made by four rows, and without this the second of them would start with the first one's
        // calls already on its account.
        thrift.clearRecord();
        // A fault stays armed if the row it was meant for did not reach its method. Clearing
        // before setting keeps such a leftover from hitting this row.
        thrift.clearFaults();
        // The fault covers one exchange of this one method. The first call is lost and a second
        // would go through, so a read ends at 2 and a change at 1. Other methods that the client
        // may call along the way are not disturbed and are not counted.
        thrift.setFault(row.service, row.method, peers::ThriftTestServer::Fault::dropped(), 1);
        // This is a function and not a number because the wait has to ask the server afresh on
        // each turn. The dropped exchange is part of the record, which is what lets a change show
        // up as 1.
        const auto seen = [&] { return int(thrift.calls(row.service, row.method).size()); };
        {
            // As in runRows, the owner stays alive through the wait and is gone before the
            // verdict.
            QObject owner;
            row.call(&owner);
            // An arrival is required first, as no background work is pending before the call has
            // started either. After that, an empty background count means the call has finished,
            // with its second send if it made one. The HTTP queue's counters are not consulted
            // here.
            EXPECT_TRUE(testing_support::spinUntil([&] {
                return seen() > 0 && pf::Dispatcher::backgroundPending() == 0;
            })) << "never reached "
                << row.service << "." << row.method;
            testing_support::spin();
        }
        // The counts are read as in the community run: 2 is a read, 1 is a change, and any other
        // number is spelled out and fails the comparison below.
        const QString declared = seen() == 2   ? "read"
                                 : seen() == 1 ? "change"
                                               : QString("sent %1 times").arg(seen());
        // The table is asked by service and method here, since the path of a Thrift service alone
        // would not say which method was called.
        const char* expected = nameOf(effects.changes(row.service, row.method));
        table << QString("%1 %2.%3: declared %4, the table says %5")
                     .arg(row.name, row.service, row.method, declared, expected);
        EXPECT_EQ(declared.toStdString(), expected) << row.service << "." << row.method;
        // The key is built as service, dot, method, for example oCartService.addItem. That is the
        // form isThriftKey() recognises and in which the table's entries are matched, so it must
        // not be changed on one side alone.
        judged << QString("%1.%2").arg(row.service, row.method);
    }
    // The last row's fault may still be armed if its call did not arrive, and no further turn of
    // the loop would clear it.
    thrift.clearFaults();
    std::printf("[ effects ] %s\n", qPrintable(table.join("\n[ effects ] ")));
    // True picks the entries that name a single Thrift method; together with the community run,
    // every entry of the table falls to one of the two.
    expectEveryTableCallJudged(judged, true);
}

// The table's forms of a call, each read as the key the rows are judged by; a cell it cannot read
// is an error, never a call left out.
TEST(PeersEffectsTable, ReadsEveryFormOfACallAndRefusesACellItCannotRead) {
    // The table is found by its place in the document, so each sample needs a heading, a blank
    // line, the column heads and the divider ahead of its rows.
    const QString head =
        "## What each action changes, and where it shows\n\n| Endpoint | Changes |\n|---|---|\n";
    // The sample mixes the ways a cell may name calls: several methods after one service, a
    // further one in brackets, an optional ending in (s), a beginning followed by an ellipsis, a
    // service by its everyday word as in "Thrift cart", a whole service in backticks, and plain
    // paths. The line after the blank one stands outside the table and must not be read.
    const auto table = PeersEffectsTable::fromMarkdown(
        head + "| postService `setFavorite`, `cancelFavorite` (and postService `delComment`) | a |\n" +
        "| Thrift cart `updateItem(s)`; orders `batch…`; the receiving's `saveAddress` | b |\n" +
        "| Thrift `oProductService.assessing`, the share service (`oShareService`), "
        "`/sid/feedService/vid/score/`, "
        "`/sns/login` | c |\n\nafter the table `notACall`\n");
    ASSERT_TRUE(table.error().isEmpty()) << table.error().toStdString();
    // Each true case has near misses beside it. getPost and getCart belong to services the table
    // names, but are not named themselves; updateItemz shows that updateItem(s) allows just the
    // one extra letter and is not a beginning; and oShareService accepts an arbitrary method
    // because the service is named as a whole.
    const struct {
        const char* service;
        const char* method;
        bool changes;
    } calls[] = {
        {"postService", "setFavorite", true},
        {"postService", "cancelFavorite", true},
        {"postService", "delComment", true},
        {"postService", "getPost", false},
        {"oCartService", "updateItem", true},
        {"oCartService", "updateItems", true},
        {"oCartService", "updateItemz", false},
        {"oCartService", "getCart", false},
        {"oOrderService", "batchCreateOrderWithEx", true},
        {"oReceivingService", "saveAddress", true},
        {"oProductService", "assessing", true},
        {"oProductService", "get", false},
        {"oShareService", "anything", true},
    };
    for (const auto& call : calls)
        EXPECT_EQ(table.changes(call.service, call.method), call.changes)
            << call.service << "." << call.method;
    // Paths are matched as written in the cell, closing slash included, and one cell may hold
    // several of them next to service names.
    EXPECT_TRUE(table.changesPath("/sid/feedService/vid/score/"));
    EXPECT_TRUE(table.changesPath("/sns/login"));
    // A service named as a whole is also found by its path. oProductService below is not, because
    // the table names just one of its methods and the path cannot say which method is being
    // called.
    EXPECT_TRUE(table.changesPath("/service/oShareService"));
    EXPECT_FALSE(table.changesPath("/service/oProductService"));
    EXPECT_FALSE(table.changesPath("/sns/logout"));
    // This name stands in the text after the table and has no service. If the reader ran on past
    // the table's end, this is where it would show.
    EXPECT_FALSE(table.changes("", "notACall"));

    // The first cell names a method with no service to attach it to, the second holds a name with
    // a space in it. Skipping either quietly would turn a changing call into an expected read, so
    // both must be reported.
    for (const char* cell : {"| `setFavorite` without its service | a |", "| postService `a b` | a |"}) {
        // Each faulty cell is the only row of an otherwise well-formed table, so the error can
        // come from nothing else.
        const auto unread = PeersEffectsTable::fromMarkdown(head + cell + "\n");
        EXPECT_FALSE(unread.error().isEmpty()) << cell;
    }
    // A document without the table is an error and not an empty table. An empty one would make
    // every call an expected read and leave the check for missing rows with nothing to look for.
    EXPECT_FALSE(PeersEffectsTable::fromMarkdown("no table here").error().isEmpty());
    // The samples above say nothing about docs/peers.md itself. This last check reads the real
    // table, on which both wire tests depend, and prints the reader's own message if a cell there
    // has become unreadable.
    EXPECT_TRUE(PeersEffectsTable::shared().error().isEmpty())
        << PeersEffectsTable::shared().error().toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
