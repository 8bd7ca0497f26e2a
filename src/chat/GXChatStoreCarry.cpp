#include "chat/GXChatStoreCarry.h"
#include "chat/GXChatStore.h"

#include "platform/Dispatcher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>
#include <limits>

#include <sqlite3.h>

Q_DECLARE_LOGGING_CATEGORY(lcChatStore)

namespace {
namespace carrying {

// The tables carried, conversations first: a message refers to its conversation's row.
constexpr const char* kCarriedTables[] = {"Chatter", "ChatMsg", "RoomMark", "ChatMsgGone"};

constexpr qint64 kFirst = std::numeric_limits<qint64>::min();
constexpr qint64 kLast = std::numeric_limits<qint64>::max();
// A range's row ids: grown while a range takes less than kQuickMs, halved when one takes more than
// kSlowMs.
constexpr qint64 kMaxSpan = qint64(1) << 20;
constexpr qint64 kQuickMs = 1;
constexpr qint64 kSlowMs = 2;
// The log's pages between the carry's checkpoints.
constexpr int kCheckpointPages = 256;

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

QStringList columnsOf(sqlite3* db, const QString& schema, const QString& table) {
    QStringList columns;
    sqlite3_stmt* info = nullptr;
    const QByteArray sql = QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quoted(table)).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &info, nullptr) == SQLITE_OK) {
        while (sqlite3_step(info) == SQLITE_ROW)
            columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
    }
    sqlite3_finalize(info);
    return columns;
}

// The last row id of the range of span row ids from from.
qint64 rangeEnd(qint64 from, qint64 span) { return from > kLast - (span - 1) ? kLast : from + (span - 1); }

}  // namespace carrying
}  // namespace

GXChatStoreCarry::GXChatStoreCarry(const QString& damaged, const QString& path, qint64 lastChatter,
                                   const QObject* owner, std::function<void(const Result&)> done) {
    _thread =
        std::thread([this, damaged, path, lastChatter, owner, done = std::move(done), waited = _waited] {
            run(damaged, path, lastChatter);
            // The owner outlives this object, which joins the thread before it goes: the owner is alive here.
            pf::Dispatcher::main(
                [done, waited, result = _result] {
                    if (!waited->load()) done(result);
                },
                owner);
        });
}

GXChatStoreCarry::~GXChatStoreCarry() { wait(); }

GXChatStoreCarry::Result GXChatStoreCarry::wait() {
    _waited->store(true);
    if (_thread.joinable()) _thread.join();
    return _result;
}

void GXChatStoreCarry::run(const QString& damaged, const QString& path, qint64 lastChatter) {
    bool made = false;
    if (open(damaged, path, lastChatter, &made)) {
        for (const char* name : carrying::kCarriedTables) {
            Table table;
            table.name = QString::fromLatin1(name);
            table.from = carrying::kFirst;
            if (prepare(table)) _tables.push_back(std::move(table));
        }
        while (copyNext()) {
            // Every megabyte or so of log: a checkpoint waits for the disk twice, which a range each
            // would do many times a second.
            if (_logPages >= carrying::kCheckpointPages) {
                exec("PRAGMA main.wal_checkpoint(PASSIVE)");
                _logPages = 0;
            }
        }
    }
    _result.made = made;
    close();
}

