/*
 * Runs a chat inbox on a fresh SQLite store and checks what incoming messages, friend syncs and
 * greetings leave in its conversations. Messages go in as maps through chatMsgComing(), sync
 * entries through handleFriends() or a local HTTP server, and results are read back from the inbox
 * and the store. The inbox hands out shared conversation objects, so several tests keep one and
 * expect later changes to show in it. The signed-in user comes from process-wide defaults, which
 * are set before an inbox is built and cleared afterwards. Signals and network answers need turns
 * of the event loop before they can be checked.
 */
#include "chat/GXChatInbox.h"

#include "FullDisk.h"

#include "chat/GXChatBody.h"
#include "chat/GXChatStore.h"
#include "peers/HttpTestServer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "services/GXServiceURLs.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

// A chat-friend entry as the sync reads it from the server's list.
GXUserChatFriend chatFriend(const QString& code, const QString& name, int sex, const QString& urlHead,
                            const QString& urlAuthIcon, const QString& lastMsg, qint64 time,
                            const QString& flagRS, const QString& flagDel) {
    GXUserChatFriend entry;
    entry.setCode(code);
    entry.setName(name);
    entry.setSex(sex);
    entry.setUrlHead(QUrl(urlHead));
    entry.setUrlAuthIcon(urlAuthIcon);
    entry.setLastMsg(lastMsg);
    // The time travels as decimal text, so 0 becomes "0" and not an empty string.
    entry.setLastMsgTime(QString::number(time));
    entry.setFlagRS(flagRS);
    entry.setFlagDel(flagDel);
    return entry;
}

// Gives a test an empty store and an inbox for the user "me". The sync tests below derive from it
// and wrap its set-up and tear-down with a server.
class GXChatInboxTest : public ::testing::Test {
protected:
    // The user name is stored before the inbox is built, and it matches the receiverId that
    // receive() puts in its messages.
    void SetUp() override {
        pf::UserDefaults::standardUserDefaults().setObject("me", "username");
        store = std::make_unique<GXChatStore>(dir.path() + "/moraq.sqlite");
        inbox = std::make_unique<GXChatInbox>(store.get());
    }
    // The defaults outlive the fixture, so a name left here would still be signed in for the next
    // test of the process.
    void TearDown() override { pf::UserDefaults::standardUserDefaults().removeObjectForKey("username"); }

    // Delivers one message addressed to "me" and returns what the inbox answers. Without a
    // stanzaId the message carries an empty one, and recv stays the same from call to call unless
    // given, so a test that depends on message times has to put a timestamp in the body.
    bool receive(const QString& sender, const QVariantMap& body, const QString& stanzaId = {},
                 qint64 recv = 1700000000000LL) {
        return inbox->chatMsgComing({{"senderId", sender},
                                     {"receiverId", "me"},
                                     {"msgBody", GXChatBody::toText(body)},
                                     {"recvtime", recv},
                                     {"stanzaId", stanzaId}});
    }

    testing_support::ManualClock clock;
    // Members go in reverse order: the inbox before the store it points to, and the store before
    // the folder that holds its database file.
    QTemporaryDir dir;
    std::unique_ptr<GXChatStore> store;
    std::unique_ptr<GXChatInbox> inbox;
};

