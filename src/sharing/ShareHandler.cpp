/*
 * Relays the results of authorisations and shares to registered listeners, and maps platform
 * numbers to texts and codes. Both delivery methods walk a snapshot of the listener list, so a
 * listener may add or remove itself while it is being called. Nothing is locked, so all calls
 * belong on one thread.
 */
#include "sharing/ShareHandler.h"

#include "kit/GXTipView.h"
#include "sharing/ShareManager.h"
#include "sharing/ShareObj.h"

ShareHandler& ShareHandler::sharedInstance() {
    static ShareHandler instance;
    return instance;
}

void ShareHandler::addListener(ShareHandlerListener* listener) {
    // Null is ignored here, which lets the delivery loops call their entries without a check.
    if (listener && !_listeners.contains(listener)) _listeners.append(listener);
}

void ShareHandler::removeListener(ShareHandlerListener* listener) { _listeners.removeAll(listener); }

bool ShareHandler::hasListener(const ShareHandlerListener* listener) const {
    // The cast only satisfies the list's element type; the pointer is compared, not used.
    return _listeners.contains(const_cast<ShareHandlerListener*>(listener));
}

void ShareHandler::shareManagerAuthorizeResp(const CredentialObj& credential) {
    // A listener may leave while it hears: go over a copy and skip those gone meanwhile.
    const QList<ShareHandlerListener*> listeners = _listeners;
    // A listener added during this loop is not in the copy and hears from the next result on.
    for (ShareHandlerListener* listener : listeners)
        if (_listeners.contains(listener)) listener->shareManagerAuthorizeResp(credential);
}

void ShareHandler::shareManagerShareResp(const ShareObj& share) {
    // A share without an error reads as code 0, so both forms of success show the same tip.
    const int code = share.responseErr.value_or(0);
    if (code == 0)
        GXTipView::showWithTitle(QStringLiteral("分享成功"));
    else if (code == 1)
        GXTipView::showWithTitle(QStringLiteral("取消分享"));
    else if (code == 2)
        GXTipView::showWithTitle(QStringLiteral("不支持的分享类型"));
    const QList<ShareHandlerListener*> listeners = _listeners;
    for (ShareHandlerListener* listener : listeners)
        if (_listeners.contains(listener)) listener->shareManagerShareResp(share);
}

QString ShareHandler::cancelledAuthorizationText(int type) {
    switch (type) {
        case 0:
            return QStringLiteral("已取消人人授权");
        case 3:
        case 4:
            return QStringLiteral("已取消QQ授权");
        case 5:
            return QStringLiteral("已取消微博授权");
        default:
            return {};
    }
}

QString ShareHandler::boundPlatformCode(int type) {
    switch (type) {
        case 0:
            return QStringLiteral("03");
        case 3:
        case 4:
            return QStringLiteral("07");
        case 5:
            return QStringLiteral("01");
        default:
            return {};
    }
}
