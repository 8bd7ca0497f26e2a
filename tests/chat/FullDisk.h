#pragma once

#include <QString>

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
    // Writes refused so far.
    int refusedWrites() const;
};
