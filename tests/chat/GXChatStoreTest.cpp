#include "FullDisk.h"
#include "OldChatStore.h"
#include "chat/GXChatConversation.h"
#include "chat/GXChatStore.h"

#include "platform/Clock.h"
#include "services/GXFileManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

class GXChatStoreTest : public ::testing::Test {
protected:
    QString path() const { return dir.path() + "/moraq.sqlite"; }
    std::shared_ptr<Chatter> conversation(GXChatStore& store, const QString& partner, const QString& owner) {
        auto c = store.newChatter();
        c->f_id = partner;
        c->f_receiverId = owner;
        EXPECT_TRUE(store.saveChatter(*c));
        return c;
    }
    ChatMsg text(const Chatter& c, const QString& content, qint64 recv) {
        ChatMsg m;
        m.chatter = c.rowId;
        m.m_msgType = "1";
        m.m_msgContent = content;
        m.m_msgTime = recv;
        m.m_recvTime = recv;
        m.m_senderId = c.f_id;
        return m;
    }
    QTemporaryDir dir;
};

TEST_F(GXChatStoreTest, MessagesOneMillisecondApartKeepTheirOrderAndTimesAcrossReopening) {
    const qint64 base = 1700000000123LL;
    {
        GXChatStore store(path());
        auto c = conversation(store, "u1", "me");
        // Stored out of order on purpose; the history sorts by receive time.
        for (int i : {2, 0, 1, 4, 3}) {
            ChatMsg m = text(*c, QString::number(i), base + i);
            ASSERT_TRUE(store.insertMessage(m));
        }
        // Same millisecond: the storing order decides.
        ChatMsg a = text(*c, "5a", base + 5), b = text(*c, "5b", base + 5);
        ASSERT_TRUE(store.insertMessage(a));
        ASSERT_TRUE(store.insertMessage(b));
    }
    GXChatStore store(path());
    auto c = store.conversation("u1", "me");
    ASSERT_TRUE(c);
    QStringList order;
    QList<qint64> times;
    for (const ChatMsg& m : store.privateHistory(*c)) {
        order << m.m_msgContent;
        times << m.m_msgTime;
    }
    EXPECT_EQ(order, (QStringList{"0", "1", "2", "3", "4", "5a", "5b"}));
    EXPECT_EQ(times, (QList<qint64>{base, base + 1, base + 2, base + 3, base + 4, base + 5, base + 5}));
}

TEST_F(GXChatStoreTest, ConversationsAreTheirOwnersAndUnreadCountsStaySeparate) {
    GXChatStore store(path());
    auto mine = conversation(store, "u1", "me");
    auto theirs = conversation(store, "u1", "other");
    auto second = conversation(store, "u2", "me");
    auto relay = conversation(store, "103", "me");
    mine->f_unreadCount = 2;
    second->f_unreadCount = 3;
    theirs->f_unreadCount = 7;
    relay->f_unreadCount = 9;
    mine->f_msgTime = 10;
    second->f_msgTime = 20;
    for (auto* c : {mine.get(), theirs.get(), second.get(), relay.get()}) ASSERT_TRUE(store.saveChatter(*c));

    EXPECT_EQ(store.conversation("u1", "me"), mine);  // the same object for the same row
    EXPECT_EQ(store.unreadTotal("me"), 5);
    EXPECT_EQ(store.unreadTotal("other"), 7);
    const auto list = store.conversationList("me");
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], second);  // newest first, the room relay never listed
    EXPECT_EQ(list[1], mine);

    // Rooms count their unread rows apart.
    for (const auto& [room, read] :
         {std::pair{"c1", false}, std::pair{"c1", false}, std::pair{"c1", true}, std::pair{"c2", false}}) {
        ChatMsg m;
        m.m_circleId = room;
        m.m_flagRead = read;
        m.m_msgType = "1";
        ASSERT_TRUE(store.insertMessage(m));
    }
    EXPECT_EQ(store.countUnreadCircleMessages("c1"), 2);
    EXPECT_EQ(store.countUnreadCircleMessages("c2"), 1);
    EXPECT_TRUE(store.markRoomRead("c1"));
    EXPECT_EQ(store.countUnreadCircleMessages("c1"), 0);
    EXPECT_EQ(store.countUnreadCircleMessages("c2"), 1);
    // Room messages are not part of any conversation.
    EXPECT_TRUE(store.privateHistory(*mine).isEmpty());
}

TEST_F(GXChatStoreTest, LookUpsWithHostileCodesMatchExactly) {
    GXChatStore store(path());
    const QStringList codes{"a'b", "a\"b", "%", "_", "a_c", "abc", "a%", "x'; DROP TABLE Chatter; --", "\\"};
    for (const QString& code : codes) conversation(store, code, "me'%_");
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        const auto rows = store.conversations(code, "me'%_");
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0]->f_id, code);
        EXPECT_EQ(store.chattersById(code).size(), 1);
        EXPECT_TRUE(store.conversations(code, "me").isEmpty());
    }
    EXPECT_EQ(store.conversationList("me'%_").size(), codes.size());
    EXPECT_TRUE(store.conversationList("%").isEmpty());
    EXPECT_EQ(store.countUnreadCircleMessages("%"), 0);
    const auto found = store.fetchChatters("_");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->size(), 1);
}

