#include "demo/StateSaver.h"

#include "platform/DurableFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcStateSaver, "campus.peers.state")

namespace peers::demo {

StateSaver::StateSaver(Snapshot snapshot, Tell tell)
    : _snapshot(std::move(snapshot)), _tell(std::move(tell)) {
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
        const auto now = Clock::now();
        if (!_stale) {
            _firstStale = now;
            _firstStaleAt = QDateTime::currentDateTime();
        }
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

QString StateSaver::failure() const {
    std::lock_guard lock(_mutex);
    return _failure;
}

StateSaver::Clock::time_point StateSaver::due() const {
    // After a failure, when the next try is due.
    if (_failures > 0) return _retryAt;
    // Until the changes pause, and not before the saver has rested from its last write, as far as
    // the window allows. The saver plans for half of it: the write that starts by the deadline
    // ends, taking as long as the last, with room for one more of that length (a change made just
    // after a write took its copy), the other half left to a busy machine and a campus that grew.
    const auto quiet = _lastStale + kQuiet;
    const auto rested = _ended + _lastWrite * kRest;
    const auto deadline =
        _firstStale + std::max(Clock::duration::zero(), Clock::duration(kWindow) / 2 - 2 * _lastWrite);
    return std::min(std::max(quiet, rested), deadline);
}

void StateSaver::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stale || _stopping; });
        if (_stopping) return;
        if (const auto when = due(); Clock::now() < when) {
            _wake.wait_until(lock, when, [this] { return _stopping; });
            continue;
        }
        lock.unlock();
        writeIfStale();
        lock.lock();
    }
}

void StateSaver::tell(const QString& words) const {
    if (_tell)
        _tell(words);
    else
        qCWarning(lcStateSaver).noquote() << words;
}

bool StateSaver::writeIfStale() {
    std::lock_guard writing(_writing);
    // What this write covers, since when it waits.
    Clock::time_point since;
    QDateTime sinceAt;
    {
        std::lock_guard lock(_mutex);
        if (!_stale) return true;
        _stale = false;
        since = _firstStale;
        sinceAt = _firstStaleAt;
    }
    const auto started = Clock::now();
    const QDateTime takenAt = QDateTime::currentDateTime();
    const std::optional<Contents> contents = _snapshot();
    if (!contents) return true;
    // Every byte checked, synced and renamed over the file only when whole: a write the disk did not
    // take leaves the last good file in place. The reason names the system's own words.
    QString why;
    QDir().mkpath(QFileInfo(contents->path).path());
    pf::DurableFile::Options ownFile;
    ownFile.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!pf::DurableFile::replace(contents->path, contents->bytes, ownFile, &why)) {
        // Said without the file's name, which the words around it give.
        if (const QString named = contents->path + QStringLiteral(": "); why.startsWith(named))
            why = why.mid(named.size());
        if (why.isEmpty()) why = QStringLiteral("not written");
    }
    const auto ended = Clock::now();
    std::unique_lock lock(_mutex);
    _ended = ended;
    _lastWrite = ended - started;
    if (!why.isEmpty()) {
        // Still owed, since its first change, with whatever came meanwhile.
        if (!_stale || since < _firstStale) {
            _firstStale = since;
            _firstStaleAt = sinceAt;
        }
        if (!_stale) _lastStale = since;
        _stale = true;
        ++_failures;
        const auto wait =
            std::min<Clock::duration>(kRetryFirst * (1LL << std::min(_failures - 1, 8)), kRetryMost);
        _retryAt = ended + wait;
        _failure =
            QStringLiteral(
                "the state file %1 cannot be written (%2); the changes answered since %3 are not in it")
                .arg(contents->path, why, _firstStaleAt.toString("HH:mm:ss"));
        const QString words = QStringLiteral("%1: kept in memory and tried again in %2 s")
                                  .arg(_failure)
                                  .arg(std::chrono::duration<double>(wait).count(), 0, 'f', 2);
        lock.unlock();
        _wake.notify_all();
        tell(words);
        return false;
    }
    ++_writes;
    const int failed = std::exchange(_failures, 0);
    _failure.clear();
    lock.unlock();
    if (failed > 0)
        tell(QStringLiteral(
                 "the state file %1 is written again, after %2 failed writes: every change answered "
                 "until %3 is in it")
                 .arg(contents->path)
                 .arg(failed)
                 .arg(takenAt.toString("HH:mm:ss")));
    return true;
}

}  // namespace peers::demo
