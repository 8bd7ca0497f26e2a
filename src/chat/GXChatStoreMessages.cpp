// The chat store's messages: each stored once, updated, read by conversation, room and state, and
// deleted with the files they name.
#include "chat/GXChatStore.h"
#include "chat/GXChatStoreRows.h"

#include "services/GXFileManager.h"

#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include <sqlite3.h>

// Stores, reads and deletes chat messages in the ChatMsg table, with the room marks and the record
// of deleted messages beside it. Readers turn a row into a ChatMsg by column position, and writers
// go the other way through messageColumns(), so the column lists and both kinds of code must keep
// one order. An insert first looks for the same message, then names only the columns that differ
// from their default. Deleting leaves a mark in _deletedMessageRow that the next insert uses to
// avoid handing out the same id again. History reads return no value when they fail, and an empty
// list when there is nothing.
Q_DECLARE_LOGGING_CATEGORY(lcChatStore)

using namespace chatstore;

namespace {

// Both readMessage() overloads take these columns by position, not by name: a column added,
// dropped or moved here has to change in both at the same place, or later fields get the wrong
// values. The ifnull() turns a missing chatter or sender into 0, the row id that stands for none.
constexpr char kMsgColumns[] =
    "z_id, ifnull(chatter, 0), ifnull(sender, 0), m_msgType, m_msgContent, m_fid, m_msgTime, m_recvTime, "
    "m_senderId, m_audioDuration, m_needUpload, isHello, m_circleId, m_isManager, m_flagRead, m_productCode, "
    "smType, smParseType, smTitle, smContent, smImageurl, smURL, smFans, smMembers, smPosts, planeData, "
    "m_stanzaId";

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

// The same from SQLite's own statement: a conversation is read this way, its texts taken as SQLite
// keeps them (UTF-8), where the driver would have SQLite convert each to UTF-16 and keep a copy of
// every column of every row.
QString textAt(sqlite3_stmt* s, int i) {
    // The byte count goes along so that a text with a zero byte inside is not cut there. A NULL
    // column gives a null pointer and a length of 0, which makes an empty string.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                             sqlite3_column_bytes(s, i));
}

ChatMsg readMessage(sqlite3_stmt* s) {
    ChatMsg m;
    int i = 0;
    m.rowId = sqlite3_column_int64(s, i++);
    m.chatter = sqlite3_column_int64(s, i++);
    m.sender = sqlite3_column_int64(s, i++);
    m.m_msgType = textAt(s, i++);
    m.m_msgContent = textAt(s, i++);
    m.m_fid = textAt(s, i++);
    m.m_msgTime = sqlite3_column_int64(s, i++);
    m.m_recvTime = sqlite3_column_int64(s, i++);
    m.m_senderId = textAt(s, i++);
    m.m_audioDuration = textAt(s, i++);
    m.m_needUpload = sqlite3_column_int(s, i++);
    m.isHello = sqlite3_column_int(s, i++) != 0;
    m.m_circleId = textAt(s, i++);
    m.m_isManager = sqlite3_column_int(s, i++);
    m.m_flagRead = sqlite3_column_int(s, i++) != 0;
    m.m_productCode = textAt(s, i++);
    m.smType = sqlite3_column_int(s, i++);
    m.smParseType = sqlite3_column_int(s, i++);
    m.smTitle = textAt(s, i++);
    m.smContent = textAt(s, i++);
    m.smImageurl = textAt(s, i++);
    m.smURL = textAt(s, i++);
    m.smFans = sqlite3_column_int(s, i++);
    m.smMembers = sqlite3_column_int(s, i++);
    m.smPosts = sqlite3_column_double(s, i++);
    // SQLite gives a null pointer for a NULL column and for a blob of no bytes alike, so planeData
    // stays empty in both cases. The bytes are copied into the QByteArray because SQLite's pointer
    // is good only until the statement's next step.
    const int planeBytes = sqlite3_column_bytes(s, i);
    if (const void* plane = sqlite3_column_blob(s, i))
        m.planeData = QByteArray(static_cast<const char*>(plane), planeBytes);
    // The size and the blob were read from the same column, so the index moves on once, after
    // both.
    ++i;
    m.m_stanzaId = textAt(s, i++);
    return m;
}

// A message's columns in the order the insert and the update name them.
QVariantList messageColumns(const ChatMsg& m) {
    // updateMessage() binds these to its question marks in turn and storeMessage() pairs them with
    // kInsertedColumns by index, so a new field belongs at the same place in all three. Its value
    // type also matters: atDefault() chooses its test by it.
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

// The place of planeData in messageColumns(), counted from 0. The list has 26 values, so they use
// bits 0 to 25 of an insert's column set and leave bit 31 free for the row id. A value put in
// front of planeData moves this number.
constexpr int kPlaneDataColumn = 24;
// The bit of an insert's column set that names the row id.
constexpr quint32 kNamedRowId = 1u << 31;

// Whether a new row gets the value by the column's default: NULL for the row references, '' for
// text, 0 for numbers and flags. planeData has no default but NULL and is always named.
bool atDefault(int column, const QVariant& value) {
    if (column == kPlaneDataColumn) return false;
    // Read in place: a null reference or number holds 0.
    const void* data = value.constData();
    // The pointer is cast by the type the QVariant holds, so each case must name exactly that
    // type. A type without a case counts as default only when it is null, and is otherwise bound:
    // the insert then names a column more but loses nothing.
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

// --- messages ---

bool GXChatStore::insertMessage(ChatMsg& m, bool* duplicate, bool byContent) {
    // Cleared before the look-up, so the flag is true only when a stored message was found. Such a
    // duplicate still returns true, with m.rowId set to the row already there; false means the
    // store could not do it, and writeFailed() is called here once for whichever step failed.
    if (duplicate) *duplicate = false;
    const bool stored = storeMessage(m, duplicate, byContent);
    if (!stored) writeFailed();
    return stored;
}

bool GXChatStore::storeMessage(ChatMsg& m, bool* duplicate, bool byContent) {
    // A look-up that found the message: it keeps its row, and the caller hears it came again.
    const auto storedAlready = [&m, duplicate](QSqlQuery& existing) {
        // The id is taken before finish(), which drops the result. The statement is kept prepared
        // for the next message, and left unfinished it would hold its read on the table open.
        const bool found = existing.next();
        if (found) m.rowId = existing.value(0).toLongLong();
        existing.finish();
        if (found && duplicate) *duplicate = true;
        return found;
    };
    // Already stored under the same stanza id for the conversation or room and sender: kept as it
    // is. (The store is its connection's alone, so nothing comes between this look-up and the
    // insert.)
    if (!m.m_stanzaId.isEmpty()) {
        // A room message may have a NULL chatter, and in SQL a comparison with = is never true for
        // NULL; IS matches NULL with NULL and numbers as usual. The four columns are those of the
        // index ChatMsg_sender, in its order.
        QSqlQuery& existing =
            prepared(QStringLiteral("SELECT z_id FROM ChatMsg WHERE chatter IS :v0 AND m_circleId = :v1 "
                                    "AND m_senderId = :v2 AND m_stanzaId = :v3 LIMIT 1"));
        bindNamed(existing, QVariantList{rowOrNull(m.chatter), m.m_circleId, m.m_senderId, m.m_stanzaId});
        if (!exec(existing, "finding a stored message")) return false;
        if (storedAlready(existing)) return true;
    } else if (byContent) {
        // The sender's messages without a stanza id in the conversation or room, by the index; the
        // rest is compared row by row.
        QSqlQuery& existing = prepared(QStringLiteral(
            "SELECT z_id FROM ChatMsg WHERE chatter IS :v0 AND m_circleId = :v1 AND m_senderId = :v2 "
            "AND m_stanzaId = '' AND m_msgTime = :v3 AND m_msgType = :v4 AND m_msgContent = :v5 LIMIT 1"));
        // The time compared is m_msgTime, not m_recvTime, so a copy of the message with another
        // receiving time is still found. moveMessages() can change m_recvTime without making a
        // stored message look new.
        bindNamed(existing, QVariantList{rowOrNull(m.chatter), m.m_circleId, m.m_senderId, m.m_msgTime,
                                         m.m_msgType, m.m_msgContent});
        if (!exec(existing, "finding a stored message")) return false;
        if (storedAlready(existing)) return true;
    }
    // A new row names only the columns that do not keep their default (a received text message
    // sets a third of them): every value bound costs more than the column's default.
    const QVariantList values = messageColumns(m);
    // Guards the pairing by index of the values with kInsertedColumns in debug builds; in release
    // builds nothing checks it.
    Q_ASSERT(values.size() == qsizetype(std::size(kInsertedColumns)));
    // One bit per column to be named. A message with only chatter 5, a type and a content set
    // gives bits 0, 2 and 3, plus bit 24 for planeData: 1 + 4 + 8 + 16777216 = 16777229. Messages
    // that fill the same columns share one number and so one prepared statement.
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
        // With rows 1 to 10 and row 10 deleted, the mark is 10 and the newest id 9, so the new row
        // is named 11. At the next insert the newest is 11, the mark is cleared and SQLite counts
        // on by itself. If row 4 was deleted while 10 is the newest, the mark is cleared at once.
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
            // The mark is added before its column, so columns.size() is still the new column's
            // position. The row id comes first and takes position 0; the binding below counts in
            // the same order.
            marks << valueName(columns.size());
            columns << QStringLiteral("z_id");
        }
        for (int i = 0; i < values.size(); ++i) {
            if (!(named & (1u << i))) continue;
            marks << valueName(columns.size());
            columns << QLatin1String(kInsertedColumns[i]);
        }
        // This local query hides the member function prepared() within the block. The table keeps
        // a copy, which shares the same prepared statement.
        QSqlQuery prepared(database());
        prepared.prepare(QStringLiteral("INSERT INTO ChatMsg (%1) VALUES (%2)")
                             .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        statement = _inserts->insert(named, prepared);
    }
    QSqlQuery& query = *statement;
    // The statement may have run for an earlier message; it is reset before new values are bound.
    query.finish();
    int position = 0;
    if (named & kNamedRowId) query.bindValue(valueName(position++), rowId);
    // Walks the columns as the statement was built and moves the position only for a named one, so
    // the value names match the marks. For the set of bits 0, 2, 3 and 24 the positions are 0, 1,
    // 2 and 3.
    for (int i = 0; i < values.size(); ++i) {
        if (named & (1u << i)) query.bindValue(valueName(position++), nonNull(values[i]));
    }
    if (!exec(query, "storing a message")) return false;
    // Set only after the insert succeeded: a message that could not be stored keeps the row id it
    // came with.
    m.rowId = query.lastInsertId().toLongLong();
    return true;
}

// Writes the whole message over its row, so the caller passes a complete ChatMsg, not just the
// changed fields. Row id 0 means it was never stored and is refused. The result tells whether the
// statement ran, not whether a row had that id.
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
    // Goes last, for the question mark in the WHERE clause after the 26 columns.
    values << m.rowId;
    bindAll(query, values);
    return exec(query, "updating a message");
}

// Gives SQLite's own handle of the store's connection, or null when the driver's handle is of
// another type. The connection still owns it: it must not be closed here, nor kept, since
// reopenFile() closes the connection and opens it anew.
sqlite3* GXChatStore::connectionHandle() {
    const QVariant handle = database().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Each pair is a row id and its new m_recvTime. The loop stops at the first failure and opens no
// transaction of its own: the moves before it stay unless the caller runs this inside a
// transaction and rolls that back.
bool GXChatStore::moveMessages(const QList<std::pair<qint64, qint64>>& moves) {
    if (moves.isEmpty()) return true;
    sqlite3* db = connectionHandle();
    if (!db) return false;
    sqlite3_stmt* statement = nullptr;
    int code =
        sqlite3_prepare_v2(db, "UPDATE ChatMsg SET m_recvTime = ? WHERE z_id = ?", -1, &statement, nullptr);
    for (qsizetype i = 0; code == SQLITE_OK && i < moves.size(); ++i) {
        sqlite3_bind_int64(statement, 1, moves[i].second);
        sqlite3_bind_int64(statement, 2, moves[i].first);
        code = sqlite3_step(statement);
        // An update that finds no row still ends with SQLITE_DONE, so the count of changed rows
        // tells whether the message exists. A missing one ends the loop as SQLITE_NOTFOUND.
        if (code == SQLITE_DONE) code = sqlite3_changes(db) == 1 ? SQLITE_OK : SQLITE_NOTFOUND;
        // SQLite refuses to bind new values to a statement that has been stepped and not reset.
        sqlite3_reset(statement);
    }
    if (code != SQLITE_OK) qCWarning(lcChatStore) << "moving messages failed:" << sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    if (code == SQLITE_OK) return true;
    // A missing row says nothing about the state of the file, so it fails the call without being
    // noted as a failure of the store.
    if (code != SQLITE_NOTFOUND) noteFailure(code);
    return false;
}

bool GXChatStore::setSendState(qint64 rowId, int state) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE ChatMsg SET m_needUpload = ? WHERE z_id = ?"));
    query.addBindValue(nonNull(state));
    query.addBindValue(nonNull(rowId));
    // SQLite counts a matched row as changed even when the state was the same already, so false
    // means the statement failed or no row has this id.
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

// Looks across conversations and rooms, while storing keeps a stanza id single only within one of
// them and for one sender. Several rows may therefore match, and the one stored last is returned.
std::optional<ChatMsg> GXChatStore::messageByStanzaId(const QString& stanzaId, const QString& senderId) {
    // Messages without a stanza id are stored with '', so an empty id would match an unrelated
    // one.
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
    // Off its file even a conversation with no row may have a history there.
    if (offFile("fetching a conversation")) return std::nullopt;
    QList<ChatMsg> found;
    // A conversation without a row has no messages: an empty list, which callers can tell from the
    // missing value of a failed read.
    if (chatter.rowId == 0) return found;
    // On the window's thread, as the conversation opens and as its history is merged: read with
    // SQLite's own statement on the store's connection, in the order its index gives them, and put
    // in order here (SQLite would copy every row whole into a sorter first).
    sqlite3* db = connectionHandle();
    if (!db) return std::nullopt;
    static const QByteArray sql =
        QByteArrayLiteral("SELECT ") + kMsgColumns + " FROM ChatMsg WHERE chatter = ? AND m_circleId = ''";
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr);
    if (code == SQLITE_OK) code = sqlite3_bind_int64(statement, 1, chatter.rowId);
    QList<ChatMsg> read;
    // A row sets the code back to SQLITE_OK so that the loop goes on; the end leaves it at
    // SQLITE_DONE. A failed prepare or bind skips the loop with its own code, so the one check
    // below covers every step, and rows read before an error are not returned as a whole history.
    while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
        read.append(readMessage(statement));
        code = SQLITE_OK;
    }
    if (code != SQLITE_DONE) {
        qCWarning(lcChatStore) << "fetching a conversation failed:" << sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        noteFailure(code);
        return std::nullopt;
    }
    sqlite3_finalize(statement);
    // By time, then as stored.
    std::vector<qsizetype> order(read.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&read](qsizetype a, qsizetype b) {
        // Read through a const reference: the non-const operator[] of QList checks at each call
        // whether the list is shared and must be copied.
        const ChatMsg& x = std::as_const(read)[a];
        const ChatMsg& y = std::as_const(read)[b];
        return x.m_recvTime != y.m_recvTime ? x.m_recvTime < y.m_recvTime : x.rowId < y.rowId;
    });
    found.reserve(read.size());
    // Each position occurs once in the order, so no message is moved from twice.
    for (const qsizetype i : order) found.append(std::move(read[i]));
    return found;
}

