/*
 * Keeps the current session ticket with its user, and ends the old ticket when the user changes or
 * logs out. Calls register stop actions on their ticket; startNext installs the successor first,
 * then ends the old ticket, which runs those actions once. Ticket and generation each have their
 * own mutex.
 */
#include "services/SessionGeneration.h"

#include "services/ApplicationContext.h"

#include <QLoggingCategory>

#include <utility>
#include <vector>

namespace {
Q_LOGGING_CATEGORY(lcSession, "campus.services.session")
}  // namespace

std::uint64_t SessionTicket::onEnd(std::function<void()> stop) {
    std::lock_guard lock(_mutex);
    // Checked under the lock that end() also takes: an action is either stored before end()
    // collects the map, or refused with 0.
    if (isEnded()) return 0;
    const std::uint64_t id = _nextId++;
    _stops.emplace(id, std::move(stop));
    return id;
}

void SessionTicket::forget(std::uint64_t id) {
    // Ids start at 1, so 0 can only mean that onEnd kept nothing.
    if (id == 0) return;
    std::lock_guard lock(_mutex);
    _stops.erase(id);
}

void SessionTicket::end() {
    std::lock_guard lock(_mutex);
    if (_ended.exchange(true, std::memory_order_acq_rel)) return;
    // The actions run with _mutex held, so forget() on another thread waits for them. An action
    // must not call onEnd or forget on this ticket: the mutex is not recursive.
    std::map<std::uint64_t, std::function<void()>> stops = std::exchange(_stops, {});
    for (auto& [id, stop] : stops) {
        if (stop) stop();
    }
}

SessionGeneration::SessionGeneration() : _ticket(std::make_shared<SessionTicket>(1)) {}

std::shared_ptr<SessionTicket> SessionGeneration::ticket() const {
    std::lock_guard lock(_mutex);
    return _ticket;
}

std::uint64_t SessionGeneration::number() const { return ticket()->number(); }

bool SessionGeneration::hasUser() const {
    std::lock_guard lock(_mutex);
    return _hasUser;
}

QString SessionGeneration::userCode() const {
    std::lock_guard lock(_mutex);
    return _userCode;
}

std::shared_ptr<SessionTicket> SessionGeneration::startNext(bool hasUser, const QString& userCode) {
    std::shared_ptr<SessionTicket> ended;
    {
        // Ticket and user change under one lock. The old ticket ends after its release, since stop
        // actions run then.
        std::lock_guard lock(_mutex);
        ended = std::exchange(_ticket, std::make_shared<SessionTicket>(_ticket->number() + 1));
        _hasUser = hasUser;
        _userCode = userCode;
    }
    // New calls already carry the next ticket while the old one's calls stop.
    ended->end();
    return ended;
}

std::shared_ptr<SessionTicket> SessionGeneration::begin(const QString& userCode) {
    {
        std::lock_guard lock(_mutex);
        // With user A held in generation 1, begin(A) answers null and stays in 1; begin(B) ends 1
        // and starts 2.
        if (!_hasUser || _userCode == userCode) {
            _hasUser = true;
            _userCode = userCode;
            return nullptr;
        }
    }
    qCInfo(lcSession) << "another user logs in: the running session ends";
    return startNext(true, userCode);
}

std::shared_ptr<SessionTicket> SessionGeneration::end() { return startNext(false, QString()); }

std::shared_ptr<SessionTicket> SessionGeneration::currentTicket() {
    ApplicationContext* context = ApplicationContext::installed();
    return context ? context->session().ticket() : nullptr;
}
