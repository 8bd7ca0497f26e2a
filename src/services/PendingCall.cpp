/*
 * Whether a call still runs is the share's answer when there is one, otherwise the request's, and
 * the deadline and whenGone() build on it.
 */
#include "services/PendingCall.h"

#include "services/GXHTTPRequest.h"

#include <utility>

bool PendingCall::isRunning() const {
    if (_share) return _share->isWaiting();
    return _request && !_request->complete();
}

qint64 PendingCall::msUntilDeadline() const { return isRunning() ? _request->msUntilDeadline() : -1; }

bool PendingCall::whenGone(const QObject* context, std::function<void()> gone) const {
    if (!isRunning()) return false;
    QObject::connect(_request.get(), &QObject::destroyed, context, [gone = std::move(gone)] {
        if (gone) gone();
    });
    return true;
}

void PendingCall::cancel() {
    // Both members are emptied before leave(), so anything it calls back into finds nothing
    // running here.
    if (const auto share = std::exchange(_share, nullptr)) {
        _request.reset();
        share->leave();
        return;
    }
    if (!_request) return;
    auto request = std::move(_request);
    _request.reset();
    request->clearDelegatesAndCancel();
}