TEST_F(GXChatStoreTest, DeletingAConversationTakesItsMessagesSummaryAndMediaOnly) {
    GXFileManager::createAllPath();
    GXChatStore store(path());
    auto gone = conversation(store, "u1", "me");
    auto kept = conversation(store, "u2", "me");
    const QUrl picture("http://files.example/pic-1.jpg");
    const QString picturePath = GXFileManager::chatFilePathForURL(picture);
    ASSERT_FALSE(picturePath.isEmpty());
    QFile file(picturePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jpeg");
    file.close();
    ChatMsg m1 = text(*gone, "hello", 1), m2 = text(*gone, picture.toString(), 2),
            m3 = text(*kept, "stay", 3);
    m2.m_msgType = "2";
    for (ChatMsg* m : {&m1, &m2, &m3}) ASSERT_TRUE(store.insertMessage(*m));
    ASSERT_TRUE(store.replaceLatestMessage(*gone, LatterstMsg{0, "1", "hello", 1, 1, "u1"}));
    ASSERT_TRUE(store.replaceLatestMessage(*kept, LatterstMsg{0, "1", "stay", 3, 3, "u2"}));

    ASSERT_TRUE(store.deleteConversation(*gone));
    EXPECT_FALSE(QFile::exists(picturePath));
    EXPECT_FALSE(store.conversation("u1", "me"));
    EXPECT_FALSE(store.message(m1.rowId));
    EXPECT_FALSE(store.message(m2.rowId));
    QSqlQuery count(store.database());
    ASSERT_TRUE(count.exec("SELECT count(*) FROM Chatter WHERE l_present"));
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 1);
    EXPECT_EQ(store.privateHistory(*kept).size(), 1);
    ASSERT_TRUE(store.latestMessage(*kept));
}

TEST_F(GXChatStoreTest, ARedeliveredMessageIsStoredOnce) {
    GXChatStore store(path());
    auto c = conversation(store, "u1", "me");
    ChatMsg first = text(*c, "once", 1);
    first.m_stanzaId = "id-1";
    bool duplicate = true;
    ASSERT_TRUE(store.insertMessage(first, &duplicate));
    EXPECT_FALSE(duplicate);
    ChatMsg again = text(*c, "once", 2);
    again.m_stanzaId = "id-1";
    ASSERT_TRUE(store.insertMessage(again, &duplicate));
    EXPECT_TRUE(duplicate);
    EXPECT_EQ(again.rowId, first.rowId);
    // Without a stanza id every message is its own.
    ChatMsg plain1 = text(*c, "p", 3), plain2 = text(*c, "p", 3);
    ASSERT_TRUE(store.insertMessage(plain1));
    ASSERT_TRUE(store.insertMessage(plain2));
    EXPECT_EQ(store.privateHistory(*c).size(), 3);
}

// What the chat session asks before it fetches messages the store refused again: the answer follows
// the disk, the probe leaves the store's version as it was, and a batch has no answer before its
// commit.
TEST_F(GXChatStoreTest, CanWriteFollowsTheDisk) {
    FullDisk disk(dir.path());
    {
        GXChatStore store(path());
        auto c = conversation(store, "u1", "me");
        EXPECT_TRUE(store.canWrite());
        disk.setFull(true);
        EXPECT_FALSE(store.canWrite());
        ChatMsg refused = text(*c, "refused", 1);
        EXPECT_FALSE(store.insertMessage(refused));
        EXPECT_FALSE(store.canWrite());
        disk.setFull(false);
        EXPECT_TRUE(store.canWrite());
        ASSERT_TRUE(store.beginBatch());
        EXPECT_FALSE(store.canWrite());
        EXPECT_TRUE(store.commitBatch());
        ChatMsg kept = text(*c, "kept", 2);
        EXPECT_TRUE(store.insertMessage(kept));
    }
    GXChatStore reopened(path());
    EXPECT_EQ(reopened.openedVersion(), GXChatStore::kSchemaVersion);
    EXPECT_EQ(reopened.privateHistory(*reopened.conversation("u1", "me")).size(), 1);
}

