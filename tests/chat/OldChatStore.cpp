/*
 * Builds SQLite chat databases in older table layouts, so that tests have files of version 4 or 6
 * to open. One function writes a small version 4 file from nothing, a second adds bulk messages to
 * that file, and a third turns an existing database into a version 6 one by copying its rows into
 * a new file that takes its place. They share only the file at the given path: each opens its own
 * named connection and drops it before returning normally. The bulk step relies on the tables and
 * the first Chatter row of the version 4 step, so it runs after it.
 */
#include "OldChatStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {
namespace CAMPUS_TEST_FILE {

// The tables of version 4: summaries in a table of their own, message ids from a sequence.
constexpr const char* kVersion4Schema[] = {
    "CREATE TABLE IF NOT EXISTS Chatter (z_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "f_id TEXT NOT NULL DEFAULT '', f_receiverId TEXT NOT NULL DEFAULT '', f_name TEXT NOT NULL DEFAULT '', "
    "f_iconUrl TEXT NOT NULL DEFAULT '', f_gender TEXT NOT NULL DEFAULT '0', f_msgTime INTEGER, "
    "f_unreadCount INTEGER NOT NULL DEFAULT 0, f_hasClearHistory TEXT NOT NULL DEFAULT '', "
    "f_certifyURL TEXT NOT NULL DEFAULT '', f_certification INTEGER NOT NULL DEFAULT 0, "
    "isShutup INTEGER NOT NULL DEFAULT 0, isBlack INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS Chatter_owner ON Chatter (f_receiverId, f_id)",
    "CREATE INDEX IF NOT EXISTS Chatter_code ON Chatter (f_id)",
    "CREATE TABLE IF NOT EXISTS ChatMsg (z_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "chatter INTEGER REFERENCES Chatter (z_id) ON DELETE CASCADE, "
    "sender INTEGER REFERENCES Chatter (z_id) ON DELETE SET NULL, "
    "m_msgType TEXT NOT NULL DEFAULT '', m_msgContent TEXT NOT NULL DEFAULT '', m_fid TEXT NOT NULL DEFAULT "
    "'', "
    "m_msgTime INTEGER NOT NULL DEFAULT 0, m_recvTime INTEGER NOT NULL DEFAULT 0, "
    "m_senderId TEXT NOT NULL DEFAULT '', m_audioDuration TEXT NOT NULL DEFAULT '', "
    "m_needUpload INTEGER NOT NULL DEFAULT 0, isHello INTEGER NOT NULL DEFAULT 0, "
    "m_circleId TEXT NOT NULL DEFAULT '', m_isManager INTEGER NOT NULL DEFAULT 0, "
    "m_flagRead INTEGER NOT NULL DEFAULT 0, m_productCode TEXT NOT NULL DEFAULT '', "
    "smType INTEGER NOT NULL DEFAULT 0, smParseType INTEGER NOT NULL DEFAULT 0, "
    "smTitle TEXT NOT NULL DEFAULT '', smContent TEXT NOT NULL DEFAULT '', smImageurl TEXT NOT NULL DEFAULT "
    "'', "
    "smURL TEXT NOT NULL DEFAULT '', smFans INTEGER NOT NULL DEFAULT 0, smMembers INTEGER NOT NULL DEFAULT "
    "0, "
    "smPosts INTEGER NOT NULL DEFAULT 0, planeData BLOB, m_stanzaId TEXT NOT NULL DEFAULT '')",
    "CREATE INDEX IF NOT EXISTS ChatMsg_conversation ON ChatMsg (chatter, m_recvTime, z_id)",
    // Rooms' messages only: a private message (no room) writes no entry here.
    "DROP INDEX IF EXISTS ChatMsg_room",
    "CREATE INDEX IF NOT EXISTS ChatMsg_circle ON ChatMsg (m_circleId, m_recvTime, z_id) WHERE m_circleId <> "
    "''",
    // A message that arrives twice (a resend, a redelivery after a cut) is stored once.
    "CREATE UNIQUE INDEX IF NOT EXISTS ChatMsg_stanza ON ChatMsg (ifnull(chatter, 0), m_circleId, "
    "m_senderId, "
    "m_stanzaId) WHERE m_stanzaId <> ''",
    "CREATE TABLE IF NOT EXISTS LatterstMsg (z_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "chatter INTEGER NOT NULL UNIQUE REFERENCES Chatter (z_id) ON DELETE CASCADE, "
    "m_msgType TEXT NOT NULL DEFAULT '', m_msgContent TEXT NOT NULL DEFAULT '', m_msgTime INTEGER, "
    "m_recvTime INTEGER, m_senderId TEXT NOT NULL DEFAULT '')",
    // What a room's moderators did to a member, by circle: a member muted in one circle is not
    // muted in another.
    "CREATE TABLE IF NOT EXISTS RoomMark (circleId TEXT NOT NULL, userId TEXT NOT NULL, "
    "isShutup INTEGER NOT NULL DEFAULT 0, isBlack INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (circleId, "
    "userId))",
};

// The tables of version 6: summaries in the conversation's row, message ids without a sequence.
constexpr const char* kVersion6Schema[] = {
    "CREATE TABLE IF NOT EXISTS Chatter (z_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "f_id TEXT NOT NULL DEFAULT '', f_receiverId TEXT NOT NULL DEFAULT '', f_name TEXT NOT NULL DEFAULT '', "
    "f_iconUrl TEXT NOT NULL DEFAULT '', f_gender TEXT NOT NULL DEFAULT '0', f_msgTime INTEGER, "
    "f_unreadCount INTEGER NOT NULL DEFAULT 0, f_hasClearHistory TEXT NOT NULL DEFAULT '', "
    "f_certifyURL TEXT NOT NULL DEFAULT '', f_certification INTEGER NOT NULL DEFAULT 0, "
    "isShutup INTEGER NOT NULL DEFAULT 0, isBlack INTEGER NOT NULL DEFAULT 0, "
    "l_present INTEGER NOT NULL DEFAULT 0, l_msgType TEXT NOT NULL DEFAULT '', "
    "l_msgContent TEXT NOT NULL DEFAULT '', l_msgTime INTEGER, l_recvTime INTEGER, "
    "l_senderId TEXT NOT NULL DEFAULT '')",
    "CREATE INDEX IF NOT EXISTS Chatter_owner ON Chatter (f_receiverId, f_id)",
    "CREATE INDEX IF NOT EXISTS Chatter_code ON Chatter (f_id)",
    "CREATE TABLE IF NOT EXISTS ChatMsg (z_id INTEGER PRIMARY KEY, "
    "chatter INTEGER REFERENCES Chatter (z_id) ON DELETE CASCADE, "
    "sender INTEGER REFERENCES Chatter (z_id) ON DELETE SET NULL, "
    "m_msgType TEXT NOT NULL DEFAULT '', m_msgContent TEXT NOT NULL DEFAULT '', m_fid TEXT NOT NULL DEFAULT "
    "'', "
    "m_msgTime INTEGER NOT NULL DEFAULT 0, m_recvTime INTEGER NOT NULL DEFAULT 0, "
    "m_senderId TEXT NOT NULL DEFAULT '', m_audioDuration TEXT NOT NULL DEFAULT '', "
    "m_needUpload INTEGER NOT NULL DEFAULT 0, isHello INTEGER NOT NULL DEFAULT 0, "
    "m_circleId TEXT NOT NULL DEFAULT '', m_isManager INTEGER NOT NULL DEFAULT 0, "
    "m_flagRead INTEGER NOT NULL DEFAULT 0, m_productCode TEXT NOT NULL DEFAULT '', "
    "smType INTEGER NOT NULL DEFAULT 0, smParseType INTEGER NOT NULL DEFAULT 0, "
    "smTitle TEXT NOT NULL DEFAULT '', smContent TEXT NOT NULL DEFAULT '', smImageurl TEXT NOT NULL DEFAULT "
    "'', "
    "smURL TEXT NOT NULL DEFAULT '', smFans INTEGER NOT NULL DEFAULT 0, smMembers INTEGER NOT NULL DEFAULT "
    "0, "
    "smPosts INTEGER NOT NULL DEFAULT 0, planeData BLOB, m_stanzaId TEXT NOT NULL DEFAULT '')",
    "CREATE INDEX IF NOT EXISTS ChatMsg_sender ON ChatMsg (chatter, m_circleId, m_senderId, m_stanzaId)",
    "CREATE INDEX IF NOT EXISTS ChatMsg_circle ON ChatMsg (m_circleId, m_recvTime, z_id) WHERE m_circleId <> "
    "''",
    "CREATE TABLE IF NOT EXISTS RoomMark (circleId TEXT NOT NULL, userId TEXT NOT NULL, "
    "isShutup INTEGER NOT NULL DEFAULT 0, isBlack INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (circleId, "
    "userId))",
};

// Every column of the version 6 Chatter table, by name. The copy uses this list on both sides, so
// the source table may hold its columns in another order or have extra ones; a column missing
// there makes the copy fail.
constexpr char kVersion6ChatterColumns[] =
    "z_id, f_id, f_receiverId, f_name, f_iconUrl, f_gender, f_msgTime, f_unreadCount, f_hasClearHistory, "
    "f_certifyURL, f_certification, isShutup, isBlack, l_present, l_msgType, l_msgContent, l_msgTime, "
    "l_recvTime, l_senderId";

}  // namespace CAMPUS_TEST_FILE
}  // namespace

