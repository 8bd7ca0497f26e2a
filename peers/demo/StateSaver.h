#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace peers::demo {

// Writes the peers' state file on a thread of its own, never on the thread that changed the campus:
// a change only marks the file stale, and the saver writes it whole (a new file renamed over the
// old) once the changes pause for a moment, and at the latest a second after the first change it
// has not written. A burst of changes (a batch of folded chat messages, quick taps of two students)
// is one write. Between two writes the saver rests at least kRest times as long as the last write
// took, so that a large campus, slower to write, is written less often, and the saver never takes
// more than a small share of the machine from the threads that answer: a change costs the same
// whatever the campus holds. flush() writes what is pending at once, on the caller's thread (a
// stop, the end of the process, a change that must be on disk before its answer).
class StateSaver final {
public:
    struct Contents {
        QString path;
        QByteArray bytes;
    };
    // What to write now, or nothing (no state file). Called on the saver's thread or a flush's,
    // never two at once.
    using Snapshot = std::function<std::optional<Contents>()>;

    explicit StateSaver(Snapshot snapshot);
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

    static constexpr std::chrono::milliseconds kQuiet{200};
    static constexpr std::chrono::milliseconds kLatest{1000};
    static constexpr int kRest = 8;

private:
    void run();
    bool writeIfStale();

    Snapshot _snapshot;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stale = false;
    bool _stopping = false;
    std::chrono::steady_clock::time_point _firstStale;
    std::chrono::steady_clock::time_point _lastStale;
    // The end of the last write, and the earliest the next may start.
    std::chrono::steady_clock::time_point _rested;
    int _writes = 0;
    // One write at a time: the saver's and a flush's.
    std::mutex _writing;
    std::thread _thread;
};

}  // namespace peers::demo