TEST_F(GXChatInboxTest, IncomingMessagesCountUnreadUnlessTheirConversationIsOpen) {
    ASSERT_TRUE(receive("u1", {{"type", "1"}, {"message", "hi"}, {"timestamp", "1700000000123"}}, "s1"));
    ASSERT_TRUE(receive("u1", {{"type", "1"}, {"message", "again"}, {"timestamp", "1700000000124"}}, "s2"));
    // This object is kept to the end of the test. The counts read from it later are current
    // without another lookup because the inbox updates the same object.
    auto u1 = inbox->getSpecificUser("u1");
    ASSERT_TRUE(u1);
    EXPECT_EQ(u1->f_name, "");  // until the profile arrives
    EXPECT_EQ(u1->f_gender, "0");
    EXPECT_EQ(u1->f_unreadCount, 2);
    // The time is the body's own 1700000000124, not the 1700000000000 that receive() passes as
    // recvtime.
    EXPECT_EQ(u1->f_msgTime, 1700000000124LL);
    const auto summary = store->latestMessage(*u1);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->m_msgContent, "again");
    EXPECT_EQ(summary->m_senderId, "u1");

    // The open conversation: unread unchanged, the screen hears of it on the next turn.
    QList<qint64> transferred;
    // Connected only now, so the two messages above cannot be in the list.
    QObject::connect(inbox.get(), &GXChatInbox::transferMsg, [&](qint64 row) { transferred << row; });
    inbox->setCurrentChaterId("u1");
    ASSERT_TRUE(receive("u1", {{"type", "1"}, {"message", "seen"}}, "s3"));
    // Nothing may arrive inside chatMsgComing() itself; the signal needs the event loop, which
    // spin() runs next.
    EXPECT_TRUE(transferred.isEmpty());
    testing_support::spin();
    EXPECT_EQ(transferred.size(), 1);
    EXPECT_EQ(u1->f_unreadCount, 2);
    EXPECT_EQ(store->latestMessage(*u1)->m_msgContent, "seen");

    // A redelivery is kept once and changes nothing.
    ASSERT_TRUE(receive("u1", {{"type", "1"}, {"message", "hi"}}, "s1"));
    // The three rows are "hi", "again" and "seen". The repeated "hi" has no timestamp in its body
    // this time, so its stanza id "s1" is what identifies it.
    EXPECT_EQ(store->privateHistory(*u1).size(), 3);
    EXPECT_EQ(inbox->unreadTotal(), 2);
}

// A message without a stanza id that comes again (the server sends again what it was not told
// handled, stored meanwhile or not) is recognised by its sender, time and body; a body without a
// time of its own says nothing to recognise it by, and is stored each time.
TEST_F(GXChatInboxTest, AMessageWithoutAStanzaIdIsRecognisedByWhatItCarries) {
    const QVariantMap hello{{"type", "1"}, {"message", "hello"}, {"timestamp", "1700000000123"}};
    // storedBefore is the answer expected from the inbox: true when the message is already in the
    // store, which also means that neither a row nor an unread count is added.
    struct Case {
        const char* name;
        QVariantMap body;
        qint64 recv;
        bool storedBefore;
    };
    // The rows run in order against one store, so each is compared with what the earlier ones
    // left. After the first hello the stored count goes 1, 2, 3, 4, 5: the first row adds nothing
    // and the other four add one each.
    const Case cases[] = {
        {"the same message again", hello, 1700000000500LL, true},
        {"the same words a millisecond later",
         {{"type", "1"}, {"message", "hello"}, {"timestamp", "1700000000124"}},
         1700000000600LL,
         false},
        {"another kind with the same words",
         {{"type", "2"}, {"message", "hello"}, {"timestamp", "1700000000123"}},
         1700000000700LL,
         false},
        {"no time of its own", {{"type", "1"}, {"message", "hello"}}, 1700000000800LL, false},
        {"no time of its own, again", {{"type", "1"}, {"message", "hello"}}, 1700000000800LL, false},
    };
    // Received at 1700000000400 while its repeat below comes at 1700000000500, so the receive time
    // cannot be part of what identifies a message.
    ASSERT_TRUE(receive("u1", hello, {}, 1700000000400LL));
    int stored = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected answer, so a call that leaves the output
        // untouched fails the check.
        bool storedBefore = !c.storedBefore;
        // These maps have no stanzaId key at all, whereas receive() passes an empty one; both must
        // count as having no id.
        ASSERT_TRUE(inbox->chatMsgComing({{"senderId", "u1"},
                                          {"receiverId", "me"},
                                          {"msgBody", GXChatBody::toText(c.body)},
                                          {"recvtime", c.recv}},
                                         &storedBefore));
        EXPECT_EQ(storedBefore, c.storedBefore);
        if (!c.storedBefore) ++stored;
        const auto u1 = inbox->getSpecificUser("u1");
        EXPECT_EQ(store->privateHistory(*u1).size(), stored);
        // No conversation is open here, so unread grows in step with the stored rows.
        EXPECT_EQ(u1->f_unreadCount, stored);
    }
    // Another sender's same message is its own.
    bool storedBefore = true;
    // Type, words and timestamp equal the first hello, leaving the sender as the difference. The
    // output starts as true so that the false below must come from the call.
    ASSERT_TRUE(inbox->chatMsgComing(
        {{"senderId", "u2"}, {"receiverId", "me"}, {"msgBody", GXChatBody::toText(hello)}, {"recvtime", 1}},
        &storedBefore));
    EXPECT_FALSE(storedBefore);
}