// A burst's messages replace their conversation's summary and counts one after another: the batch
// writes each conversation once, reads in between see the last, and a batch whose last writes
// fail keeps none of its messages.
TEST_F(GXChatStoreTest, ABatchWritesEachConversationOnceAndReadsInBetweenSeeTheLast) {
    std::optional<GXChatStore> opened(std::in_place, path());
    GXChatStore& store = *opened;
    auto c = conversation(store, "u1", "me");
    QSqlQuery changes(store.database());
    const auto rowsChanged = [&] {
        changes.exec("SELECT total_changes()");
        changes.next();
        const int n = changes.value(0).toInt();
        changes.finish();
        return n;
    };
    const auto receive = [&](Chatter& into, int i) {
        ChatMsg m = text(into, QStringLiteral("m%1").arg(i), 1700000000000LL + i);
        LatterstMsg summary;
        summary.m_msgType = "1";
        summary.m_msgContent = m.m_msgContent;
        summary.m_msgTime = m.m_msgTime;
        summary.m_senderId = into.f_id;
        ++into.f_unreadCount;
        into.f_msgTime = m.m_msgTime;
        return store.insertMessage(m) && store.replaceLatestMessage(into, summary) &&
               store.saveActivity(into);
    };

    const int before = rowsChanged();
    ASSERT_TRUE(store.beginBatch());
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(receive(*c, i));
    ASSERT_TRUE(store.commitBatch());
    EXPECT_EQ(rowsChanged() - before, 5 + 1);  // the messages, one row update with the summary

    ASSERT_TRUE(store.beginBatch());
    ASSERT_TRUE(receive(*c, 6));
    EXPECT_EQ(store.latestMessage(*c)->m_msgContent, "m6");
    EXPECT_EQ(store.unreadTotal("me"), 6);
    ASSERT_EQ(store.conversationList("me").size(), 1);
    EXPECT_EQ(store.conversationList("me").first()->f_msgTime, 1700000000006LL);
    ASSERT_TRUE(receive(*c, 7));
    ASSERT_TRUE(store.commitBatch());

    // A summary that cannot be written (its conversation is no row): the whole batch goes.
    Chatter gone;
    gone.rowId = c->rowId + 1000;
    gone.f_id = "u2";
    ASSERT_TRUE(store.beginBatch());
    ChatMsg kept = text(*c, "m8", 1700000000008LL);
    ASSERT_TRUE(store.insertMessage(kept));
    store.replaceLatestMessage(gone, LatterstMsg{});
    EXPECT_FALSE(store.commitBatch());
    EXPECT_EQ(store.privateHistory(*c).size(), 7);
    EXPECT_EQ(store.latestMessage(*c)->m_msgContent, "m7");

    // What the batches committed is on disk (the store holds its file while it is open).
    opened.reset();
    GXChatStore reopened(path());
    auto again = reopened.conversation("u1", "me");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->f_unreadCount, 7);
    EXPECT_EQ(again->f_msgTime, 1700000000007LL);
    EXPECT_EQ(reopened.latestMessage(*again)->m_msgContent, "m7");
    EXPECT_EQ(reopened.privateHistory(*again).size(), 7);
}

// A message received alone is committed alone: what it changes must stay a few pages (the
// message row, its index entry and its conversation's row with the summary), each page a frame of
// the write-ahead log.
TEST_F(GXChatStoreTest, AMessageCommittedAloneWritesThreePages) {
    GXChatStore store(path());
    QList<std::shared_ptr<Chatter>> partners;
    for (int i = 0; i < 20; ++i) partners << conversation(store, QStringLiteral("u%1").arg(i), "me");
    const auto walSize = [&] { return QFileInfo(path() + "-wal").size(); };
    QList<qint64> frames;
    for (int i = 0; i < 200; ++i) {
        Chatter& into = *partners[i % partners.size()];
        ChatMsg m = text(into, QStringLiteral("message number %1").arg(i), 1700000000000LL + i);
        m.m_stanzaId = QStringLiteral("id-%1").arg(i);
        LatterstMsg summary{0, "1", m.m_msgContent, m.m_msgTime, m.m_recvTime, into.f_id};
        ++into.f_unreadCount;
        into.f_msgTime = m.m_msgTime;
        const qint64 before = walSize();
        ASSERT_TRUE(store.beginBatch());
        ASSERT_TRUE(store.insertMessage(m) && store.replaceLatestMessage(into, summary) &&
                    store.saveActivity(into));
        ASSERT_TRUE(store.commitBatch());
        frames << (walSize() - before) / (4096 + 24);
    }
    // Past the first pages of a new file, leaves split now and then: the median commit counts.
    std::sort(frames.begin(), frames.end());
    EXPECT_LE(frames[frames.size() / 2], 3)
        << "frames per commit: " << frames.first() << " to " << frames.last();
}

// The first layout's tables with one conversation, its message and summary, and a room's message,
// written by another connection.
void writeFirstLayout(const QString& path, const QString& connection, bool withLeftover = false) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec("CREATE TABLE Chatter (f_id TEXT PRIMARY KEY, f_name TEXT, f_iconUrl TEXT, "
                   "f_certifyURL TEXT, f_unread INTEGER DEFAULT 0)"));
        ASSERT_TRUE(
            q.exec("CREATE TABLE ChatMsg (m_id INTEGER PRIMARY KEY AUTOINCREMENT, m_fid TEXT, "
                   "m_circleId TEXT, m_content TEXT, m_type INTEGER DEFAULT 0, m_time REAL, "
                   "m_flagRead INTEGER DEFAULT 0, m_outgoing INTEGER DEFAULT 0)"));
        ASSERT_TRUE(q.exec("CREATE TABLE LatterstMsg (l_fid TEXT PRIMARY KEY, l_content TEXT, l_time REAL)"));
        ASSERT_TRUE(q.exec("INSERT INTO Chatter VALUES ('u1', 'Una', '', '', 2)"));
        ASSERT_TRUE(
            q.exec("INSERT INTO ChatMsg (m_fid, m_circleId, m_content, m_type, m_time) "
                   "VALUES ('u1', '', 'old words', 1, 1600000000.25)"));
        ASSERT_TRUE(
            q.exec("INSERT INTO ChatMsg (m_fid, m_circleId, m_content, m_type, m_time) "
                   "VALUES ('u9', 'c7', 'room words', 1, 1600000001.5)"));
        ASSERT_TRUE(q.exec("INSERT INTO LatterstMsg VALUES ('u1', 'old words', 1600000000.25)"));
        // A table in the way of the upgrade's renaming: the upgrade fails every time.
        if (withLeftover) {
            ASSERT_TRUE(q.exec("CREATE TABLE Chatter_v1 (x)"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

int messagesIn(const QString& path, const char* table) {
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "count-check");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))) && q.next())
                count = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("count-check");
    return count;
}

