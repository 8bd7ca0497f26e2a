#pragma once

#include <cstdint>
#include <functional>

class QObject;

namespace pf {

// Main-thread posting and the background queue.
//
// Work posted to the main thread runs from the Qt event loop in posting order. Background work
// runs on a thread pool of its own, never on Qt's global pool (which the main thread waits for
// while it paints); its hop back to the main thread is the only way results of background work
// reach screens and services.
class Dispatcher final {
public:
    using Task = std::function<void()>;

    // Runs task on the main thread from the event loop. With a context, the task is dropped when
    // the context is destroyed before it runs.
    static void main(Task task, const QObject* context = nullptr);
    // Runs task on the main thread now when called there, else posts it and waits until it ran.
    static void mainSync(Task task);
    static bool isMainThread();

    // Runs work on the background pool, then done (if any) on the main thread.
    static void background(Task work, Task done = {}, const QObject* context = nullptr);
    // Background work that has been posted and has not finished yet.
    static int backgroundPending();
    // On the main thread, before the application object goes: abandons the background work that
    // can be given up (its stop actions run, see onDrain), then runs the event loop until every
    // background task has ended, so that none hands its result to a dying application. Main-thread
    // tasks posted from then on are dropped once the application is closing down.
    static void drainBackground();

    // Registers what gives up running work (a call waiting on the network) when the background is
    // drained at the end of the run. `stop` runs on the main thread under a lock as each drain
    // begins, until forgotten: it only posts, it never waits for a worker. Answers 0 and keeps
    // nothing while a drain runs (the work then gives up by itself: draining()).
    static std::uint64_t onDrain(Task stop);
    // Forgets a registration; once it returns, its function no longer runs.
    static void forgetOnDrain(std::uint64_t id);
    // The background is being drained: work that can be given up does not start or go on.
    static bool draining();
};

}  // namespace pf
