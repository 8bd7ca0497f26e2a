#include "services/PendingCall.h"

#include "services/GXHTTPRequest.h"

bool PendingCall::isRunning() const { return _request && !_request->complete(); }

bool PendingCall::whenGone(const QObject* context, std::function<void()> gone) const {
    if (!isRunning()) return false;
    QObject::connect(_request.get(), &QObject::destroyed, context, [gone = std::move(gone)] {
        if (gone) gone();
    });
    return true;
}

void PendingCall::cancel() {
    if (!_request) return;
    auto request = std::move(_request);
    _request.reset();
    request->clearDelegatesAndCancel();
}
