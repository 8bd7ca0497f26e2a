// The XMPP session's receive router as one table: every sender address, type and body to what is
// stored, posted, counted and notified; a room's message without a stanza id; the notification of
// new messages on a fresh home.
#include "ChatSessionSupport.h"

#include "chat/GXChatBody.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatOutbox.h"
#include "chat/GXChatStore.h"
#include "chat/GXXMPPChatSession.h"
#include "peers/HttpTestServer.h"
#include "platform/LocalNotification.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemSound.h"
#include "platform/UserDefaults.h"
#include "services/GXServiceURLs.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTemporaryDir>

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace chat_session_testing;
using testing_support::spinUntil;

namespace {

// The receive router as one table: (sender address, type, body) to what happens.
// A room's message without a stanza id that comes again is recognised by its sender, time and
// text, and its screens hear of it once; one without a time of its own is stored each time.
TEST(GXXMPPChatSessionRouterTest, ARoomMessageWithoutAStanzaIdIsStoredOnce) {
    // The order of these objects matters: the inbox and the session hold pointers to the store,
    // and the session one to the host. Being declared later, they are destroyed first and do not
    // outlive what they point to.
    testing_support::ManualClock clock;
    testing_support::ScopedApplicationContext context(chatConfiguration(1));
    QTemporaryDir dir;
    FakeHost host;
    GXChatStore store(dir.path() + "/moraq.sqlite");
    GXChatInbox inbox(&store);
    inbox.setCurrentUser("me");
    GXXMPPChatSession session(&host);
    session.setStore(&store);
    session.setInbox(&inbox);
    // Counts what a room's screen would hear. The subscription hangs on the local observer object
    // and listens under the name that carries the circle id.
    int posted = 0;
    QObject watching;
    pf::NotificationCenter::defaultCenter().addObserver(&watching, "chatroomMsgc1",
                                                        [&](const pf::Notification&) { ++posted; });
    // Two forms of the same line, differing only in whether the relay gave it a time. Sender,
    // circle and text are equal, so the time alone decides whether a repeat can be recognised.
    const QVariantMap untimed{{"type", "1"}, {"idCircle", "c1"}, {"message", "hi room"}, {"codeUser", "u7"}};
    QVariantMap timed = untimed;
    timed.insert("timestamp", "1700000000999");
    // The number beside each body is the total expected after that step, not the increase. The
    // timed line gives 1 and, repeated, still 1; the untimed line gives 2 and then 3, because
    // without a time two equal texts could really have been said twice.
    for (const auto& [body, stored] :
         {std::pair{timed, 1}, std::pair{timed, 1}, std::pair{untimed, 2}, std::pair{untimed, 3}}) {
        session.routeMessage("103@localhost", "me@localhost/iphone", "chat", GXChatBody::toText(body),
                             QString(), false);
        // The notification follows the commit of the stored burst on the next turn of the loop.
        // Without this turn the posted count would lag behind the history.
        testing_support::spin();
        EXPECT_EQ(store.roomHistory("c1").size(), stored);
        // The same total serves both checks: a repeat that is not stored must not be announced
        // either, or an open room would show it twice.
        EXPECT_EQ(posted, stored);
    }
}

TEST(GXXMPPChatSessionRouterTest, RoutesEverySenderAndBodyAsTheTableSays) {
    testing_support::ManualClock clock;
    testing_support::ScopedApplicationContext context(chatConfiguration(1));
    QTemporaryDir dir;
    FakeHost host;
    GXChatStore store(dir.path() + "/moraq.sqlite");
    GXChatInbox inbox(&store);
    inbox.setCurrentUser("me");
    GXXMPPChatSession session(&host);
    session.setStore(&store);
    session.setInbox(&inbox);
    pf::SystemSound::resetForTesting();

    QStringList posted;
    auto& center = pf::NotificationCenter::defaultCenter();
    // Registered without a name, so one observer hears the different notifications and the prefix
    // filter picks those of the chat. They are kept in the order of posting, which the room case
    // below relies on.
    const auto token = center.addObserver(&posted, QString(), [&](const pf::Notification& n) {
        if (n.name.startsWith("chat") || n.name.startsWith("shutup")) posted << n.name;
    });

    // What can become of a packet: ignored, handed to the host as a notice, stored in a private
    // conversation, stored in a room, or turned into a signal to a room's screens with nothing
    // stored.
    enum class Outcome { Dropped, Notice, Private, Room, RoomSignal };
    struct Row {
        const char* name;
        const char* from;
        const char* type;
        QString body;
        Outcome outcome;
        const char* detail;  // notice type, private partner, room id or the signal posted
    };
    const auto json = [](const QVariantMap& map) { return GXChatBody::toText(map); };
    // Carries each field the room case checks afterwards: sender, name, owner flag and a time with
    // odd milliseconds, so that rounding to seconds would be noticed.
    const QString room1 = json({{"type", "1"},
                                {"idCircle", "c1"},
                                {"message", "hi room"},
                                {"codeUser", "u7"},
                                {"nameUser", "Seven"},
                                {"isCircleOwner", "1"},
                                {"timestamp", "1700000000999"}});
    // The address decides first: the domain must be localhost, and the user part picks the route,
    // with 102 going to the notices, 103 to the rooms, and 100, 101 and ordinary users to private
    // conversations. The body decides next: from 100 an extension of type 12 or -1 is kept and 13
    // is dropped, while from 103 the types 103, 105 and 106 are signals and not messages.
    const Row rows[] = {
        {"not a chat message", "u1@localhost/r", "normal", json({{"type", "1"}}), Outcome::Dropped, ""},
        {"no body", "u1@localhost/r", "chat", "", Outcome::Dropped, ""},
        {"no user part", "localhost", "chat", json({{"type", "1"}}), Outcome::Dropped, ""},
        {"private text", "u1@localhost/phone", "chat", json({{"type", "1"}, {"message", "hi"}}),
         Outcome::Private, "u1"},
        {"private from another domain", "u2@evil.example/x", "chat", json({{"type", "1"}}), Outcome::Dropped,
         ""},
        {"feedback user", "101@localhost", "chat", json({{"type", "1"}, {"message", "thanks"}}),
         Outcome::Private, "101"},
        {"system card type 12", "100@localhost", "chat",
         json({{"type", "1"}, {"extension", QVariantMap{{"type", "12"}}}}), Outcome::Private, "100"},
        {"system card type 13 dropped", "100@localhost", "chat",
         json({{"type", "1"}, {"extension", QVariantMap{{"type", "13"}}}}), Outcome::Dropped, ""},
        {"system without extension", "100@localhost", "chat",
         json({{"type", "1"}, {"message", "系统消息"}, {"extension", ""}}), Outcome::Private, "100"},
        {"system negative type", "100@localhost", "chat",
         json({{"type", "1"}, {"message", "系统消息"}, {"extension", QVariantMap{{"type", "-1"}}}}),
         Outcome::Private, "100"},
        {"spoofed system user", "100@evil.example", "chat",
         json({{"type", "1"}, {"extension", QVariantMap{{"type", "1"}}}}), Outcome::Dropped, ""},
        {"notice comment", "102@localhost", "chat", json({{"type", "1"}, {"message", "c"}}), Outcome::Notice,
         "1"},
        {"notice 13 still reaches the handlers' table", "102@localhost", "chat", json({{"type", "13"}}),
         Outcome::Notice, "13"},
        {"notice 16", "102@localhost/relay", "chat", json({{"type", "16"}}), Outcome::Notice, "16"},
        {"spoofed notice relay", "102@evil.example", "chat", json({{"type", "1"}}), Outcome::Dropped, ""},
        {"room message", "103@localhost/relay", "chat", room1, Outcome::Room, "c1"},
        {"room blacklisted", "103@localhost", "chat", json({{"type", "103"}, {"idCircle", "c2"}}),
         Outcome::RoomSignal, "chatroomBlackc2"},
        {"room no longer member", "103@localhost", "chat", json({{"type", "105"}, {"idCircle", "c2"}}),
         Outcome::RoomSignal, "chatroomQuitBlackc2"},
        {"room muted", "103@localhost", "chat", json({{"type", "106"}, {"idCircle", "c2"}}),
         Outcome::RoomSignal, "shutupNotificationc2"},
        {"spoofed room relay", "103@evil.example", "chat", room1, Outcome::Dropped, ""},
        {"room body not JSON", "103@localhost", "chat", "not json", Outcome::Dropped, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // What was posted is cleared for each row, but the store and the inbox keep growing
        // through the table. The checks therefore compare with counts taken just before the
        // packet.
        posted.clear();
        host.notices.clear();
        const int roomBefore = store.roomHistory("c1").size();
        const int listBefore = inbox.conversationList().size();
        int messagesBefore = 0;
        // The partner may not exist yet, in which case the count starts at 0. Partner 100 comes up
        // several times: its first stored card makes 1, the next kept message must make 2.
        if (auto c = inbox.getSpecificUser(row.detail)) messagesBefore = store.privateHistory(*c).size();
        session.routeMessage(row.from, "me@localhost/iphone", row.type, row.body, QString(), false);
        // A room's screens hear of a message once its burst is committed, on the loop's next turn.
        testing_support::spin();
        switch (row.outcome) {
            // A dropped packet must leave no trace: nothing posted, no notice, no room message and
            // no new conversation. Checking only one of these would miss a packet that took
            // another route.
            case Outcome::Dropped:
                EXPECT_TRUE(posted.isEmpty());
                EXPECT_TRUE(host.notices.isEmpty());
                EXPECT_EQ(store.roomHistory("c1").size(), roomBefore);
                EXPECT_EQ(inbox.conversationList().size(), listBefore);
                break;
            case Outcome::Notice:
                // Notices go to the host and not through the notification center, hence one entry
                // there and an empty list of posted names. Type 13, dropped when it is the
                // extension type of a system card, does pass here.
                ASSERT_EQ(host.notices.size(), 1);
                EXPECT_EQ(host.notices[0].value("type").toString(), row.detail);
                EXPECT_TRUE(posted.isEmpty());
                break;
            case Outcome::Private: {
                EXPECT_EQ(posted, QStringList{"chatMsg"});
                auto c = inbox.getSpecificUser(row.detail);
                ASSERT_TRUE(c);
                EXPECT_EQ(store.privateHistory(*c).size(), messagesBefore + 1);
                break;
            }
            case Outcome::Room: {
                // Two notifications in a fixed order: first the one with the circle id, for the
                // room's own screen, then the general one for those who follow all rooms.
                EXPECT_EQ(posted, (QStringList{QString("chatroomMsg") + row.detail, "chatroomMsg"}));
                const auto history = store.roomHistory(row.detail);
                ASSERT_EQ(history.size(), roomBefore + 1);
                const ChatMsg& m = history.last();
                EXPECT_EQ(m.m_senderId, "u7");
                EXPECT_EQ(m.m_isManager, 1);
                EXPECT_EQ(m.m_msgTime, 1700000000999LL);
                EXPECT_FALSE(m.m_flagRead);
                // A room message belongs to no private conversation, so its chatter stays 0. The
                // sender is linked separately through the row number in sender, and that row must
                // have taken the name from the packet.
                EXPECT_EQ(m.chatter, 0);
                ASSERT_TRUE(store.chatterByRow(m.sender));
                EXPECT_EQ(store.chatterByRow(m.sender)->f_name, "Seven");
                EXPECT_EQ(store.countUnreadCircleMessages("c1"), roomBefore + 1);
                break;
            }
            case Outcome::RoomSignal:
                // A signal reaches the screens under its own name, with the circle id at the end.
                // It must not turn into a message, so the history of c2 stays empty.
                EXPECT_EQ(posted, QStringList{row.detail});
                EXPECT_EQ(store.roomHistory("c2").size(), 0);
                break;
        }
    }
    // The list served as the observer's key, so this ends the subscription; the messages sent
    // below no longer add to it.
    center.removeObserver(&posted);
    (void)token;

    // Two private messages within 2 s remind once; after 2 s again. A reminder follows the commit of
    // its burst (the turn of the loop).
    clock.advance(GXChatSessionHost::kEnableTipDelayMs);
    // The host allows reminders only after its delay has run on the test clock, so that messages
    // arriving right after the start do not all sound. The checks below would count nothing
    // without it.
    ASSERT_TRUE(host.tip);
    pf::UserDefaults::standardUserDefaults().setBool(true, "voiceMode");
    // Sounds asked for so far are forgotten, so the counts below start from 0.
    pf::SystemSound::resetForTesting();
    session.routeMessage("u1@localhost", "me@localhost", "chat", json({{"type", "1"}, {"message", "hi"}}), {},
                         false);
    testing_support::spin();
    session.routeMessage("u1@localhost", "me@localhost", "chat", json({{"type", "1"}, {"message", "hi"}}), {},
                         false);
    testing_support::spin();
    // Two messages without any time between them give one sound. After the delay has passed a
    // third message makes it 2.
    EXPECT_EQ(pf::SystemSound::shared().requests().size(), 1);
    clock.advance(GXChatSessionHost::kEnableTipDelayMs);
    session.routeMessage("u1@localhost", "me@localhost", "chat", json({{"type", "1"}, {"message", "hi"}}), {},
                         false);
    testing_support::spin();
    EXPECT_EQ(pf::SystemSound::shared().requests().size(), 2);

    // Every reminder is also a notification outside the window: the text, or what kind of message.
    auto& notifications = pf::LocalNotificationCenter::shared();
    pf::LocalNotificationCenter::resetForTesting();
    // The notification is meant for a user who is not looking at the window, so the test has to
    // say that it is not in front.
    notifications.setInFrontForTesting(false);
    // A text is shown as it is. For a picture or a voice message the content is an address, which
    // would tell the reader nothing, so a word for its kind stands in its place.
    const std::pair<QVariantMap, QString> kinds[] = {
        {{{"type", "1"}, {"message", "明天见"}}, "明天见"},
        {{{"type", "2"}, {"message", "http://127.0.0.1/p.jpg"}}, "[图片]"},
        {{{"type", "3"}, {"message", "http://127.0.0.1/v.caf"}}, "[语音]"},
    };
    for (const auto& [body, shown] : kinds) {
        SCOPED_TRACE(shown.toStdString());
        // Moves past the reminder of the pass before, so that the first message of this kind is
        // allowed to remind again.
        clock.advance(GXChatSessionHost::kEnableTipDelayMs);
        session.routeMessage("u1@localhost", "me@localhost", "chat", json(body), {}, false);
        testing_support::spin();
        // Within the 2 s of a reminder: none.
        session.routeMessage("u1@localhost", "me@localhost", "chat", json(body), {}, false);
        testing_support::spin();
        ASSERT_FALSE(notifications.presented().isEmpty());
        EXPECT_EQ(notifications.presented().last().notification.alertBody, shown);
        EXPECT_FALSE(notifications.presented().last().notification.alertTitle.isEmpty());
    }
    // Six messages went in, two of each kind, and three notifications came out.
    EXPECT_EQ(notifications.presented().size(), std::size(kinds));
    // A text of blanks alone is none of the kinds a conversation draws: not kept, nor told.
    clock.advance(GXChatSessionHost::kEnableTipDelayMs);
    // The delay has been run out first, so a missing notification cannot be put down to the limit:
    // the count stays at 3 because of the blank text itself.
    session.routeMessage("u1@localhost", "me@localhost", "chat", json({{"type", "1"}, {"message", " "}}), {},
                         false);
    testing_support::spin();
    EXPECT_EQ(notifications.presented().size(), std::size(kinds));
    // The notification center is shared by the whole process, so what was presented here is
    // cleared before another test counts.
    pf::LocalNotificationCenter::resetForTesting();
}

// On a fresh home nobody is known by name: a new message's notification waits for its sender's
// profile and is titled with the sender's name, once; a known partner's shows at once.
TEST(GXXMPPChatSessionRouterTest, ANewMessagesNotificationIsTitledWithTheSendersNameOnAFreshHome) {
    using Reply = peers::HttpTestServer::Reply;
    peers::HttpTestServer server;
    ASSERT_TRUE(server.start());
    testing_support::ManualClock clock;
    // The test server's address goes into the configuration together with the chat settings, so
    // the profile look-up reaches this server.
    testing_support::ScopedApplicationContext context(
        testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl(), chatConfiguration(1)));
    FakeHost host;
    GXChatStore store(context.dataFolder() + "/moraq.sqlite");
    ASSERT_TRUE(store.conversationList("me").isEmpty());
    GXChatInbox inbox(&store);
    inbox.setCurrentUser("me");
    GXXMPPChatSession session(&host);
    session.setStore(&store);
    session.setInbox(&inbox);
    // The one partner whose name is stored beforehand. The row names "me" as the receiving
    // account, which ties it to the user signed in here, and it lets the last row of the table do
    // without a look-up.
    auto fay = store.newChatter();
    fay->f_id = "f1";
    fay->f_receiverId = "me";
    fay->f_name = "Fay";
    ASSERT_TRUE(store.saveChatter(*fay));
    pf::LocalNotificationCenter::resetForTesting();
    auto& center = pf::LocalNotificationCenter::shared();
    center.setInFrontForTesting(false);

    // The server matches requests by path, so the host is taken off the full address.
    const QString profile = QUrl(GXServiceURLs::findPersonUserInfo()).path();
    struct Row {
        const char* name;
        const char* sender;
        std::optional<Reply> reply;  // the profile look-up's answer; none: no look-up
        QString title;
    };
    // The reply for u9 is held back by 50 ms, which leaves time to see that nothing is shown yet.
    // A dropped connection and a profile without a name both have to end in the general title
    // "新消息", so the user is told in either case.
    const Row rows[] = {
        {"new partner", "u9", Reply::ok(QJsonObject{{"codeUser", "u9"}, {"nameUser", "Uma"}}).delay(50),
         "Uma"},
        {"new partner whose look-up fails", "u10", Reply::dropped(), "新消息"},
        {"new partner without a name", "u11", Reply::ok(QJsonObject{{"codeUser", "u11"}}), "新消息"},
        {"partner known by name", "f1", std::nullopt, "Fay"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.reply) server.reply("POST", profile, *row.reply);
        // Notifications add up over the rows, so each row is checked against the count it started
        // with.
        const qsizetype before = center.presented().size();
        // Without this step the reminder of the row before would suppress this one, and the wait
        // would run out for the wrong reason.
        clock.advance(GXChatSessionHost::kEnableTipDelayMs);
        session.routeMessage(QString(row.sender) + "@localhost/phone", "me@localhost/iphone", "chat",
                             GXChatBody::toText({{"type", "1"}, {"message", "在吗"}}),
                             "s-" + QString(row.sender), false);
        // Kept before anything is shown.
        ASSERT_TRUE(inbox.getSpecificUser(row.sender));
        // The message is already stored while its notification is still waiting for the name, so a
        // slow or failing look-up costs at most the title.
        EXPECT_EQ(store.privateHistory(*inbox.getSpecificUser(row.sender)).size(), 1);
        if (row.reply) {
            EXPECT_EQ(center.presented().size(), before);  // not before the name is known
            ASSERT_TRUE(spinUntil([&] { return center.presented().size() > before; }));
        }
        // One more turn after the first notification gives a second one the chance to appear; the
        // exact count that follows would then fail.
        testing_support::spin();
        ASSERT_EQ(center.presented().size(), before + 1);
        EXPECT_EQ(center.presented().last().notification.alertTitle, row.title);
        // Its thread is the sender's conversation.
        EXPECT_EQ(center.presented().last().notification.thread, row.sender);
        EXPECT_EQ(center.presented().last().notification.alertBody, "在吗");
    }
    pf::LocalNotificationCenter::resetForTesting();
}

// What a room line says of its sender's certification badge is the relay's word on it now: a
// line that names none takes the badge an earlier line named off the sender's row (a line without
// the field, from before, leaves it). Failed before: a badge once named stayed for good.
TEST(GXXMPPChatSessionRouterTest, ARoomLineSaysTheSendersBadgeAsItIsNow) {
    testing_support::ManualClock clock;
    testing_support::ScopedApplicationContext context(chatConfiguration(1));
    QTemporaryDir dir;
    FakeHost host;
    GXChatStore store(dir.path() + "/moraq.sqlite");
    GXXMPPChatSession session(&host);
    session.setStore(&store);
    // The optional tells three cases apart: no value leaves the field out of the line, an empty
    // string names no badge, and a text names one. The rows build on each other, since the badge
    // from the first must survive the second and be gone after the third.
    const struct {
        const char* name;
        std::optional<QString> badge;  // none: the line does not say
        QString held;
    } rows[] = {
        {"a badge named", QStringLiteral("http://campus/badge.png"), "http://campus/badge.png"},
        {"a line without the field", std::nullopt, "http://campus/badge.png"},
        {"none named", QString(), ""},
    };
    // Gives each line its own text and stanza id. Equal ones could be taken for a repeat of the
    // first line, and the later badge would not be looked at.
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QVariantMap line{
            {"type", "1"}, {"idCircle", "c1"}, {"message", QString::number(++n)}, {"codeUser", "u7"}};
        // The field is added only where the row has a value. Sending an empty one for the second
        // row would make it the same case as the third.
        if (row.badge) line.insert("userCertifyUrl", *row.badge);
        session.routeMessage("103@localhost", "me@localhost/iphone", "chat", GXChatBody::toText(line),
                             "line-" + QString::number(n), false);
        testing_support::spin();
        // The sender's row is read anew from the store after each line, so the check is on what
        // was saved and not on an object held in memory.
        const auto senders = store.loadChattersById("u7");
        ASSERT_TRUE(senders && !senders->isEmpty());
        EXPECT_EQ(senders->last()->f_certifyURL, row.held);
    }
}

