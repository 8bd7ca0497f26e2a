// The chat store's opening and closing: its file opened (a damaged one set aside and made again),
// its schema made and an older one upgraded in place, and the store in memory that refuses every
// write while the file cannot be used.
#include "chat/GXChatStore.h"
#include "chat/GXChatStoreCarry.h"
#include "chat/GXChatStoreRows.h"
#include "chat/GXChatStoreSyncer.h"

#include "platform/Clock.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <iterator>
#include <utility>

#include <cerrno>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcChatStore)

using chatstore::insertedColumnList;
using chatstore::resultCode;

namespace {

QString nextConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("moraq-%1").arg(++counter);
}

// A conversation's summary (its latest message, for the conversation list) lives in its own row:
// a new message changes the row's time, count and summary with one write. l_present says whether
// there is a summary.
#define CHAT_SUMMARY_COLUMNS                                                         \
    "l_present INTEGER NOT NULL DEFAULT 0, l_msgType TEXT NOT NULL DEFAULT '', "     \
    "l_msgContent TEXT NOT NULL DEFAULT '', l_msgTime INTEGER, l_recvTime INTEGER, " \
    "l_senderId TEXT NOT NULL DEFAULT ''"

// The tables of the current schema. Times are INTEGER milliseconds since 1970.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS Chatter (z_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "f_id TEXT NOT NULL DEFAULT '', f_receiverId TEXT NOT NULL DEFAULT '', f_name TEXT NOT NULL DEFAULT '', "
    "f_iconUrl TEXT NOT NULL DEFAULT '', f_gender TEXT NOT NULL DEFAULT '0', f_msgTime INTEGER, "
    "f_unreadCount INTEGER NOT NULL DEFAULT 0, f_hasClearHistory TEXT NOT NULL DEFAULT '', "
    "f_certifyURL TEXT NOT NULL DEFAULT '', f_certification INTEGER NOT NULL DEFAULT 0, "
    "isShutup INTEGER NOT NULL DEFAULT 0, isBlack INTEGER NOT NULL DEFAULT 0, " CHAT_SUMMARY_COLUMNS
    ", "
    "f_historyRead INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS Chatter_owner ON Chatter (f_receiverId, f_id)",
    "CREATE INDEX IF NOT EXISTS Chatter_code ON Chatter (f_id)",
    // Without AUTOINCREMENT: a stored message writes no id sequence. The store itself keeps an id
    // from coming back after the newest message was deleted (see insertMessage()).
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
    // A conversation's messages, and within it a sender's by stanza id: the one index a private
    // message writes besides its row. A message that arrives twice (a resend, a redelivery after a
    // cut) is found here and stored once (insertMessage()); a history is sorted as it is read.
    "DROP INDEX IF EXISTS ChatMsg_conversation",
    "DROP INDEX IF EXISTS ChatMsg_stanza",
    "CREATE INDEX IF NOT EXISTS ChatMsg_sender ON ChatMsg (chatter, m_circleId, m_senderId, m_stanzaId)",
    // Rooms' messages only: a private message (no room) writes no entry here.
    "DROP INDEX IF EXISTS ChatMsg_room",
    "CREATE INDEX IF NOT EXISTS ChatMsg_circle ON ChatMsg (m_circleId, m_recvTime, z_id) WHERE m_circleId <> "
    "''",
    // What a room's moderators did to a member, by circle: a member muted in one circle is not
    // muted in another.
    "CREATE TABLE IF NOT EXISTS RoomMark (circleId TEXT NOT NULL, userId TEXT NOT NULL, "
    "isShutup INTEGER NOT NULL DEFAULT 0, isBlack INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (circleId, "
    "userId))",
    // The private messages the student deleted, or the trim dropped, from a conversation whose
    // history is still to be read: each stands for one message of that history, which the read does
    // not bring back. They go once the history is read.
    "CREATE TABLE IF NOT EXISTS ChatMsgGone (chatter INTEGER NOT NULL REFERENCES Chatter (z_id) ON DELETE "
    "CASCADE, m_senderId TEXT NOT NULL DEFAULT '', m_msgType TEXT NOT NULL DEFAULT '', "
    "m_msgContent TEXT NOT NULL DEFAULT '')",
    "CREATE INDEX IF NOT EXISTS ChatMsgGone_chatter ON ChatMsgGone (chatter)",
};

