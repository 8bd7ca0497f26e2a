#include "chat/GXChatStore.h"

#include "platform/Clock.h"
#include "services/GXFileManager.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <utility>

Q_LOGGING_CATEGORY(lcChatStore, "campus.chat.store")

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
    "isShutup INTEGER NOT NULL DEFAULT 0, isBlack INTEGER NOT NULL DEFAULT 0, " CHAT_SUMMARY_COLUMNS ")",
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
};

constexpr char kChatterColumns[] =
    "z_id, f_id, f_receiverId, f_name, f_iconUrl, f_gender, f_msgTime, f_unreadCount, f_hasClearHistory, "
    "f_certifyURL, f_certification, isShutup, isBlack";

constexpr char kMsgColumns[] =
    "z_id, ifnull(chatter, 0), ifnull(sender, 0), m_msgType, m_msgContent, m_fid, m_msgTime, m_recvTime, "
    "m_senderId, m_audioDuration, m_needUpload, isHello, m_circleId, m_isManager, m_flagRead, m_productCode, "
    "smType, smParseType, smTitle, smContent, smImageurl, smURL, smFans, smMembers, smPosts, planeData, "
    "m_stanzaId";

// The names of messageColumns(), in its order.
constexpr const char* kInsertedColumns[] = {
    "chatter",     "sender",     "m_msgType",       "m_msgContent", "m_fid",       "m_msgTime",
    "m_recvTime",  "m_senderId", "m_audioDuration", "m_needUpload", "isHello",     "m_circleId",
    "m_isManager", "m_flagRead", "m_productCode",   "smType",       "smParseType", "smTitle",
    "smContent",   "smImageurl", "smURL",           "smFans",       "smMembers",   "smPosts",
    "planeData",   "m_stanzaId"};

// The same names, comma-separated.
QString insertedColumnList() {
    QStringList names;
    for (const char* name : kInsertedColumns) names << QLatin1String(name);
    return names.join(QStringLiteral(", "));
}

QVariant optionalTime(const std::optional<qint64>& time) {
    return time ? QVariant::fromValue(*time) : QVariant(QMetaType::fromType<qint64>());
}

// Text is stored as text, never NULL: a null QString binds as the empty string.
QVariant nonNull(const QVariant& value) {
    if (value.typeId() == QMetaType::QString && value.toString().isNull()) return QStringLiteral("");
    if (value.typeId() == QMetaType::QByteArray && value.toByteArray().isNull()) return QByteArray("");
    return value;
}

QVariant rowOrNull(qint64 row) {
    return row > 0 ? QVariant::fromValue(row) : QVariant(QMetaType::fromType<qint64>());
}

std::optional<qint64> readTime(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    return value.toLongLong();
}

ChatMsg readMessage(const QSqlQuery& q) {
    ChatMsg m;
    int i = 0;
    m.rowId = q.value(i++).toLongLong();
    m.chatter = q.value(i++).toLongLong();
    m.sender = q.value(i++).toLongLong();
    m.m_msgType = q.value(i++).toString();
    m.m_msgContent = q.value(i++).toString();
    m.m_fid = q.value(i++).toString();
    m.m_msgTime = q.value(i++).toLongLong();
    m.m_recvTime = q.value(i++).toLongLong();
    m.m_senderId = q.value(i++).toString();
    m.m_audioDuration = q.value(i++).toString();
    m.m_needUpload = q.value(i++).toInt();
    m.isHello = q.value(i++).toBool();
    m.m_circleId = q.value(i++).toString();
    m.m_isManager = q.value(i++).toInt();
    m.m_flagRead = q.value(i++).toBool();
    m.m_productCode = q.value(i++).toString();
    m.smType = q.value(i++).toInt();
    m.smParseType = q.value(i++).toInt();
    m.smTitle = q.value(i++).toString();
    m.smContent = q.value(i++).toString();
    m.smImageurl = q.value(i++).toString();
    m.smURL = q.value(i++).toString();
    m.smFans = q.value(i++).toInt();
    m.smMembers = q.value(i++).toInt();
    m.smPosts = q.value(i++).toDouble();
    m.planeData = q.value(i++).toByteArray();
    m.m_stanzaId = q.value(i++).toString();
    return m;
}

// SQLite's result code of a failed call (0 when there is none).
int resultCode(const QSqlError& error) { return error.nativeErrorCode().toInt(); }

