#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The carry-over of a damaged chat store: every row of its conversations, messages and room marks
// that still reads is copied into the new file that takes its place, with its id, in row-id order,
// a range of row ids a statement (INSERT ... SELECT from the damaged file, attached read-only as it
// is). A range that meets a damaged page, or a row the new file refuses (a message whose
// conversation did not read), is halved until the rows that read are copied and the row that fails
// is passed over; past a row that fails on a damaged page, a seek finds the first row id from which
// the table reads again (doubling, then halving).
//
// Each range is a transaction of its own: within one that met a damaged page SQLite reads nothing
// more of the damaged file, and its commit fails. It works in steps (step()), each a few
// milliseconds of ranges, the log written into the file every megabyte or so: the store runs one
// step a turn of the event loop, so the window draws between them. It has a connection of its own
// to the new file, which the store leaves closed meanwhile.
class GXChatStoreCarry final {
public:
    // The new file at path is made with its schema (and closed) by the store.
    GXChatStoreCarry(const QString& damaged, const QString& path);
    ~GXChatStoreCarry();
    GXChatStoreCarry(const GXChatStoreCarry&) = delete;
    GXChatStoreCarry& operator=(const GXChatStoreCarry&) = delete;

    // Copies ranges for about budgetMs (one at least); true once every table is done, or the new file
    // refused a write (what was copied stays).
    bool step(qint64 budgetMs);
    // The conversation rows in the new file (their row ids), once done.
    QSet<qint64> conversations() const { return _conversations; }

private:
    struct Table {
        QString name;
        bool isConversation = false;
        sqlite3_stmt* copy = nullptr;     // INSERT ... SELECT of the rows with row ids in [?1, ?2]
        sqlite3_stmt* copyOne = nullptr;  // the same of the row ?1
        sqlite3_stmt* seek = nullptr;     // the first row id at or past ?1 in the damaged file
        qint64 from = 0;                  // the first row id not looked at yet
        bool done = false;
        // Ranges left to copy before from, lowest last (the halves of a range that failed).
        std::vector<std::pair<qint64, qint64>> pending;
    };
    bool prepare(Table& table);
    // Copies the next range of the current table; false once every table is done or a write failed.
    bool copyNext();
    // Seeking the first row at or past rowId in the damaged table: whether the way there reads, and
    // the row id found (none past the end).
    struct Probe {
        bool reads = false;
        std::optional<qint64> row;
    };
    Probe probe(Table& table, qint64 rowId);
    // Where to read on after the row id failed on a damaged page (none: nowhere).
    std::optional<qint64> pastDamage(Table& table, qint64 failed);
    // Drops the pending ranges below from.
    static void skipTo(Table& table, qint64 from);
    bool exec(const char* sql);
    void finish();

    sqlite3* _db = nullptr;
    std::vector<Table> _tables;
    size_t _table = 0;
    // Row ids a range spans, grown while ranges are quick and halved when one is slow or fails.
    qint64 _span = 256;
    bool _done = false;
    // The pages in the new file's log (SQLite's commit hook), written into the file every
    // megabyte or so.
    int _logPages = 0;
    int _carried = 0;
    int _refused = 0;
    QSet<qint64> _conversations;
};