// Failures that say nothing about the file itself: it is kept for a later run. SQLite's connections
// give extended result codes (an input/output error names its operation, SQLITE_IOERR_LOCK, a busy
// file its cause): the kind is the low byte.
bool isPassing(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
            return true;
        default:
            return false;
    }
}

bool execText(QSqlDatabase db, int* failure, const QString& statement) {
    QSqlQuery query(db);
    if (query.exec(statement)) return true;
    qCWarning(lcChatStore) << "statement failed:" << query.lastError().text();
    *failure = resultCode(query.lastError());
    return false;
}

// The message table of versions 2 to 4 loses its id sequence in place: with or without
// AUTOINCREMENT a table's rows are stored alike, so only its text in the schema changes (the way
// SQLite's documentation gives for changes that leave the stored rows as they are), and the
// upgrade writes a few pages where a copy would need room for the whole history again.
bool dropMessageSequence(QSqlDatabase db, int* failure) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA schema_version")) || !query.next()) {
        *failure = resultCode(query.lastError());
        return false;
    }
    const qint64 schemaVersion = query.value(0).toLongLong();
    query.finish();
    const bool ok =
        execText(db, failure, QStringLiteral("PRAGMA writable_schema = ON")) &&
        execText(db, failure,
                 QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, 'z_id INTEGER PRIMARY KEY "
                                "AUTOINCREMENT', 'z_id INTEGER PRIMARY KEY') "
                                "WHERE type = 'table' AND name = 'ChatMsg'")) &&
        execText(db, failure, QStringLiteral("PRAGMA schema_version = %1").arg(schemaVersion + 1));
    execText(db, failure, QStringLiteral("PRAGMA writable_schema = OFF"));
    if (!ok) return false;
    // Read back: a table written otherwise than this store writes it is no table to upgrade.
    if (!query.exec(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'ChatMsg'")) ||
        !query.next() ||
        query.value(0).toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive)) {
        qCWarning(lcChatStore) << "the message table of the old chat store has an unknown form";
        return false;
    }
    return true;
}

}  // namespace

std::vector<const char*> GXChatStore::schemaStatements() { return {std::begin(kSchema), std::end(kSchema)}; }

GXChatStore::GXChatStore(const QString& path) : _path(path), _connection(nextConnectionName()) {
    if (!openFile()) openRefusingMemory();
}

