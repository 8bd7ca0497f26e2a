#pragma once

#include <QString>
#include <QtGlobal>

// A disk that fills up, as SQLite sees it: while full, every write SQLite makes to a file below the
// folder (database, write-ahead log, journal) fails as it fails on a full disk (SQLITE_FULL);
// reading, and files elsewhere, work on. It is SQLite's default file system for the object's life:
// make it before the stores it is to watch open their files, and close them before it goes. One at
// a time.
class FullDisk final {
public:
    explicit FullDisk(const QString& folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void setFull(bool full);
    // A disk with this many bytes free (below zero: as many as the real one has): a write that
    // would grow the files below the folder past it fails as on a full disk; writes within a
    // file's size pass.
    void setRoom(qint64 bytes);
    // An input/output fault of the disk: while set (not 0), every lock, or every read, SQLite asks
    // of a file below the folder fails with that result code (SQLITE_IOERR_LOCK, SQLITE_IOERR_READ).
    void failLocks(int code);
    void failReads(int code);
    // Writes refused so far.
    int refusedWrites() const;
    // Writes (a truncation counts) and syncs of files below the folder that the thread which made the
    // disk (the test's main thread) asked for so far.
    int mainThreadWrites() const;
    int mainThreadSyncs() const;
};