// Replaces the database at path with a version 6 file holding the same Chatter, ChatMsg and
// RoomMark rows. Other connections to path should be closed first, since the file is deleted and
// another is renamed into its place. The gtest assertions return from this function only, so a
// caller that must stop on failure has to check for it.
void rewriteAsVersion6(const QString& path) {
    const QString written = path + ".version-6";
    // Leftovers of an interrupted run would survive the IF NOT EXISTS statements, and their rows
    // would collide with the copied z_id values.
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(written + suffix);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "version-6");
        db.setDatabaseName(written);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA journal_mode=WAL"));
        for (const char* statement : CAMPUS_TEST_FILE::kVersion6Schema)
            ASSERT_TRUE(q.exec(QString::fromLatin1(statement))) << q.lastError().text().toStdString();
        // The path goes into a quoted SQL literal, so a single quote is doubled: it's.db becomes
        // it''s.db.
        QString current = path;
        current.replace('\'', "''");
        ASSERT_TRUE(q.exec(QStringLiteral("ATTACH '%1' AS current").arg(current)))
            << q.lastError().text().toStdString();
        const QString chatter = QString::fromLatin1(CAMPUS_TEST_FILE::kVersion6ChatterColumns);
        // The order matters. Chatter comes before the ChatMsg rows that refer to it, and z_id
        // values are copied as they are, so chatter and sender still point at the same rows.
        // ChatMsg and RoomMark are copied by position, which requires the source to have the same
        // columns in the same order. The checkpoint comes last, to move everything, user_version
        // included, from the write-ahead log into the main file, the only one that is renamed.
        for (const QString& copy :
             {QStringLiteral("INSERT INTO main.Chatter (%1) SELECT %1 FROM current.Chatter ORDER BY z_id")
                  .arg(chatter),
              QStringLiteral("INSERT INTO main.ChatMsg SELECT * FROM current.ChatMsg ORDER BY z_id"),
              QStringLiteral("INSERT INTO main.RoomMark SELECT * FROM current.RoomMark"),
              QStringLiteral("DETACH current"), QStringLiteral("PRAGMA user_version = 6"),
              QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")})
            ASSERT_TRUE(q.exec(copy)) << copy.toStdString() << ": " << q.lastError().text().toStdString();
        q.finish();
        db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery still using a connection when it is removed, hence the
    // inner block that ends their lifetime first.
    QSqlDatabase::removeDatabase("version-6");
    // QFile::rename does not overwrite, so the old file has to go first. Its -wal and -shm go too,
    // or SQLite would find them beside a database they do not belong to.
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path + suffix);
    QFile::remove(written + "-wal");
    QFile::remove(written + "-shm");
    ASSERT_TRUE(QFile::rename(written, path));
}

