#pragma once

#include <QtGlobal>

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
    // One caller's place among the callers of a shared request (the file cache's downloads):
    // leaving drops this caller's block only; the request stops when nobody is left for it.
    class Share {
    public:
        virtual ~Share() = default;
        virtual bool isWaiting() const = 0;
        virtual void leave() = 0;
    };

    PendingCall() = default;
    // What the service classes return; implicit so that `_running = Service::call(...)` reads well.
    PendingCall(std::shared_ptr<GXHTTPRequest> request) : _request(std::move(request)) {}  // NOLINT
    // A caller of a shared request.
    PendingCall(std::shared_ptr<GXHTTPRequest> request, std::shared_ptr<Share> share)
        : _request(std::move(request)), _share(std::move(share)) {}

    // Drops the request's blocks and cancels it on the wire; nothing of it runs afterwards. (For a
    // caller of a shared request: drops this caller's block; the request goes on for the others.)
    void cancel();
    // Forgets the request (it runs on, its blocks still run).
    void reset() {
        _request.reset();
        _share.reset();
    }

    explicit operator bool() const { return _request != nullptr; }
    // A request is kept and has not finished yet (for a caller of a shared request: the caller
    // still waits for it).
    bool isRunning() const;
    // What is left of the running request's deadline, in ms; -1 when none runs.
    qint64 msUntilDeadline() const;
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
    std::shared_ptr<Share> _share;
};
