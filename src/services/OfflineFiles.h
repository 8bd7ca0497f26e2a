#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace pf {
class DurableWriter;
}

// The offline files of the signed-in student (the feed's lists): what a screen shows before its
// first page arrives. A screen hands a file's next contents and goes on; a writer thread per file
// writes them once a burst of changes has settled (DurableWriter), so the window's thread never
// waits for the disk. Readers get what was last handed in this run, and the file (or its last good
// copy) only before anything was handed.
//
// A file removed (a post deleted, a list emptied, a logout) is gone for readers at once; a write
// of it still waiting is dropped, and the removal reaches the disk after any write under way, so
// nothing of the session that removed it comes back. Owned by the application context (main
// thread only); its writers write what waits when it ends.
class OfflineFiles final {
public:
    OfflineFiles();
    ~OfflineFiles();
    OfflineFiles(const OfflineFiles&) = delete;
    OfflineFiles& operator=(const OfflineFiles&) = delete;

    // The current application context's.
    static OfflineFiles& shared();

    // The file's next contents; readers see them at once.
    void write(const QString& path, QByteArray bytes);
    // What was last handed for path, else the file's contents when `reads` accepts them (a damaged
    // file gives way to its last good copy); nullopt when there is none.
    std::optional<QByteArray> read(const QString& path, const std::function<bool(const QByteArray&)>& reads);
    // The file goes with its copies, for readers now and on the disk after any write under way.
    void remove(const QString& path);
    // Every file in folder goes as remove() has it; a file this run never touched is left to the
    // caller (which removes the folder).
    void removeIn(const QString& folder);
    // Writes what waits now and waits up to timeoutMs; true when every file holds its contents.
    bool flush(int timeoutMs);

    // Tests: as a new run finds them: what waits is written, and the next read is of the file.
    void restartForTesting();

private:
    struct File {
        std::unique_ptr<pf::DurableWriter> writer;
        // What readers get; nullopt: the file was removed.
        std::optional<QByteArray> contents;
    };
    File& file(const QString& path);

    std::map<QString, File> _files;
};