// Expects no database at path yet: the inserts below refer to Chatter row 1, which is the id the
// first insert gets in a new file.
void writeVersion4Layout(const QString& path, const QString& connection, bool writtenOtherwise) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA journal_mode=WAL"));
        for (const char* statement : CAMPUS_TEST_FILE::kVersion4Schema) {
            QString text = QString::fromLatin1(statement);
            // SQLite keeps the text of a CREATE TABLE statement in its schema table. Changing the
            // case of the key clause gives a ChatMsg table that means the same but whose stored
            // text differs. The index statements do not contain the searched words and stay as
            // they are.
            if (writtenOtherwise && text.contains("TABLE IF NOT EXISTS ChatMsg")) {
                text.replace("INTEGER PRIMARY KEY AUTOINCREMENT", "integer primary key autoincrement");
            }
            ASSERT_TRUE(q.exec(text));
        }
        ASSERT_TRUE(
            q.exec("INSERT INTO Chatter (f_id, f_receiverId, f_name, f_unreadCount) "
                   "VALUES ('u1', 'me', 'Una', 2)"));
        ASSERT_TRUE(
            q.exec("INSERT INTO ChatMsg (chatter, m_msgType, m_msgContent, m_msgTime, m_recvTime, "
                   "m_senderId, m_stanzaId) VALUES (1, '1', 'old words', 1600000000250, "
                   "1600000000250, 'u1', 's-1')"));
        // A room message: chatter stays NULL and m_circleId is set. Its empty m_stanzaId keeps it
        // out of the unique index.
        ASSERT_TRUE(
            q.exec("INSERT INTO ChatMsg (m_msgType, m_msgContent, m_msgTime, m_recvTime, m_senderId, "
                   "m_circleId) VALUES ('1', 'room words', 1600000001500, 1600000001500, 'u9', 'c7')"));
        // Spends an id: this row gets z_id 3 and is deleted at once, so the highest id left is 2
        // while the AUTOINCREMENT sequence stays at 3. The next message gets 4, where a table
        // without a sequence would hand out 3 again.
        ASSERT_TRUE(q.exec("INSERT INTO ChatMsg (chatter, m_msgType, m_msgContent) VALUES (1, '1', 'gone')"));
        ASSERT_TRUE(q.exec("DELETE FROM ChatMsg WHERE m_msgContent = 'gone'"));
        // The conversation's summary repeats message 1, the newest one left that belongs to
        // Chatter row 1.
        ASSERT_TRUE(
            q.exec("INSERT INTO LatterstMsg (chatter, m_msgType, m_msgContent, m_msgTime, m_recvTime, "
                   "m_senderId) VALUES (1, '1', 'old words', 1600000000250, 1600000000250, 'u1')"));
        ASSERT_TRUE(q.exec("PRAGMA user_version = 4"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Adds count messages from u1 to Chatter row 1 and leaves the summary and unread count untouched.
// It works once per file: a second call would repeat the ids h-1, h-2 and so on, which the unique
// stanza index rejects.
void addVersion4History(const QString& path, int count) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "history");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The recursive query yields i from 1 to count; its first row comes before the test, so a
        // count of 0 still adds one message. Each text is i followed by 500 random hex digits, and
        // times rise by one: i = 3 gives h-3 at 1600000000253. Being a single statement, it adds
        // all the rows or none.
        ASSERT_TRUE(
            q.exec(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO ChatMsg (chatter, m_msgType, m_msgContent, m_msgTime, m_recvTime, "
                       "m_senderId, m_stanzaId) SELECT 1, '1', i || hex(randomblob(250)), 1600000000250 + i, "
                       "1600000000250 + i, 'u1', 'h-' || i FROM n")
                       .arg(count)))
            << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase("history");
}
