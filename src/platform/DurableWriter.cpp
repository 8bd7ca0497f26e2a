#include "platform/DurableWriter.h"

#include <QFile>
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

// A program that ends without flushing (a tool that stores a value and returns from main) still
// leaves its files written: the writers that live for the process are flushed as it ends.
struct FlushAtTheEnd {
    ~FlushAtTheEnd() { DurableWriter::flushAll(DurableWriter::kEndFlushMs); }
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
    flush(kEndFlushMs);
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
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
        // its retry goes with this change instead.
        const int delayMs = g_testDelayMs.load() > 0 ? g_testDelayMs.load() : _timing.delayMs;
        if (!_hasPending || !_lastOk) _due = SteadyClock::now() + std::chrono::milliseconds(delayMs);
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
        _due = SteadyClock::now();
        _hasPending = true;
        ++_generation;
    }
    _changed.notify_all();
}

bool DurableWriter::flush(int timeoutMs) {
    std::unique_lock lock(_mutex);
    const std::uint64_t target = _generation;
    if (_attempted >= target && !_hasPending) return _lastOk;
    // What waits (a retry of a failed write included) is tried again now, not at its time.
    const bool waiting = _hasPending;
    const std::uint64_t attempts = _attempts;
    _now = true;
    _changed.notify_all();
    const bool done = _changed.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)), [&] {
        return _attempted >= target && (!waiting || _attempts > attempts);
    });
    if (!done) {
        qCWarning(lcFiles) << "the write of" << _path << "did not end within" << timeoutMs << "ms";
        return false;
    }
    return _lastOk;
}

bool DurableWriter::failing() const {
    std::lock_guard lock(_mutex);
    return !_lastOk;
}

int DurableWriter::writes() const {
    std::lock_guard lock(_mutex);
    return _writes;
}

void DurableWriter::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        if (_stopping && !_hasPending) return;
        if (!_hasPending) {
            _changed.wait(lock);
            continue;
        }
        if (!_now && !_stopping && SteadyClock::now() < _due) {
            _changed.wait_until(lock, _due);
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
                _due = SteadyClock::now() + std::chrono::milliseconds(_timing.retryMs);
            }
        }
        _attempted = std::max(_attempted, generation);
        ++_attempts;
        _lastOk = ok;
        const Report report = ok ? Report() : _report;
        if (report) {
            lock.unlock();
            report(error);
            lock.lock();
        }
        _changed.notify_all();
        // An end that meets a disk which does not take the file gives up after one more try.
        if (_stopping && !ok) return;
    }
}

void DurableWriter::setDelayForTesting(int delayMs) { g_testDelayMs.store(delayMs); }

bool DurableWriter::flushAll(int timeoutMs) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    std::lock_guard lock(g_writersMutex);
    bool all = true;
    for (DurableWriter* writer : g_writers) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        all = writer->flush(int(std::max<std::chrono::milliseconds::rep>(0, left.count()))) && all;
    }
    return all;
}

}  // namespace pf
