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
// file synced before the log is emptied), on a connection of this thread's own: the store's
// connection is never handed over, so the window's thread reads and writes while one runs (the log
// takes its commits; a checkpoint writes into the file what the log held when it started, PASSIVE:
// once that was all of it, the next commit starts the log again from its beginning).
//
// The descriptors of the file are kept until release(), once the store's connection has closed:
// the locks on a file belong to the process, and closing any descriptor of it drops the store's.
class GXChatStoreSyncer final {
public:
    // Answered on the main thread through owner (nothing once owner has gone): the last commit
    // durable (all before it too), or the sync failed (error: the system's words).
    using Synced = std::function<void(std::uint64_t through, bool ok, const QString& error)>;
    // SQLite's result: SQLITE_OK, everything the log held is in the file (the log starts again from
    // its beginning at the next commit); SQLITE_BUSY, part of it is not (commits
    // came while it ran, a read held an older view, or the store's end dropped it before it
    // started); else what failed.
    using Checkpointed = std::function<void(int result)>;

    GXChatStoreSyncer(const QString& path, const QObject* owner, Synced synced, Checkpointed checkpointed);
    // release() if it has not come.
    ~GXChatStoreSyncer();
    GXChatStoreSyncer(const GXChatStoreSyncer&) = delete;
    GXChatStoreSyncer& operator=(const GXChatStoreSyncer&) = delete;

    // The commits up to through are to reach the disk (the highest asked is synced once).
    void sync(std::uint64_t through);
    // Asks for a checkpoint; false when one is already asked for or running.
    bool checkpoint();
    // Whether a checkpoint is asked for or running.
    bool handedOver() const;
    // For the store's end, before its connection closes (it writes what is left of the log into the
    // file as the last one): a checkpoint not started is dropped (answered SQLITE_BUSY), a running
    // one is waited for, and this thread's connection closes. No checkpoint runs after it.
    void endCheckpoints();
    // Waits until what was asked so far (syncs and a checkpoint) is done; false when the deadline
    // passed first. For the store's end.
    bool settle(int timeoutMs);
    // The store's connection has closed: the syncs asked for are done, the descriptors close and the
    // thread ends (waited for).
    void release();

    // Tests: runs on this thread before each sync of the log, with the log's path; false makes the
    // sync fail as a disk error would (the hook may also block, to hold syncs back).
    static void setBeforeSyncForTesting(std::function<bool(const QString& path)> hook);
    // Tests: runs on this thread before each checkpoint, with the file's path (it may block, to
    // hold a checkpoint as a slow disk would).
    static void setBeforeCheckpointForTesting(std::function<void(const QString& path)> hook);

private:
    void run();
    bool syncFiles(QString* error);
    int runCheckpoint();
    void closeDescriptors();

    const QString _path;
    // This thread's connection for checkpoints, opened at the first (closed by endCheckpoints()).
    sqlite3* _checkpointer = nullptr;
    bool _checkpointsEnded = false;
    const QObject* const _owner;
    const Synced _synced;
    const Checkpointed _checkpointed;

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::uint64_t _wanted = 0;
    std::uint64_t _done = 0;
    bool _syncing = false;
    bool _checkpointAsked = false;  // asked, not started
    bool _checkpointRunning = false;
    bool _releasing = false;
    bool _released = false;

    // This thread's alone.
    int _fileDescriptor = -1;
    int _folderDescriptor = -1;
    int _logDescriptor = -1;
    bool _firstSyncDone = false;

    std::thread _thread;
};
