#include "platform/Dispatcher.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>

namespace pf {

namespace {

std::atomic<int> g_backgroundPending{0};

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
    QThreadPool& pool = backgroundPool();
    // A task may wait for the main thread (mainSync), so the loop keeps turning while we wait.
    while (!pool.waitForDone(5)) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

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
