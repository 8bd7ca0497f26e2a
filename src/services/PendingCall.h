#pragma once

#include <cstddef>
#include <functional>
#include <memory>

class GXHTTPRequest;
class QObject;

// A running community request as the one who started it keeps it: to see whether it still runs and
// to end it early (when a newer one replaces it). Its blocks stay tied to the owner given when it
// started; keeping a PendingCall does not keep anything alive that the owner does not.
class PendingCall final {
public:
    PendingCall() = default;
    // What the service classes return; implicit so that `_running = Service::call(...)` reads well.
    PendingCall(std::shared_ptr<GXHTTPRequest> request) : _request(std::move(request)) {}  // NOLINT

    // Drops the request's blocks and cancels it on the wire; nothing of it runs afterwards.
    void cancel();
    // Forgets the request (it runs on, its blocks still run).
    void reset() { _request.reset(); }

    explicit operator bool() const { return _request != nullptr; }
    // A request is kept and has not finished yet.
    bool isRunning() const;
    // Runs gone once the running request has gone, however it ended (answered, failed, cancelled,
    // dropped with its session); never after context is destroyed. False, and nothing runs, when
    // no request is running.
    bool whenGone(const QObject* context, std::function<void()> gone) const;
    // `call == nullptr` reads "nothing runs".
    bool operator==(std::nullptr_t) const { return _request == nullptr; }
    // The request, for comparing and for tests; null when none is kept.
    GXHTTPRequest* get() const { return _request.get(); }

private:
    std::shared_ptr<GXHTTPRequest> _request;
};