// Failures that say nothing about the file itself: it is kept for a later run.
bool isPassing(int code) {
    enum {
        Busy = 5,
        Locked = 6,
        NoMemory = 7,
        ReadOnly = 8,
        IoError = 10,
        Full = 13,
        CantOpen = 14,
        Protocol = 15
    };
    return code == Busy || code == Locked || code == NoMemory || code == ReadOnly || code == IoError ||
           code == Full || code == CantOpen || code == Protocol;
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

GXChatStore::GXChatStore(const QString& path) : _path(path), _connection(nextConnectionName()) {
    if (!openFile()) openRefusingMemory();
}

bool GXChatStore::openFile() {
    // Damage SQLite itself would pass over in silence: the file is set aside before it is opened.
    if (const auto seen = damageBeforeOpening(); seen != Damage::None) {
        const bool logOnly = seen == Damage::Log;
        const QString aside = setAsideFiles(logOnly);
        if (!aside.isEmpty()) {
            qCWarning(lcChatStore) << "the chat store at" << _path
                                   << (logOnly ? "has a damaged log header; the file and its log were kept as"
                                               : "is shorter than its header says; it was kept as")
                                   << aside;
            _recreated = true;
            report(ChatStoreProblem::SetAside);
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
    if (_transactionDepth > 0) return false;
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
        // Nothing keeps it from its file now (a damaged one set aside on the way was told).
        if (_problem != ChatStoreProblem::SetAside) _problem = ChatStoreProblem::None;
        _problemUntold = false;
        return true;
    }
    db.close();
    openRefusingMemory();
    return false;
}

GXChatStore::~GXChatStore() {
    save();
    _afterBatch.clear();  // nobody is told of a store that goes
    commitBatch();
    _chatters.clear();
    _unsaved.clear();
    _statements.reset();
    _inserts.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(_connection, false);
        if (db.isOpen()) db.close();
    }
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
    // The store is this connection's alone (one process per home, one store per process): with the
    // file locked once, a commit takes no locks of its own. Set before the first read, so no
    // shared-memory index is made.
    query.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    // A file that is not an SQLite database fails on its first read.
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        qCWarning(lcChatStore) << "not a chat store:" << query.lastError().text();
        _openFailure = resultCode(query.lastError());
        return false;
    }
    query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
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

QSqlQuery& GXChatStore::prepared(const QString& sql) {
    if (!_statements) _statements = std::make_unique<QHash<QString, QSqlQuery>>();
    auto it = _statements->find(sql);
    if (it == _statements->end()) {
        QSqlQuery query(database());
        query.prepare(sql);
        it = _statements->insert(sql, query);
    }
    it->finish();
    return *it;
}

namespace {
void bindAll(QSqlQuery& query, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) query.bindValue(i, nonNull(values[i]));
}

// The statements a received message runs name their values ":v0", ":v1", ...: Qt binds a named
// value with one look-up, where a value by position has its name formatted again each time.
constexpr int kNamedValues = 32;
const QString& valueName(int i) {
    static const QList<QString> names = [] {
        QList<QString> list;
        for (int n = 0; n < kNamedValues; ++n) list << QStringLiteral(":v%1").arg(n);
        return list;
    }();
    return names[i];
}

void bindNamed(QSqlQuery& query, const QVariantList& values) {
    Q_ASSERT(values.size() <= kNamedValues);
    for (int i = 0; i < values.size(); ++i) query.bindValue(valueName(i), nonNull(values[i]));
}

// A message's columns in the order the insert and the update name them.
QVariantList messageColumns(const ChatMsg& m) {
    return QVariantList{rowOrNull(m.chatter),
                        rowOrNull(m.sender),
                        m.m_msgType,
                        m.m_msgContent,
                        m.m_fid,
                        m.m_msgTime,
                        m.m_recvTime,
                        m.m_senderId,
                        m.m_audioDuration,
                        m.m_needUpload,
                        m.isHello,
                        m.m_circleId,
                        m.m_isManager,
                        m.m_flagRead,
                        m.m_productCode,
                        m.smType,
                        m.smParseType,
                        m.smTitle,
                        m.smContent,
                        m.smImageurl,
                        m.smURL,
                        m.smFans,
                        m.smMembers,
                        m.smPosts,
                        m.planeData,
                        m.m_stanzaId};
}

constexpr int kPlaneDataColumn = 24;
// The bit of an insert's column set that names the row id.
constexpr quint32 kNamedRowId = 1u << 31;

// Whether a new row gets the value by the column's default: NULL for the row references, '' for
// text, 0 for numbers and flags. planeData has no default but NULL and is always named.
bool atDefault(int column, const QVariant& value) {
    if (column == kPlaneDataColumn) return false;
    // Read in place: a null reference or number holds 0.
    const void* data = value.constData();
    switch (value.typeId()) {
        case QMetaType::QString:
            return static_cast<const QString*>(data)->isEmpty();
        case QMetaType::Bool:
            return !*static_cast<const bool*>(data);
        case QMetaType::Int:
            return *static_cast<const int*>(data) == 0;
        case QMetaType::LongLong:
            return *static_cast<const qlonglong*>(data) == 0;
        case QMetaType::Double:
            return *static_cast<const double*>(data) == 0;
        default:
            return value.isNull();
    }
}
}  // namespace

bool GXChatStore::beginBatch() {
    if (_batch || _transactionDepth > 0) return false;
    // A batch opens and commits with statements prepared once: a burst of one message is a batch.
    if (!prepared(QStringLiteral("BEGIN")).exec()) return false;
    _batch = true;
    _held.clear();
    _heldFailed = false;
    _touched.clear();
    ++_transactionDepth;
    return true;
}

bool GXChatStore::commitBatch() {
    if (!_batch) return false;
    const bool written = writeHeld();
    _batch = false;
    _heldFailed = false;
    --_transactionDepth;
    bool committed = false;
    if (written) {
        QSqlQuery& commit = prepared(QStringLiteral("COMMIT"));
        committed = commit.exec();
        if (!committed) {
            qCWarning(lcChatStore) << "committing a batch failed:" << commit.lastError().text();
            noteFailure(resultCode(commit.lastError()));
        }
    }
    if (committed) {
        _touched.clear();
    } else {
        database().rollback();
        _lastRows.clear();
        restoreTouched();
    }
    for (const auto& fn : std::exchange(_afterBatch, {})) fn(committed);
    return committed;
}

