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
}

bool Dispatcher::isMainThread() {
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void Dispatcher::drainBackground() {
    QThreadPool* pool = QThreadPool::globalInstance();
    // A task may wait for the main thread (mainSync), so the loop keeps turning while we wait.
    while (!pool->waitForDone(5)) QCoreApplication::processEvents();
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
    QThreadPool::globalInstance()->start([work = std::move(work), done = std::move(done), guard, guarded] {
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
