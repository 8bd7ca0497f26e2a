#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace peers::demo {

// Writes the peers' state file on a thread of its own, never on the thread that changed the campus:
// a change only marks the file stale, and the saver writes it whole (a new file synced and renamed
// over the old) once the changes pause for a moment, and at the latest so that a change is on disk
// within kWindow of its answer whatever the campus holds, as a server that syncs once a second: the
// saver plans its writes for half of that window. Between two writes it rests up to kRest times as
// long as the last write took, as far as the window allows, so that a small campus is written less
// often than it changes. A burst of changes (a batch of folded chat messages, quick taps of two
// students) is one write.
//
// The file is replaced whole (platform/DurableFile.h): a write the disk does not take in full, sync
// included, leaves the last good file where it was and is a failure, told with the system's reason.
// A write that fails (the folder gone, the disk full) leaves what it held pending: the saver tries
// again, kRetryFirst after the first failure and twice as long after each next, up to kRetryMost,
// tells each failure and, once, the write that goes through again. flush() writes what is pending at
// once, on the caller's thread (a stop, a change that must be on disk before its answer).
class StateSaver final {
public:
    struct Contents {
        QString path;
        QByteArray bytes;
    };
    // What to write now, or nothing (no state file). Called on the saver's thread or a flush's,
    // never two at once; it should hold no lock of the campus while it encodes.
    using Snapshot = std::function<std::optional<Contents>()>;
    // Where the saver's words go (a failed write, a write that goes through again).
    using Tell = std::function<void(const QString&)>;

    explicit StateSaver(Snapshot snapshot, Tell tell = {});
    // Stops the thread; what is still pending is not written (flush() before, where it must be).
    ~StateSaver();
    StateSaver(const StateSaver&) = delete;
    StateSaver& operator=(const StateSaver&) = delete;

    // Any thread; does not wait.
    void markStale();
    // Writes now when something is pending; false when the write failed.
    bool flush();
    // Whole writes so far (for the benchmark and the tests).
    int writes() const;
    // Why the last write failed, with the file and since when what is pending waits; empty when
    // the last write went through.
    QString failure() const;

    static constexpr std::chrono::milliseconds kQuiet{100};
    static constexpr std::chrono::milliseconds kWindow{1000};
    static constexpr int kRest = 8;
    static constexpr std::chrono::milliseconds kRetryFirst{250};
    static constexpr std::chrono::milliseconds kRetryMost{2000};

private:
    using Clock = std::chrono::steady_clock;
    void run();
    // When the saver's next write is due (the lock held).
    Clock::time_point due() const;
    bool writeIfStale();
    void tell(const QString& words) const;

    Snapshot _snapshot;
    Tell _tell;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stale = false;
    bool _stopping = false;
    // The first change not yet written (also as the wall clock tells it), and the last.
    Clock::time_point _firstStale;
    QDateTime _firstStaleAt;
    Clock::time_point _lastStale;
    // The end of the last write, and how long it took.
    Clock::time_point _ended;
    Clock::duration _lastWrite{};
    // Failed writes in a row, when the next try is due, and why the last failed.
    int _failures = 0;
    Clock::time_point _retryAt;
    QString _failure;
    int _writes = 0;
    // One write at a time: the saver's and a flush's.
    std::mutex _writing;
    std::thread _thread;
};

}  // namespace peers::demo
