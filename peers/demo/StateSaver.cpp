#include "demo/StateSaver.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcStateSaver, "campus.peers.state")

namespace peers::demo {

StateSaver::StateSaver(Snapshot snapshot) : _snapshot(std::move(snapshot)) {
    _thread = std::thread([this] { run(); });
}

StateSaver::~StateSaver() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void StateSaver::markStale() {
    {
        std::lock_guard lock(_mutex);
        const auto now = std::chrono::steady_clock::now();
        if (!_stale) _firstStale = now;
        _stale = true;
        _lastStale = now;
    }
    _wake.notify_all();
}

bool StateSaver::flush() { return writeIfStale(); }

int StateSaver::writes() const {
    std::lock_guard lock(_mutex);
    return _writes;
}

void StateSaver::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stale || _stopping; });
        if (_stopping) return;
        // Until the changes pause, or the first of them has waited long enough; and never before
        // the saver has rested from its last write.
        const auto due = std::max(std::min(_lastStale + kQuiet, _firstStale + kLatest), _rested);
        if (std::chrono::steady_clock::now() < due) {
            _wake.wait_until(lock, due, [this] { return _stopping; });
            continue;
        }
        lock.unlock();
        writeIfStale();
        lock.lock();
    }
}

bool StateSaver::writeIfStale() {
    std::lock_guard writing(_writing);
    {
        std::lock_guard lock(_mutex);
        if (!_stale) return true;
        _stale = false;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::optional<Contents> contents = _snapshot();
    if (!contents) return true;
    struct Rest {
        StateSaver& saver;
        std::chrono::steady_clock::time_point started;
        ~Rest() {
            const auto ended = std::chrono::steady_clock::now();
            std::lock_guard lock(saver._mutex);
            saver._rested = ended + (ended - started) * kRest;
        }
    } rest{*this, started};
    QDir().mkpath(QFileInfo(contents->path).path());
    QSaveFile file(contents->path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcStateSaver) << "cannot write" << contents->path << file.errorString();
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(contents->bytes);
    if (!file.commit()) {
        qCWarning(lcStateSaver) << "cannot write" << contents->path << file.errorString();
        return false;
    }
    std::lock_guard lock(_mutex);
    ++_writes;
    return true;
}

}  // namespace peers::demo
