// The conversation on the private chat screen: what it loads, what it asks the server for, and
// what deleting and leaving do to the store and the media files.
#include "chat/GXChatConversation.h"

#include "OldChatStore.h"
#include "chat/GXChatMediaSender.h"
#include "chat/GXChatStore.h"
#include "peers/HttpTestServer.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

#include <sqlite3.h>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;

class GXChatConversationTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.emplace();
        store = std::make_unique<GXChatStore>(dir.path() + "/moraq.sqlite");
        partner = store->newChatter();
        partner->f_id = "u1";
        partner->f_receiverId = "me";
        store->saveChatter(*partner);
        GXFileManager::createAllPath();
    }
    ChatMsg stored(const QString& type, const QString& content, qint64 time) {
        ChatMsg m;
        m.chatter = partner->rowId;
        m.m_msgType = type;
        m.m_msgContent = content;
        m.m_msgTime = m.m_recvTime = time;
        m.m_senderId = "u1";
        EXPECT_TRUE(store->insertMessage(m));
        return m;
    }
    QString cachedFile(const QString& address) {
        const QString path = GXFileManager::chatFilePathForURL(QUrl(address));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("media");
        return path;
    }
    void useServer(const HttpTestServer& server) {
        GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(
            QVariantMap{{"mainservicehost", server.baseUrl()}}, GXBuildManager::Options{}));
    }

    testing_support::ManualClock clock;
    QTemporaryDir dir;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<GXChatStore> store;
    std::shared_ptr<Chatter> partner;
};

TEST_F(GXChatConversationTest, ShowsTheNewestTwentyThenTheRestOnAPull) {
    // Its history was read: nothing to download.
    partner->historyRead = true;
    for (int i = 0; i < 21; ++i) stored("1", QString("m%1").arg(i), 1000 + i);
    GXChatConversation conversation(store.get(), partner, "me");
    EXPECT_FALSE(conversation.load());
    ASSERT_EQ(conversation.messages().size(), 20);
    EXPECT_EQ(conversation.messages().first().m_msgContent, "m1");
    EXPECT_EQ(conversation.messages().last().m_msgContent, "m20");
    EXPECT_EQ(conversation.pullOlder(), 1);
    EXPECT_EQ(conversation.messages().size(), 21);
    EXPECT_EQ(conversation.messages().first().m_msgContent, "m0");
    EXPECT_EQ(conversation.pullOlder(), 0);  // a second pull only reloads

    // Exactly twenty keep nothing back.
    GXChatConversation again(store.get(), partner, "me");
    store->deleteMessage(conversation.messages().first());
    again.load();
    EXPECT_EQ(again.messages().size(), 20);
    EXPECT_TRUE(again.restData().isEmpty());
}