bool GXChatStore::canWrite() {
    // A damaged file takes nothing more: it is set aside first.
    if (_transactionDepth > 0 || _damaged) return false;
    if (!_persistent && !reopenFile()) return false;
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) return false;
    const int version = query.value(0).toInt();
    query.finish();
    // SQLite writes the header page again even for the same value.
    if (query.exec(QStringLiteral("PRAGMA user_version = %1").arg(version))) return true;
    qCDebug(lcChatStore) << "the chat store cannot write:" << query.lastError().text();
    return false;
}

bool GXChatStore::writeHeld() {
    const auto held = std::exchange(_held, {});
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        const bool written =
            it->summary && it->activity
                ? writeActivityAndSummary(it.key(), it->msgTime, it->unreadCount, *it->summary)
            : it->summary ? writeSummary(it.key(), *it->summary)
                          : writeActivity(it.key(), it->msgTime, it->unreadCount);
        if (!written) _heldFailed = true;
    }
    return !_heldFailed;
}

bool GXChatStore::transaction(const std::function<bool()>& fn) {
    // Inside a batch or another transaction (each message of a burst): no look-up of the connection.
    // A part that fails takes its batch with it.
    if (_transactionDepth > 0) {
        const bool ok = fn();
        if (!ok) writeFailed();
        return ok;
    }
    QSqlDatabase db = database();
    if (!db.transaction()) return fn();
    ++_transactionDepth;
    _touched.clear();
    const bool ok = fn();
    --_transactionDepth;
    if (ok && db.commit()) {
        _touched.clear();
        return true;
    }
    db.rollback();
    _lastRows.clear();  // rows remembered inside it may be gone
    restoreTouched();
    return false;
}

void GXChatStore::touch(Chatter& chatter, bool made) {
    if (_transactionDepth == 0) return;
    const auto self = chatter.weak_from_this().lock();
    if (!self) return;
    for (Touched& touched : _touched) {
        if (touched.chatter.lock() == self) {
            touched.made = touched.made || made;
            return;
        }
    }
    _touched.push_back({self, made});
}

void GXChatStore::restoreTouched() {
    for (const Touched& touched : std::exchange(_touched, {})) {
        const auto chatter = touched.chatter.lock();
        if (!chatter) continue;
        if (!touched.made && chatter->rowId != 0) {
            QSqlQuery& query = prepared(
                QStringLiteral("SELECT %1 FROM Chatter WHERE z_id = ?").arg(QLatin1String(kChatterColumns)));
            bindAll(query, {chatter->rowId});
            if (exec(query, "reading a conversation again") && query.next()) {
                readChatter(query, *chatter);
                query.finish();
                continue;
            }
            query.finish();
        }
        // Not a row of the file (any more): the object holds no row id another row may get.
        forget(chatter->rowId);
        std::erase_if(_unsaved, [&](const std::shared_ptr<Chatter>& held) { return held == chatter; });
        chatter->rowId = 0;
        chatter->dirty = false;
    }
}

bool GXChatStore::hasChanges() const {
    if (_changes || !_unsaved.empty()) return true;
    for (const auto& weak : _chatters) {
        if (auto chatter = weak.lock(); chatter && chatter->dirty) return true;
    }
    return false;
}

bool GXChatStore::save() {
    bool ok = database().isOpen() && writeHeld();
    std::vector<std::shared_ptr<Chatter>> pending;
    pending.swap(_unsaved);
    for (const auto& chatter : pending) {
        if (chatter->rowId == 0 && chatter->f_id.isEmpty()) {
            _unsaved.push_back(chatter);  // not a partner yet
            continue;
        }
        if (!saveChatter(*chatter)) ok = false;
    }
    std::vector<std::weak_ptr<Chatter>> live;
    for (const auto& weak : _chatters) {
        const auto chatter = weak.lock();
        if (!chatter) continue;
        live.push_back(chatter);
        if (chatter->dirty && !saveChatter(*chatter)) ok = false;
    }
    _chatters = std::move(live);
    _changes = false;
    return ok;
}

// --- conversations ---

std::shared_ptr<Chatter> GXChatStore::liveChatter(qint64 rowId) {
    for (const auto& weak : _chatters) {
        if (auto chatter = weak.lock(); chatter && chatter->rowId == rowId) return chatter;
    }
    return nullptr;
}

void GXChatStore::forget(qint64 rowId) {
    std::erase_if(_chatters, [rowId](const std::weak_ptr<Chatter>& weak) {
        const auto chatter = weak.lock();
        return !chatter || chatter->rowId == rowId;
    });
}

void GXChatStore::readChatter(const QSqlQuery& q, Chatter& c) {
    c.rowId = q.value(0).toLongLong();
    c.f_id = q.value(1).toString();
    c.f_receiverId = q.value(2).toString();
    c.f_name = q.value(3).toString();
    c.f_iconUrl = q.value(4).toString();
    c.f_gender = q.value(5).toString();
    c.f_msgTime = readTime(q.value(6));
    c.f_unreadCount = q.value(7).toInt();
    c.f_hasClearHistory = q.value(8).toString();
    c.f_certifyURL = q.value(9).toString();
    c.f_certification = q.value(10).toBool();
    c.isShutup = q.value(11).toBool();
    c.isBlack = q.value(12).toBool();
    c.dirty = false;
}

