#pragma once

#include "sharing/ShareManagerDelegate.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A platform's answer to an authorisation: the platform type (0, 3, 4, 5 the bindable ones), the
// error code when it failed (0: the user cancelled), and the account and its token otherwise.
struct ShareAuthorizeResp {
    int type = 0;
    std::optional<int> err;
    QString userID;
    QString accessToken;
    QDateTime expirationDate;
};

// Who hears of authorisations: screens add themselves while they exist.
class ShareHandlerListener {
public:
    virtual ~ShareHandlerListener() = default;
    virtual void shareManagerAuthorizeResp(const ShareAuthorizeResp& resp) {}
};

// The application's answers to the share module: authorisations are forwarded to the listeners.
class ShareHandler final : public ShareManagerDelegate {
public:
    static ShareHandler& sharedInstance();

    // A listener is heard once however often it is added; remove it before it goes.
    void addListener(ShareHandlerListener* listener);
    void removeListener(ShareHandlerListener* listener);
    bool hasListener(const ShareHandlerListener* listener) const;
    // What the share module calls when a platform answered an authorisation.
    void authorizeResp(const ShareAuthorizeResp& resp);

private:
    ShareHandler() = default;
    QList<ShareHandlerListener*> _listeners;
};
