#include "sharing/ShareHandler.h"

ShareHandler& ShareHandler::sharedInstance() {
    static ShareHandler instance;
    return instance;
}

void ShareHandler::addListener(ShareHandlerListener* listener) {
    if (listener && !_listeners.contains(listener)) _listeners.append(listener);
}

void ShareHandler::removeListener(ShareHandlerListener* listener) { _listeners.removeAll(listener); }

bool ShareHandler::hasListener(const ShareHandlerListener* listener) const {
    return _listeners.contains(const_cast<ShareHandlerListener*>(listener));
}

void ShareHandler::authorizeResp(const ShareAuthorizeResp& resp) {
    // A listener may leave while it hears: go over a copy and skip those gone meanwhile.
    const QList<ShareHandlerListener*> listeners = _listeners;
    for (ShareHandlerListener* listener : listeners)
        if (_listeners.contains(listener)) listener->shareManagerAuthorizeResp(resp);
}
