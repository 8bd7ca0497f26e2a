#pragma once

#include "sharing/ShareManagerDelegate.h"

#include <QList>
#include <QString>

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
    // The listeners in the order they were added (not owned).
    const QList<ShareHandlerListener*>& arrListener() const { return _listeners; }

    void shareManagerAuthorizeResp(const CredentialObj& credential) override;
    // "分享成功" without an error (or code 0), "取消分享" for 1, "不支持的分享类型" for 2, no tip
    // for other codes; then the listeners.
    void shareManagerShareResp(const ShareObj& share) override;

    // The tip for an authorisation the student cancelled on a platform ("已取消人人授权",
    // "已取消QQ授权" for QQ and Qzone, "已取消微博授权"); empty for the others.
    static QString cancelledAuthorizationText(int type);
    // The community service's code of a bound platform ("/addBound"): "03" Renren, "07" QQ and
    // Qzone, "01" Sina Weibo; empty for the others.
    static QString boundPlatformCode(int type);

private:
    ShareHandler() = default;
    QList<ShareHandlerListener*> _listeners;
};