TEST_F(GXChatConversationTest, AnEmptyConversationDownloadsItsHistoryUnlessClearedOrSystem) {
    struct Row {
        const char* name;
        const char* partnerId;
        const char* cleared;
        bool downloads;
    } rows[] = {
        {"ordinary, never cleared", "u1", "", true},
        {"feedback, never cleared", "101", "", true},
        {"cleared", "u1", "1", false},
        {"system user", "100", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        partner->f_id = row.partnerId;
        partner->f_hasClearHistory = row.cleared;
        GXChatConversation conversation(store.get(), partner, "me");
        EXPECT_EQ(conversation.load(), row.downloads);
    }
}

TEST_F(GXChatConversationTest, DownloadedHistoryIsStoredOldestFirstKeepingItsMilliseconds) {
    HttpTestServer server;
    ASSERT_TRUE(server.start());
    useServer(server);
    server.reply("POST", "/sid/imService/vid/chatRecords",
                 HttpTestServer::Reply::ok(QJsonObject{{"list", QJsonArray{
                                                                    QJsonObject{{"type", "1"},
                                                                                {"content", "first"},
                                                                                {"timeSend", "1700000000100"},
                                                                                {"codeSender", "u1"}},
                                                                    QJsonObject{{"type", "1"},
                                                                                {"content", "hello"},
                                                                                {"timeSend", 1700000000300.0},
                                                                                {"codeSender", "me"},
                                                                                {"extensionType", "2"}},
                                                                    QJsonObject{{"type", "3"},
                                                                                {"content", "http://h/a.caf"},
                                                                                {"timeSend", "1700000000500"},
                                                                                {"codeSender", "u1"},
                                                                                {"audioTime", "00:04"}},
                                                                }}}));
    GXChatConversation conversation(store.get(), partner, "me");
    ASSERT_TRUE(conversation.load());
    QObject owner;
    QList<GXChatService::HistoryEntry> entries;
    bool done = false;
    GXChatService::chatRecords(&owner, "u1", [&](const auto& list, const ServiceFailure& failure) {
        EXPECT_FALSE(failure);
        entries = list;
        done = true;
    });
    ASSERT_TRUE(testing_support::spinUntil([&] { return done; }));
    EXPECT_EQ(server.lastRequest().formField("codeUser"), "u1");
    conversation.storeHistory(entries);

    const QList<ChatMsg> history = store->privateHistory(*partner);
    ASSERT_EQ(history.size(), 3);
    EXPECT_EQ(history[0].m_msgContent, "first");
    EXPECT_EQ(history[0].m_msgTime, 1700000000100LL);
    EXPECT_EQ(history[1].m_msgTime, 1700000000300LL);
    EXPECT_TRUE(history[1].isHello);
    EXPECT_EQ(history[2].m_audioDuration, "00:04");
    EXPECT_EQ(history[2].m_needUpload, ChatMsg::kSent);
    EXPECT_EQ(partner->f_msgTime, 1700000000500LL);
    EXPECT_EQ(store->latestMessage(*partner)->m_msgType, "3");
    EXPECT_EQ(conversation.messages().size(), 3);
}

TEST_F(GXChatConversationTest, ClearingAndDeletingRemoveMediaFilesAndMarkTheConversationCleared) {
    const QString picture = cachedFile("http://h/fileserver/file/?filePath=/picture/1.jpg&w=1&h=1");
    stored("1", "text", 1000);
    stored("2", "http://h/fileserver/file/?filePath=/picture/1.jpg&w=1&h=1", 1001);
    const QString voice = cachedFile("http://h/fileserver/file/?filePath=/audio/2.caf");
    stored("3", "http://h/fileserver/file/?filePath=/audio/2.caf", 1002);
    GXChatConversation conversation(store.get(), partner, "me");
    conversation.load();

    // Deleting the last row marks the conversation cleared and removes its voice file.
    EXPECT_TRUE(conversation.deleteAt(2));
    EXPECT_FALSE(QFile::exists(voice));
    EXPECT_EQ(partner->f_hasClearHistory, "1");
    EXPECT_FALSE(conversation.deleteAt(5));

    conversation.clearAll();
    EXPECT_FALSE(QFile::exists(picture));
    EXPECT_TRUE(store->privateHistory(*partner).isEmpty());
    EXPECT_FALSE(store->latestMessage(*partner));
    EXPECT_FALSE(partner->f_msgTime.has_value());
    GXChatConversation reopened(store.get(), partner, "me");
    EXPECT_FALSE(reopened.load());  // cleared: no history request
}

TEST_F(GXChatConversationTest, LeavingKeepsTheNewestHundredWithTheirMedia) {
    for (const int count : {130, 100}) {
        SCOPED_TRACE(count);
        GXChatConversation wipe(store.get(), partner, "me");
        wipe.clearAll();
        const QString oldMedia = cachedFile("http://h/fileserver/file/?filePath=/audio/old.caf");
        stored("3", "http://h/fileserver/file/?filePath=/audio/old.caf", 1);
        for (int i = 1; i < count; ++i) stored("1", QString("m%1").arg(i), 1 + i);
        GXChatConversation conversation(store.get(), partner, "me");
        conversation.load();
        conversation.pullOlder();
        partner->f_unreadCount = 3;
        const auto last = conversation.leave();
        ASSERT_TRUE(last);
        EXPECT_EQ(last->m_msgContent, QString("m%1").arg(count - 1));
        EXPECT_EQ(partner->f_unreadCount, 0);
        EXPECT_EQ(store->privateHistory(*partner).size(), 100);
        EXPECT_EQ(QFile::exists(oldMedia), count <= 100);
    }
}

// What the student deleted from a conversation, and what leaving it trimmed, stays gone: after an
// upgrade from version 6 (a store that kept no record of either) and after a history read that
// comes later (the first one got no answer); every other message shows once, in the history's
// order. What went is remembered only while a history read may still bring it back.
TEST_F(GXChatConversationTest, WhatWentFromAConversationStaysGoneAfterAnUpgradeOrAHistoryRead) {
    constexpr int kCount = 110;
    constexpr qint64 kStart = 1700000000000;
    constexpr int kDeleted = 50;
    // The campus's history of the two, oldest first: every third message is her own.
    QList<GXChatService::HistoryEntry> history;
    for (int i = 0; i < kCount; ++i) {
        GXChatService::HistoryEntry entry;
        entry.type = "1";
        entry.content = QString("m%1").arg(i);
        entry.timeSendMs = kStart + i * 1000;
        entry.codeSender = i % 3 == 0 ? "me" : "u1";
        history << entry;
    }
    // Everything but the deleted message and the nine oldest, which the trim drops (110 - 1 - 100).
    QStringList expected;
    for (int i = 9; i < kCount; ++i)
        if (i != kDeleted) expected << QString("m%1").arg(i);
    const auto contents = [](const QList<ChatMsg>& messages) {
        QStringList list;
        for (const ChatMsg& m : messages) list << m.m_msgContent;
        return list;
    };
    const struct {
        const char* name;
        bool readFirst;  // the history was read at the first opening
        bool upgrade;    // then the store went back to version 6 and was upgraded
    } rows[] = {
        {"read at the first opening, then a version 6 store upgraded", true, true},
        {"the first opening's history read got no answer", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        store.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(dir.path() + "/moraq.sqlite" + suffix);
        store = std::make_unique<GXChatStore>(dir.path() + "/moraq.sqlite");
        partner = store->newChatter();
        partner->f_id = "u1";
        partner->f_receiverId = "me";
        ASSERT_TRUE(store->saveChatter(*partner));
        // Each arrived before the conversation was first opened, timed by its sender's clock and
        // received a moment after the campus took it.
        for (const auto& entry : history) {
            ChatMsg m;
            m.chatter = partner->rowId;
            m.m_msgType = entry.type;
            m.m_msgContent = entry.content;
            m.m_msgTime = entry.timeSendMs - 10;
            m.m_recvTime = entry.timeSendMs + 5;
            m.m_senderId = entry.codeSender;
            ASSERT_TRUE(store->insertMessage(m));
        }
        {
            GXChatConversation first(store.get(), partner, "me");
            ASSERT_TRUE(first.load());
            if (row.readFirst)
                first.storeHistory(history);
            else
                first.pullOlder();  // she scrolls up to the top meanwhile
            ASSERT_EQ(first.messages().size(), kCount);
            ASSERT_EQ(first.messages()[kDeleted].m_msgContent, QString("m%1").arg(kDeleted));
            ASSERT_TRUE(first.deleteAt(kDeleted));
            ASSERT_TRUE(first.leave());
        }
        ASSERT_EQ(contents(store->privateHistory(*partner)), expected);
        // A conversation whose history was read keeps no record of what went from it.
        EXPECT_EQ(store->goneMessages(*partner)->size(), row.readFirst ? 0 : 10);
        if (row.upgrade) {
            store.reset();
            partner.reset();
            rewriteAsVersion6(dir.path() + "/moraq.sqlite");
            store = std::make_unique<GXChatStore>(dir.path() + "/moraq.sqlite");
            ASSERT_EQ(store->openedVersion(), 6);
            partner = store->conversation("u1", "me");
            ASSERT_TRUE(partner);
        }
        // The next opening, with the history the campus gives when it is asked for.
        GXChatConversation next(store.get(), partner, "me");
        if (next.load()) next.storeHistory(history);
        next.pullOlder();
        QStringList back = contents(next.messages());
        for (const QString& kept : expected) back.removeOne(kept);
        EXPECT_EQ(back, QStringList()) << "back after the next opening";
        EXPECT_EQ(contents(next.messages()), expected);
        EXPECT_EQ(contents(store->privateHistory(*partner)), expected);
        EXPECT_TRUE(partner->historyRead);
        EXPECT_EQ(store->goneMessages(*partner)->size(), 0);
        // And so it stays.
        GXChatConversation again(store.get(), partner, "me");
        EXPECT_FALSE(again.load());
    }
}

// The mend of a history with what the conversation holds reads the stored conversation once, on
// the window's thread as every read of the store: what it shows after is worked out from that
// read and what it stored, in the order a read gives.
TEST_F(GXChatConversationTest, TheHistorysMendReadsTheConversationOnce) {
    QList<GXChatService::HistoryEntry> history;
    for (int i = 0; i < 60; ++i) {
        GXChatService::HistoryEntry entry;
        entry.type = "1";
        entry.content = QString("m%1").arg(i);
        entry.timeSendMs = 1700000000000 + i * 1000;
        entry.codeSender = "u1";
        history << entry;
        // What arrived before the conversation was opened: every other message, a moment late.
        if (i % 2 == 1) stored("1", entry.content, entry.timeSendMs + 5);
    }
    GXChatConversation conversation(store.get(), partner, "me");
    ASSERT_TRUE(conversation.load());
    const QVariant handle = store->database().driver()->handle();
    ASSERT_EQ(qstrcmp(handle.typeName(), "sqlite3*"), 0);
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    int reads = 0;
    sqlite3_trace_v2(
        connection, SQLITE_TRACE_STMT,
        [](unsigned, void* count, void* statement, void*) {
            if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
                    .contains("FROM ChatMsg WHERE chatter"))
                ++*static_cast<int*>(count);
            return 0;
        },
        &reads);
    conversation.storeHistory(history);
    sqlite3_trace_v2(connection, 0, nullptr, nullptr);
    EXPECT_EQ(reads, 1);
    QStringList shown;
    for (const ChatMsg& m : conversation.messages()) shown << m.m_msgContent;
    QStringList read;
    for (const ChatMsg& m : store->privateHistory(*partner)) read << m.m_msgContent;
    EXPECT_EQ(shown.size(), history.size());
    EXPECT_EQ(shown, read);
    EXPECT_EQ(shown.first(), "m0");
    EXPECT_EQ(shown.last(), "m59");
}

namespace {

TEST(VoiceLengthTest, LengthTextIsCappedAndRoundedUp) {
    const struct {
        double seconds;
        int cap;
        const char* text;
    } rows[] = {{0, 30, "00:00"},   {3.2, 30, "00:04"}, {45, 30, "00:30"},     {59.5, 60, "01:00"},
                {61, 120, "01:01"}, {-2, 30, "00:00"},  {119.01, 120, "02:00"}};
    for (const auto& row : rows) {
        EXPECT_EQ(GXChatMediaSender::durationText(row.seconds, row.cap), row.text)
            << row.seconds << " cap " << row.cap;
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