// A batch the disk refuses leaves the conversations as stored: the rows the messages tab holds
// keep their stored counts, and a conversation made in it (the system's) is made again once the
// disk has room, even when another partner's first message comes first.
TEST(GXChatInboxFullDiskTest, ARefusedBatchLeavesTheConversationsAsStored) {
    testing_support::ManualClock clock;
    QTemporaryDir dir;
    FullDisk disk(dir.path());
    pf::UserDefaults::standardUserDefaults().setObject("me", "username");
    // A guard object clears the user name even when an ASSERT leaves the test early. This test has
    // no fixture whose TearDown could do it.
    const struct Forget {
        ~Forget() { pf::UserDefaults::standardUserDefaults().removeObjectForKey("username"); }
    } forget;
    {
        // The inner block closes the inbox and the store before the disk and its folder go away.
        GXChatStore store(dir.path() + "/moraq.sqlite");
        GXChatInbox inbox(&store);
        // Delivers one message in a batch of its own and is true only if opening the batch, taking
        // the message and committing all succeed. The commit stands first in the final condition
        // so that it runs even when the message was refused; the other way round, a refusal would
        // leave the batch open for the next call.
        const auto receive = [&](const QString& sender, const QString& words, const QString& id,
                                 qint64 time) {
            if (!store.beginBatch()) return false;
            const bool kept = inbox.chatMsgComing(
                {{"senderId", sender},
                 {"receiverId", "me"},
                 {"msgBody", GXChatBody::toText({{"type", "1"}, {"message", words}, {"timestamp", time}})},
                 {"recvtime", time},
                 {"stanzaId", id}});
            return store.commitBatch() && kept;
        };
        ASSERT_TRUE(receive("u1", "first", "s1", 1000));
        const auto tab = inbox.conversationList();  // held, as the messages tab holds its rows
        // One row, so tab[0] is u1's conversation for the rest of the test.
        ASSERT_EQ(tab.size(), 1);

        disk.setFull(true);
        // The system conversation does not exist yet, so this refused batch covers the making of
        // the conversation as well as its message.
        EXPECT_FALSE(receive(Chatter::kSystemUser, "system while full", {}, 2000));
        EXPECT_FALSE(receive("u1", "while full", "s2", 2001));
        disk.setFull(false);
        // Read through the object held since before the failure: still 1 and 1000, not the 2 and
        // 2001 that the refused message would have given.
        EXPECT_EQ(tab[0]->f_unreadCount, 1);
        EXPECT_EQ(tab[0]->f_msgTime, 1000);

        // u2 comes before the system message on purpose. A system conversation remembered from the
        // refused batch would have no stored row behind it, and the row u2 gets could be mistaken
        // for it; the texts per partner below would show such a mix-up.
        ASSERT_TRUE(receive("u2", "a new partner", "s3", 3000));
        ASSERT_TRUE(receive(Chatter::kSystemUser, "system while full", {}, 2000));
        // Same id and time as the refused attempt. It must be taken as new, since nothing of that
        // attempt was stored.
        ASSERT_TRUE(receive("u1", "while full", "s2", 2001));
        // Lists the message texts stored for a partner, or nothing if there is no such
        // conversation, so a missing conversation shows up as a failed comparison and not as a
        // null access.
        const auto texts = [&](const QString& partner) {
            QStringList found;
            if (const auto c = inbox.getSpecificUser(partner)) {
                for (const ChatMsg& m : store.privateHistory(*c)) found << m.m_msgContent;
            }
            return found;
        };
        EXPECT_EQ(texts(Chatter::kSystemUser), QStringList{"system while full"});
        EXPECT_EQ(texts("u2"), QStringList{"a new partner"});
        EXPECT_EQ(texts("u1"), (QStringList{"first", "while full"}));
        EXPECT_EQ(tab[0]->f_unreadCount, 2);
        // Two unread from u1, one from u2 and one from the system.
        EXPECT_EQ(store.unreadTotal("me"), 4);
        // The summary is checked apart from the history, because it is read separately and could
        // belong to the wrong conversation while the messages are right.
        for (const auto& [partner, newest] : {std::pair{QString(Chatter::kSystemUser), "system while full"},
                                              std::pair{QString("u2"), "a new partner"}}) {
            const auto c = inbox.getSpecificUser(partner);
            ASSERT_TRUE(c);
            const auto summary = store.latestMessage(*c);
            ASSERT_TRUE(summary);
            EXPECT_EQ(summary->m_msgContent, newest);
        }
    }
}