bool GXChatStoreCarry::open(const QString& damaged, const QString& path, qint64 lastChatter, bool* made) {
    using namespace carrying;
    if (sqlite3_open_v2(path.toUtf8().constData(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        qCWarning(lcChatStore) << "the new chat store could not be made for the carry-over:"
                               << sqlite3_errmsg(_db);
        return false;
    }
    sqlite3_extended_result_codes(_db, 1);
    // The new file, as the store makes one: its log (written into the file after every megabyte or
    // so, no automatic checkpoint), its schema and version, and conversation ids that start past the
    // damaged file's, in one transaction.
    bool schema = exec("PRAGMA main.locking_mode = EXCLUSIVE") && exec("PRAGMA journal_mode = WAL") &&
                  exec("PRAGMA synchronous = NORMAL") && exec("PRAGMA foreign_keys = ON") &&
                  exec("PRAGMA wal_autocheckpoint = 0") && exec("BEGIN");
    for (const char* statement : GXChatStore::schemaStatements()) schema = schema && exec(statement);
    const QByteArray version = "PRAGMA user_version = " + QByteArray::number(GXChatStore::kSchemaVersion);
    const QByteArray sequence =
        "INSERT INTO sqlite_sequence (name, seq) VALUES ('Chatter', " + QByteArray::number(lastChatter) + ")";
    schema = schema && exec(version.constData()) && exec(sequence.constData()) && exec("COMMIT");
    if (!schema) {
        qCWarning(lcChatStore) << "the new chat store could not be made for the carry-over:"
                               << sqlite3_errmsg(_db);
        return false;
    }
    *made = true;
    sqlite3_wal_hook(
        _db,
        [](void* carry, sqlite3*, const char*, int pages) {
            static_cast<GXChatStoreCarry*>(carry)->_logPages = pages;
            return SQLITE_OK;
        },
        this);
    // The damaged file is read as it is, read only: nothing is written into it or its log. Without a
    // log beside it, SQLite reads it as a file that never changes (read only, it would look for the
    // log and fail); with one, SQLite reads the log through a shared-memory index beside them (a
    // file of its own, removed at the end), which a read-only connection cannot do in exclusive
    // locking mode: the damaged file is locked as usual.
    const QString log = damaged + QStringLiteral("-wal");
    _sharedIndex = QFileInfo::exists(log) ? damaged + QStringLiteral("-shm") : QString();
    QByteArray damagedName =
        QUrl::fromLocalFile(damaged).toEncoded() +
        (_sharedIndex.isEmpty() ? QByteArrayLiteral("?mode=ro&immutable=1") : QByteArrayLiteral("?mode=ro"));
    const QByteArray attach = "ATTACH '" + damagedName.replace('\'', "''") + "' AS damaged";
    if (!exec(attach.constData())) {
        qCWarning(lcChatStore) << "the damaged chat store could not be read:" << sqlite3_errmsg(_db);
        return false;
    }
    return true;
}

bool GXChatStoreCarry::exec(const char* sql) {
    return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool GXChatStoreCarry::prepare(Table& table) {
    using namespace carrying;
    // The columns both files have, in the new file's order.
    const QStringList old = columnsOf(_db, QStringLiteral("damaged"), table.name);
    QStringList columns;
    for (const QString& column : columnsOf(_db, QStringLiteral("main"), table.name)) {
        if (old.contains(column)) columns << quoted(column);
    }
    if (columns.isEmpty()) return false;
    const QString list = columns.join(QLatin1String(", "));
    const QByteArray copy = QStringLiteral(
                                "INSERT INTO main.%1 (%2) SELECT %2 FROM damaged.%1 "
                                "WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid")
                                .arg(quoted(table.name), list)
                                .toUtf8();
    // A row alone is sought by its id: a range's scan reads on to the row after its last, which a
    // damaged page may hold.
    const QByteArray copyOne =
        QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM damaged.%1 WHERE rowid = ?1")
            .arg(quoted(table.name), list)
            .toUtf8();
    const QByteArray seek =
        QStringLiteral("SELECT rowid FROM damaged.%1 WHERE rowid >= ?1 ORDER BY rowid LIMIT 1")
            .arg(quoted(table.name))
            .toUtf8();
    if (sqlite3_prepare_v2(_db, copy.constData(), -1, &table.copy, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(_db, copyOne.constData(), -1, &table.copyOne, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(_db, seek.constData(), -1, &table.seek, nullptr) != SQLITE_OK) {
        qCWarning(lcChatStore) << "the damaged chat store's" << table.name
                               << "cannot be carried over:" << sqlite3_errmsg(_db);
        sqlite3_finalize(table.copy);
        sqlite3_finalize(table.copyOne);
        sqlite3_finalize(table.seek);
        return false;
    }
    return true;
}

bool GXChatStoreCarry::copyNext() {
    using namespace carrying;
    while (_table < _tables.size() && _tables[_table].done && _tables[_table].pending.empty()) ++_table;
    if (_table >= _tables.size()) return false;
    Table& table = _tables[_table];
    std::pair<qint64, qint64> range;
    if (!table.pending.empty()) {
        range = table.pending.back();
        table.pending.pop_back();
    } else {
        range = {table.from, rangeEnd(table.from, _span)};
        table.done = range.second == kLast;
        if (!table.done) table.from = range.second + 1;
    }
    QElapsedTimer took;
    took.start();
    sqlite3_stmt* const copy = range.first == range.second ? table.copyOne : table.copy;
    sqlite3_bind_int64(copy, 1, range.first);
    if (copy == table.copy) sqlite3_bind_int64(copy, 2, range.second);
    const int result = sqlite3_step(copy);
    const int code = result == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(_db);
    sqlite3_reset(copy);
    if (code == SQLITE_OK) {
        const int copied = sqlite3_changes(_db);
        _carried += copied;
        const qint64 ms = took.elapsed();
        if (ms > kSlowMs)
            _span = std::max<qint64>(1, _span / 2);
        else if (ms < kQuickMs && copied > 0 && table.pending.empty())
            _span = std::min(kMaxSpan, _span * 2);
        // Nothing in a range beyond the rest: on to the next row id that is there.
        if (copied == 0 && table.pending.empty() && !table.done) {
            const Probe next = probe(table, table.from);
            if (next.reads) {
                table.done = !next.row;
                if (next.row) table.from = *next.row;
            }
        }
        return true;
    }
    // A write the new file refuses for itself (a full disk, an input/output error): the carry ends
    // with what was committed.
    const int primary = code & 0xff;
    if (!carrying::isDamage(code) && primary != SQLITE_CONSTRAINT) {
        qCWarning(lcChatStore) << "carrying the damaged chat store's" << table.name
                               << "failed:" << sqlite3_errmsg(_db);
        return false;
    }
    if (range.first != range.second) {
        // Halved: the lower half first.
        const qint64 middle = range.first + (range.second - range.first) / 2;
        table.pending.push_back({middle + 1, range.second});
        table.pending.push_back({range.first, middle});
        _span = std::max<qint64>(1, _span / 2);
        return true;
    }
    // The row alone fails: it stays behind.
    ++_refused;
    if (range.first == kLast) {
        table.pending.clear();
        table.done = true;
        return true;
    }
    if (!carrying::isDamage(code)) return true;
    // On a damaged page: the rows it holds are passed over together.
    const std::optional<qint64> resume = pastDamage(table, range.first);
    if (!resume) {
        table.pending.clear();
        table.done = true;
    } else {
        skipTo(table, *resume);
    }
    return true;
}

GXChatStoreCarry::Probe GXChatStoreCarry::probe(Table& table, qint64 rowId) {
    Probe result;
    sqlite3_bind_int64(table.seek, 1, rowId);
    const int code = sqlite3_step(table.seek);
    result.reads = code == SQLITE_ROW || code == SQLITE_DONE;
    if (code == SQLITE_ROW) result.row = sqlite3_column_int64(table.seek, 0);
    sqlite3_reset(table.seek);
    return result;
}

std::optional<qint64> GXChatStoreCarry::pastDamage(Table& table, qint64 failed) {
    using namespace carrying;
    // A row id that fails and one that reads, the gap halved until they meet.
    qint64 failing = failed;
    qint64 reading = failed;
    for (qint64 step = 1;; step = step > kLast / 2 ? kLast : step * 2) {
        reading = failing > kLast - step ? kLast : failing + step;
        if (probe(table, reading).reads) break;
        if (reading == kLast) return std::nullopt;
        failing = reading;
    }
    while (reading - failing > 1) {
        const qint64 middle = failing + (reading - failing) / 2;
        (probe(table, middle).reads ? reading : failing) = middle;
    }
    return reading;
}

void GXChatStoreCarry::skipTo(Table& table, qint64 from) {
    auto& pending = table.pending;
    // Lowest last: the ranges below from go, one that straddles it starts there.
    while (!pending.empty() && pending.back().second < from) pending.pop_back();
    if (!pending.empty() && pending.back().first < from) pending.back().first = from;
    if (pending.empty() && !table.done && table.from < from) table.from = from;
}

void GXChatStoreCarry::close() {
    for (Table& table : _tables) {
        sqlite3_finalize(table.copy);
        sqlite3_finalize(table.copyOne);
        sqlite3_finalize(table.seek);
        table.copy = table.copyOne = table.seek = nullptr;
    }
    if (_db && _result.made) {
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(_db, "SELECT z_id FROM main.Chatter", -1, &rows, nullptr) == SQLITE_OK) {
            while (sqlite3_step(rows) == SQLITE_ROW)
                _result.conversations.insert(sqlite3_column_int64(rows, 0));
        }
        sqlite3_finalize(rows);
        exec("DETACH damaged");
        exec("PRAGMA main.wal_checkpoint(TRUNCATE)");
    }
    sqlite3_close_v2(_db);
    _db = nullptr;
    if (!_sharedIndex.isEmpty()) QFile::remove(_sharedIndex);
    qCWarning(lcChatStore) << _carried << "rows of the damaged chat store were carried into the new one;"
                           << _refused << "were refused";
}
