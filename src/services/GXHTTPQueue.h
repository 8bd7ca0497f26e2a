#pragma once

#include "services/GXSessionRelogin.h"

#include <QObject>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkCookieJar;
class GXHTTPRequest;
class SessionTicket;

// The shared operation queue of the HTTP layer: requests run at most four at a time, in the order
// they were started, on the main thread's event loop; their replies are reported there. A request
// that goes at once (GXHTTPRequest::goesAtOnce, a logout) starts when it is added, beside them,
// whatever they wait for, and takes none of their four places while it runs. At the end of the run
// (pf::Dispatcher::drainBackground) every request is stopped without its blocks.
class GXHTTPQueue final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxConcurrent = 4;

    // The application context's queue.
    static GXHTTPQueue& shared();
    // Cancels everything and starts afresh with an empty cookie store (tests).
    static void resetSharedForTesting();

    // Cancels every request without calling its blocks.
    ~GXHTTPQueue() override;

    QNetworkAccessManager& network() { return *_network; }
    // The shared cookie store: cookies the servers set, offered again to later requests for
    // matching URLs (in memory, for the life of the queue).
    QNetworkCookieJar& cookieStore();
    // Empties the cookie store (a fresh one replaces it): no host's cookie is offered again.
    void clearCookies();

    // The automatic re-login of the session whose cookies this queue keeps.
    GXSessionRelogin& relogin() { return _relogin; }

    void add(std::shared_ptr<GXHTTPRequest> request);
    // Called by a request when it has finished, failed or been cancelled.
    void requestDone(GXHTTPRequest* request);
    // On the wire: the queue's running requests and those that went at once.
    int runningCount() const { return int(_running.size() + _atOnce.size()); }
    int waitingCount() const { return int(_waiting.size()); }
    // Stops every request without calling its blocks.
    void cancelAll();
    // Stops every request of an ended session generation without calling its blocks.
    void cancelSession(const SessionTicket& ticket);

private:
    friend class ApplicationContext;
    GXHTTPQueue();
    void startNext();

    // The registration that stops every request at the end of the run.
    std::uint64_t _drainStop = 0;
    std::unique_ptr<QNetworkAccessManager> _network;
    std::deque<std::shared_ptr<GXHTTPRequest>> _waiting;
    std::vector<std::shared_ptr<GXHTTPRequest>> _running;  // at most kMaxConcurrent
    std::vector<std::shared_ptr<GXHTTPRequest>> _atOnce;   // beside them, in no place of theirs
    GXSessionRelogin _relogin;
};