bool GXChatStore::openFile() {
    // Damage SQLite itself would pass over in silence: the file is set aside before it is opened.
    if (const auto seen = damageBeforeOpening(&_logCutShort); seen != Damage::None) {
        // A damaged log header: the file is kept and opened without its log. A damaged frame: the
        // file and its log are kept and opened as they are (SQLite reads the log up to the last
        // transaction before the frame). A file cut short is moved aside. Frames whose salts alone
        // were damaged: the file and its log are kept as they were where there is room for the
        // copies, and the log gets its own salts back in any case (8 bytes a frame, written in
        // place), so SQLite reads every transaction in it and this run's commits never go over one.
        const bool keepFile = seen != Damage::Length;
        const bool keepLog = seen == Damage::Frame || seen == Damage::Salts;
        const QString aside = setAsideFiles(keepFile, keepLog);
        const bool mended = mendLogSalts();
        if (seen == Damage::Salts && mended) {
            qCWarning(lcChatStore) << "the chat store at" << _path
                                   << "had frames with damaged salts in its log; they were mended in place"
                                   << (aside.isEmpty() ? QStringLiteral("(no room for a copy)")
                                                       : QStringLiteral("(kept as it was as %1)").arg(aside));
            report(ChatStoreProblem::LogMended);
        } else if (!aside.isEmpty()) {
            const char* what =
                seen == Damage::Log      ? "has a damaged log header; the file and its log were kept as"
                : seen == Damage::Length ? "is shorter than its header says; it was kept as"
                                         : "has a damaged frame in its log; the file and its log were "
                                           "kept as";
            qCWarning(lcChatStore) << "the chat store at" << _path << what << aside;
            _recreated = true;
            report(ChatStoreProblem::SetAside);
        } else if (keepLog) {
            // Nothing kept beside it: the log is left as it is for a later opening.
            _logCutShort = false;
        }
    }
    _openFailure = 0;
    if (openAt(_path)) {
        _persistent = true;
        afterOpening();
        return true;
    }
    QSqlDatabase::database(_connection, false).close();
    if (isPassing(_openFailure)) {
        // Busy, full, read-only or failing now: the file and its history stay for a later run.
        qCWarning(lcChatStore) << "the chat store at" << _path << "cannot be used now (SQLite result"
                               << _openFailure << ") - nothing is stored until it can be";
        // Asked again from the clock: the same problem is told once.
        if (const ChatStoreProblem problem = problemOf(_openFailure, _openedVersion); problem != _problem)
            report(problem);
        return false;
    }
    // Not a database we can use: it is set aside, never deleted, and an empty store takes its place.
    const QString aside = setAsideFiles(false);
    if (!aside.isEmpty()) {
        qCWarning(lcChatStore) << "the chat store at" << _path << "could not be read; it was kept as"
                               << aside;
        _recreated = true;
        _openFailure = 0;
        report(ChatStoreProblem::SetAside);
        if (openAt(_path)) {
            _persistent = true;
            afterOpening();
            return true;
        }
        QSqlDatabase::database(_connection, false).close();
    }
    qCWarning(lcChatStore) << "the chat store cannot be opened at" << _path
                           << "- nothing is stored until it can be";
    if (_problem != ChatStoreProblem::Unreadable) report(ChatStoreProblem::Unreadable);
    return false;
}

void GXChatStore::openRefusingMemory() {
    _persistent = false;
    openAt(QStringLiteral(":memory:"));
    // Readers find it empty; a write fails as on a file that cannot be written.
    QSqlQuery(database()).exec(QStringLiteral("PRAGMA query_only = 1"));
}

bool GXChatStore::reopenFile() {
    // A carry-over holds the new file until it is done.
    if (_transactionDepth > 0 || _carry) return false;
    // The statements were prepared on the store in memory, which holds no row.
    _statements.reset();
    _inserts.reset();
    _lastRows.clear();
    QSqlDatabase db = database();
    db.close();
    // Asked from the chat session's clock on the main thread: a file another process holds is not
    // waited for.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    const bool opened = openFile();
    db.setConnectOptions();
    if (opened) {
        qCInfo(lcChatStore) << "the chat store at" << _path << "is used again";
        // Nothing keeps it from its file now (a damaged one set aside or mended on the way was told).
        if (_problem != ChatStoreProblem::SetAside && _problem != ChatStoreProblem::LogMended)
            _problem = ChatStoreProblem::None;
        _problemUntold = false;
        return true;
    }
    db.close();
    openRefusingMemory();
    return false;
}

GXChatStore::~GXChatStore() {
    // A carry-over still running is waited for, nobody told: every row that reads is in the new file.
    if (_carry) {
        _problemHandler = nullptr;
        _waitingForCheck.clear();
        const GXChatStoreCarry::Result result = _carry->wait();
        carried(result.made, result.conversations);
    }
    save();
    _afterBatch.clear();  // nobody is told of a store that goes
    commitBatch();
    _durableWaits.clear();
    _afterCheckpoint.clear();
    // The log is written into the file on the syncing thread, as when idle; the connection closes
    // after it (a log it could not empty is written in at the close).
    if (_syncer) {
        handOverCheckpoint({});
        if (!_syncer->settle(kEndSettleMs))
            qCWarning(lcChatStore) << "the chat store's last checkpoint did not end in time";
    }
    _chatters.clear();
    _unsaved.clear();
    _statements.reset();
    _inserts.reset();
    closeFileConnection();
    QSqlDatabase::removeDatabase(_connection);
    // The last commits above set the idle checkpoint again.
    pf::Clock::shared().cancelTarget(this);
}