TEST_F(GXChatInboxTest, SystemMessagesRecreateTheirConversationWithTheCard) {
    // The numbers are given as text, the image as a null value and the url as an empty string, to
    // check how the card's fields are converted.
    const QVariantMap card{{"type", "1"},
                           {"message", "card"},
                           {"extension", QVariantMap{{"type", "12"},
                                                     {"parseType", "3"},
                                                     {"title", "T"},
                                                     {"fans", "4"},
                                                     {"image", QVariant()},
                                                     {"url", ""}}}};
    ASSERT_TRUE(receive("100", card));
    // The message came from "100", and this lookup must find the conversation it made, with its
    // fixed title although no profile was delivered.
    auto system = inbox->fetchSystemUser();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->f_name, "系统消息");
    const auto history = store->privateHistory(*system);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].smType, 12);
    EXPECT_EQ(history[0].smParseType, 3);
    EXPECT_EQ(history[0].smTitle, "T");
    EXPECT_EQ(history[0].smFans, 4);
    // The null image is read as an empty string.
    EXPECT_EQ(history[0].smImageurl, "");
    // Deleted by a sync, then a new system message: made again under its title.
    inbox->handleFriends({chatFriend("100", "", 0, "", "", "", 0, "", "1")});
    // The entry's last argument, flagDel "1", is what removes the conversation.
    EXPECT_FALSE(inbox->getSpecificUser("100"));
    ASSERT_TRUE(receive("100", card));
    ASSERT_TRUE(inbox->getSpecificUser("100"));
    EXPECT_EQ(inbox->getSpecificUser("100")->f_name, "系统消息");
}

