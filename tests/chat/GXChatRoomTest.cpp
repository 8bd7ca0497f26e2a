// The circle chat room without widgets: its list (paging, read marks, retention), the text rate
// limit, who may be long-pressed, the moderators' marks per circle, the room notice model, its
// calls on a loopback peer, and room traffic through the relay of a real chat server.
#include "chat/GXChatRoomMessages.h"
#include "chat/GXChatRoomNotice.h"
#include "chat/GXChatRoomService.h"

#include "RoomChat.h"
#include "chat/GXChatBody.h"
#include "peers/HttpTestServer.h"
#include "platform/Clock.h"
#include "services/GXFileManager.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using testing_support::spinUntil;

class GXChatRoomTest : public ::testing::Test {
protected:
    // The peer must be listening before its base URL goes into the configuration, which is why the
    // context is an optional filled here rather than a plain member.
    void SetUp() override {
        ASSERT_TRUE(http.start());
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(http.baseUrl() + "/"));
        store = std::make_unique<GXChatStore>(dir.path() + "/moraq.sqlite");
    }
    // Inserts a room message whose send and receive times both grow with i, so the room's order
    // follows i. Without content the text names the index: i = 25 gives "m25" at time 1025.
    ChatMsg roomMessage(const QString& circle, const QString& sender, int i, const QString& type = "1",
                        const QString& content = {}) {
        ChatMsg m;
        m.m_circleId = circle;
        m.m_senderId = sender;
        m.m_msgType = type;
        m.m_msgContent = content.isEmpty() ? QString("m%1").arg(i) : content;
        m.m_msgTime = m.m_recvTime = 1000 + i;
        EXPECT_TRUE(store->insertMessage(m));
        return m;
    }
    // Members go in reverse order of declaration: the store closes first, then the context and the
    // peer, and the directory is removed only after them.
    testing_support::ManualClock clock{1767225600000LL};
    QTemporaryDir dir;
    HttpTestServer http;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<GXChatStore> store;
};

TEST_F(GXChatRoomTest, OpeningShowsTheNewestTwentyMarksAllReadAndPullsTwentyAtATime) {
    for (int i = 0; i < 45; ++i) roomMessage("c1", "u1", i);
    for (int i = 0; i < 20; ++i) roomMessage("c2", "u1", i);
    // All 45 start unread; without this check the zero after loading would prove nothing.
    ASSERT_EQ(store->countUnreadCircleMessages("c1"), 45);
    GXChatRoomMessages room(store.get(), "c1", "me");
    room.load();
    EXPECT_EQ(room.messages().size(), 20);
    // Of m0 to m44 the newest twenty are m25 to m44, listed oldest first.
    EXPECT_EQ(room.messages().first().m_msgContent, "m25");
    EXPECT_EQ(room.messages().last().m_msgContent, "m44");
    // Every stored message of the room is read, even those never listed; another room is not.
    EXPECT_EQ(store->countUnreadCircleMessages("c1"), 0);
    EXPECT_EQ(store->countUnreadCircleMessages("c2"), 20);
    // Behind the first page lie 25 messages: the first pull brings m5 to m24, the second m0 to m4,
    // and the third finds nothing and returns 0.
    QList<int> pulled;
    for (int i = 0; i < 3; ++i) pulled << room.pullOlder();
    EXPECT_EQ(pulled, (QList<int>{20, 5, 0}));
    EXPECT_EQ(room.messages().size(), 45);
    EXPECT_EQ(room.messages().first().m_msgContent, "m0");

    // A room of exactly one page: the first load is full, yet nothing lies behind it, so a full
    // page must not be taken as a sign of more.
    GXChatRoomMessages exact(store.get(), "c2", "me");
    exact.load();
    EXPECT_EQ(exact.messages().size(), 20);
    EXPECT_EQ(exact.pullOlder(), 0);
}