QSqlDatabase GXChatStore::database() const { return QSqlDatabase::database(_connection, false); }

bool GXChatStore::openAt(const QString& databaseName) {
    QSqlDatabase db = QSqlDatabase::contains(_connection) ? QSqlDatabase::database(_connection, false)
                                                          : QSqlDatabase::addDatabase("QSQLITE", _connection);
    db.setDatabaseName(databaseName);
    if (!db.open()) {
        qCWarning(lcChatStore) << "open failed:" << db.lastError().text();
        _openFailure = resultCode(db.lastError());
        return false;
    }
    return prepareSchema();
}

bool GXChatStore::prepareSchema() {
    QSqlDatabase db = database();
    QSqlQuery query(db);
    // The file is this store's alone (one process per home, one store per process): another
    // instance on it (another process, or another store) finds it held. SQLite's own locks stay
    // normal, so that the store's syncing thread writes the log into the file on a connection of
    // its own while this one reads and writes (the log's index is in shared memory).
    if (db.databaseName() == _path && !holdInstance()) {
        qCWarning(lcChatStore) << "the chat store at" << _path << "is held by another instance";
        _openFailure = SQLITE_BUSY;
        return false;
    }
    // A file that is not an SQLite database fails on its first read.
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        qCWarning(lcChatStore) << "not a chat store:" << query.lastError().text();
        _openFailure = resultCode(query.lastError());
        return false;
    }
    // Before anything is written (a new file's switch to the log, an upgrade): the store's syncing
    // thread takes the waits for the disk.
    query.exec(QStringLiteral("PRAGMA synchronous=%1").arg(QLatin1String(kSynchronous)));
    query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // Frames SQLite dropped as it read the log stay in it, where the next transactions (an upgrade's
    // first) would be written in front of them: the log is written into the file, and emptied,
    // before any is (at the durable setting, as every checkpoint).
    if (std::exchange(_logCutShort, false)) {
        query.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        query.exec(QStringLiteral("PRAGMA synchronous=%1").arg(QLatin1String(kSynchronous)));
    }
    query.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        _openFailure = resultCode(query.lastError());
        return false;
    }
    _openedVersion = query.value(0).toInt();
    query.finish();
    if (_openedVersion > kSchemaVersion) {
        // Written by a newer build: used as it is, never dropped.
        qCWarning(lcChatStore) << "chat store of a newer version" << _openedVersion << "used as it is";
        return true;
    }
    if (_openedVersion < kSchemaVersion && !upgradeFrom(_openedVersion)) return false;
    return true;
}