// A room line of ours the relay withheld ("106", "103", "105" naming it) ends failed, whether the
// server's acknowledgement had counted it sent already or not; a packet naming another line, or
// none, changes nothing. Failed before: the line stayed sent.
TEST(GXXMPPChatSessionRouterTest, ARoomLineTheRelayWithheldEndsFailed) {
    testing_support::ManualClock clock;
    testing_support::ScopedApplicationContext context(chatConfiguration(1));
    QTemporaryDir dir;
    FakeHost host;
    GXChatStore store(dir.path() + "/moraq.sqlite");
    GXXMPPChatSession session(&host);
    session.setStore(&store);
    GXChatOutbox outbox(&store, &session, "me");
    // Records each state change the outbox reports, as row number and new state, so the test can
    // check both that a change was told and that it was told once.
    QList<std::pair<qint64, int>> told;
    QObject::connect(&outbox, &GXChatOutbox::stateChanged, [&](qint64 row, int state) {
        told.append({row, state});
    });
    // Stores a line of the user's own that already counts as sent, the harder starting point,
    // since the relay's refusal then has to take back a success. It returns the row number, which
    // is what the outbox reports, looked up by stanza id and sender.
    const auto ownLine = [&](const QString& id) {
        ChatMsg m;
        m.m_msgType = "1";
        m.m_msgContent = id;
        m.m_senderId = "me";
        m.m_circleId = "c1";
        m.m_needUpload = ChatMsg::kSent;
        m.m_stanzaId = id;
        EXPECT_TRUE(store.insertMessage(m));
        return store.messageByStanzaId(id, "me")->rowId;
    };
    // The type of the packet and the line it names vary separately. The first two rows send the
    // same "106" as the third but do not name the line, which shows that the name decides and not
    // the type alone.
    const struct {
        const char* name;
        const char* packet;
        const char* names;  // the line the packet names ("": none)
        int state;          // of the line "L"
    } rows[] = {
        {"a packet naming none", "106", "", ChatMsg::kSent},
        {"a packet naming another line", "106", "other", ChatMsg::kSent},
        {"muted", "106", "L", ChatMsg::kSendFailed},
        {"blacklisted", "103", "L", ChatMsg::kSendFailed},
        {"not a member", "105", "L", ChatMsg::kSendFailed},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new line for each row, L1 to L5, so a line that failed in one row does not affect the
        // next. In the table "L" stands for the id made here.
        const QString id = "L" + QString::number(++n);
        const qint64 line = ownLine(id);
        // Cleared after the line was inserted, so only changes caused by the packet are counted.
        told.clear();
        QVariantMap packet{{"type", row.packet}, {"idCircle", "c1"}};
        // With an empty name the field is left out altogether. "L" is replaced by the id of this
        // row's line, and "other" goes in as it is and matches no stored line.
        if (*row.names) packet.insert("idMessage", QString::fromLatin1(row.names) == "L" ? id : row.names);
        // The packet has a stanza id of its own, p1 to p5. The line it speaks of is found through
        // the field in the body, not through the id of the packet.
        session.routeMessage("103@localhost", "me@localhost/iphone", "chat", GXChatBody::toText(packet),
                             "p" + QString::number(n), false);
        testing_support::spin();
        // Read back from the store by row number, so the failure is known to be saved and would
        // still be shown after a restart.
        EXPECT_EQ(store.message(line)->m_needUpload, row.state);
        // A refused line must be reported exactly once with its new state, so that an open room
        // can redraw it. Where the packet does not concern the line, silence is as much a part of
        // the check as the unchanged state.
        if (row.state == ChatMsg::kSendFailed)
            EXPECT_EQ(told, (QList<std::pair<qint64, int>>{{line, ChatMsg::kSendFailed}}));
        else
            EXPECT_TRUE(told.isEmpty());
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
