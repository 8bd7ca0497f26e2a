#pragma once

#include "platform/DurableFile.h"
#include "platform/EndOfRun.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pf {

// One file of the student's own (the defaults, the keychain file, the offline lists) written by a
// thread of its own, so the window's thread never waits for the disk.
//
// write() hands the file's next contents and returns at once; what readers see is the owner's
// memory, never the file. The thread writes them through DurableFile::replace once the changes
// have settled: the first change of a burst is written `delayMs` after it was made, with every
// change made until then (the last contents handed win), so a burst makes one write. Contents
// equal to what the file holds are not written. A write the disk did not take leaves the old file
// (DurableFile logs it and the owner's report hears it) and is tried again `retryMs` later, or
// sooner with the next change (`delayMs` after it) or a flush; later changes never put it off.
//
// flush() writes what is pending now and waits for it within a deadline: what the end of the run
// and the owners' own flushes use. flushAll() does it for every writer of the process, all at once
// within one deadline, so a slow file leaves the others their write. flushThen() writes at once
// without waiting: a change the student must find on the disk before the screen says it is done.
//
// Temporary files a cut left beside the file (a crash between their write and their rename) are
// removed by the writer's thread as it starts, before its first write.
class DurableWriter final {
public:
    struct Timing {
        int delayMs = 1000;
        int retryMs = 30000;
    };
    // Called on the writer's thread after each write that failed, with the reason.
    using Report = std::function<void(const QString& error)>;

    DurableWriter(QString path, DurableFile::Options options, Timing timing);
    DurableWriter(QString path, DurableFile::Options options)
        : DurableWriter(std::move(path), options, Timing{}) {}
    // Flushes what is pending (flushForTheEnd()), then ends the thread.
    ~DurableWriter();
    DurableWriter(const DurableWriter&) = delete;
    DurableWriter& operator=(const DurableWriter&) = delete;

    QString path() const { return _path; }
    void setReport(Report report);
    // Runs on the writer's thread before each write; false puts the write off to its retry (a file
    // that must not reach the disk before another one has).
    void setBeforeWrite(std::function<bool()> before);
    // What the file holds now (read by the owner at its start): the same contents are not written.
    void setWritten(const QByteArray& bytes);

    // The file's next contents. With forgetPrevious the file's previous version is not kept as its
    // last good copy (a change that removed a secret): the copy goes instead.
    void write(QByteArray bytes, bool forgetPrevious = false);
    // The file's contents read from its last good copy (the file did not read, see DurableFile's
    // PutBack): written back in place as write() writes, except that the damaged file they replace
    // never becomes the copy.
    void restore(QByteArray bytes);
    // The file goes, with its last good copy and a copy kept aside: what waits to be written is
    // dropped, and the removal comes after a write under way (a file that belonged to a session
    // that ended). A write() after it makes the file again, of its own contents only.
    void remove();
    // Writes what is pending now and waits up to timeoutMs (a negative one: as long as the write
    // takes); true when the file holds the last contents handed (false: the write failed, or the
    // deadline passed first).
    bool flush(int timeoutMs = kFlushMs);
    // The same, waiting until the deadline at most.
    bool flushUntil(std::chrono::steady_clock::time_point deadline);
    // The same within the end of the run's one deadline (EndOfRun) once the end began, else within
    // kEndFlushMs.
    bool flushForTheEnd();
    // Writes what is pending now, without waiting: done(true) runs once the file holds every
    // change handed so far, done(false) once a write of them failed (it is tried again later) or
    // the writer ended first. It runs on the writer's thread, or on the caller's when nothing waits.
    void flushThen(std::function<void(bool ok)> done);
    // Whether the last write failed (and its contents still wait for the next one).
    bool failing() const;
    // Writes that reached the disk so far (tests and the launch's count).
    int writes() const;
    // What the file holds as far as this writer knows (what was read at the start or written
    // since); nullopt when it does not know (no file read, or the file was removed).
    std::optional<QByteArray> written() const;

    // Flushes every writer of the process, all within one deadline; false when one did not make it.
    static bool flushAll(int timeoutMs = kEndFlushMs);
    static bool flushAllUntil(std::chrono::steady_clock::time_point deadline);
    // flushAll within what is left of the end of the run's one deadline (EndOfRun, begun by the
    // call when nothing began it): the program's last flush, however many steps of the end ask.
    static bool flushAllForTheEnd();
    // Tests: every burst waits this long (0: each writer's own delay), so a test's whole run is one
    // burst whatever the machine's load.
    static void setDelayForTesting(int delayMs);
    // Tests: moves the writers' time forward (their delays and retries fall due as if that much
    // time had passed).
    static void advanceForTesting(int ms);

    static constexpr int kFlushMs = 5000;
    static constexpr int kEndFlushMs = EndOfRun::kMs;

private:
    // A wait for the write of every change handed up to `target` (see flush()).
    struct Target {
        std::uint64_t generation = 0;
        std::uint64_t attempts = 0;
        bool waiting = false;
    };
    struct Waiter {
        Target target;
        std::function<void(bool)> done;
    };
    // The end of the run's deadline once it began, else kEndFlushMs from now.
    static std::chrono::steady_clock::time_point endDeadline();
    // Under _mutex: asks for what is pending at once; the target to wait for.
    Target requestNow();
    bool reached(const Target& target) const;
    // Waits under the lock until the target is reached or the deadline passes.
    bool waitFor(std::unique_lock<std::mutex>& lock, const Target& target,
                 std::chrono::steady_clock::time_point deadline);
    // Under _mutex: the waiters whose target was reached, taken off the list.
    std::vector<Waiter> takeReached();
    void run();

    const QString _path;
    const DurableFile::Options _options;
    const Timing _timing;

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    Report _report;
    std::function<bool()> _before;
    QByteArray _pending;
    // Something waits: the removal of the file (first), then the contents when _hasBytes.
    bool _hasPending = false;
    bool _removeFirst = false;
    bool _hasBytes = false;
    // The file in place does not read: until a write replaces it, it is not kept as the copy.
    bool _restoring = false;
    bool _forgetPrevious = false;
    QByteArray _written;
    bool _writtenKnown = false;
    // Changes handed (write()), and the last of them a write attempt covered, and its outcome.
    std::uint64_t _generation = 0;
    std::uint64_t _attempted = 0;
    std::uint64_t _attempts = 0;
    bool _lastOk = true;
    bool _now = false;  // a flush asks for the pending write at once
    bool _stopping = false;
    bool _ended = false;  // the thread returned
    std::chrono::steady_clock::time_point _due;
    int _writes = 0;
    std::vector<Waiter> _waiters;
    std::thread _thread;
};

}  // namespace pf
