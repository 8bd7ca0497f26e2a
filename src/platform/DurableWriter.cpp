#include "platform/DurableWriter.h"

#include "platform/EndOfRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>

namespace pf {

Q_DECLARE_LOGGING_CATEGORY(lcFiles)

namespace {

using SteadyClock = std::chrono::steady_clock;

// Kept for the whole process (writers that live as long are flushed by the end of the run).
std::mutex& g_writersMutex = *new std::mutex;
std::set<DurableWriter*>& g_writers = *new std::set<DurableWriter*>;
std::atomic<int> g_testDelayMs{0};
std::atomic<std::int64_t> g_testSkewMs{0};

// The writers' time: the steady clock, moved forward by the tests.
SteadyClock::time_point writerNow() {
    return SteadyClock::now() + std::chrono::milliseconds(g_testSkewMs.load());
}
// The steady clock's moment at which the writers' time reaches `due`.
SteadyClock::time_point realMoment(SteadyClock::time_point due) {
    return due - std::chrono::milliseconds(g_testSkewMs.load());
}

// What a replacement cut short leaves beside the file: "<name>.tmp-…" and the copy's
// "<name>.last.tmp-…" (DurableFile). Nothing else writes these names.
void removeLeftovers(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    QDir folder = info.absoluteDir();
    const QStringList left = folder.entryList(
        {name + QStringLiteral(".tmp-*"), DurableFile::lastGoodPath(name) + QStringLiteral(".tmp-*")},
        QDir::Files | QDir::Hidden);
    for (const QString& file : left) {
        switch (DurableFile::removeLeftover(folder.filePath(file))) {
            case DurableFile::Leftover::Removed:
                qCInfo(lcFiles) << "removed what a cut write left:" << folder.filePath(file);
                break;
            case DurableFile::Leftover::NotRemoved:
                qCWarning(lcFiles) << "cannot remove what a cut write left:" << folder.filePath(file);
                break;
            case DurableFile::Leftover::Held:  // another writer's, still being written
            case DurableFile::Leftover::NotAFile:
                break;
        }
    }
}

// A program that ends without flushing (a tool that stores a value and returns from main) still
// leaves its files written: the writers that live for the process are flushed as it ends, within
// what is left of the end's one deadline (begun here when nothing began it before).
struct FlushAtTheEnd {
    ~FlushAtTheEnd() { DurableWriter::flushAllForTheEnd(); }
} g_flushAtTheEnd;

}  // namespace

DurableWriter::DurableWriter(QString path, DurableFile::Options options, Timing timing)
    : _path(std::move(path)), _options(options), _timing(timing) {
    {
        std::lock_guard lock(g_writersMutex);
        g_writers.insert(this);
    }
    _thread = std::thread([this] { run(); });
}

DurableWriter::~DurableWriter() {
    {
        std::lock_guard lock(g_writersMutex);
        g_writers.erase(this);
    }
    flushForTheEnd();
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
    // Whatever still waits for a write was not written.
    for (Waiter& waiter : std::exchange(_waiters, {})) waiter.done(false);
}

void DurableWriter::setReport(Report report) {
    std::lock_guard lock(_mutex);
    _report = std::move(report);
}

void DurableWriter::setBeforeWrite(std::function<bool()> before) {
    std::lock_guard lock(_mutex);
    _before = std::move(before);
}

void DurableWriter::setWritten(const QByteArray& bytes) {
    std::lock_guard lock(_mutex);
    _written = bytes;
    _writtenKnown = true;
}

void DurableWriter::write(QByteArray bytes, bool forgetPrevious) {
    {
        std::lock_guard lock(_mutex);
        // The first change of a burst sets when the burst is written; a failed write waiting for
        // its retry goes with this change instead when that is sooner. Later changes never put the
        // write off.
        const int delayMs = g_testDelayMs.load() > 0 ? g_testDelayMs.load() : _timing.delayMs;
        const auto due = writerNow() + std::chrono::milliseconds(delayMs);
        if (!_hasPending)
            _due = due;
        else if (!_lastOk)
            _due = std::min(_due, due);
        _pending = std::move(bytes);
        _hasPending = true;
        _hasBytes = true;
        _forgetPrevious = _forgetPrevious || forgetPrevious;
        ++_generation;
    }
    _changed.notify_all();
}

void DurableWriter::restore(QByteArray bytes) {
    {
        std::lock_guard lock(_mutex);
        _restoring = true;
    }
    write(std::move(bytes));
}

void DurableWriter::remove() {
    {
        std::lock_guard lock(_mutex);
        _restoring = false;
        _pending.clear();
        _hasBytes = false;
        _forgetPrevious = false;
        _removeFirst = true;
        // Nothing of the file is worth a wait: it goes at once.
        _due = writerNow();
        _hasPending = true;
        ++_generation;
    }
    _changed.notify_all();
}

DurableWriter::Target DurableWriter::requestNow() {
    Target target{_generation, _attempts, _hasPending};
    // What waits (a retry of a failed write included) is tried again now, not at its time.
    if (_hasPending) {
        _now = true;
        _changed.notify_all();
    }
    return target;
}

bool DurableWriter::reached(const Target& target) const {
    return _attempted >= target.generation && (!target.waiting || _attempts > target.attempts);
}

bool DurableWriter::waitFor(std::unique_lock<std::mutex>& lock, const Target& target,
                            SteadyClock::time_point deadline) {
    const bool done = _changed.wait_until(lock, deadline, [&] { return reached(target); });
    if (!done) return false;
    return _lastOk;
}

bool DurableWriter::flush(int timeoutMs) {
    if (timeoutMs >= 0) return flushUntil(SteadyClock::now() + std::chrono::milliseconds(timeoutMs));
    std::unique_lock lock(_mutex);
    if (_attempted >= _generation && !_hasPending) return _lastOk;
    const Target target = requestNow();
    // As long as the write takes: every attempt ends, taken or refused by the disk.
    _changed.wait(lock, [&] { return reached(target) || _ended; });
    return reached(target) && _lastOk;
}

bool DurableWriter::flushUntil(SteadyClock::time_point deadline) {
    std::unique_lock lock(_mutex);
    if (_attempted >= _generation && !_hasPending) return _lastOk;
    const Target target = requestNow();
    if (!_changed.wait_until(lock, deadline, [&] { return reached(target); })) {
        qCWarning(lcFiles) << "the write of" << _path << "did not end by its deadline";
        return false;
    }
    return _lastOk;
}

SteadyClock::time_point DurableWriter::endDeadline() {
    return EndOfRun::begun() ? EndOfRun::deadline()
                             : SteadyClock::now() + std::chrono::milliseconds(kEndFlushMs);
}

bool DurableWriter::flushForTheEnd() { return flushUntil(endDeadline()); }

bool DurableWriter::flushAllForTheEnd() {
    EndOfRun::begin();
    return flushAllUntil(EndOfRun::deadline());
}

void DurableWriter::flushThen(std::function<void(bool)> done) {
    if (!done) return;
    std::unique_lock lock(_mutex);
    if (_attempted >= _generation && !_hasPending) {
        const bool ok = _lastOk;
        lock.unlock();
        done(ok);
        return;
    }
    _waiters.push_back({requestNow(), std::move(done)});
}

std::vector<DurableWriter::Waiter> DurableWriter::takeReached() {
    std::vector<Waiter> reachedNow;
    for (auto it = _waiters.begin(); it != _waiters.end();) {
        if (reached(it->target)) {
            reachedNow.push_back(std::move(*it));
            it = _waiters.erase(it);
        } else {
            ++it;
        }
    }
    return reachedNow;
}

bool DurableWriter::failing() const {
    std::lock_guard lock(_mutex);
    return !_lastOk;
}

int DurableWriter::writes() const {
    std::lock_guard lock(_mutex);
    return _writes;
}

std::optional<QByteArray> DurableWriter::written() const {
    std::lock_guard lock(_mutex);
    if (!_writtenKnown) return std::nullopt;
    return _written;
}

void DurableWriter::run() {
    // Before the first write of this run, so none of its own temporary files is taken for one.
    removeLeftovers(_path);
    std::unique_lock lock(_mutex);
    // Whoever still waits hears that nothing more is written.
    struct Ended {
        DurableWriter* writer;
        ~Ended() {
            writer->_ended = true;
            writer->_changed.notify_all();
        }
    } ended{this};
    for (;;) {
        if (_stopping && !_hasPending) return;
        if (!_hasPending) {
            _changed.wait(lock);
            continue;
        }
        if (!_now && !_stopping && writerNow() < _due) {
            _changed.wait_until(lock, realMoment(_due));
            continue;
        }
        _now = false;
        const QByteArray bytes = std::exchange(_pending, {});
        const bool forget = std::exchange(_forgetPrevious, false);
        const bool removeFirst = std::exchange(_removeFirst, false);
        const bool hasBytes = std::exchange(_hasBytes, false);
        const std::uint64_t generation = _generation;
        _hasPending = false;
        bool ok = true;
        QString error;
        if (removeFirst) {
            lock.unlock();
            for (const QString& file :
                 {_path, DurableFile::lastGoodPath(_path), DurableFile::damagedPath(_path)})
                QFile::remove(file);
            lock.lock();
            _written.clear();
            _writtenKnown = false;
        }
        if (hasBytes && (!_writtenKnown || bytes != _written)) {
            DurableFile::Options options = _options;
            if (forget) options.forgetPrevious = true;
            if (_restoring) options.lastGood = DurableFile::LastGood::None;
            const std::function<bool()> before = _before;
            lock.unlock();
            if (before && !before()) {
                ok = false;
                error = QStringLiteral("%1: put off, a file it depends on was not written").arg(_path);
                qCWarning(lcFiles).noquote() << "not written, the old file stays:" << error;
            } else {
                ok = DurableFile::replace(_path, bytes, options, &error);
            }
            lock.lock();
            if (ok) {
                _written = bytes;
                _writtenKnown = true;
                _restoring = false;
                ++_writes;
            } else if (!_hasPending) {
                // Kept for the next try: the file still holds what it held.
                _pending = bytes;
                _hasPending = true;
                _hasBytes = true;
                _forgetPrevious = _forgetPrevious || forget;
                _due = writerNow() + std::chrono::milliseconds(_timing.retryMs);
            }
        }
        _attempted = std::max(_attempted, generation);
        ++_attempts;
        _lastOk = ok;
        const Report report = ok ? Report() : _report;
        std::vector<Waiter> told = takeReached();
        if (report || !told.empty()) {
            lock.unlock();
            if (report) report(error);
            for (Waiter& waiter : told) waiter.done(ok);
            lock.lock();
        }
        _changed.notify_all();
        // An end that meets a disk which does not take the file gives up after one more try.
        if (_stopping && !ok) return;
    }
}

void DurableWriter::setDelayForTesting(int delayMs) { g_testDelayMs.store(delayMs); }

void DurableWriter::advanceForTesting(int ms) {
    g_testSkewMs.fetch_add(std::max(0, ms));
    std::lock_guard lock(g_writersMutex);
    for (DurableWriter* writer : g_writers) {
        // Taken and left, so a writer about to wait sees the new time or hears the call.
        { std::lock_guard writerLock(writer->_mutex); }
        writer->_changed.notify_all();
    }
}

bool DurableWriter::flushAll(int timeoutMs) {
    return flushAllUntil(SteadyClock::now() + std::chrono::milliseconds(std::max(0, timeoutMs)));
}

bool DurableWriter::flushAllUntil(SteadyClock::time_point deadline) {
    std::lock_guard lock(g_writersMutex);
    // Every writer starts its write first: they write side by side, and a slow one takes nothing
    // of the others' time.
    std::vector<std::pair<DurableWriter*, Target>> targets;
    for (DurableWriter* writer : g_writers) {
        std::lock_guard writerLock(writer->_mutex);
        targets.emplace_back(writer, writer->requestNow());
    }
    bool all = true;
    for (auto& [writer, target] : targets) {
        std::unique_lock writerLock(writer->_mutex);
        if (!writer->waitFor(writerLock, target, deadline)) {
            if (!writer->reached(target))
                qCWarning(lcFiles) << "the write of" << writer->_path << "did not end by its deadline";
            all = false;
        }
    }
    return all;
}

}  // namespace pf