TEST_F(GXChatRoomTest, LeavingKeepsTheNewestHundredListedAndDeletesTheOthersMedia) {
    // The media folders must exist before a file can be written at the path derived from the
    // picture's address.
    GXFileManager::createAllPath();
    const QString picture = "http://files.example/p0.jpg";
    const QString path = GXFileManager::chatFilePathForURL(QUrl(picture));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jpeg");
    file.close();
    // The message's content is the picture's address; that alone ties the row to the file written
    // above, and by it the trim finds what to delete.
    roomMessage("c1", "u1", 0, "2", picture);
    for (int i = 1; i < 150; ++i) roomMessage("c1", "u1", i);
    GXChatRoomMessages room(store.get(), "c1", "me");
    // Loading lists 20 and every pull adds 20, so the loop passes 120 and stops at 140, not at
    // 130. Listed are then m10 to m149; m0 to m9 remain only in the store.
    room.load();
    while (room.messages().size() < 130) room.pullOlder();
    // 140 listed, 10 held back: the 40 oldest listed go, the held-back ones stay.
    EXPECT_EQ(room.messages().size(), 140);
    // Of the 140 listed the newest hundred, m50 to m149, stay and m10 to m49 go. With the ten
    // never listed, 110 rows remain.
    EXPECT_EQ(room.trimOnLeave(), 40);
    const QList<ChatMsg> left = store->roomHistory("c1");
    EXPECT_EQ(left.size(), 110);
    // The gap shows between neighbours: index 9 is the last message held back, index 10 the first
    // of the hundred kept.
    EXPECT_EQ(left[9].m_msgContent, "m9");
    EXPECT_EQ(left[10].m_msgContent, "m50");
    EXPECT_TRUE(QFile::exists(path));  // its message was held back
    GXChatRoomMessages all(store.get(), "c1", "me");
    all.load();
    // Pulls until nothing older is left, so that all 110 are listed and the picture's message is
    // within reach of the trim.
    while (all.pullOlder() > 0) {
    }
    // Now m0 to m9 are the ten beyond the hundred; the picture's message is m0, so its file goes
    // with it.
    EXPECT_EQ(all.trimOnLeave(), 10);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(GXChatRoomTest, ATextWithinFiveSecondsOfTheLastAcceptedIsRefused) {
    GXChatRoomMessages room(store.get(), "c1", "me");
    // True means the text may be sent, and that answer also starts the five seconds anew.
    EXPECT_TRUE(room.determineFrequentlyMessage());  // a fresh room never refuses the first
    clock.advance(4900);
    EXPECT_FALSE(room.determineFrequentlyMessage());
    // Exactly 5000 ms is enough, so the limit refuses only what is below it. Had the refusal at
    // 4900 restarted the wait, only 100 ms would have passed here.
    clock.advance(100);  // 5.0 s after the accepted one; the refused one did not count
    EXPECT_TRUE(room.determineFrequentlyMessage());
    // Counted from the second accepted text, not from the first: 4999 ms is one short.
    clock.advance(4999);
    EXPECT_FALSE(room.determineFrequentlyMessage());
}

TEST_F(GXChatRoomTest, LongPressEligibilityByRoleSenderAndType) {
    // The rows fix these rules: a viewer who does not moderate gets nothing, nobody gets it on an
    // own message, and the owner gets it on everyone else's. A vice-owner gets nothing on the
    // owner's messages, and on another vice-owner's only for picture and voice, not for text.
    struct Row {
        const char* name;
        bool isManager;  // the viewer is a vice-owner
        bool enable;     // the viewer moderates
        int senderRole;  // 1 owner, 2 vice-owner, 0 member
        const char* sender;
        const char* type;
        bool expected;
    } rows[] = {
        {"owner on a member's text", false, true, 0, "u1", "1", true},
        {"owner on a vice-owner's text", false, true, 2, "u1", "1", true},
        {"owner on a vice-owner's picture", false, true, 2, "u1", "2", true},
        {"owner on own text", false, true, 1, "me", "1", false},
        {"owner on own picture", false, true, 1, "me", "2", false},
        {"vice-owner on the owner's text", true, true, 1, "u1", "1", false},
        {"vice-owner on the owner's picture", true, true, 1, "u1", "2", false},
        {"vice-owner on the owner's voice", true, true, 1, "u1", "3", false},
        {"vice-owner on another vice-owner's text", true, true, 2, "u1", "1", false},
        {"vice-owner on another vice-owner's picture", true, true, 2, "u1", "2", true},
        {"vice-owner on another vice-owner's voice", true, true, 2, "u1", "3", true},
        {"vice-owner on a member's text", true, true, 0, "u1", "1", true},
        {"vice-owner on own voice", true, true, 2, "me", "3", false},
        {"member on a member's text", false, false, 0, "u1", "1", false},
        {"member on a member's picture", false, false, 0, "u1", "2", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ChatMsg m;
        // On a message m_isManager holds the sender's role as a number, 0 to 2, while the row's
        // isManager is a plain yes or no about the viewer.
        m.m_isManager = row.senderRole;
        m.m_senderId = row.sender;
        m.m_msgType = row.type;
        EXPECT_EQ(GXChatRoomMessages::headerLongPressEnabled(m, "me", row.isManager, row.enable),
                  row.expected);
    }
}

// A member muted or blacklisted in one circle's room is neither in another circle's room.
TEST_F(GXChatRoomTest, ModeratorsMarksBelongToOneCircle) {
    // The same user needs a message in both rooms: a mark counts only with a listed message of the
    // user, so without one in c2 the checks on the second room would pass for the wrong reason.
    roomMessage("c1", "u1", 0);
    roomMessage("c2", "u1", 0);
    GXChatRoomMessages first(store.get(), "c1", "me");
    GXChatRoomMessages second(store.get(), "c2", "me");
    first.load();
    second.load();
    first.setMuted("u1", true);
    first.setBlacklisted("u1");
    EXPECT_TRUE(first.isMuted("u1"));
    EXPECT_TRUE(first.isBlacklisted("u1"));
    EXPECT_FALSE(second.isMuted("u1"));
    EXPECT_FALSE(second.isBlacklisted("u1"));
    // Kept in the store: a new room of the first circle still knows.
    GXChatRoomMessages again(store.get(), "c1", "me");
    again.load();
    EXPECT_TRUE(again.isMuted("u1"));
    // Lifting the mute must leave the blacklist mark alone; the two are kept apart.
    again.setMuted("u1", false);
    EXPECT_FALSE(again.isMuted("u1"));
    EXPECT_TRUE(again.isBlacklisted("u1"));
    // Without a listed message of the user nothing counts.
    EXPECT_FALSE(again.isMuted("u9"));
}

TEST_F(GXChatRoomTest, NoticeModelReadsComparesAndChecks) {
    // A notice holds its times in seconds as doubles, hence the division. The day's bounds are
    // built in local time, as the notice's default span is expected to be.
    const double now = QDateTime(QDate(2026, 1, 1), QTime(10, 30)).toMSecsSinceEpoch() / 1000.0;
    const double today0 = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).toMSecsSinceEpoch() / 1000.0;
    const double today2359 = QDateTime(QDate(2026, 1, 1), QTime(23, 59)).toMSecsSinceEpoch() / 1000.0;
    EXPECT_FALSE(GXChatRoomNotice::roomNoticeFromDic(QVariant()));
    // The reply's times are milliseconds and may come as a string or as a number; both become
    // seconds with the fraction kept, so "1767225600123" reads as 1767225600.123.
    const auto read = GXChatRoomNotice::roomNoticeFromDic(QVariantMap{{"content", "公告"},
                                                                      {"isShowNotice", 1},
                                                                      {"timeBegin", "1767225600123"},
                                                                      {"timeEnd", 1767229200000.0}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->content, "公告");
    EXPECT_TRUE(read->show);
    EXPECT_DOUBLE_EQ(read->startTime, 1767225600.123);
    EXPECT_DOUBLE_EQ(read->endTime, 1767229200.0);

    // A load without data keeps the screen's circle and today's span.
    const GXChatRoomNotice blank = GXChatRoomNotice::fromLoadReply(QVariant(), "31", now);
    EXPECT_EQ(blank.circleid, "31");
    EXPECT_DOUBLE_EQ(blank.startTime, today0);
    EXPECT_DOUBLE_EQ(blank.endTime, today2359);
    // The first field saved is the circle, so a notice saved after a load without data still names
    // its room.
    EXPECT_EQ(blank.saveFields().first().second, "31");
    // Missing times become today's; present ones are kept.
    const GXChatRoomNotice partial = GXChatRoomNotice::fromLoadReply(
        QVariantMap{{"content", "x"}, {"timeEnd", "1767229200000"}}, "31", now);
    EXPECT_DOUBLE_EQ(partial.startTime, today0);
    EXPECT_DOUBLE_EQ(partial.endTime, 1767229200.0);

    // Equality compares what the moderator can edit: another notice id makes no difference, while
    // the shown flag and the content do.
    GXChatRoomNotice edited = partial;
    edited.noticeid = "other";
    EXPECT_TRUE(edited.isEqualToNotice(partial));
    edited.show = true;
    EXPECT_FALSE(edited.isEqualToNotice(partial));
    // Put back so that the content is the only difference left; an absent content is not equal to
    // "x".
    edited.show = false;
    edited.content.reset();
    EXPECT_FALSE(edited.isEqualToNotice(partial));

    // An empty problem means the notice may be saved. Length counts QString units, not bytes: 140
    // of the character 0x4e00 pass although they take 420 bytes in UTF-8. Empty text is refused
    // ticked or not, with a different message for each, and an end equal to the begin is allowed.
    struct Row {
        const char* name;
        QString text;
        bool ticked;
        double start, end;
        const char* problem;
    } rows[] = {
        {"140 units", QString(140, QChar(0x4e00)), false, 10, 20, ""},
        {"141 units", QString(141, 'a'), false, 10, 20, "公告内容不能超过140个字"},
        {"empty, ticked", "", true, 10, 20, "公告内容为空时无法显示，请填写公告内容"},
        {"empty, unticked", "", false, 10, 20, "还没有公告内容哦"},
        {"end a minute before begin", "x", true, 120, 60, "结束时间不能早于开始时间"},
        {"end equal to begin", "x", true, 60, 60, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GXChatRoomNotice::saveProblem(row.text, row.ticked, row.start, row.end),
                  QString::fromUtf8(row.problem));
    }
}

TEST_F(GXChatRoomTest, NoticeSaveSendsWholeMillisecondsAndModerationReadsEveryReply) {
    http.reply("POST", "/sid/circleService/vid/modifyCircleNotice", HttpTestServer::Reply::ok());
    GXChatRoomNotice notice = GXChatRoomNotice::blank("31", 1767225600.0);
    notice.content = "今晚八点";
    notice.show = true;
    // A double of this size holds .123 only approximately, so times 1000 it may land just below
    // the whole number. Cutting off the fraction could then lose a millisecond; the request must
    // carry exactly ...123 and ...999.
    notice.startTime = 1767225600.123;
    notice.endTime = 1767229200.999;
    std::optional<GXChatRoomService::Reply> saved;
    QObject owner;
    GXChatRoomService::saveNotice(
        &owner, notice, [&](const GXChatRoomService::Reply& reply, const ServiceFailure&) { saved = reply; });
    // The reply arrives through the event loop, so the test has to turn it until the callback has
    // filled the optional.
    ASSERT_TRUE(spinUntil([&] { return saved.has_value(); }));
    EXPECT_TRUE(saved->accepted);
    const auto request = http.lastRequest();
    EXPECT_EQ(request.formField("idCircle"), "31");
    EXPECT_EQ(request.formField("isShowNotice"), "1");
    EXPECT_EQ(request.formField("timeBegin"), "1767225600123");
    EXPECT_EQ(request.formField("timeEnd"), "1767229200999");
    // Thirteen digits and nothing else: no decimal point and no exponent from formatting a double.
    EXPECT_EQ(request.formField("timeBegin").size(), 13);

    // The mute call: fields in order; an empty body is a refusal, not a transport failure.
    struct Row {
        const char* name;
        HttpTestServer::Reply reply;
        // Three separate answers: whether the body held an envelope, whether the server agreed,
        // and whether the call itself failed. A refusal has an envelope without acceptance, an
        // empty body has neither yet is no failure, and only the status 500 counts as one.
        bool envelope, accepted, failed;
        const char* msg;
    } rows[] = {
        {"accepted with a message", HttpTestServer::Reply::envelope(1, 1, "已禁言"), true, true, false,
         "已禁言"},
        {"refused", HttpTestServer::Reply::envelope(0, 1), true, false, false, ""},
        {"empty body", HttpTestServer::Reply::raw(QByteArray(), "application/json"), false, false, false, ""},
        {"server error", HttpTestServer::Reply::withStatus(500, "oops"), false, false, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Replaces the route's reply for this row; the call under test stays the same throughout.
        http.reply("POST", "/sid/circleService/vid/postCircleMemShutup", row.reply);
        std::optional<std::pair<GXChatRoomService::Reply, bool>> got;
        GXChatRoomService::shutup(&owner, "31", "u1", true,
                                  [&](const GXChatRoomService::Reply& reply, const ServiceFailure& failure) {
                                      got = {reply, bool(failure)};
                                  });
        ASSERT_TRUE(spinUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->first.hasEnvelope, row.envelope);
        EXPECT_EQ(got->first.accepted, row.accepted);
        EXPECT_EQ(got->first.msg, QString::fromUtf8(row.msg));
        EXPECT_EQ(got->second, row.failed);
        // Compared as one string, so the order of the fields counts as well as their values; true
        // goes out as 1.
        EXPECT_EQ(http.lastRequest().body, "codeUser=u1&flagShutup=1&idCircle=31");
    }
}

// Room traffic through the relay "103": a member's text reaches the other member stored unread
// with the sender's role, and a failed room text resent from its mark goes back to the room, never
// to a person.
TEST_F(GXChatRoomTest, RoomTextsTravelThroughTheRelayAndAResendGoesBackToTheRoom) {
    ROOMCHAT_REQUIRE_SERVER();
    auto relay = roomchat::startRelay();
    const QString aliceCode = roomchat::newAccount("rma");
    const QString bobCode = roomchat::newAccount("rmb");
    // Each account has its own store file, so what Bob's store holds can only have come over the
    // chat server.
    roomchat::App alice(aliceCode, dir.path() + "/a.sqlite");
    roomchat::App bob(bobCode, dir.path() + "/b.sqlite");
    // Members and roles are set before anything is sent: the relay passes a text on to the members
    // and gives it the sender's role, here 2 for Alice.
    relay->setRoomMembers("c7", {aliceCode, bobCode});
    relay->setRoomRoles("c7", {{aliceCode, 2}});
    // All three must be online first, or the text could be sent while the relay or Bob is not
    // there to take it.
    ASSERT_TRUE(
        spinUntil([&] { return relay->isOnline() && alice.session.isOnline() && bob.session.isOnline(); }));

    // Returns at once with the text stored as sending; its arrival at Bob and Alice's sent state
    // are waited for separately, since either may come first.
    const ChatMsg sent = alice.outbox->sendRoomText("c7", "大家好");
    EXPECT_EQ(sent.m_needUpload, ChatMsg::kTextSending);
    ASSERT_TRUE(spinUntil([&] { return bob.store.roomHistory("c7").size() == 1; }));
    ASSERT_TRUE(spinUntil([&] { return alice.store.message(sent.rowId)->m_needUpload == ChatMsg::kSent; }));
    const ChatMsg got = bob.store.roomHistory("c7").first();
    EXPECT_EQ(got.m_msgContent, "大家好");
    EXPECT_EQ(got.m_senderId, aliceCode);
    // The 2 given to Alice in the relay's roles, carried with the text into Bob's row.
    EXPECT_EQ(got.m_isManager, 2);
    EXPECT_FALSE(got.m_flagRead);
    EXPECT_EQ(bob.store.countUnreadCircleMessages("c7"), 1);

    // A text that failed (state 3) and is resent from its mark.
    ChatMsg failed;
    // Written straight into the store as a failed send would have left it. The circle id is set
    // and no conversation is, which is how the resend can tell that it belongs to a room.
    failed.m_msgType = "1";
    failed.m_msgContent = "再说一次";
    failed.m_senderId = aliceCode;
    failed.m_circleId = "c7";
    failed.m_needUpload = ChatMsg::kSendFailed;
    // A fresh id, because the store takes a message with a known stanza id for a redelivery and
    // does not store it twice.
    failed.m_stanzaId = GXXMPPChatSession::newStanzaId();
    failed.m_msgTime = failed.m_recvTime = 5000;
    ASSERT_TRUE(alice.store.insertMessage(failed));
    // Taken before the resend, so that the count afterwards shows exactly one more pass through
    // the relay.
    const int relayedBefore = relay->relayed();
    alice.outbox->resend(failed.rowId);
    ASSERT_TRUE(spinUntil([&] { return bob.store.roomHistory("c7").size() == 2; }));
    EXPECT_EQ(relay->relayed(), relayedBefore + 1);
    EXPECT_EQ(bob.store.roomHistory("c7").last().m_msgContent, "再说一次");
    EXPECT_TRUE(bob.inbox.conversationList().isEmpty());  // nothing arrived as a private message
    // The same row moves from failed to sent; the resend is followed by the row id it was called
    // with.
    ASSERT_TRUE(spinUntil([&] { return alice.store.message(failed.rowId)->m_needUpload == ChatMsg::kSent; }));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