std::shared_ptr<Chatter> GXChatStore::rowToChatter(const QSqlQuery& q) {
    const qint64 rowId = q.value(0).toLongLong();
    // A row handed out earlier stays the same object, with its unsaved changes.
    if (auto live = liveChatter(rowId)) return live;
    auto c = std::make_shared<Chatter>();
    readChatter(q, *c);
    if (_chatters.size() >= 64) {
        std::erase_if(_chatters, [](const std::weak_ptr<Chatter>& weak) { return weak.expired(); });
    }
    _chatters.push_back(c);
    return c;
}

std::optional<QList<std::shared_ptr<Chatter>>> GXChatStore::selectChatters(const QString& tail,
                                                                           const QVariantList& values) {
    QList<std::shared_ptr<Chatter>> found;
    writeHeld();
    QSqlQuery& query =
        prepared(QStringLiteral("SELECT %1 FROM Chatter %2").arg(QLatin1String(kChatterColumns), tail));
    bindAll(query, values);
    if (!query.exec() && readFailed(query, "fetching conversations")) return std::nullopt;
    while (query.next()) found.append(rowToChatter(query));
    // A step that fails part way (a damaged page) ends the rows as the last one would.
    if (query.lastError().isValid() && readFailed(query, "fetching conversations")) return std::nullopt;
    query.finish();
    return found;
}

QList<std::shared_ptr<Chatter>> GXChatStore::conversations(const QString& partner, const QString& owner) {
    return selectChatters(QStringLiteral("WHERE f_id = ? AND f_receiverId = ? ORDER BY z_id"),
                          {partner, owner})
        .value_or(QList<std::shared_ptr<Chatter>>());
}

std::shared_ptr<Chatter> GXChatStore::conversation(const QString& partner, const QString& owner) {
    const std::pair<QString, QString> key{partner, owner};
    if (const auto it = _lastRows.constFind(key); it != _lastRows.cend() && (*it)->rowId != 0) return *it;
    const auto rows = conversations(partner, owner);
    if (rows.isEmpty()) return nullptr;
    if (_lastRows.size() >= kRememberedRows) _lastRows.clear();
    _lastRows.insert(key, rows.last());
    return rows.last();
}

void GXChatStore::rememberSaved(Chatter& c, bool inserted) {
    const std::pair<QString, QString> key{c.f_id, c.f_receiverId};
    const auto it = _lastRows.find(key);
    if (it != _lastRows.end() && it->get() == &c) return;  // remembered under its own key
    // Under another key (its codes changed) or not at all: forget it, and the key's entry, whose
    // last row may now be this one.
    _lastRows.removeIf(
        [&c](const auto& entry) { return entry.value().get() == &c || entry.value()->rowId == c.rowId; });
    _lastRows.remove(key);
    // A new row is the key's last (row ids only grow).
    if (inserted) {
        if (auto self = c.weak_from_this().lock()) _lastRows.insert(key, self);
    }
}

std::optional<QList<std::shared_ptr<Chatter>>> GXChatStore::loadConversationList(const QString& owner) {
    return selectChatters(QStringLiteral("WHERE f_receiverId = ? AND f_id <> ? "
                                         "ORDER BY f_msgTime IS NULL, f_msgTime DESC, z_id DESC"),
                          {owner, QString::fromLatin1(Chatter::kRoomRelay)});
}

QList<std::shared_ptr<Chatter>> GXChatStore::chattersById(const QString& partner) {
    return selectChatters(QStringLiteral("WHERE f_id = ? ORDER BY z_id"), {partner})
        .value_or(QList<std::shared_ptr<Chatter>>());
}

std::shared_ptr<Chatter> GXChatStore::chatterByRow(qint64 rowId) {
    if (auto live = liveChatter(rowId)) return live;
    const auto rows = selectChatters(QStringLiteral("WHERE z_id = ?"), {rowId});
    return !rows || rows->isEmpty() ? nullptr : rows->first();
}

std::shared_ptr<Chatter> GXChatStore::newChatter() {
    auto chatter = std::make_shared<Chatter>();
    chatter->dirty = true;
    _unsaved.push_back(chatter);
    return chatter;
}

