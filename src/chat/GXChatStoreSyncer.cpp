#include "chat/GXChatStoreSyncer.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QObject>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcChatStore)

namespace {

std::mutex& hookMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<bool(const QString&)>& beforeSyncHook() {
    static std::function<bool(const QString&)> hook;
    return hook;
}

std::function<void(const QString&)>& beforeCheckpointHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

QString systemError(const char* what, int error) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(error)));
}

int openForSync(const QString& path, int flags) {
    int descriptor;
    do {
        descriptor = ::open(path.toLocal8Bit().constData(), flags | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

void post(const QObject* owner, std::function<void()> fn) {
    QMetaObject::invokeMethod(const_cast<QObject*>(owner), std::move(fn), Qt::QueuedConnection);
}

}  // namespace

GXChatStoreSyncer::GXChatStoreSyncer(const QString& path, const QObject* owner, Synced synced,
                                     Checkpointed checkpointed)
    : _path(path), _owner(owner), _synced(std::move(synced)), _checkpointed(std::move(checkpointed)) {
    _thread = std::thread([this] { run(); });
}

GXChatStoreSyncer::~GXChatStoreSyncer() { release(); }

void GXChatStoreSyncer::setBeforeSyncForTesting(std::function<bool(const QString&)> hook) {
    std::lock_guard lock(hookMutex());
    beforeSyncHook() = std::move(hook);
}

void GXChatStoreSyncer::setBeforeCheckpointForTesting(std::function<void(const QString&)> hook) {
    std::lock_guard lock(hookMutex());
    beforeCheckpointHook() = std::move(hook);
}

void GXChatStoreSyncer::sync(std::uint64_t through) {
    std::lock_guard lock(_mutex);
    if (_releasing || through <= _wanted) return;
    _wanted = through;
    _changed.notify_all();
}

bool GXChatStoreSyncer::checkpoint() {
    std::lock_guard lock(_mutex);
    if (_releasing || _checkpointsEnded || _checkpointAsked || _checkpointRunning) return false;
    _checkpointAsked = true;
    _changed.notify_all();
    return true;
}

bool GXChatStoreSyncer::handedOver() const {
    std::lock_guard lock(_mutex);
    return _checkpointAsked || _checkpointRunning;
}

void GXChatStoreSyncer::endCheckpoints() {
    std::unique_lock lock(_mutex);
    _checkpointsEnded = true;
    if (_checkpointAsked) {
        _checkpointAsked = false;
        // Answered like any other checkpoint, from the event loop.
        post(_owner, [checkpointed = _checkpointed] { checkpointed(SQLITE_BUSY); });
    }
    _changed.wait(lock, [this] { return !_checkpointRunning; });
    // Not in use: no checkpoint runs any more.
    if (_checkpointer) sqlite3_close_v2(_checkpointer);
    _checkpointer = nullptr;
}

bool GXChatStoreSyncer::settle(int timeoutMs) {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        return !_checkpointAsked && !_checkpointRunning && !_syncing && _done >= _wanted;
    });
}

void GXChatStoreSyncer::release() {
    {
        std::unique_lock lock(_mutex);
        if (_released) return;
        _released = true;
        // Nothing more is handed over: the connection has closed.
        _releasing = true;
        _checkpointAsked = false;
        _changed.notify_all();
    }
    if (_thread.joinable()) _thread.join();
    if (_checkpointer) sqlite3_close_v2(_checkpointer);
    _checkpointer = nullptr;
    closeDescriptors();
}

void GXChatStoreSyncer::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _releasing || _checkpointAsked || _wanted > _done; });
        if (_checkpointAsked) {
            _checkpointAsked = false;
            _checkpointRunning = true;
            lock.unlock();
            const int result = runCheckpoint();
            lock.lock();
            // The connection is free before the answer is: what the answer starts finds it so.
            _checkpointRunning = false;
            _changed.notify_all();
            post(_owner, [checkpointed = _checkpointed, result] { checkpointed(result); });
            continue;
        }
        if (_wanted > _done) {
            const std::uint64_t through = _wanted;
            _syncing = true;
            lock.unlock();
            QString error;
            const bool ok = syncFiles(&error);
            if (!ok)
                qCWarning(lcChatStore).noquote()
                    << "the chat store's commits did not reach the disk:" << error;
            post(_owner, [synced = _synced, through, ok, error] { synced(through, ok, error); });
            lock.lock();
            _done = through;
            _syncing = false;
            _changed.notify_all();
            continue;
        }
        if (_releasing) return;
    }
}