bool GXChatStore::holdInstance() {
    releaseInstance();
    int descriptor;
    do {
        descriptor = ::open(QFile::encodeName(_path).constData(), O_RDONLY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    // SQLite's first read tells what keeps it from the file.
    if (descriptor < 0) return true;
    // A lock of its own kind (flock), apart from SQLite's (fcntl): neither touches the other.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return false;
    }
    _instanceLock = descriptor;
    return true;
}

void GXChatStore::releaseInstance() {
    if (_instanceLock >= 0) ::close(_instanceLock);
    _instanceLock = -1;
}

// Version 0 without tables is a new file. Version 0 with tables is the first layout (one row per
// partner, seconds as REAL): its rows are carried over, nothing is dropped before it is copied.
bool GXChatStore::upgradeFrom(int version) {
    QSqlDatabase db = database();
    QSqlQuery probe(db);
    const bool oldLayout = version < 2 && probe.exec(QStringLiteral("SELECT f_unread FROM Chatter LIMIT 0"));
    probe.finish();
    // Versions 2 to 4 kept summaries in a table of their own and gave messages AUTOINCREMENT ids.
    const bool summaryTable =
        !oldLayout && version >= 2 && probe.exec(QStringLiteral("SELECT chatter FROM LatterstMsg LIMIT 0"));
    probe.finish();
    // Versions before 8 kept no record of what went from a conversation (see below).
    const bool goneRecorded = probe.exec(QStringLiteral("SELECT chatter FROM ChatMsgGone LIMIT 0"));
    probe.finish();
    if (!db.transaction()) {
        _openFailure = resultCode(db.lastError());
        return false;
    }
    bool ok = true;
    int* failure = &_openFailure;
    if (oldLayout) {
        for (const char* table : {"Chatter", "ChatMsg", "LatterstMsg"}) {
            ok = ok && execText(db, failure,
                                QStringLiteral("ALTER TABLE %1 RENAME TO %1_v1").arg(QLatin1String(table)));
        }
        // The renamed tables' indexes would clash with the new names.
        ok = ok && execText(db, failure, QStringLiteral("DROP INDEX IF EXISTS ChatMsg_conversation"));
    }
    // Where the message table cannot lose its id sequence in place, its messages move to a table
    // without one, with their ids (which needs room for a second copy of them).
    bool copyMessages = false;
    if (summaryTable) {
        // The ids the old store's sequence handed out (a deleted newest message's too) stay taken.
        QSqlQuery sequence(db);
        if (sequence.exec(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'ChatMsg'")) &&
            sequence.next()) {
            _deletedMessageRow = sequence.value(0).toLongLong();
        }
        sequence.finish();
        // The old indexes go first; the current ones are made below.
        for (const char* statement :
             {"DROP INDEX IF EXISTS ChatMsg_conversation", "DROP INDEX IF EXISTS ChatMsg_circle",
              "DROP INDEX IF EXISTS ChatMsg_stanza", "DROP INDEX IF EXISTS ChatMsg_room",
              "DROP INDEX IF EXISTS ChatMsg_sender"}) {
            ok = ok && execText(db, failure, QString::fromLatin1(statement));
        }
        for (const QString& column : QStringLiteral(CHAT_SUMMARY_COLUMNS).split(QStringLiteral(", "))) {
            ok = ok && execText(db, failure, QStringLiteral("ALTER TABLE Chatter ADD COLUMN %1").arg(column));
        }
        if (ok && !dropMessageSequence(db, failure)) {
            ok = !isPassing(*failure);
            copyMessages = ok;
            if (copyMessages) {
                *failure = 0;
                ok = execText(db, failure, QStringLiteral("ALTER TABLE ChatMsg RENAME TO ChatMsg_v4"));
            }
        }
    }
    for (const char* statement : kSchema) ok = ok && execText(db, failure, QString::fromLatin1(statement));
    // Versions before 7 did not mark a conversation whose history was read; none before 8 remembered
    // what the student deleted or the trim dropped: see below.
    if (ok && !oldLayout) {
        QSqlQuery column(db);
        const bool marked = column.exec(QStringLiteral("SELECT f_historyRead FROM Chatter LIMIT 0"));
        column.finish();
        if (!marked)
            ok = execText(
                db, failure,
                QStringLiteral("ALTER TABLE Chatter ADD COLUMN f_historyRead INTEGER NOT NULL DEFAULT 0"));
    }
    if (ok && copyMessages) {
        const QString columns = QStringLiteral("z_id, ") + insertedColumnList();
        ok = execText(db, failure,
                      QStringLiteral("INSERT INTO ChatMsg (%1) SELECT %1 FROM ChatMsg_v4 ORDER BY z_id")
                          .arg(columns)) &&
             execText(db, failure, QStringLiteral("DROP TABLE ChatMsg_v4"));
    }
    if (ok && summaryTable) {
        ok = execText(db, failure,
                      QStringLiteral("UPDATE Chatter SET (l_present, l_msgType, l_msgContent, l_msgTime, "
                                     "l_recvTime, l_senderId) = (SELECT 1, m_msgType, m_msgContent, "
                                     "m_msgTime, m_recvTime, m_senderId FROM LatterstMsg l "
                                     "WHERE l.chatter = Chatter.z_id) "
                                     "WHERE z_id IN (SELECT chatter FROM LatterstMsg)")) &&
             execText(db, failure, QStringLiteral("DROP TABLE LatterstMsg"));
    }
    if (ok && oldLayout) {
        ok =
            execText(
                db, failure,
                QStringLiteral("INSERT INTO Chatter (f_id, f_name, f_iconUrl, f_certifyURL, f_unreadCount) "
                               "SELECT f_id, ifnull(f_name, ''), ifnull(f_iconUrl, ''), "
                               "ifnull(f_certifyURL, ''), ifnull(f_unread, 0) FROM Chatter_v1")) &&
            execText(
                db, failure,
                QStringLiteral(
                    "INSERT INTO ChatMsg (chatter, m_msgType, m_msgContent, m_msgTime, m_recvTime, "
                    "m_senderId, m_circleId, m_flagRead) "
                    "SELECT CASE WHEN ifnull(o.m_circleId, '') = '' THEN "
                    "(SELECT z_id FROM Chatter c WHERE c.f_id = o.m_fid) END, "
                    "CAST(ifnull(o.m_type, 1) AS TEXT), ifnull(o.m_content, ''), "
                    "CAST(round(ifnull(o.m_time, 0) * 1000) AS INTEGER), "
                    "CAST(round(ifnull(o.m_time, 0) * 1000) AS INTEGER), "
                    "CASE WHEN o.m_outgoing THEN '' ELSE ifnull(o.m_fid, '') END, "
                    "ifnull(o.m_circleId, ''), ifnull(o.m_flagRead, 0) FROM ChatMsg_v1 o ORDER BY o.m_id")) &&
            execText(db, failure,
                     QStringLiteral("UPDATE Chatter SET (l_present, l_msgType, l_msgContent, l_msgTime, "
                                    "l_recvTime, l_senderId) = (SELECT 1, '1', ifnull(l.l_content, ''), "
                                    "CAST(round(l.l_time * 1000) AS INTEGER), "
                                    "CAST(round(l.l_time * 1000) AS INTEGER), l.l_fid "
                                    "FROM LatterstMsg_v1 l WHERE l.l_fid = Chatter.f_id) "
                                    "WHERE f_id IN (SELECT l_fid FROM LatterstMsg_v1)")) &&
            execText(db, failure, QStringLiteral("DROP TABLE ChatMsg_v1")) &&
            execText(db, failure, QStringLiteral("DROP TABLE LatterstMsg_v1")) &&
            execText(db, failure, QStringLiteral("DROP TABLE Chatter_v1"));
    }
    // A store without the record of what went from its conversations (every version before 8; one
    // of version 7 marked a conversation whose history was read, but what the student deleted or the
    // trim dropped before a read that failed went unrecorded): what a conversation holds is the
    // whole of it (a history read would bring back every message the student deleted and every one
    // the trim dropped). One that holds nothing still reads its history when it opens, as it did
    // (GXChatConversation::load()). Only the conversations' rows are written: an upgrade reads no
    // message, damaged or not.
    if (ok && !goneRecorded)
        ok = execText(db, failure, QStringLiteral("UPDATE Chatter SET f_historyRead = 1"));
    ok = ok && execText(db, failure, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    if (!ok) {
        db.rollback();
        _deletedMessageRow = 0;
        qCWarning(lcChatStore) << "upgrading the chat store from version" << version << "failed";
        return false;
    }
    // Committed by a statement of its own: a refused commit keeps SQLite's code (a full disk's is
    // passing), which the driver's commit drops.
    QSqlQuery commit(db);
    if (commit.exec(QStringLiteral("COMMIT"))) return true;
    qCWarning(lcChatStore) << "committing the upgraded chat store failed:" << commit.lastError().text();
    _openFailure = resultCode(commit.lastError());
    db.rollback();
    _deletedMessageRow = 0;
    return false;
}
