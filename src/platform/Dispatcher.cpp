#include "platform/Dispatcher.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

namespace pf {

namespace {

std::atomic<int> g_backgroundPending{0};

// What gives up the running background work at the drain, and whether the drain has begun.
struct DrainStops {
    std::mutex mutex;
    std::atomic<bool> draining{false};
    std::map<std::uint64_t, Dispatcher::Task> stops;
    std::uint64_t nextId = 1;
};

DrainStops& drainStops() {
    // Never deleted: a pool thread may forget its registration after static destruction began.
    static auto* const stops = new DrainStops;
    return *stops;
}

// The background work's own threads. Its tasks may wait for the main thread (mainSync), so they
// keep off Qt's global pool, which the main thread itself waits for: Qt converts and scales a
// large picture there in slices, and a preloaded picture is decoded there. Were every thread of
// that pool a task waiting for the main thread (one thread on one core), a painting main thread
// would wait for ever for a slice nobody runs.
QThreadPool& backgroundPool() {
    static QThreadPool pool;
    return pool;
}

}  // namespace

bool Dispatcher::isMainThread() {
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void Dispatcher::drainBackground() {
    DrainStops& drain = drainStops();
    {
        std::lock_guard lock(drain.mutex);
        drain.draining.store(true, std::memory_order_release);
        // A registration stays until its owner forgets it (a call as it ends, a queue as it goes).
        for (auto& [id, stop] : drain.stops) {
            if (stop) stop();
        }
    }
    QThreadPool& pool = backgroundPool();
    // A task may wait for the main thread (mainSync), so the loop keeps turning while we wait.
    while (!pool.waitForDone(5)) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Every worker has ended: background work placed from now on runs as before.
    drain.draining.store(false, std::memory_order_release);
}

std::uint64_t Dispatcher::onDrain(Task stop) {
    DrainStops& drain = drainStops();
    std::lock_guard lock(drain.mutex);
    if (drain.draining.load(std::memory_order_acquire)) return 0;
    const std::uint64_t id = drain.nextId++;
    drain.stops.emplace(id, std::move(stop));
    return id;
}

void Dispatcher::forgetOnDrain(std::uint64_t id) {
    if (id == 0) return;
    DrainStops& drain = drainStops();
    std::lock_guard lock(drain.mutex);
    drain.stops.erase(id);
}

bool Dispatcher::draining() { return drainStops().draining.load(std::memory_order_acquire); }

void Dispatcher::main(Task task, const QObject* context) {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    if (context) {
        QPointer<const QObject> guard(context);
        QMetaObject::invokeMethod(
            app,
            [guard, task = std::move(task)] {
                if (guard && !QCoreApplication::closingDown()) task();
            },
            Qt::QueuedConnection);
    } else {
        QMetaObject::invokeMethod(
            app,
            [task = std::move(task)] {
                if (!QCoreApplication::closingDown()) task();
            },
            Qt::QueuedConnection);
    }
}

void Dispatcher::mainSync(Task task) {
    if (isMainThread()) {
        task();
        return;
    }
    auto* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [task = std::move(task)] {
            if (!QCoreApplication::closingDown()) task();
        },
        Qt::BlockingQueuedConnection);
}

void Dispatcher::background(Task work, Task done, const QObject* context) {
    ++g_backgroundPending;
    QPointer<const QObject> guard(context);
    const bool guarded = context != nullptr;
    backgroundPool().start([work = std::move(work), done = std::move(done), guard, guarded] {
        work();
        if (done) {
            main([done, guard, guarded] {
                --g_backgroundPending;
                if (!guarded || guard) done();
            });
        } else {
            --g_backgroundPending;
        }
    });
}

int Dispatcher::backgroundPending() { return g_backgroundPending.load(); }

}  // namespace pf
