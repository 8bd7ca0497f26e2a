#pragma once

#include <QPointer>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QObject;
class QTimer;

namespace pf {

// The one clock of the application: every timer, delayed call and animation goes through it.
//
// In real mode a single Qt timer fires the earliest due entry. In manual mode (tests) time stands
// still until advance() moves it; due entries then fire in deadline order, each seeing now()
// equal to its own deadline. Entries run on the main thread.
class Clock final {
public:
    using TimerId = std::uint64_t;
    using Callback = std::function<void()>;

    static Clock& shared();

    // Milliseconds on the monotonic clock since the clock was made.
    qint64 now() const;
    // Milliseconds since 1970-01-01 UTC; in manual mode set by setWallTime() and moved by advance().
    qint64 wallTime() const;
    double wallSeconds() const { return wallTime() / 1000.0; }

    // One-shot call after delayMs. target groups calls for cancelTarget(); it is never dereferenced.
    TimerId schedule(qint64 delayMs, Callback fn, const void* target = nullptr);
    // Repeating call every intervalMs (the first after intervalMs).
    TimerId repeat(qint64 intervalMs, Callback fn, const void* target = nullptr);
    // The owner-tied forms, the normal ones for screens and views: the owner is also the target,
    // and its destruction cancels every call it owns, so no call ever runs for a destroyed owner.
    TimerId schedule(qint64 delayMs, Callback fn, const QObject* owner);
    TimerId repeat(qint64 intervalMs, Callback fn, const QObject* owner);
    void cancel(TimerId id);
    void cancelTarget(const void* target);
    bool isScheduled(TimerId id) const;
    int pendingCount() const;
    int pendingCount(const void* target) const;

    // Test control.
    void setManual(bool manual);
    bool isManual() const { return _manual; }
    void setWallTime(qint64 msSince1970);
    // Moves manual time forward by ms, firing everything that falls due on the way.
    void advance(qint64 ms);
    // Drops every entry (between tests).
    void reset();

private:
    Clock();
    ~Clock();
    struct Entry {
        TimerId id;
        qint64 due;
        qint64 interval;  // 0 for one-shot
        const void* target;
        Callback fn;
        QPointer<QObject> owner;  // set for owner-tied calls
        bool owned = false;
    };
    TimerId add(qint64 due, qint64 interval, const void* target, Callback fn, const QObject* owner);
    // Cancels the owner's calls when it is destroyed (one watch per live owner).
    void watch(const QObject* owner);
    void rearm();
    void fireDue(qint64 upTo);

    bool _manual = false;
    qint64 _manualNow = 0;
    qint64 _manualWall = 0;
    qint64 _wallOffset = 0;
    TimerId _nextId = 1;
    // Ordered by (due, id) so equal deadlines fire in scheduling order.
    std::map<std::pair<qint64, TimerId>, Entry> _entries;
    std::map<TimerId, qint64> _dueById;
    std::map<const void*, QPointer<QObject>> _watched;  // owners whose destruction is heard
    std::unique_ptr<QTimer> _timer;
    bool _firing = false;
};

}  // namespace pf