// Each older layout is upgraded in place: its conversations, messages (with their ids),
// summaries and rooms are kept.
TEST_F(GXChatStoreTest, AnOlderStoreIsUpgradedWithItsHistory) {
    struct Layout {
        const char* name;
        int version;
        void (*write)(const QString&, const QString&);
    };
    const Layout layouts[] = {
        {"first layout", 0, [](const QString& p, const QString& c) { writeFirstLayout(p, c); }},
        {"version 4", 4, [](const QString& p, const QString& c) { writeVersion4Layout(p, c); }},
        // A message table whose text this store does not know is moved instead, with its ids.
        {"version 4 written otherwise", 4,
         [](const QString& p, const QString& c) { writeVersion4Layout(p, c, true); }},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        QFile::remove(path());
        QFile::remove(path() + "-wal");
        QFile::remove(path() + "-shm");
        layout.write(path(), QString::fromLatin1(layout.name));
        qint64 row = 0;
        qint64 message = 0;
        {
            GXChatStore store(path());
            EXPECT_FALSE(store.wasRecreated());
            EXPECT_EQ(store.openedVersion(), layout.version);
            const auto rows = store.chattersById("u1");
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0]->f_name, "Una");
            EXPECT_EQ(rows[0]->f_unreadCount, 2);
            const auto history = store.privateHistory(*rows[0]);
            ASSERT_EQ(history.size(), 1);
            EXPECT_EQ(history[0].m_msgContent, "old words");
            EXPECT_EQ(history[0].m_msgTime, 1600000000250LL);
            EXPECT_EQ(history[0].rowId, 1);
            ASSERT_EQ(store.roomHistory("c7").size(), 1);
            const auto summary = store.latestMessage(*rows[0]);
            ASSERT_TRUE(summary);
            EXPECT_EQ(summary->m_msgContent, "old words");
            EXPECT_EQ(summary->m_msgTime, 1600000000250LL);

            QSqlQuery q(store.database());
            ASSERT_TRUE(
                q.exec("SELECT group_concat(name) FROM sqlite_master WHERE name LIKE '%_v1' OR name "
                       "LIKE '%_v4' OR name = 'LatterstMsg'"));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), "");
            q.finish();
            ASSERT_TRUE(q.exec("SELECT sql FROM sqlite_master WHERE name = 'ChatMsg'"));
            ASSERT_TRUE(q.next());
            EXPECT_FALSE(q.value(0).toString().contains("AUTOINCREMENT"));
            q.finish();

            // A redelivered message of the old history is still known; a new one follows it.
            ChatMsg redelivered = text(*rows[0], "old words", 1600000000250LL);
            redelivered.m_stanzaId = "s-1";
            bool duplicate = false;
            ASSERT_TRUE(store.insertMessage(redelivered, &duplicate));
            EXPECT_EQ(duplicate, layout.version == 4);
            ChatMsg fresh = text(*rows[0], "new words", 1700000000000LL);
            ASSERT_TRUE(store.insertMessage(fresh));
            // After the message stored just now (the first layout knows no stanza ids), or after
            // version 4's deleted message, whose id 3 stays taken.
            EXPECT_EQ(fresh.rowId, 4);
            row = rows[0]->rowId;
            message = fresh.rowId;
        }
        // Opening again finds the current version and changes nothing.
        GXChatStore again(path());
        EXPECT_EQ(again.openedVersion(), GXChatStore::kSchemaVersion);
        ASSERT_TRUE(again.chatterByRow(row));
        EXPECT_TRUE(again.message(message));
        EXPECT_EQ(again.latestMessage(*again.chatterByRow(row))->m_msgContent, "old words");
    }
}

