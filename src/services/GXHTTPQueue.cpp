#include "services/GXHTTPQueue.h"

#include "platform/Dispatcher.h"
#include "services/ApplicationContext.h"
#include "services/GXHTTPRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>

GXHTTPQueue::GXHTTPQueue() : _network(std::make_unique<QNetworkAccessManager>()) {
    _network->setCookieJar(new QNetworkCookieJar());  // the manager owns the store
    _network->setAutoDeleteReplies(false);
    // The end of the run posts the stop (the drain's stop actions only post); the queue handles
    // it from the drain's event loop, unless it is gone by then.
    _drainStop = pf::Dispatcher::onDrain([this] {
        QMetaObject::invokeMethod(
            this, [this] { cancelAll(); }, Qt::QueuedConnection);
    });
}

GXHTTPQueue::~GXHTTPQueue() {
    pf::Dispatcher::forgetOnDrain(_drainStop);
    cancelAll();
}

QNetworkCookieJar& GXHTTPQueue::cookieStore() { return *_network->cookieJar(); }

void GXHTTPQueue::clearCookies() { _network->setCookieJar(new QNetworkCookieJar()); }

GXHTTPQueue& GXHTTPQueue::shared() { return ApplicationContext::current().httpQueue(); }

void GXHTTPQueue::resetSharedForTesting() { ApplicationContext::current().resetHTTPQueue(); }

void GXHTTPQueue::add(std::shared_ptr<GXHTTPRequest> request) {
    if (!request) return;
    if (request->goesAtOnce()) {
        // Beside the four, in no place of theirs: a hanging one holds none of them. Running before
        // it starts: a request that ends at once finds itself among them.
        _atOnce.push_back(request);
        request->startNow();
        return;
    }
    _waiting.push_back(std::move(request));
    startNext();
}

void GXHTTPQueue::startNext() {
    while (int(_running.size()) < kMaxConcurrent && !_waiting.empty()) {
        auto request = std::move(_waiting.front());
        _waiting.pop_front();
        _running.push_back(request);
        request->startNow();
    }
}

void GXHTTPQueue::requestDone(GXHTTPRequest* request) {
    for (auto it = _waiting.begin(); it != _waiting.end(); ++it) {
        if (it->get() == request) {
            _waiting.erase(it);
            return;
        }
    }
    for (auto* list : {&_running, &_atOnce}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->get() == request) {
                // Keep the request alive until the caller's stack has unwound.
                auto keep = std::move(*it);
                list->erase(it);
                pf::Dispatcher::main([keep] {});
                startNext();
                return;
            }
        }
    }
    startNext();
}

void GXHTTPQueue::cancelAll() {
    auto waiting = std::move(_waiting);
    _waiting.clear();
    auto running = std::move(_running);
    _running.clear();
    auto atOnce = std::move(_atOnce);
    _atOnce.clear();
    for (auto& request : atOnce) request->clearDelegatesAndCancel();
    for (auto& request : running) request->clearDelegatesAndCancel();
    for (auto& request : waiting) request->clearDelegatesAndCancel();
}

void GXHTTPQueue::cancelSession(const SessionTicket& ticket) {
    // Waiting ones first, so that a running one's end does not start one of them.
    std::vector<std::shared_ptr<GXHTTPRequest>> ended;
    for (const auto& request : _waiting)
        if (request->sessionTicket() == &ticket) ended.push_back(request);
    for (const auto& request : _running)
        if (request->sessionTicket() == &ticket) ended.push_back(request);
    for (const auto& request : _atOnce)
        if (request->sessionTicket() == &ticket) ended.push_back(request);
    for (auto& request : ended) request->clearDelegatesAndCancel();
}

#include "moc_GXHTTPQueue.cpp"