std::optional<QList<ChatMsg>> GXChatStore::loadRoomHistory(const QString& circleId) {
    if (offFile("fetching a room")) return std::nullopt;
    QList<ChatMsg> found;
    QSqlQuery query(database());
    // The test against '' repeats the condition of the partial index ChatMsg_circle, without which
    // SQLite could not use it; that index already holds the rows in this order. It also makes an
    // empty circleId find nothing instead of the private messages.
    query.prepare(
        QStringLiteral(
            "SELECT %1 FROM ChatMsg WHERE m_circleId = ? AND m_circleId <> '' ORDER BY m_recvTime, z_id")
            .arg(QLatin1String(kMsgColumns)));
    query.addBindValue(nonNull(circleId));
    if (!query.exec() && readFailed(query, "fetching a room")) return std::nullopt;
    while (query.next()) found.append(readMessage(query));
    // next() returns false at the end and on an error alike; the error is asked for so that half a
    // room is not taken for all of it.
    if (query.lastError().isValid() && readFailed(query, "fetching a room")) return std::nullopt;
    return found;
}

// A member without a row, and a mark that could not be read, both come back as the defaults of
// RoomMark.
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

// Writes both flags, over those already stored for this member in this room. To change one, read
// the pair with roomMark() first and pass the other back.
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