// A version 6 store (before conversations kept whether their history was read, or what went from
// them) opens with its conversations and messages. What a conversation holds is the whole of it:
// each counts as read (its history would bring back what the student deleted and the trim
// dropped; an empty one still reads it as it opens); marks stay across a reopening.
TEST_F(GXChatStoreTest, AVersion6StoreIsUpgradedTakingWhatItHoldsAsTheWholeConversation) {
    {
        GXChatStore store(path());
        auto c = conversation(store, "u1", "me");
        ChatMsg m = text(*c, "before the upgrade", 1600000000250LL);
        ASSERT_TRUE(store.insertMessage(m));
        conversation(store, "u2", "me");
    }
    rewriteAsVersion6(path());
    {
        GXChatStore store(path());
        EXPECT_FALSE(store.wasRecreated());
        EXPECT_EQ(store.openedVersion(), 6);
        auto c = store.conversation("u1", "me");
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->historyRead);
        ASSERT_EQ(store.privateHistory(*c).size(), 1);
        EXPECT_EQ(store.privateHistory(*c)[0].m_msgContent, "before the upgrade");
        EXPECT_FALSE(GXChatConversation(&store, c, "me").load());
        auto empty = store.conversation("u2", "me");
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->historyRead);
        EXPECT_TRUE(GXChatConversation(&store, empty, "me").load());
        // What goes from a conversation whose history is still to be read is remembered.
        empty->historyRead = false;
        ASSERT_TRUE(store.saveChatter(*empty));
        ChatMsg gone = text(*empty, "deleted", 1600000000750LL);
        ASSERT_TRUE(store.insertMessage(gone));
        ASSERT_TRUE(store.deleteMessage(gone));
        ASSERT_TRUE(store.rememberGone(gone));
    }
    GXChatStore again(path());
    EXPECT_EQ(again.openedVersion(), GXChatStore::kSchemaVersion);
    EXPECT_TRUE(again.conversation("u1", "me")->historyRead);
    const auto empty = again.conversation("u2", "me");
    EXPECT_FALSE(empty->historyRead);
    ASSERT_EQ(again.goneMessages(*empty)->size(), 1);
    EXPECT_EQ(again.goneMessages(*empty)->first().content, "deleted");
}

QString pragma(QSqlDatabase db, const char* statement) {
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(statement))) return q.lastError().text();
    QStringList rows;
    while (q.next()) rows << q.value(0).toString();
    return rows.join(' ');
}