bool GXChatStore::saveChatter(Chatter& c) {
    // The row is written whole, after what the batch holds of it.
    if (!writeHeld()) return false;
    QSqlQuery& query =
        c.rowId == 0
            ? prepared(QStringLiteral("INSERT INTO Chatter (f_id, f_receiverId, f_name, f_iconUrl, f_gender, "
                                      "f_msgTime, f_unreadCount, "
                                      "f_hasClearHistory, f_certifyURL, f_certification, isShutup, isBlack) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
            : prepared(QStringLiteral(
                  "UPDATE Chatter SET f_id = ?, f_receiverId = ?, f_name = ?, f_iconUrl = ?, f_gender = ?, "
                  "f_msgTime = ?, f_unreadCount = ?, f_hasClearHistory = ?, f_certifyURL = ?, "
                  "f_certification = ?, "
                  "isShutup = ?, isBlack = ? WHERE z_id = ?"));
    QVariantList values{c.f_id,          c.f_receiverId,
                        c.f_name,        c.f_iconUrl,
                        c.f_gender,      optionalTime(c.f_msgTime),
                        c.f_unreadCount, c.f_hasClearHistory,
                        c.f_certifyURL,  c.f_certification,
                        c.isShutup,      c.isBlack};
    if (c.rowId != 0) values << c.rowId;
    bindAll(query, values);
    const bool inserted = c.rowId == 0;
    touch(c, inserted);
    if (!exec(query, "saving a conversation")) {
        writeFailed();
        return false;
    }
    if (inserted) {
        c.rowId = query.lastInsertId().toLongLong();
        std::erase_if(_unsaved, [&c](const std::shared_ptr<Chatter>& held) { return held.get() == &c; });
        // The caller's shared object becomes the live one of its row.
        const bool live =
            std::any_of(_chatters.cbegin(), _chatters.cend(),
                        [&c](const std::weak_ptr<Chatter>& weak) { return weak.lock().get() == &c; });
        if (!live && !c.weak_from_this().expired()) _chatters.push_back(c.weak_from_this());
    }
    rememberSaved(c, inserted);
    c.dirty = false;
    return true;
}

bool GXChatStore::saveActivity(Chatter& c) {
    if (c.rowId == 0 || c.dirty) return saveChatter(c);
    touch(c, false);
    if (_batch) {
        Held& held = _held[c.rowId];
        held.activity = true;
        held.msgTime = c.f_msgTime;
        held.unreadCount = c.f_unreadCount;
        return true;
    }
    return writeActivity(c.rowId, c.f_msgTime, c.f_unreadCount);
}

bool GXChatStore::writeActivity(qint64 chatterRow, const std::optional<qint64>& msgTime, int unreadCount) {
    QSqlQuery& query =
        prepared(QStringLiteral("UPDATE Chatter SET f_msgTime = :v0, f_unreadCount = :v1 WHERE z_id = :v2"));
    bindNamed(query, QVariantList{optionalTime(msgTime), unreadCount, chatterRow});
    // A conversation that is no row fails, as its summary does.
    return exec(query, "saving a conversation's activity") && query.numRowsAffected() == 1;
}

bool GXChatStore::writeActivityAndSummary(qint64 chatterRow, const std::optional<qint64>& msgTime,
                                          int unreadCount, const LatterstMsg& s) {
    QSqlQuery& query = prepared(QStringLiteral(
        "UPDATE Chatter SET f_msgTime = :v1, f_unreadCount = :v2, l_present = 1, l_msgType = :v3, "
        "l_msgContent = :v4, l_msgTime = :v5, l_recvTime = :v6, l_senderId = :v7 WHERE z_id = :v0"));
    bindNamed(query, QVariantList{chatterRow, optionalTime(msgTime), unreadCount, s.m_msgType, s.m_msgContent,
                                  optionalTime(s.m_msgTime), optionalTime(s.m_recvTime), s.m_senderId});
    return exec(query, "saving a conversation's activity") && query.numRowsAffected() == 1;
}

bool GXChatStore::deleteConversation(Chatter& chatter) {
    if (chatter.rowId == 0) return true;
    if (!writeHeld()) return false;
    QStringList mediaFiles;
    qint64 newestMessage = 0;
    const bool ok = transaction([&] {
        QSqlQuery newest(database());
        newest.prepare(QStringLiteral("SELECT ifnull(max(z_id), 0) FROM ChatMsg WHERE chatter = ?"));
        newest.addBindValue(nonNull(chatter.rowId));
        if (!exec(newest, "finding the newest message") || !newest.next()) return false;
        newestMessage = newest.value(0).toLongLong();
        QSqlQuery query(database());
        query.prepare(
            QStringLiteral("SELECT m_msgContent FROM ChatMsg WHERE chatter = ? AND m_msgType <> '1'"));
        query.addBindValue(nonNull(chatter.rowId));
        if (!exec(query, "listing media")) return false;
        while (query.next()) mediaFiles << query.value(0).toString();
        for (const char* statement :
             {"DELETE FROM ChatMsg WHERE chatter = ?", "DELETE FROM Chatter WHERE z_id = ?"}) {
            QSqlQuery del(database());
            del.prepare(QString::fromLatin1(statement));
            del.addBindValue(nonNull(chatter.rowId));
            if (!exec(del, "deleting a conversation")) return false;
        }
        return true;
    });
    if (!ok) return false;
    _deletedMessageRow = std::max(_deletedMessageRow, newestMessage);
    // The files go once the rows are gone: a failed delete never leaves messages without media.
    for (const QString& url : mediaFiles) {
        if (!url.isEmpty()) GXFileManager::deleteChatFile(QUrl(url));
    }
    forget(chatter.rowId);
    const qint64 gone = chatter.rowId;
    _lastRows.removeIf(
        [&](const auto& entry) { return entry.value().get() == &chatter || entry.value()->rowId == gone; });
    chatter.rowId = 0;
    chatter.dirty = false;
    return true;
}

int GXChatStore::unreadTotal(const QString& owner) {
    writeHeld();
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "SELECT ifnull(sum(f_unreadCount), 0) FROM Chatter WHERE f_receiverId = ? AND f_id <> ?"));
    query.addBindValue(nonNull(owner));
    query.addBindValue(nonNull(QString::fromLatin1(Chatter::kRoomRelay)));
    if (!exec(query, "counting unread") || !query.next()) return 0;
    int total = query.value(0).toInt();
    // Unsaved counts of live rows count as they are now.
    for (const auto& weak : _chatters) {
        const auto c = weak.lock();
        if (!c || !c->dirty || c->f_receiverId != owner) continue;
        QSqlQuery stored(database());
        stored.prepare(QStringLiteral("SELECT f_unreadCount FROM Chatter WHERE z_id = ?"));
        stored.addBindValue(nonNull(c->rowId));
        if (stored.exec() && stored.next()) total += c->f_unreadCount - stored.value(0).toInt();
    }
    return total;
}

