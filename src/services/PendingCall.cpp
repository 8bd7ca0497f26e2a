#include "services/PendingCall.h"

#include "services/GXHTTPRequest.h"

bool PendingCall::isRunning() const { return _request && !_request->complete(); }

void PendingCall::cancel() {
    if (!_request) return;
    auto request = std::move(_request);
    _request.reset();
    request->clearDelegatesAndCancel();
}