// An upgrade needs room for what it changes, not for a second copy of the history; one that cannot
// finish leaves the old file whole, keeps nothing it is asked to write (a message waits where it
// comes from) and finishes once the disk has room.
TEST_F(GXChatStoreTest, AnUpgradeOnAShortDiskKeepsTheOldFileAndFinishesOnceItCan) {
    constexpr int kHistory = 4000;
    FullDisk disk(dir.path());
    const auto writeOldStore = [&] {
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path() + suffix);
        writeVersion4Layout(path(), "short disk");
        addVersion4History(path(), kHistory);
    };
    {
        SCOPED_TRACE("a third of the history's size free");
        writeOldStore();
        const qint64 history = QFileInfo(path()).size();
        ASSERT_GT(history, 2 * 1024 * 1024);
        disk.setRoom(history / 3);
        GXChatStore store(path());
        EXPECT_TRUE(store.isPersistent());
        EXPECT_FALSE(store.wasRecreated());
        EXPECT_EQ(pragma(store.database(), "PRAGMA user_version"),
                  QString::number(GXChatStore::kSchemaVersion));
        EXPECT_EQ(pragma(store.database(), "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(pragma(store.database(), "PRAGMA foreign_key_check"), "");
        EXPECT_FALSE(pragma(store.database(), "SELECT sql FROM sqlite_master WHERE name = 'ChatMsg'")
                         .contains("AUTOINCREMENT"));
        const auto u1 = store.conversation("u1", "me");
        ASSERT_TRUE(u1);
        EXPECT_EQ(store.privateHistory(*u1).size(), kHistory + 1);
        disk.setRoom(-1);
    }
    {
        SCOPED_TRACE("no room at all, then room");
        writeOldStore();
        disk.setFull(true);
        std::optional<GXChatStore> store(std::in_place, path());
        EXPECT_FALSE(store->isPersistent());
        EXPECT_FALSE(store->wasRecreated());
        auto c = store->newChatter();
        c->f_id = "u2";
        c->f_receiverId = "me";
        EXPECT_FALSE(store->saveChatter(*c));
        ChatMsg refused = text(*c, "refused", 1);
        refused.chatter = 0;
        refused.m_circleId = "c7";
        EXPECT_FALSE(store->insertMessage(refused));
        EXPECT_FALSE(store->canWrite());
        // The old file is as it was, its history whole.
        EXPECT_EQ(messagesIn(path(), "ChatMsg"), kHistory + 2);
        EXPECT_EQ(messagesIn(path(), "LatterstMsg"), 1);

        disk.setFull(false);
        EXPECT_TRUE(store->canWrite());
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(store->openedVersion(), 4);
        const auto u1 = store->conversation("u1", "me");
        ASSERT_TRUE(u1);
        EXPECT_EQ(store->privateHistory(*u1).size(), kHistory + 1);
        EXPECT_EQ(store->latestMessage(*u1)->m_msgContent, "old words");
        ChatMsg kept = text(*u1, "kept", 1700000000000LL);
        ASSERT_TRUE(store->insertMessage(kept));
        EXPECT_EQ(kept.rowId, kHistory + 4);  // after every id the old store handed out
        store.reset();
        GXChatStore reopened(path());
        EXPECT_EQ(reopened.openedVersion(), GXChatStore::kSchemaVersion);
        EXPECT_EQ(reopened.privateHistory(*reopened.conversation("u1", "me")).size(), kHistory + 2);
    }
}

// A batch the disk refuses leaves memory as the file is: the conversations it touched read as
// stored, and the rows and ids it handed out are gone, so nothing later takes them for its own.
TEST_F(GXChatStoreTest, ARefusedBatchLeavesMemoryAsTheFileIs) {
    FullDisk disk(dir.path());
    GXChatStore store(path());
    auto held = conversation(store, "u1", "me");  // held, as the messages tab holds its rows
    const auto receive = [&](Chatter& into, const QString& words, qint64 time) {
        ChatMsg m = text(into, words, time);
        LatterstMsg summary{0, "1", words, time, time, into.f_id};
        ++into.f_unreadCount;
        into.f_msgTime = time;
        return store.insertMessage(m) && store.replaceLatestMessage(into, summary) &&
               store.saveActivity(into);
    };
    ASSERT_TRUE(store.beginBatch());
    ASSERT_TRUE(receive(*held, "stored", 1000));
    ASSERT_TRUE(store.commitBatch());

    disk.setFull(true);
    ASSERT_TRUE(store.beginBatch());
    ASSERT_TRUE(receive(*held, "refused", 2000));
    auto made = store.newChatter();  // a partner new to the store, made in the refused batch
    made->f_id = "u2";
    made->f_receiverId = "me";
    ASSERT_TRUE(store.saveChatter(*made));
    const qint64 handedOut = made->rowId;
    ASSERT_TRUE(receive(*made, "refused too", 2001));
    EXPECT_FALSE(store.commitBatch());
    EXPECT_EQ(held->f_unreadCount, 1);
    EXPECT_EQ(held->f_msgTime, 1000);
    EXPECT_EQ(made->rowId, 0);
    EXPECT_EQ(store.chatterByRow(handedOut), nullptr);
    // The same in a transaction of its own.
    EXPECT_FALSE(store.transaction([&] { return receive(*held, "refused alone", 2002); }));
    EXPECT_EQ(held->f_unreadCount, 1);
    EXPECT_EQ(held->f_msgTime, 1000);

    disk.setFull(false);
    // The id the refused batch handed out goes to the next new row, which alone answers for it.
    auto next = conversation(store, "u3", "me");
    EXPECT_EQ(next->rowId, handedOut);
    EXPECT_EQ(store.chatterByRow(handedOut), next);
    EXPECT_EQ(store.conversation("u2", "me"), nullptr);
    ASSERT_TRUE(receive(*held, "stored again", 3000));
    EXPECT_EQ(held->f_unreadCount, 2);
    EXPECT_EQ(pragma(store.database(), "SELECT f_unreadCount FROM Chatter WHERE f_id = 'u1'"), "2");
    EXPECT_EQ(store.privateHistory(*held).size(), 2);
    EXPECT_EQ(store.latestMessage(*held)->m_msgContent, "stored again");
    // What a message changes of a conversation that is no row is refused, as its summary is.
    Chatter gone;
    gone.rowId = next->rowId + 1000;
    gone.f_unreadCount = 1;
    EXPECT_FALSE(store.saveActivity(gone));
    EXPECT_FALSE(store.replaceLatestMessage(gone, LatterstMsg{}));
}

// A deleted newest message's id is not handed out again while the store is open: a screen or a
// running send may still hold it.
TEST_F(GXChatStoreTest, TheIdOfADeletedNewestMessageIsNotHandedOutAgain) {
    GXChatStore store(path());
    auto c = conversation(store, "u1", "me");
    auto other = conversation(store, "u2", "me");
    QList<qint64> ids;
    const auto store1 = [&](const Chatter& into, const char* words) {
        ChatMsg m = text(into, words, 1700000000000LL + ids.size());
        EXPECT_TRUE(store.insertMessage(m));
        ids << m.rowId;
        return m;
    };
    store1(*c, "a");
    const ChatMsg newest = store1(*c, "b");
    ASSERT_TRUE(store.deleteMessage(newest));
    const ChatMsg next = store1(*c, "c");
    EXPECT_GT(next.rowId, newest.rowId);
    store1(*c, "d");
    EXPECT_GT(ids.last(), next.rowId);

    // A deleted conversation that held the newest messages.
    store1(*other, "e");
    const qint64 newestOfOther = store1(*other, "f").rowId;
    ASSERT_TRUE(store.deleteConversation(*other));
    EXPECT_GT(store1(*c, "g").rowId, newestOfOther);
    EXPECT_EQ(store.privateHistory(*c).size(), 4);
}

// The look-up of a conversation is remembered; every write that changes which row is the last of
// a (partner, owner) pair must be seen by the next look-up, or messages land in a wrong or deleted row.
TEST_F(GXChatStoreTest, ARememberedConversationFollowsEveryWriteThatChangesIt) {
    GXChatStore store(path());
    auto storedCount = [&store](const char* sql) {
        QSqlQuery q(store.database());
        EXPECT_TRUE(q.exec(QString::fromLatin1(sql)));
        return q.next() ? q.value(0).toInt() : -1;
    };
    auto first = conversation(store, "u1", "me");
    ASSERT_EQ(store.conversation("u1", "me"), first);  // remembered from here on

    // A new conversation saved for the same pair is none: it takes the pair's row.
    auto again = conversation(store, "u1", "me");
    EXPECT_EQ(again->rowId, first->rowId);
    EXPECT_EQ(store.conversation("u1", "me"), first);
    EXPECT_EQ(storedCount("SELECT count(*) FROM Chatter WHERE f_id = 'u1'"), 1);

    // A newer row for the same pair (a row whose partner changed to it) becomes the last one.
    auto second = conversation(store, "u3", "me");
    second->f_id = "u1";
    ASSERT_TRUE(store.saveChatter(*second));
    EXPECT_EQ(store.conversation("u1", "me"), second);
    EXPECT_EQ(store.conversation("u3", "me"), nullptr);

    // Deleting it leaves the older row.
    ASSERT_TRUE(store.deleteConversation(*second));
    EXPECT_EQ(store.conversation("u1", "me"), first);

    // A row whose partner changes leaves its old pair and answers for the new one.
    first->f_id = "u2";
    ASSERT_TRUE(store.saveChatter(*first));
    EXPECT_EQ(store.conversation("u1", "me"), nullptr);
    EXPECT_EQ(store.conversation("u2", "me"), first);

    // A row inserted in a transaction that rolls back is never handed out.
    EXPECT_FALSE(store.transaction([&] {
        conversation(store, "u2", "me");
        return false;
    }));
    EXPECT_EQ(store.conversation("u2", "me"), first);
    EXPECT_EQ(storedCount("SELECT count(*) FROM Chatter WHERE f_id = 'u2'"), 1);
    EXPECT_FALSE(store.transaction([&] {
        conversation(store, "u4", "me");
        return false;
    }));
    EXPECT_EQ(store.conversation("u4", "me"), nullptr);
    EXPECT_EQ(storedCount("SELECT count(*) FROM Chatter WHERE f_id = 'u4'"), 0);

    // What a message changes is written alone; other unsaved changes are saved with it.
    first->f_unreadCount = 3;
    first->f_msgTime = 1700000000001LL;
    ASSERT_TRUE(store.saveActivity(*first));
    EXPECT_EQ(storedCount("SELECT f_unreadCount FROM Chatter WHERE f_id = 'u2'"), 3);
    first->setName("Una");  // a setter marks the row changed
    first->f_unreadCount = 4;
    ASSERT_TRUE(store.saveActivity(*first));
    EXPECT_FALSE(first->dirty);
    EXPECT_EQ(storedCount("SELECT count(*) FROM Chatter WHERE f_name = 'Una' AND f_unreadCount = 4"), 1);
}

// One conversation per partner and owner: a new conversation saved for a pair that has one (a
// screen opened while the store could not look, an old look-up) takes that row, with what it was
// given over what the row held; the object handed out for the row reads the same.
TEST_F(GXChatStoreTest, ANewConversationForAPartnerWithOneTakesItsRow) {
    GXChatStore store(path());
    auto first = conversation(store, "u1", "me");
    first->f_name = "Una";
    first->f_iconUrl = "/i/1.png";
    first->f_unreadCount = 2;
    first->f_msgTime = 1000;
    ASSERT_TRUE(store.saveChatter(*first));

    auto opened = std::make_shared<Chatter>();  // held by nothing but its screen
    opened->f_id = "u1";
    opened->f_receiverId = "me";
    opened->f_msgTime = 2000;
    ASSERT_TRUE(store.saveChatter(*opened));
    EXPECT_EQ(opened->rowId, first->rowId);
    EXPECT_EQ(opened->f_name, "Una");
    EXPECT_EQ(first->f_msgTime, 2000);
    EXPECT_EQ(first->f_unreadCount, 2);
    const auto queued = store.newChatter();  // held for the next save
    queued->f_id = "u1";
    queued->f_receiverId = "me";
    queued->f_name = "Una B";
    EXPECT_TRUE(store.save());
    EXPECT_EQ(queued->rowId, first->rowId);
    EXPECT_FALSE(store.hasChanges());

    const auto rows = store.conversations("u1", "me");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first(), first);
    QSqlQuery q(store.database());
    ASSERT_TRUE(q.exec("SELECT f_name, f_iconUrl, f_unreadCount, f_msgTime FROM Chatter WHERE f_id = 'u1'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Una B");
    EXPECT_EQ(q.value(1).toString(), "/i/1.png");
    EXPECT_EQ(q.value(2).toInt(), 2);
    EXPECT_EQ(q.value(3).toLongLong(), 2000);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(first->f_name, "Una B");
}

// Room look-ups never count or return private messages (which belong to no room).
TEST_F(GXChatStoreTest, PrivateMessagesAreNoRoomsMessages) {
    GXChatStore store(path());
    auto c = conversation(store, "u1", "me");
    ChatMsg m = text(*c, "private", 1);
    ASSERT_TRUE(store.insertMessage(m));
    ChatMsg room = text(*c, "room", 2);
    room.chatter = 0;
    room.m_circleId = "c1";
    ASSERT_TRUE(store.insertMessage(room));
    EXPECT_EQ(store.countUnreadCircleMessages(""), 0);
    EXPECT_TRUE(store.roomHistory("").isEmpty());
    EXPECT_EQ(store.countUnreadCircleMessages("c1"), 1);
    ASSERT_TRUE(store.markRoomRead(""));
    EXPECT_EQ(store.countUnreadCircleMessages("c1"), 1);
}

// A file the store cannot use is never deleted: unreadable, it is set aside and an empty store
// takes its place; busy (another instance holds it), it stays where it is and this run keeps its
// chat in memory.
TEST_F(GXChatStoreTest, AFileThatIsNoDatabaseIsReplacedByAnEmptyStore) {
    QFile junk(path());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    GXChatStore store(path());
    EXPECT_TRUE(store.wasRecreated());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(store.conversationList("me").isEmpty());
    const QStringList aside = QDir(dir.path()).entryList({"moraq.sqlite.unreadable-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.path() + "/" + aside[0]);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray(4096, 'x'));
}

TEST_F(GXChatStoreTest, AnUpgradeThatFailsSetsTheOldFileAsideWithItsHistory) {
    writeFirstLayout(path(), "leftover", true);
    GXChatStore store(path());
    EXPECT_TRUE(store.wasRecreated());
    EXPECT_TRUE(store.isPersistent());
    const QStringList aside = QDir(dir.path()).entryList({"moraq.sqlite.unreadable-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(messagesIn(dir.path() + "/" + aside[0], "ChatMsg"), 2);
}

TEST_F(GXChatStoreTest, AStoreHeldByAnotherInstanceIsLeftWhereItIs) {
    writeFirstLayout(path(), "held");
    QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
    holder.setDatabaseName(path());
    ASSERT_TRUE(holder.open());
    ASSERT_TRUE(QSqlQuery(holder).exec("BEGIN EXCLUSIVE"));
    {
        GXChatStore store(path());  // waits for the lock as long as SQLite's busy timeout, then gives up
        QList<ChatStoreProblem> told;
        store.setProblemHandler([&](ChatStoreProblem p) { told << p; });
        EXPECT_FALSE(store.isPersistent());
        EXPECT_FALSE(store.wasRecreated());
        EXPECT_EQ(store.problem(), ChatStoreProblem::HeldElsewhere);
        // Asking again whether it writes (the chat session does, from its clock) does not wait for
        // the other instance, and tells nothing new.
        QElapsedTimer asked;
        asked.start();
        EXPECT_FALSE(store.canWrite());
        EXPECT_FALSE(store.canWrite());
        EXPECT_LT(asked.elapsed(), 1000);
        EXPECT_EQ(told, QList<ChatStoreProblem>{ChatStoreProblem::HeldElsewhere});
        ChatMsg refused;
        refused.m_msgType = "1";
        refused.m_msgContent = "while held";
        EXPECT_FALSE(store.insertMessage(refused));
        // Once the other instance lets go, the next question finds the file and nothing keeps it.
        ASSERT_TRUE(QSqlQuery(holder).exec("COMMIT"));
        holder.close();
        EXPECT_TRUE(store.canWrite());
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(store.problem(), ChatStoreProblem::None);
        EXPECT_EQ(told.size(), 1);
    }
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase("holder");
    GXChatStore store(path());
    EXPECT_TRUE(store.isPersistent());
    const auto rows = store.chattersById("u1");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(store.privateHistory(*rows[0]).size(), 1);
}

// A failure of the disk at the opening says nothing about the file, whatever detail SQLite's
// extended result code gives: the file stays where it is with its history, nothing counts as
// stored meanwhile, and the next question whether the store writes finds it again once the disk
// answers.
TEST_F(GXChatStoreTest, AnInputOutputErrorAtTheOpeningKeepsTheFileWhereItIs) {
    struct Row {
        const char* fault;
        void (FullDisk::*fail)(int);
        int code;
    };
    const Row rows[] = {
        {"a lock refused (SQLITE_IOERR_LOCK)", &FullDisk::failLocks, SQLITE_IOERR_LOCK},
        {"a read refused (SQLITE_IOERR_READ)", &FullDisk::failReads, SQLITE_IOERR_READ},
        {"a read refused (SQLITE_IOERR, no detail)", &FullDisk::failReads, SQLITE_IOERR},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.path() + "/" + name);
        {
            GXChatStore store(path());
            auto c = conversation(store, "u1", "me");
            ChatMsg kept = text(*c, "kept", 1);
            ASSERT_TRUE(store.insertMessage(kept));
        }
        FullDisk disk(dir.path());
        (disk.*row.fail)(row.code);
        {
            GXChatStore store(path());
            QList<ChatStoreProblem> told;
            store.setProblemHandler([&](ChatStoreProblem p) { told << p; });
            EXPECT_FALSE(store.isPersistent());
            EXPECT_FALSE(store.wasRecreated());
            EXPECT_EQ(told, QList<ChatStoreProblem>{ChatStoreProblem::Unreadable});
            EXPECT_TRUE(QDir(dir.path()).entryList({"moraq.sqlite.unreadable-*"}, QDir::Files).isEmpty());
            EXPECT_FALSE(store.canWrite());
            (disk.*row.fail)(0);
            EXPECT_TRUE(store.canWrite());
            const auto c = store.conversation("u1", "me");
            ASSERT_TRUE(c);
            const auto history = store.loadPrivateHistory(*c);
            ASSERT_TRUE(history);
            ASSERT_EQ(history->size(), 1);
            EXPECT_EQ(history->first().m_msgContent, "kept");
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