// --- messages ---

bool GXChatStore::insertMessage(ChatMsg& m, bool* duplicate, bool byContent) {
    if (duplicate) *duplicate = false;
    const bool stored = storeMessage(m, duplicate, byContent);
    if (!stored) writeFailed();
    return stored;
}

bool GXChatStore::storeMessage(ChatMsg& m, bool* duplicate, bool byContent) {
    // Already stored under the same stanza id for the conversation or room and sender: kept as it
    // is. (The store is its connection's alone, so nothing comes between this look-up and the
    // insert.)
    if (!m.m_stanzaId.isEmpty()) {
        QSqlQuery& existing =
            prepared(QStringLiteral("SELECT z_id FROM ChatMsg WHERE chatter IS :v0 AND m_circleId = :v1 "
                                    "AND m_senderId = :v2 AND m_stanzaId = :v3 LIMIT 1"));
        bindNamed(existing, QVariantList{rowOrNull(m.chatter), m.m_circleId, m.m_senderId, m.m_stanzaId});
        if (!exec(existing, "finding a stored message")) return false;
        if (existing.next()) {
            m.rowId = existing.value(0).toLongLong();
            existing.finish();
            if (duplicate) *duplicate = true;
            return true;
        }
        existing.finish();
    } else if (byContent) {
        // The sender's messages without a stanza id in the conversation or room, by the index; the
        // rest is compared row by row.
        QSqlQuery& existing = prepared(QStringLiteral(
            "SELECT z_id FROM ChatMsg WHERE chatter IS :v0 AND m_circleId = :v1 AND m_senderId = :v2 "
            "AND m_stanzaId = '' AND m_msgTime = :v3 AND m_msgType = :v4 AND m_msgContent = :v5 LIMIT 1"));
        bindNamed(existing, QVariantList{rowOrNull(m.chatter), m.m_circleId, m.m_senderId, m.m_msgTime,
                                         m.m_msgType, m.m_msgContent});
        if (!exec(existing, "finding a stored message")) return false;
        if (existing.next()) {
            m.rowId = existing.value(0).toLongLong();
            existing.finish();
            if (duplicate) *duplicate = true;
            return true;
        }
        existing.finish();
    }
    // A new row names only the columns that do not keep their default (a received text message
    // sets a third of them): every value bound costs more than the column's default.
    const QVariantList values = messageColumns(m);
    Q_ASSERT(values.size() == qsizetype(std::size(kInsertedColumns)));
    quint32 named = 0;
    for (int i = 0; i < values.size(); ++i) {
        if (!atDefault(i, values[i])) named |= 1u << i;
    }
    // SQLite gives a new row the newest id plus one. After the newest message was deleted that
    // would hand its id out again, to a message a screen or a running send may still take for the
    // deleted one: until the ids have passed every deleted one, the new row names its id.
    qint64 rowId = 0;
    if (_deletedMessageRow > 0) {
        QSqlQuery& newest = prepared(QStringLiteral("SELECT ifnull(max(z_id), 0) FROM ChatMsg"));
        if (!exec(newest, "finding the newest message") || !newest.next()) return false;
        if (newest.value(0).toLongLong() < _deletedMessageRow) {
            rowId = _deletedMessageRow + 1;
            named |= kNamedRowId;
        } else {
            _deletedMessageRow = 0;
        }
        newest.finish();
    }
    // Prepared once per set of named columns, found by the set itself.
    if (!_inserts) _inserts = std::make_unique<QHash<quint32, QSqlQuery>>();
    auto statement = _inserts->find(named);
    if (statement == _inserts->end()) {
        QStringList columns;
        QStringList marks;
        if (named & kNamedRowId) {
            marks << valueName(columns.size());
            columns << QStringLiteral("z_id");
        }
        for (int i = 0; i < values.size(); ++i) {
            if (!(named & (1u << i))) continue;
            marks << valueName(columns.size());
            columns << QLatin1String(kInsertedColumns[i]);
        }
        QSqlQuery prepared(database());
        prepared.prepare(QStringLiteral("INSERT INTO ChatMsg (%1) VALUES (%2)")
                             .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        statement = _inserts->insert(named, prepared);
    }
    QSqlQuery& query = *statement;
    query.finish();
    int position = 0;
    if (named & kNamedRowId) query.bindValue(valueName(position++), rowId);
    for (int i = 0; i < values.size(); ++i) {
        if (named & (1u << i)) query.bindValue(valueName(position++), nonNull(values[i]));
    }
    if (!exec(query, "storing a message")) return false;
    m.rowId = query.lastInsertId().toLongLong();
    return true;
}

bool GXChatStore::updateMessage(const ChatMsg& m) {
    if (m.rowId == 0) return false;
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "UPDATE ChatMsg SET chatter = ?, sender = ?, m_msgType = ?, m_msgContent = ?, m_fid = ?, m_msgTime = "
        "?, "
        "m_recvTime = ?, m_senderId = ?, m_audioDuration = ?, m_needUpload = ?, isHello = ?, m_circleId = ?, "
        "m_isManager = ?, m_flagRead = ?, m_productCode = ?, smType = ?, smParseType = ?, smTitle = ?, "
        "smContent = ?, smImageurl = ?, smURL = ?, smFans = ?, smMembers = ?, smPosts = ?, planeData = ?, "
        "m_stanzaId = ? WHERE z_id = ?"));
    QVariantList values = messageColumns(m);
    values << m.rowId;
    bindAll(query, values);
    return exec(query, "updating a message");
}