// Only unread rows are written, so a room already read costs no row writes. An empty circleId
// changes nothing, though private messages have an empty one too.
bool GXChatStore::markRoomRead(const QString& circleId) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "UPDATE ChatMsg SET m_flagRead = 1 WHERE m_circleId = ? AND m_circleId <> '' AND m_flagRead = 0"));
    query.addBindValue(nonNull(circleId));
    return exec(query, "marking a room read");
}

// Covers private and room messages alike, oldest first by receiving time. The list is empty both
// when nothing matches and when the query could not run.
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

// The row goes first and the file only after that succeeded, so a failed delete leaves no stored
// message pointing at a removed file. The type and file are taken from m as passed, not read from
// the row.
bool GXChatStore::deleteMessage(const ChatMsg& m) {
    QSqlQuery query(database());
    query.prepare(QStringLiteral("DELETE FROM ChatMsg WHERE z_id = ?"));
    query.addBindValue(nonNull(m.rowId));
    if (!exec(query, "deleting a message")) return false;
    // Keeps the highest deleted id: deleting row 10 and then row 7 leaves 10, which storeMessage()
    // must still pass.
    _deletedMessageRow = std::max(_deletedMessageRow, m.rowId);
    // The content of type "1" is not a file address; for other types it names the file to remove.
    if (m.m_msgType != QLatin1String("1") && !m.m_msgContent.isEmpty()) {
        GXFileManager::deleteChatFile(QUrl(m.m_msgContent));
    }
    return true;
}

