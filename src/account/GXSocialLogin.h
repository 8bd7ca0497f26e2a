#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

struct CredentialObj;

// The social-platform login roads of the community login screen (QQ, Sina Weibo, Renren):
// authorisation through the share module, the community service's social login, the post-login
// sequence and, when the service asks for it, the account completion with the platform's
// nickname, sex and avatar. The road ends on the recommended-users screen when completion was
// asked, else with the login presentation closed.
class GXSocialLogin final : public QObject {
    Q_OBJECT
public:
    // Platform types of the share module.
    static constexpr int kRenren = 0;
    static constexpr int kQQ = 3;
    static constexpr int kSina = 5;

    explicit GXSocialLogin(QObject* parent = nullptr);

    // Pushes the recommended-users screen; the owner screen sets it.
    void setJumpToRecommend(std::function<void()> jump) { _jumpToRecommend = std::move(jump); }

    void start(int type);

    // The "sex" of the account completion for a platform's profile: "1" man, "2" woman, "0" not told.
    static QString sexForProfile(int type, const QVariantMap& profile);
    // The avatar address of a platform's profile; empty when it has none that may be fetched
    // (Sina Weibo: only an address containing "http://").
    static QString avatarForProfile(int type, const QVariantMap& profile);

    const QVariantMap& qqUserInfo() const { return _qqUserInfo; }
    const QVariantMap& rrUserInfo() const { return _rrUserInfo; }
    const QVariantMap& sinawbUserInfo() const { return _sinawbUserInfo; }

private:
    void authorised(int type, const CredentialObj& credential);
    void sendSocialLogin(int type, const CredentialObj& credential);
    void afterThrift(int type, const QVariantMap& data);
    void completeAccount(int type, const QVariantMap& profile);
    void uploadAvatar(int type, const QVariantMap& profile, const QImage& picture);
    void sendCompletion(int type, const QVariantMap& profile, const QString& fileId);
    void jumpToRecommend();
    QVariantMap& profileOf(int type);

    QVariantMap _qqUserInfo;
    QVariantMap _rrUserInfo;
    QVariantMap _sinawbUserInfo;
    std::function<void()> _jumpToRecommend;
};