bool GXChatStore::setSendState(qint64 rowId, int state) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE ChatMsg SET m_needUpload = ? WHERE z_id = ?"));
    query.addBindValue(nonNull(state));
    query.addBindValue(nonNull(rowId));
    return exec(query, "updating a send state") && query.numRowsAffected() == 1;
}

std::optional<ChatMsg> GXChatStore::message(qint64 rowId) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT %1 FROM ChatMsg WHERE z_id = ?").arg(QLatin1String(kMsgColumns)));
    query.addBindValue(nonNull(rowId));
    if (!query.exec() && readFailed(query, "fetching a message")) return std::nullopt;
    if (!query.next()) return std::nullopt;
    return readMessage(query);
}

std::optional<ChatMsg> GXChatStore::messageByStanzaId(const QString& stanzaId, const QString& senderId) {
    if (stanzaId.isEmpty()) return std::nullopt;
    QSqlQuery query(database());
    query.prepare(
        QStringLiteral(
            "SELECT %1 FROM ChatMsg WHERE m_stanzaId = ? AND m_senderId = ? ORDER BY z_id DESC LIMIT 1")
            .arg(QLatin1String(kMsgColumns)));
    query.addBindValue(nonNull(stanzaId));
    query.addBindValue(nonNull(senderId));
    if (!query.exec() && readFailed(query, "fetching a message")) return std::nullopt;
    if (!query.next()) return std::nullopt;
    return readMessage(query);
}

std::optional<QList<ChatMsg>> GXChatStore::loadPrivateHistory(const Chatter& chatter) {
    QList<ChatMsg> found;
    if (chatter.rowId == 0) return found;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT %1 FROM ChatMsg WHERE chatter = ? AND m_circleId = '' "
                                 "ORDER BY m_recvTime, z_id")
                      .arg(QLatin1String(kMsgColumns)));
    query.addBindValue(nonNull(chatter.rowId));
    if (!query.exec() && readFailed(query, "fetching a conversation")) return std::nullopt;
    while (query.next()) found.append(readMessage(query));
    if (query.lastError().isValid() && readFailed(query, "fetching a conversation")) return std::nullopt;
    return found;
}

std::optional<QList<ChatMsg>> GXChatStore::loadRoomHistory(const QString& circleId) {
    QList<ChatMsg> found;
    QSqlQuery query(database());
    query.prepare(
        QStringLiteral(
            "SELECT %1 FROM ChatMsg WHERE m_circleId = ? AND m_circleId <> '' ORDER BY m_recvTime, z_id")
            .arg(QLatin1String(kMsgColumns)));
    query.addBindValue(nonNull(circleId));
    if (!query.exec() && readFailed(query, "fetching a room")) return std::nullopt;
    while (query.next()) found.append(readMessage(query));
    if (query.lastError().isValid() && readFailed(query, "fetching a room")) return std::nullopt;
    return found;
}

GXChatStore::RoomMark GXChatStore::roomMark(const QString& circleId, const QString& userId) {
    RoomMark mark;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT isShutup, isBlack FROM RoomMark WHERE circleId = ? AND userId = ?"));
    query.addBindValue(nonNull(circleId));
    query.addBindValue(nonNull(userId));
    if (exec(query, "reading a room mark") && query.next()) {
        mark.shutup = query.value(0).toBool();
        mark.black = query.value(1).toBool();
    }
    return mark;
}

bool GXChatStore::setRoomMark(const QString& circleId, const QString& userId, const RoomMark& mark) {
    if (circleId.isEmpty() || userId.isEmpty()) return false;
    QSqlQuery query(database());
    query.prepare(
        QStringLiteral("INSERT INTO RoomMark (circleId, userId, isShutup, isBlack) VALUES (?, ?, ?, ?) "
                       "ON CONFLICT (circleId, userId) DO UPDATE SET isShutup = excluded.isShutup, "
                       "isBlack = excluded.isBlack"));
    query.addBindValue(circleId);
    query.addBindValue(userId);
    query.addBindValue(mark.shutup ? 1 : 0);
    query.addBindValue(mark.black ? 1 : 0);
    return exec(query, "writing a room mark");
}

bool GXChatStore::markRoomRead(const QString& circleId) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "UPDATE ChatMsg SET m_flagRead = 1 WHERE m_circleId = ? AND m_circleId <> '' AND m_flagRead = 0"));
    query.addBindValue(nonNull(circleId));
    return exec(query, "marking a room read");
}