// --- what the student deleted or the trim dropped, until the history is read ---

bool GXChatStore::rememberGone(const ChatMsg& m) {
    if (m.chatter == 0 || !m.m_circleId.isEmpty()) return false;
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "INSERT INTO ChatMsgGone (chatter, m_senderId, m_msgType, m_msgContent) VALUES (?, ?, ?, ?)"));
    bindAll(query, QVariantList{m.chatter, m.m_senderId, m.m_msgType, m.m_msgContent});
    return exec(query, "remembering a deleted message");
}

// Equal entries are returned as often as they were remembered, in the order they were added. No
// value means the record could not be read, which differs from an empty list: taking it for one
// would bring deleted messages back.
std::optional<QList<GXChatStore::MessageKey>> GXChatStore::goneMessages(const Chatter& chatter) {
    if (offFile("fetching deleted messages")) return std::nullopt;
    QList<MessageKey> found;
    if (chatter.rowId == 0) return found;
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "SELECT m_senderId, m_msgType, m_msgContent FROM ChatMsgGone WHERE chatter = ? ORDER BY rowid"));
    query.addBindValue(nonNull(chatter.rowId));
    if (!query.exec() && readFailed(query, "fetching deleted messages")) return std::nullopt;
    while (query.next())
        found.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    if (query.lastError().isValid() && readFailed(query, "fetching deleted messages")) return std::nullopt;
    return found;
}

bool GXChatStore::forgetGone(const Chatter& chatter) {
    // Nothing can have been remembered for a conversation without a row, so this counts as done.
    if (chatter.rowId == 0) return true;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("DELETE FROM ChatMsgGone WHERE chatter = ?"));
    query.addBindValue(nonNull(chatter.rowId));
    return exec(query, "forgetting deleted messages");
}
