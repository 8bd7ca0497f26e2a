#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class QObject;
struct sqlite3;
struct sqlite3_stmt;

// The carry-over of a damaged chat store: the new file that takes its place is made with the
// store's schema, and every row of its conversations, messages and room marks that still reads is
// copied into it, with its id, in row-id order, a range of row ids a statement (INSERT ... SELECT
// from the damaged file, attached read-only as it is). A range that meets a damaged page, or a row
// the new file refuses (a message whose conversation did not read), is halved until the rows that
// read are copied and the row that fails is passed over; past a row that fails on a damaged page, a
// seek finds the first row id from which the table reads again (doubling, then halving).
//
// Each range is a transaction of its own: within one that met a damaged page SQLite reads nothing
// more of the damaged file, and its commit fails. The log is written into the new file every
// megabyte or so, and once at the end.
//
// All of it, the new file's making, its commits and its syncs, runs on a thread of its own with a
// connection of its own, so the main thread never waits for the disk on its account; the store
// leaves the new file closed meanwhile and is told on the main thread when the carry-over has ended.
class GXChatStoreCarry final {
public:
    // What the carry-over left: whether the new file was made (with its schema; without it the store
    // has no file to take), and its conversation rows (their row ids).
    struct Result {
        bool made = false;
        QSet<qint64> conversations;
    };

    // Starts the carry-over of the damaged file into a new file at path (none there yet), whose
    // conversation ids start past lastChatter. done runs on the main thread once it has ended,
    // unless owner went first or wait() came before; owner must outlive the carry-over object.
    GXChatStoreCarry(const QString& damaged, const QString& path, qint64 lastChatter, const QObject* owner,
                     std::function<void(const Result&)> done);
    // Waits as wait() does.
    ~GXChatStoreCarry();
    GXChatStoreCarry(const GXChatStoreCarry&) = delete;
    GXChatStoreCarry& operator=(const GXChatStoreCarry&) = delete;

    // Waits until the carry-over has ended (every row that reads is carried: a store that goes keeps
    // them) and answers what it left; done does not run any more.
    Result wait();

private:
    struct Table {
        QString name;
        sqlite3_stmt* copy = nullptr;     // INSERT ... SELECT of the rows with row ids in [?1, ?2]
        sqlite3_stmt* copyOne = nullptr;  // the same of the row ?1
        sqlite3_stmt* seek = nullptr;     // the first row id at or past ?1 in the damaged file
        qint64 from = 0;                  // the first row id not looked at yet
        bool done = false;
        // Ranges left to copy before from, lowest last (the halves of a range that failed).
        std::vector<std::pair<qint64, qint64>> pending;
    };
    // The carry-over's thread: the new file made, every table copied, the connection closed.
    void run(const QString& damaged, const QString& path, qint64 lastChatter);
    // Makes the new file with its schema and attaches the damaged one; false when the new file
    // could not be made (made: whether it was).
    bool open(const QString& damaged, const QString& path, qint64 lastChatter, bool* made);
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
    void close();

    // Set on the carry-over's thread; read once it has been joined.
    sqlite3* _db = nullptr;
    std::vector<Table> _tables;
    size_t _table = 0;
    // Row ids a range spans, grown while ranges are quick and halved when one is slow or fails.
    qint64 _span = 256;
    // The pages in the new file's log (SQLite's commit hook), written into the file every
    // megabyte or so.
    int _logPages = 0;
    int _carried = 0;
    int _refused = 0;
    Result _result;
    // The shared-memory index SQLite makes beside a damaged file read with its log (none without one).
    QString _sharedIndex;
    // Whether wait() has taken the result: done is not run then.
    std::shared_ptr<std::atomic<bool>> _waited = std::make_shared<std::atomic<bool>>(false);
    std::thread _thread;
};
