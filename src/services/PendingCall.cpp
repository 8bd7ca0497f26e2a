#include "services/PendingCall.h"

#include "services/GXHTTPRequest.h"

void PendingCall::cancel() {
    if (!_request) return;
    auto request = std::move(_request);
    _request.reset();
    request->clearDelegatesAndCancel();
}
