#pragma once

#include "sharing/ShareManagerDelegate.h"

#include <QList>

// Who hears of authorisations and shares: screens add themselves while they exist.
class ShareHandlerListener {
public:
    virtual ~ShareHandlerListener() = default;
    virtual void shareManagerAuthorizeResp(const CredentialObj& credential) {}
    virtual void shareManagerShareResp(const ShareObj& share) {}
};

// The application's answers to the share module (its delegate from the launch on): results are
// passed on to the listeners in the order they were added; a share result is first told in a tip.
class ShareHandler final : public ShareManagerDelegate {
public:
    static ShareHandler& sharedInstance();

    // A listener is heard once however often it is added; remove it before it goes.
    void addListener(ShareHandlerListener* listener);
    void removeListener(ShareHandlerListener* listener);
    bool hasListener(const ShareHandlerListener* listener) const;

    void shareManagerAuthorizeResp(const CredentialObj& credential) override;
    // "分享成功" without an error (or code 0), "取消分享" for 1, "不支持的分享类型" for 2, no tip
    // for other codes; then the listeners.
    void shareManagerShareResp(const ShareObj& share) override;

private:
    ShareHandler() = default;
    QList<ShareHandlerListener*> _listeners;
};