TEST_F(GXChatInboxTest, TheSyncMergeTable) {
    // Local state before the merge.
    ASSERT_TRUE(receive("keep", {{"type", "1"}, {"message", "local"}}));
    ASSERT_TRUE(receive("gone", {{"type", "1"}, {"message", "bye"}}));
    ASSERT_TRUE(receive("cleared", {{"type", "1"}, {"message", "old"}}));
    ASSERT_TRUE(receive("only-local", {{"type", "1"}, {"message", "mine"}}));
    auto cleared = inbox->getSpecificUser("cleared");
    // Puts the conversation in the state of a cleared history: no summary, and the mark "1" saved
    // with it. The change is made on the object first, so it needs saveChatter() to reach the
    // store.
    store->removeLatestMessage(*cleared);
    cleared->f_hasClearHistory = "1";
    store->saveChatter(*cleared);

    // One server entry with the conversation expected after the merge. A null summary means there
    // must be none, while "" means there is one with empty text, as in the "quiet" row.
    struct Row {
        const char* name;
        GXUserChatFriend entry;
        bool exists;
        const char* summary;  // null: no summary expected
        qint64 time;          // -1: no time
        int unread;
    };
    // The unread counts of 1 come from the local messages received above; a conversation first
    // made by the sync starts at 0 even when the server gives a last message.
    const Row rows[] = {
        {"existing updated, summary from server, unread kept",
         chatFriend("keep", "Kim", 2, "http://h/k.png", "http://h/cert.png", "[图片]", 1700000005000LL, "2",
                    "0"),
         true, "[图片]", 1700000005000LL, 1},
        {"deleted with its messages", chatFriend("gone", "", 0, "", "", "", 0, "", "1"), false, nullptr, -1,
         0},
        {"cleared history keeps no summary",
         chatFriend("cleared", "Cid", 1, "", "", "text", 1700000006000LL, "1", "0"), true, nullptr,
         1700000006000LL, 1},
        {"new with a last message", chatFriend("new", "Nia", 2, "", "", "[音频]", 1700000007000LL, "1", "0"),
         true, "[音频]", 1700000007000LL, 0},
        {"new without a last message has no time",
         chatFriend("quiet", "Q", 1, "", "", "", 1700000008000LL, "1", "0"), true, "", -1, 0},
        {"unknown flag ignored", chatFriend("odd", "O", 1, "", "", "x", 1, "1", "7"), false, nullptr, -1, 0},
    };
    QList<GXUserChatFriend> entries;
    for (const Row& row : rows) entries << row.entry;
    // Makes sure the conversation to be deleted really has a message before the merge.
    const qint64 goneMessages = store->privateHistory(*inbox->getSpecificUser("gone")).size();
    EXPECT_EQ(goneMessages, 1);
    inbox->handleFriends(entries);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto c = inbox->getSpecificUser(row.entry.code());
        ASSERT_EQ(c != nullptr, row.exists);
        // The deleted and the unknown-flag rows end here, as there is no conversation to compare.
        if (!c) continue;
        EXPECT_EQ(c->f_name, row.entry.name());
        EXPECT_EQ(c->f_gender, QString::number(row.entry.sex()));
        // Certification follows from the icon address alone: true for "keep", which has one, and
        // false for the others.
        EXPECT_EQ(c->f_certification, !row.entry.urlAuthIcon().isEmpty());
        // -1 stands for no time. The "quiet" entry carries 1700000008000 but has no last message,
        // so its time must not be taken over.
        EXPECT_EQ(c->f_msgTime.value_or(-1), row.time);
        EXPECT_EQ(c->f_unreadCount, row.unread);
        const auto summary = store->latestMessage(*c);
        if (!row.summary) {
            EXPECT_FALSE(summary);
        } else {
            ASSERT_TRUE(summary);
            EXPECT_EQ(summary->m_msgContent, row.summary);
            // flagRS "2" makes the partner the sender of the last message; the "1" in the other
            // rows with a summary makes it the user.
            EXPECT_EQ(summary->m_senderId, row.entry.flagRS() == "2" ? row.entry.code() : QString("me"));
            EXPECT_EQ(summary->m_msgType, row.entry.lastMsgType());
        }
    }
    // Local messages stay; the local-only conversation stays.
    EXPECT_EQ(store->privateHistory(*inbox->getSpecificUser("keep")).size(), 1);
    EXPECT_TRUE(inbox->getSpecificUser("only-local"));
    // The list: newest activity first.
    const auto list = inbox->conversationList();
    ASSERT_FALSE(list.isEmpty());
    // "new" leads with 1700000007000, ahead of "cleared" at 1700000006000 and "keep" at
    // 1700000005000. "quiet" would lead with its 1700000008000 if that time had been kept.
    EXPECT_EQ(list.first()->f_id, "new");
}

TEST_F(GXChatInboxTest, AGreetingIsStoredAsTheUsersOwnMessage) {
    inbox->helloSent({{"code", "u5"}, {"greetContent", "你好"}});
    auto c = inbox->getSpecificUser("u5");
    ASSERT_TRUE(c);
    const auto history = store->privateHistory(*c);
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].isHello);
    EXPECT_EQ(history[0].m_senderId, "me");
    EXPECT_EQ(store->latestMessage(*c)->m_senderId, "me");
    // The user's own message is not unread, although it creates the conversation.
    EXPECT_EQ(c->f_unreadCount, 0);
}

// The inbox against the community service: the chat-friend sync and the profile of a new partner.
class GXChatInboxSyncTest : public GXChatInboxTest {
protected:
    using Reply = peers::HttpTestServer::Reply;
    // The order matters: the server must run before its address can go into the configuration, and
    // the context and the saved stamp are in place before the base class builds the inbox.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
        pf::UserDefaults::standardUserDefaults().setObject("stamp-1", "chatfriendtimestamp");
        GXChatInboxTest::SetUp();
    }
    // The inbox goes first, while the application context it was built under still exists. The
    // base class then clears the user name.
    void TearDown() override {
        inbox.reset();
        GXChatInboxTest::TearDown();
        context.reset();
    }
    // The test server registers and counts requests by path, whereas the service addresses are
    // complete URLs.
    static QString path(const QString& url) { return QUrl(url).path(); }

    peers::HttpTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
};

