// The chat store's rescue of a damaged file: what still reads of it is carried into the new file
// that takes its place, the damaged one kept beside as it was.
#include "chat/GXChatStore.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <functional>
#include <limits>
#include <optional>

#include <sqlite3.h>

Q_DECLARE_LOGGING_CATEGORY(lcChatStore)

namespace {
namespace carrying {

// The tables carried, conversations first: a message refers to its conversation's row.
constexpr const char* kCarriedTables[] = {"Chatter", "ChatMsg", "RoomMark"};

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A statement of the damaged file, finalised when it goes.
class Statement final {
public:
    Statement(sqlite3* db, const QString& sql) {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &_statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(_statement);
            _statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return _statement; }

private:
    sqlite3_stmt* _statement = nullptr;
};

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

QStringList columnsOf(sqlite3* db, const QString& table) {
    QStringList columns;
    Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
    while (info.get() && sqlite3_step(info.get()) == SQLITE_ROW)
        columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
    return columns;
}

QVariant valueAt(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(statement, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(statement, column));
        case SQLITE_TEXT:
            return QVariant(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                  sqlite3_column_bytes(statement, column)));
        case SQLITE_BLOB: {
            const void* bytes = sqlite3_column_blob(statement, column);
            return QVariant(
                QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(statement, column)));
        }
        default:
            return QVariant(QMetaType(QMetaType::QString));
    }
}

// Reads a table of a damaged file in row id order and passes over what a damaged page hides.
class RowReader final {
public:
    RowReader(sqlite3* db, const QString& table) : _db(db), _table(quoted(table)) {}

    // Calls row for every row that reads: the row id, then the columns.
    void read(const QStringList& columns, const std::function<void(sqlite3_stmt*)>& row) {
        QStringList selected;
        for (const QString& column : columns) selected << quoted(column);
        Statement rows(_db, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ?1 ORDER BY rowid")
                                .arg(selected.join(QLatin1String(", ")), _table));
        if (!rows.get()) return;
        qint64 from = std::numeric_limits<qint64>::min();
        while (true) {
            sqlite3_bind_int64(rows.get(), 1, from);
            int code;
            bool last = false;
            while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
                const qint64 id = sqlite3_column_int64(rows.get(), 0);
                row(rows.get());
                last = id == kLast;
                if (last) break;
                from = id + 1;
            }
            sqlite3_reset(rows.get());
            if (last || code == SQLITE_DONE || !isDamage(sqlite3_extended_errcode(_db))) return;
            const std::optional<qint64> resume = pastDamage(from);
            if (!resume) return;
            from = *resume;
        }
    }

private:
    static constexpr qint64 kLast = std::numeric_limits<qint64>::max();

    // Seeking the first row at or past rowId (the way a read from there goes): whether the way
    // there reads, and the row id found (none past the end).
    struct Probe {
        bool reads = false;
        std::optional<qint64> row;
    };
    Probe probe(qint64 rowId) {
        Statement seek(
            _db, QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ?1 ORDER BY rowid LIMIT 1").arg(_table));
        Probe result;
        if (!seek.get()) return result;
        sqlite3_bind_int64(seek.get(), 1, rowId);
        const int code = sqlite3_step(seek.get());
        result.reads = code == SQLITE_ROW || code == SQLITE_DONE;
        if (code == SQLITE_ROW) result.row = sqlite3_column_int64(seek.get(), 0);
        return result;
    }

    // Reading from the row id from on failed: where to read on from (none: nowhere). Past the
    // first row, where that row itself fails (a damaged overflow page, its place in the table
    // reads); else past the rows a damaged page holds, to the first row id from which a seek reads
    // again.
    std::optional<qint64> pastDamage(qint64 from) {
        const Probe first = probe(from);
        if (first.reads) {
            if (!first.row || *first.row == kLast) return std::nullopt;
            return *first.row + 1;
        }
        // A row id that fails and one that reads, the gap halved until they meet.
        qint64 failing = from;
        qint64 reading = from;
        for (qint64 step = 1;; step = step > kLast / 2 ? kLast : step * 2) {
            reading = failing > kLast - step ? kLast : failing + step;
            if (probe(reading).reads) break;
            if (reading == kLast) return std::nullopt;
            failing = reading;
        }
        while (reading - failing > 1) {
            const qint64 middle = failing + (reading - failing) / 2;
            (probe(middle).reads ? reading : failing) = middle;
        }
        return reading;
    }

    sqlite3* _db;
    QString _table;
};

}  // namespace carrying
}  // namespace

QSet<qint64> GXChatStore::carryOver(const QString& damaged) {
    using namespace carrying;
    QSet<qint64> conversations;
    sqlite3* db = nullptr;
    // Read only, as it is: its log read into memory (no shared-memory file beside it), nothing
    // written into it when the connection closes. Without a log beside it, SQLite reads the file as
    // one that never changes (read only, it would look for the log and fail).
    const QByteArray name = QFileInfo::exists(damaged + QStringLiteral("-wal"))
                                ? damaged.toUtf8()
                                : QUrl::fromLocalFile(damaged).toEncoded() + "?immutable=1";
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        qCWarning(lcChatStore) << "the damaged chat store could not be read:" << sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        return conversations;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    QSqlDatabase target = database();
    const bool inTransaction = target.transaction();
    int carried = 0;
    int refused = 0;
    for (const char* name : kCarriedTables) {
        const QString table = QString::fromLatin1(name);
        // The columns both files have, in the new file's order.
        const QStringList old = columnsOf(db, table);
        QStringList columns;
        const QSqlRecord record = target.record(table);
        for (int i = 0; i < record.count(); ++i) {
            if (old.contains(record.fieldName(i))) columns << record.fieldName(i);
        }
        if (columns.isEmpty()) continue;
        QStringList quotedColumns;
        for (const QString& column : columns) quotedColumns << quoted(column);
        QSqlQuery insert(target);
        insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quoted(table), quotedColumns.join(QLatin1String(", ")),
                                QStringList(columns.size(), QStringLiteral("?")).join(QLatin1String(", "))));
        const bool isConversation = table == QLatin1String("Chatter");
        RowReader(db, table).read(columns, [&](sqlite3_stmt* row) {
            for (int i = 0; i < columns.size(); ++i) insert.bindValue(i, valueAt(row, i + 1));
            // A row the new file refuses (a message whose conversation did not read) stays behind.
            if (!insert.exec()) {
                ++refused;
                return;
            }
            ++carried;
            if (isConversation) conversations.insert(sqlite3_column_int64(row, 0));
        });
    }
    if (inTransaction && !target.commit()) {
        qCWarning(lcChatStore) << "carrying the damaged chat store's rows failed:"
                               << target.lastError().text();
        target.rollback();
        conversations.clear();
        carried = 0;
    }
    sqlite3_close_v2(db);
    qCWarning(lcChatStore) << carried << "rows of the damaged chat store were carried into the new one;"
                           << refused << "were refused";
    return conversations;
}

void GXChatStore::keepOnlyCarried(const QSet<qint64>& conversations) {
    for (const auto& weak : _chatters) {
        const auto chatter = weak.lock();
        if (!chatter || conversations.contains(chatter->rowId)) continue;
        chatter->rowId = 0;
        chatter->dirty = true;
    }
}
