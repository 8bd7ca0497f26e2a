#pragma once

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class QObject;
struct sqlite3;

// The chat store's waits for the disk, on a thread of its own: the main thread never syncs a file.
//
// The store's connection commits without syncing (synchronous OFF): a commit is in the file (a
// crash of the process loses nothing) but may still be in the system's cache. After each commit the
// store asks for a sync through it (sync()); this thread writes the log (and, at its first sync, the
// file and the folder, which a new file needs) through to the disk and answers with the last commit
// that is durable. What counts on a commit outlasting a power cut (a received message's
// acknowledgement and receipt) waits for that answer.
//
// Checkpoints run here too, at the durable setting (the log synced before the file is written, the
// file synced before the log is emptied), on the store's own connection, which the store hands over
// (checkpoint()) only when no transaction is open. The connection is opened without SQLite's own
// mutex: while it is handed over, the store takes it back (reclaim()) before using it, which drops
// a checkpoint not started yet and waits for a running one.
//
// The descriptors of the file are kept until release(), once the store's connection has closed:
// the locks on a file belong to the process, and closing any descriptor of it drops the store's.
class GXChatStoreSyncer final {
public:
    // Answered on the main thread through owner (nothing once owner has gone): the last commit
    // durable (all before it too), or the sync failed (error: the system's words).
    using Synced = std::function<void(std::uint64_t through, bool ok, const QString& error)>;
    // SQLite's result: SQLITE_OK, the log was written into the file and emptied; SQLITE_BUSY, not
    // now (a transaction was open, a statement still read, or the store took the connection back
    // first); else what failed.
    using Checkpointed = std::function<void(int result)>;

    GXChatStoreSyncer(const QString& path, sqlite3* connection, const QObject* owner, Synced synced,
                      Checkpointed checkpointed);
    // release() if it has not come.
    ~GXChatStoreSyncer();
    GXChatStoreSyncer(const GXChatStoreSyncer&) = delete;
    GXChatStoreSyncer& operator=(const GXChatStoreSyncer&) = delete;

    // The commits up to through are to reach the disk (the highest asked is synced once).
    void sync(std::uint64_t through);
    // Hands the connection over for a checkpoint; false when one is already asked for.
    bool checkpoint();
    // Whether the connection is handed over (a checkpoint asked for and not answered on this thread).
    bool handedOver() const;
    // Takes the connection back: a checkpoint not started is dropped (answered SQLITE_BUSY), a
    // running one is waited for. Called before every use of the connection while handed
    // over.
    void reclaim();
    // Waits until what was asked so far (syncs and a checkpoint) is done; false when the deadline
    // passed first. For the store's end.
    bool settle(int timeoutMs);
    // The store's connection has closed: the syncs asked for are done, the descriptors close and the
    // thread ends (waited for).
    void release();

    // Tests: runs on this thread before each sync of the log, with the log's path; false makes the
    // sync fail as a disk error would (the hook may also block, to hold syncs back).
    static void setBeforeSyncForTesting(std::function<bool(const QString& path)> hook);

private:
    void run();
    bool syncFiles(QString* error);
    int runCheckpoint();
    void closeDescriptors();

    const QString _path;
    sqlite3* const _connection;
    const QObject* const _owner;
    const Synced _synced;
    const Checkpointed _checkpointed;

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::uint64_t _wanted = 0;
    std::uint64_t _done = 0;
    bool _syncing = false;
    bool _checkpointAsked = false;    // asked, not started
    bool _checkpointRunning = false;  // the connection is in this thread's hands
    bool _releasing = false;
    bool _released = false;

    // This thread's alone.
    int _fileDescriptor = -1;
    int _folderDescriptor = -1;
    int _logDescriptor = -1;
    bool _firstSyncDone = false;

    std::thread _thread;
};
