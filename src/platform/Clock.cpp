/*
 * Keeps delayed and repeating calls in a map ordered by deadline and runs them from one place,
 * fireDue(). In real time rearm() sets a single-shot Qt timer for the first entry, and its timeout
 * calls fireDue(); in manual mode that timer is stopped and advance() makes the call instead. A
 * second map from id to deadline lets cancel() rebuild an entry's key, so both maps must change
 * together. Calls tied to a QObject are dropped once it is destroyed, through its destroyed signal
 * or a check just before the call.
 */
#include "platform/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace pf {

namespace {
QElapsedTimer& monotonic() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
}  // namespace

Clock& Clock::shared() {
    static Clock* clock = new Clock();  // lives for the whole process
    return *clock;
}

// Starts the monotonic timer, so now() counts from here and not from its first use.
Clock::Clock() { monotonic(); }

Clock::~Clock() = default;

qint64 Clock::now() const { return _manual ? _manualNow : monotonic().elapsed(); }

qint64 Clock::wallTime() const {
    return _manual ? _manualWall : QDateTime::currentMSecsSinceEpoch() + _wallOffset;
}

Clock::TimerId Clock::add(qint64 due, qint64 interval, const void* target, Callback fn,
                          const QObject* owner) {
    const TimerId id = _nextId++;
    Entry entry{id, due, interval, target, std::move(fn), {}, false};
    if (owner) {
        entry.owner = const_cast<QObject*>(owner);
        // A cleared QPointer looks the same as one never set; this flag lets fireDue() tell a
        // destroyed owner from no owner.
        entry.owned = true;
        watch(owner);
    }
    _entries.emplace(std::make_pair(due, id), std::move(entry));
    _dueById.emplace(id, due);
    rearm();
    return id;
}

void Clock::watch(const QObject* owner) {
    // A stale entry (an owner destroyed unheard, its address now reused) is watched afresh.
    QPointer<QObject>& watched = _watched[owner];
    if (watched) return;
    watched = const_cast<QObject*>(owner);
    // The signal comes from the QObject destructor, so the handler uses the pointer only as a key.
    QObject::connect(owner, &QObject::destroyed, [this, owner] {
        _watched.erase(owner);
        cancelTarget(owner);
    });
}

Clock::TimerId Clock::schedule(qint64 delayMs, Callback fn, const void* target) {
    return add(now() + qMax<qint64>(0, delayMs), 0, target, std::move(fn), nullptr);
}

Clock::TimerId Clock::repeat(qint64 intervalMs, Callback fn, const void* target) {
    // At least 1, since an interval of 0 marks a one-shot entry.
    const qint64 interval = qMax<qint64>(1, intervalMs);
    return add(now() + interval, interval, target, std::move(fn), nullptr);
}

Clock::TimerId Clock::schedule(qint64 delayMs, Callback fn, const QObject* owner) {
    return add(now() + qMax<qint64>(0, delayMs), 0, owner, std::move(fn), owner);
}

Clock::TimerId Clock::repeat(qint64 intervalMs, Callback fn, const QObject* owner) {
    const qint64 interval = qMax<qint64>(1, intervalMs);
    return add(now() + interval, interval, owner, std::move(fn), owner);
}

void Clock::cancel(TimerId id) {
    auto it = _dueById.find(id);
    if (it == _dueById.end()) return;
    _entries.erase(std::make_pair(it->second, id));
    _dueById.erase(it);
    rearm();
}

void Clock::cancelTarget(const void* target) {
    // Null is the target of calls scheduled without one; matching it would cancel all of those.
    if (!target) return;
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.target == target) {
            _dueById.erase(it->second.id);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
    rearm();
}

bool Clock::isScheduled(TimerId id) const { return _dueById.count(id) != 0; }

int Clock::pendingCount() const { return int(_entries.size()); }

int Clock::pendingCount(const void* target) const {
    int n = 0;
    for (const auto& [key, e] : _entries) n += e.target == target ? 1 : 0;
    return n;
}

void Clock::setManual(bool manual) {
    if (manual == _manual) return;
    if (manual) {
        // Manual time starts at the current monotonic reading, so entries already scheduled keep
        // the delay they had left.
        _manualNow = monotonic().elapsed();
        _manualWall = QDateTime::currentMSecsSinceEpoch();
    }
    _manual = manual;
    rearm();
}

void Clock::setWallTime(qint64 msSince1970) {
    if (_manual)
        _manualWall = msSince1970;
    else
        _wallOffset = msSince1970 - QDateTime::currentMSecsSinceEpoch();
}

void Clock::advance(qint64 ms) {
    if (!_manual) return;
    const qint64 target = _manualNow + qMax<qint64>(0, ms);
    // From 1000, advance(500) with a call due at 1200 runs it with now() at 1200; the lines below
    // then add the other 300 to both times, the wall time first because it needs the old
    // _manualNow.
    fireDue(target);
    _manualWall += target - _manualNow;
    _manualNow = target;
}

void Clock::reset() {
    // _nextId is left alone, so an id handed out before the reset cannot match a later entry.
    _entries.clear();
    _dueById.clear();
    _wallOffset = 0;
    rearm();
}

void Clock::fireDue(qint64 upTo) {
    // An entry scheduled by a callback with a deadline inside the window fires in the same pass.
    while (!_entries.empty()) {
        auto it = _entries.begin();
        if (it->first.first > upTo) break;
        // Taken out before it runs, so the callback may add, cancel or reset entries; each round
        // starts again from the first entry.
        Entry e = std::move(it->second);
        _entries.erase(it);
        _dueById.erase(e.id);
        // An owner destroyed without its destruction being heard (signals blocked): drop the call.
        if (e.owned && !e.owner) continue;
        if (_manual) {
            const qint64 step = qMax<qint64>(0, e.due - _manualNow);
            _manualWall += step;
            _manualNow += step;
        }
        if (e.interval > 0) {
            // Counted from the deadline, so lateness does not build up: due at 1000 with an
            // interval of 100 and reached at 1250, it runs for 1000, 1100 and 1200 and is next due
            // at 1300. It goes back in before the call, so the callback can cancel it by the same
            // id.
            const qint64 next = e.due + e.interval;
            _entries.emplace(std::make_pair(next, e.id),
                             Entry{e.id, next, e.interval, e.target, e.fn, e.owner, e.owned});
            _dueById.emplace(e.id, next);
        }
        e.fn();
    }
}

void Clock::rearm() {
    // Callbacks may add and cancel entries during a timer pass; the timeout handler rearms once
    // when the pass ends.
    if (_firing) return;
    if (_manual || _entries.empty()) {
        if (_timer) _timer->stop();
        return;
    }
    if (!_timer) {
        _timer = std::make_unique<QTimer>();
        _timer->setSingleShot(true);
        _timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(_timer.get(), &QTimer::timeout, [this] {
            _firing = true;
            fireDue(now());
            _firing = false;
            rearm();
        });
    }
    const qint64 wait = qMax<qint64>(0, _entries.begin()->first.first - now());
    // The wait is capped at one day, which fits an int. If that wakes it early, fireDue() finds
    // nothing due and rearm() waits again.
    _timer->start(int(qMin<qint64>(wait, 24LL * 3600 * 1000)));
}

}  // namespace pf