QList<ChatMsg> GXChatStore::unsentMessages(const QString& senderId) {
    QList<ChatMsg> found;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT %1 FROM ChatMsg WHERE m_senderId = ? AND m_needUpload IN (3, 5, 6) "
                                 "ORDER BY m_recvTime, z_id")
                      .arg(QLatin1String(kMsgColumns)));
    query.addBindValue(nonNull(senderId));
    if (!query.exec() && readFailed(query, "fetching unsent messages")) return found;
    while (query.next()) found.append(readMessage(query));
    return found;
}

QList<ChatMsg> GXChatStore::messagesInState(const QString& senderId, int state) {
    QList<ChatMsg> found;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT %1 FROM ChatMsg WHERE m_senderId = ? AND m_needUpload = ? "
                                 "ORDER BY m_recvTime, z_id")
                      .arg(QLatin1String(kMsgColumns)));
    query.addBindValue(nonNull(senderId));
    query.addBindValue(state);
    if (!query.exec() && readFailed(query, "fetching messages by state")) return found;
    while (query.next()) found.append(readMessage(query));
    return found;
}

bool GXChatStore::deleteMessage(const ChatMsg& m) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral("DELETE FROM ChatMsg WHERE z_id = ?"));
    query.addBindValue(nonNull(m.rowId));
    if (!exec(query, "deleting a message")) return false;
    _deletedMessageRow = std::max(_deletedMessageRow, m.rowId);
    if (m.m_msgType != QLatin1String("1") && !m.m_msgContent.isEmpty()) {
        GXFileManager::deleteChatFile(QUrl(m.m_msgContent));
    }
    return true;
}

// --- summaries ---

std::optional<LatterstMsg> GXChatStore::latestMessage(const Chatter& chatter) {
    if (chatter.rowId == 0) return std::nullopt;
    writeHeld();
    QSqlQuery query(database());
    query.prepare(
        QStringLiteral("SELECT z_id, l_msgType, l_msgContent, l_msgTime, l_recvTime, l_senderId "
                       "FROM Chatter WHERE z_id = ? AND l_present"));
    query.addBindValue(nonNull(chatter.rowId));
    if (!query.exec() && readFailed(query, "fetching a summary")) return std::nullopt;
    if (!query.next()) return std::nullopt;
    LatterstMsg summary;
    summary.rowId = query.value(0).toLongLong();
    summary.m_msgType = query.value(1).toString();
    summary.m_msgContent = query.value(2).toString();
    summary.m_msgTime = readTime(query.value(3));
    summary.m_recvTime = readTime(query.value(4));
    summary.m_senderId = query.value(5).toString();
    return summary;
}

bool GXChatStore::replaceLatestMessage(const Chatter& chatter, const LatterstMsg& s) {
    if (chatter.rowId == 0) return false;
    if (_batch) {
        _held[chatter.rowId].summary = s;
        return true;
    }
    return writeSummary(chatter.rowId, s);
}

bool GXChatStore::writeSummary(qint64 chatterRow, const LatterstMsg& s) {
    QSqlQuery& query = prepared(QStringLiteral(
        "UPDATE Chatter SET l_present = 1, l_msgType = :v1, l_msgContent = :v2, l_msgTime = :v3, "
        "l_recvTime = :v4, l_senderId = :v5 WHERE z_id = :v0"));
    bindNamed(query, QVariantList{chatterRow, s.m_msgType, s.m_msgContent, optionalTime(s.m_msgTime),
                                  optionalTime(s.m_recvTime), s.m_senderId});
    // A summary of a conversation that is no row fails, and with it the batch it was written in.
    return exec(query, "replacing a summary") && query.numRowsAffected() == 1;
}

bool GXChatStore::removeLatestMessage(const Chatter& chatter) {
    if (!writeHeld()) return false;
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "UPDATE Chatter SET l_present = 0, l_msgType = '', l_msgContent = '', l_msgTime = NULL, "
        "l_recvTime = NULL, l_senderId = '' WHERE z_id = ?"));
    query.addBindValue(nonNull(chatter.rowId));
    return exec(query, "removing a summary");
}

// --- ChatStoreAccess ---

std::optional<QList<std::shared_ptr<ChatPartnerRecord>>> GXChatStore::fetchChatters(const QString& code) {
    QList<std::shared_ptr<ChatPartnerRecord>> found;
    // New rows not written yet answer too, so a look-up right after an insert finds it.
    for (const auto& chatter : _unsaved) {
        if (chatter->f_id == code && !code.isEmpty()) found.append(chatter);
    }
    QSqlQuery probe(database());
    if (!probe.exec(QStringLiteral("SELECT 1 FROM Chatter LIMIT 0"))) return std::nullopt;
    for (const auto& chatter : chattersById(code)) found.append(chatter);
    return found;
}

std::shared_ptr<ChatPartnerRecord> GXChatStore::insertChatter() {
    _changes = true;
    return newChatter();
}

int GXChatStore::countUnreadCircleMessages(const QString& circleId) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "SELECT count(*) FROM ChatMsg WHERE m_circleId = ? AND m_circleId <> '' AND m_flagRead = 0"));
    query.addBindValue(nonNull(circleId));
    if (!query.exec() || !query.next()) return 0;
    return query.value(0).toInt();
}
