/*
 * Registers a SQLite VFS that sits in front of the system's and can refuse or fail the work asked
 * of files below one folder. The constructor copies the system's VFS and replaces its xOpen, so
 * openFile gives each opened file the kMethods table. Those methods check the faults and counters
 * in the one shared Disk, then pass the call to the real file. The setters change that Disk, so a
 * new setting also reaches files that are already open.
 */
#include "FullDisk.h"

#include <QDir>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>
#include <thread>

namespace {
namespace CAMPUS_TEST_FILE {

struct Disk {
    sqlite3_vfs vfs{};
    sqlite3_vfs* system = nullptr;
    std::string folder;
    bool full = false;
    sqlite3_int64 room = -1;  // below zero: no limit
    int lockFault = 0;
    int readFault = 0;
    int refused = 0;
    std::thread::id mainThread = std::this_thread::get_id();
    // Atomic, as is the sync count, because SQLite may call the file methods from several threads.
    std::atomic<int> mainWrites{0};
    std::atomic<int> mainSyncs{0};
};
Disk* disk = nullptr;

// Our file in front of the system's, which follows it in the memory SQLite gives (szOsFile).
struct File {
    // Must stay the first member: SQLite holds a sqlite3_file pointer to this object, and the
    // casts back to File rely on both having the same address.
    sqlite3_file self;
    bool watched;
    // The system's file starts at the first byte past this struct, in the space the constructor
    // adds to szOsFile.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real(); }
// Counts a write or sync of a watched file asked for on the main thread.
void countOnMainThread(sqlite3_file* file, std::atomic<int>& count) {
    if (reinterpret_cast<File*>(file)->watched && std::this_thread::get_id() == disk->mainThread) ++count;
}
const sqlite3_io_methods& methods(sqlite3_file* file) { return *real(file)->pMethods; }

int writeFile(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    countOnMainThread(file, disk->mainWrites);
    // Full refuses even a write within the file's present size, which a used-up room would let
    // pass.
    if (reinterpret_cast<File*>(file)->watched && disk->full) {
        ++disk->refused;
        return SQLITE_FULL;
    }
    if (reinterpret_cast<File*>(file)->watched && disk->room >= 0) {
        sqlite3_int64 size = 0;
        if (methods(file).xFileSize(real(file), &size) != SQLITE_OK) return SQLITE_IOERR_FSTAT;
        // With a size of 4096, writing 4096 bytes at offset 4096 grows the file by 4096, while the
        // same write at offset 0 gives -4096, held at 0, and costs no room.
        const sqlite3_int64 growth = std::max<sqlite3_int64>(0, offset + amount - size);
        if (growth > disk->room) {
            ++disk->refused;
            return SQLITE_FULL;
        }
        // Room is charged before the real write and is not given back by a truncation.
        disk->room -= growth;
    }
    return methods(file).xWrite(real(file), data, amount, offset);
}

// The entries are matched by position, so their order must follow sqlite3_io_methods. The table
// claims version 3 whatever the real file offers, so the shared memory and fetch entries check the
// real version before they call on.
const sqlite3_io_methods kMethods = {
    3,
    [](sqlite3_file* f) { return methods(f).xClose(real(f)); },
    [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        if (reinterpret_cast<File*>(f)->watched && disk->readFault) return disk->readFault;
        return methods(f).xRead(real(f), data, amount, offset);
    },
    writeFile,
    [](sqlite3_file* f, sqlite3_int64 size) {
        countOnMainThread(f, disk->mainWrites);
        return methods(f).xTruncate(real(f), size);
    },
    [](sqlite3_file* f, int flags) {
        countOnMainThread(f, disk->mainSyncs);
        return methods(f).xSync(real(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) { return methods(f).xFileSize(real(f), size); },
    [](sqlite3_file* f, int lock) {
        if (reinterpret_cast<File*>(f)->watched && disk->lockFault) return disk->lockFault;
        return methods(f).xLock(real(f), lock);
    },
    [](sqlite3_file* f, int lock) { return methods(f).xUnlock(real(f), lock); },
    [](sqlite3_file* f, int* out) { return methods(f).xCheckReservedLock(real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return methods(f).xFileControl(real(f), op, arg); },
    [](sqlite3_file* f) { return methods(f).xSectorSize(real(f)); },
    [](sqlite3_file* f) { return methods(f).xDeviceCharacteristics(real(f)); },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return methods(f).iVersion >= 2 ? methods(f).xShmMap(real(f), region, size, extend, out)
                                        : SQLITE_IOERR_SHMMAP;
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return methods(f).iVersion >= 2 ? methods(f).xShmLock(real(f), offset, n, flags)
                                        : SQLITE_IOERR_SHMLOCK;
    },
    [](sqlite3_file* f) {
        if (methods(f).iVersion >= 2) methods(f).xShmBarrier(real(f));
    },
    [](sqlite3_file* f, int deleteFlag) {
        return methods(f).iVersion >= 2 ? methods(f).xShmUnmap(real(f), deleteFlag) : SQLITE_OK;
    },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        *out = nullptr;
        // A null page with SQLITE_OK tells SQLite that nothing is mapped, and it reads through
        // xRead instead.
        return methods(f).iVersion >= 3 ? methods(f).xFetch(real(f), offset, amount, out) : SQLITE_OK;
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return methods(f).iVersion >= 3 ? methods(f).xUnfetch(real(f), offset, page) : SQLITE_OK;
    },
};

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<File*>(file);
    ours->self.pMethods = nullptr;
    // SQLite passes a null name for a temporary file, which is then not watched. The match is on
    // the text of the path.
    ours->watched = name && std::string_view(name).starts_with(disk->folder);
    // The system's xOpen gets its own VFS and the inner file, not our copy and the outer one.
    const int result = disk->system->xOpen(disk->system, name, ours->real(), flags, outFlags);
    // SQLite closes a file whose methods are set, even after a failed open.
    if (ours->real()->pMethods) ours->self.pMethods = &kMethods;
    return result;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

// The helpers above are this file's own (its per-file namespace, docs/screens.md, Tests).
FullDisk::FullDisk(const QString& folder) {
    using namespace CAMPUS_TEST_FILE;
    Q_ASSERT(!disk);
    disk = new Disk;
    // Looked up before the registration below, after which the default would be our own VFS.
    disk->system = sqlite3_vfs_find(nullptr);
    // The closing slash keeps a sibling out: "/a/b/" does not match "/a/bc/x".
    disk->folder = QDir(folder).canonicalPath().toStdString() + "/";
    disk->vfs = *disk->system;
    disk->vfs.pNext = nullptr;
    disk->vfs.zName = "campus-full-disk";
    // SQLite allocates this many bytes per file, enough for our part and the system's behind it.
    disk->vfs.szOsFile = static_cast<int>(sizeof(File)) + disk->system->szOsFile;
    disk->vfs.xOpen = openFile;
    // The 1 makes it the default, so connections opened without naming a VFS go through it.
    sqlite3_vfs_register(&disk->vfs, 1);
}

FullDisk::~FullDisk() {
    using CAMPUS_TEST_FILE::disk;
    // Unregistered before the delete, since SQLite's list points into the Disk.
    sqlite3_vfs_unregister(&disk->vfs);
    delete disk;
    disk = nullptr;
}

void FullDisk::setFull(bool full) { CAMPUS_TEST_FILE::disk->full = full; }

// Replaces whatever room was left. With 0, writes that grow a file fail and overwrites pass.
void FullDisk::setRoom(qint64 bytes) { CAMPUS_TEST_FILE::disk->room = bytes; }

void FullDisk::failLocks(int code) { CAMPUS_TEST_FILE::disk->lockFault = code; }

void FullDisk::failReads(int code) { CAMPUS_TEST_FILE::disk->readFault = code; }

int FullDisk::refusedWrites() const { return CAMPUS_TEST_FILE::disk->refused; }

int FullDisk::mainThreadWrites() const { return CAMPUS_TEST_FILE::disk->mainWrites.load(); }

int FullDisk::mainThreadSyncs() const { return CAMPUS_TEST_FILE::disk->mainSyncs.load(); }
