#pragma once

#include "account/GXNoticeSettings.h"
#include "account/PlatformUser.h"
#include "services/CommunityCall.h"
#include "services/ServiceFailure.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class Account;

// An accepted login reply: the envelope's data and the community session id ("idSession") that
// the login was made under (the cookie the reply set, else the one the request carried).
struct GXLoginReply {
    QVariantMap data;
    std::optional<QString> sessionId;
};

// The account folder's requests: the community and campus logins, the binding of a campus
// account, the social-platform logins with their account completion, and password retrieval.
// Every completion runs once on the main thread and never after its owner is gone.
class AccountService final {
public:
    using Fields = QList<QPair<QString, QString>>;
    using LoginDone = std::function<void(GXLoginReply reply, const ServiceFailure& failure)>;
    using TextDone = std::function<void(QString text, const ServiceFailure& failure)>;

    // "/sns/login": imei, name, password, numVersion; accepted on "state" alone.
    static void communityLogin(const QObject* owner, const QString& name, const QString& password,
                               LoginDone done);
    // "/sns/dova/isBound", session check off; accepted on "state" and "status".
    static void checkBound(const QObject* owner, const Fields& fields, LoginDone done);
    // "/sns/dova/login", session check off; accepted on "state" and "status".
    static void campusAccountLogin(const QObject* owner, const Fields& fields, LoginDone done);
    // "/sid/resetPassWordService/vid/getPassWord" with "mail"; the envelope's message whatever its
    // state (the server words both), session check off.
    static void retrievePassword(const QObject* owner, const QString& mail, TextDone done);

    // The campus platform's identity login (credential type 7): the platform session token.
    static void platformLogin(const QObject* owner, const QString& account, const QString& password,
                              TextDone done);
    // The campus user of the platform session (null when the platform answered none).
    static void platformUser(const QObject* owner,
                             std::function<void(std::shared_ptr<PlatformUser>, const ServiceFailure&)> done);
    // The platform file server's address of an avatar ("/fs/user-avatar/<id>").
    static QString platformAvatarURL(qint64 avatarId);
    // The campus profile fields of the binding check and of the account creation, in their
    // order; email and password go in only for the creation (both non-null).
    static Fields campusProfileFields(const PlatformUser& user, const QString& email = QString(),
                                      const QString& password = QString());

    // "/sns/oauth/login", session check off; accepted on "state" alone.
    static void socialLogin(const QObject* owner, const Fields& fields, LoginDone done);
    // "/sns/oauth/updateUser", session check off; done(failure) either way.
    static void socialUpdateUser(const QObject* owner, const Fields& fields,
                                 std::function<void(const ServiceFailure&)> done);
    // "/file/sid/updateUserPhoto/flagTemp/0/": one file in "photo"; the last "fileId" of the reply.
    static void uploadAvatar(const QObject* owner, const QByteArray& data, const QString& fileName,
                             const QString& contentType, TextDone done);
    // An avatar from an http(s) address into the head cache (session check off): the picture, or
    // a null image when the address is not http(s), the download failed or the file is no picture.
    static void downloadAvatar(const QObject* owner, const QUrl& url, double timeoutSeconds,
                               std::function<void(QImage)> done);
    // A JSON profile by GET (the Sina Weibo profile): the decoded object, or none when it does not
    // decode; a transport failure is reported.
    static void fetchProfile(const QObject* owner, const QUrl& url,
                             std::function<void(std::optional<QVariantMap>, const ServiceFailure&)> done);

    // Whether the URL may be fetched into the head cache: http or https with a host.
    static bool isFetchableAvatarURL(const QUrl& url);

    // Settings of the signed-in user (user-centre service, session check on, accepted on "state").
    using Permissions = GXNoticeSettings::MessagePermissions;
    using Reminders = GXNoticeSettings::Reminders;
    using ActionDone = std::function<void(const ServiceFailure& failure)>;
    // "/getNoticeSetInfo": who may send the user private messages.
    static void messagePermissions(const QObject* owner, CommunityCall::Done<Permissions> done);
    // "/saveNoticeSet": flagAttention, flagFan, flagStranger.
    static void saveMessagePermissions(const QObject* owner, const Permissions& permissions, ActionDone done);
    // "/getNotifyrecInfo": the reminders; a reply without data is a Reply failure.
    static void reminders(const QObject* owner, CommunityCall::Done<Reminders> done);
    // "/saveNotifyrecSet": every reminder flag, the fixed ones included.
    static void saveReminders(const QObject* owner, const Reminders& reminders, ActionDone done);

    // "/sns/logout", session check off, accepted on "state": one field "token" (the push token in
    // its binding form) when a token is stored, else no field.
    static void logout(const QObject* owner, const QByteArray& pushToken, ActionDone done);
    // "/checkVersion/versionNum/<version>" by GET, session check off: the envelope's data when
    // "state" is set (invalid when it has none), or the failure.
    static void checkVersion(const QObject* owner, const QString& version,
                             std::function<void(QVariant data, const ServiceFailure& failure)> done);
    // The account settings ("/getAccountInfo", "/saveAccountInfo", "/addBound", "/removeBound" of
    // the user-centre service, session check on).
    // The account of any envelope, whatever its state; null when its data is no dictionary.
    static void accountInfo(const QObject* owner,
                            std::function<void(std::shared_ptr<Account>, const ServiceFailure&)> done);
    // "nameUser" and/or "mail" (a null text is left out); accepted on "state".
    static void saveAccountInfo(const QObject* owner, const QString& name, const QString& mail,
                                ActionDone done);
    // "password" (only with hasOld) and "passwordNew"; the reply's login token ("token"), if any.
    static void savePassword(const QObject* owner, bool hasOld, const QString& oldPassword,
                             const QString& newPassword, TextDone done);
    // Binds a platform account: source ("01" Sina Weibo, "03" Renren, "07" QQ), its user id, access
    // token and expiry (seconds since 1970); refresh token and secret go empty.
    static void addBound(const QObject* owner, const QString& source, const QString& accountId,
                         const QString& accessToken, const QString& expiresIn, TextDone done);
    // Both answer the envelope's message (shown whatever the outcome).
    static void removeBound(const QObject* owner, const QString& source, TextDone done);

    // Registration (the community service's register-token methods).
    // "/snsUserRegister", session check off, accepted on "state" alone: the new account.
    static void registerAccount(const QObject* owner, const Fields& fields, LoginDone done);
    // "/file/sid/user/flagTemp/0/": one file "icon.jpg" in "photo" (image/jpeg), 60 s, session
    // check off. The last "fileId" of the reply's list that is present and not null; an accepted
    // reply without one is a Reply failure carrying the envelope's message.
    static void uploadUserHead(const QObject* owner, const QByteArray& data, TextDone done);
    // "/saveUserInfo" with the fields as given, session check on, accepted on "state": the
    // community session id ("idSession") the save was made under, if any.
    static void saveUserInfo(
        const QObject* owner, const Fields& fields,
        std::function<void(std::optional<QString> sessionId, const ServiceFailure& failure)> done);

    // Forgets every cookie of the HTTP layer (a logout leaves no session cookie of any host).
    static void clearAllCookies();

private:
    static void sendLogin(const QObject* owner, const CommunityRequest& request, LoginDone done);
};