TEST_F(GXChatInboxSyncTest, TheFriendSyncSendsItsStampAndFailsLoudlyOnlyWithoutAReply) {
    const QString friends = path(GXServiceURLs::imChatFriends());
    const QJsonObject fay{{"codeUser", "f1"}, {"nameUser", "Fay"},
                          {"lastMsg", "hi"},  {"lastTimestamp", "1700000009000"},
                          {"flagRs", "2"},    {"flagDel", "0"}};
    int failures = 0;
    QObject::connect(inbox.get(), &GXChatInbox::syncFailed, [&] { ++failures; });
    // Asks for a sync twice and returns how many requests reached the server, so 1 means the
    // second call was turned away while the first was running. It waits for a new request, then
    // for the inbox to finish, and then one more turn for signals still queued.
    const auto sync = [&] {
        const int before = server.requestCount(friends);
        inbox->downloadChatFriends();
        inbox->downloadChatFriends();  // one sync at a time
        EXPECT_TRUE(testing_support::spinUntil([&] { return server.requestCount(friends) > before; }));
        EXPECT_TRUE(testing_support::spinUntil([&] { return !inbox->isUpdatingFriends(); }));
        testing_support::spin();
        return server.requestCount(friends) - before;
    };

    // The list holds Fay and an empty object; the entry without any data must not keep Fay from
    // being stored or the stamp from being saved.
    server.reply(
        "POST", friends,
        Reply::ok(QJsonObject{{"updateTime", 1700000009999LL}, {"list", QJsonArray{fay, QJsonObject{}}}}));
    EXPECT_EQ(sync(), 1);
    const auto request = server.lastRequest();
    // The stamp saved in SetUp is sent as it stands, and the answer's updateTime replaces it as
    // text.
    EXPECT_EQ(request.formFields, (peers::FieldList{{"updateTime", "stamp-1"}}));
    ASSERT_TRUE(inbox->getSpecificUser("f1"));
    EXPECT_EQ(inbox->getSpecificUser("f1")->f_name, "Fay");
    EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey("chatfriendtimestamp"), "1700000009999");
    EXPECT_EQ(failures, 0);

    // A refused envelope changes nothing and is no failure to report; a cut connection is.
    server.reply("POST", friends, Reply::envelope(0, 1, "busy"));
    EXPECT_EQ(sync(), 1);
    EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey("chatfriendtimestamp"), "1700000009999");
    EXPECT_EQ(failures, 0);
    server.reply("POST", friends, Reply::dropped());
    // Only the failure count is compared here, not the number of requests.
    sync();
    EXPECT_EQ(failures, 1);
}

TEST_F(GXChatInboxSyncTest, ANewPartnerGetsItsProfileAndAGoneInboxHearsNothing) {
    const QString profile = path(GXServiceURLs::findPersonUserInfo());
    server.reply("POST", profile,
                 Reply::ok(QJsonObject{{"codeUser", "u9"},
                                       {"nameUser", "Uma"},
                                       {"codeSex", ""},
                                       {"iconUser", "http://h/u9.png"},
                                       {"flagUserCertify", 1},
                                       {"userCertifyUrl", "http://h/c.png"}}));
    ASSERT_TRUE(receive("u9", {{"type", "1"}, {"message", "hello"}}));
    auto u9 = inbox->getSpecificUser("u9");
    ASSERT_TRUE(u9);
    // u9 was fetched before the profile came, so the wait ends only if the answer is written to
    // that same object.
    ASSERT_TRUE(testing_support::spinUntil([&] { return u9->f_name == "Uma"; }));
    EXPECT_EQ(server.lastRequest().formFields, (peers::FieldList{{"codeUser", "u9"}}));
    // The empty codeSex becomes "0", the value a conversation has before its profile arrives.
    EXPECT_EQ(u9->f_gender, "0");
    EXPECT_EQ(u9->f_iconUrl, "http://h/u9.png");
    EXPECT_TRUE(u9->f_certification);  // a message's sender gets the full profile
    EXPECT_EQ(u9->f_certifyURL, "http://h/c.png");

    // The inbox goes while the profile is on its way: the request is dropped on the wire. The answer
    // is held back until the client gives up, so only the inbox's going can end the exchange.
    server.reply("POST", profile, Reply::ok(QJsonObject{{"codeUser", "u10"}}).delay(60000));
    ASSERT_TRUE(receive("u10", {{"type", "1"}, {"message", "hi"}}));
    // The second request is u10's, after u9's. Waiting for it makes sure the exchange is under way
    // when the inbox goes.
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount(profile) == 2; }));
    inbox.reset();
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.droppedRequests().size() == 1; }));
    // Gives a late callback the chance to run while the test can still notice it.
    testing_support::spin();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