bool GXChatStoreSyncer::syncFiles(QString* error) {
    const QString logPath = _path + QStringLiteral("-wal");
    {
        std::function<bool(const QString&)> hook;
        {
            std::lock_guard lock(hookMutex());
            hook = beforeSyncHook();
        }
        if (hook && !hook(logPath)) {
            *error = QStringLiteral("the sync of %1 failed (made to fail)").arg(logPath);
            return false;
        }
    }
    // The file and its folder once: a new file's first page and its name reach the disk with the
    // first commit that needs them. The file's descriptor stays open until release().
    if (_fileDescriptor < 0) {
        _fileDescriptor = openForSync(_path, O_RDONLY);
        if (_fileDescriptor < 0) {
            *error = systemError("opening the chat store to sync it", errno);
            return false;
        }
    }
    if (_folderDescriptor < 0) {
        const qsizetype slash = _path.lastIndexOf(QLatin1Char('/'));
        _folderDescriptor =
            openForSync(slash > 0 ? _path.left(slash) : QStringLiteral("."), O_RDONLY | O_DIRECTORY);
        if (_folderDescriptor < 0) {
            *error = systemError("opening the chat store's folder to sync it", errno);
            return false;
        }
    }
    // The log as it is now: one SQLite made again (another inode) is opened again.
    struct stat onDisk {};
    const bool logExists = ::stat(logPath.toLocal8Bit().constData(), &onDisk) == 0;
    bool newLog = false;
    if (_logDescriptor >= 0) {
        struct stat held {};
        if (!logExists || ::fstat(_logDescriptor, &held) != 0 || held.st_ino != onDisk.st_ino ||
            held.st_dev != onDisk.st_dev) {
            ::close(_logDescriptor);  // the log holds no lock: closing it drops none of the store's
            _logDescriptor = -1;
        }
    }
    if (_logDescriptor < 0 && logExists) {
        _logDescriptor = openForSync(logPath, O_RDONLY);
        if (_logDescriptor < 0) {
            *error = systemError("opening the chat store's log to sync it", errno);
            return false;
        }
        newLog = true;
    }
    if (_logDescriptor >= 0 && ::fdatasync(_logDescriptor) != 0) {
        *error = systemError("syncing the chat store's log", errno);
        return false;
    }
    if (!_firstSyncDone && ::fdatasync(_fileDescriptor) != 0) {
        *error = systemError("syncing the chat store", errno);
        return false;
    }
    if ((newLog || !_firstSyncDone) && ::fsync(_folderDescriptor) != 0) {
        *error = systemError("syncing the chat store's folder", errno);
        return false;
    }
    _firstSyncDone = true;
    return true;
}

int GXChatStoreSyncer::runCheckpoint() {
    {
        std::function<void(const QString&)> hook;
        {
            std::lock_guard lock(hookMutex());
            hook = beforeCheckpointHook();
        }
        if (hook) hook(_path);
    }
    if (!_checkpointer) {
        sqlite3* opened = nullptr;
        const int result = sqlite3_open_v2(_path.toUtf8().constData(), &opened,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (result != SQLITE_OK) {
            qCWarning(lcChatStore) << "the chat store's checkpoints cannot open the file:"
                                   << sqlite3_errstr(result);
            sqlite3_close_v2(opened);
            return result;
        }
        // Its waits are this thread's (a PASSIVE checkpoint never waits for the store's connection).
        // The log is written into the file at the durable setting: the log synced before the file
        // is written, the file before the log may start again.
        sqlite3_busy_timeout(opened, 2000);
        sqlite3_exec(opened, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        // A first read opens the log's index (a checkpoint of a connection without it does
        // nothing): one that fails is tried again at the next checkpoint.
        const int read =
            sqlite3_exec(opened, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (read != SQLITE_OK) {
            sqlite3_close_v2(opened);
            return read == SQLITE_LOCKED ? SQLITE_BUSY : read;
        }
        _checkpointer = opened;
    }
    // What the log holds now goes into the file while the store's connection commits on after it
    // (PASSIVE takes no lock of a writer's).
    int logFrames = -1;
    int written = -1;
    int result =
        sqlite3_wal_checkpoint_v2(_checkpointer, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &written);
    if (result != SQLITE_OK) return result == SQLITE_LOCKED ? SQLITE_BUSY : result;
    // No log (the connection did not open it): nothing was written.
    if (logFrames < 0) return SQLITE_BUSY;
    // All of it: the next commit starts the log again from its beginning. The store empties it when
    // nothing was committed meanwhile (nothing is left to write or sync then).
    return written < logFrames ? SQLITE_BUSY : SQLITE_OK;
}

void GXChatStoreSyncer::closeDescriptors() {
    for (int* descriptor : {&_logDescriptor, &_fileDescriptor, &_folderDescriptor}) {
        if (*descriptor >= 0) ::close(*descriptor);
        *descriptor = -1;
    }
}
