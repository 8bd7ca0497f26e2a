#pragma once

#include "sharing/CredentialObj.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

// The social platforms' client libraries as the share module sees them: what it asks of each and
// what each answers. Answers arrive later on the main thread through the receiver (the share
// module). An authorisation carries the state the module handed out with its request; the answer
// brings it back, so the module can tell its own answers from stray ones.

// What the libraries answer.
class ShareLibraryReceiver {
public:
    virtual ~ShareLibraryReceiver() = default;

    // Sina Weibo: an authorisation response (status 0 authorised, -1 cancelled, else failed).
    virtual void sinaAuthorizeResponse(int statusCode, const QString& accessToken, const QString& userID,
                                       const QDateTime& expirationDate, const QString& state) = 0;
    // Sina Weibo: a tagged request ("sinaLogout") ended; ok false: it failed.
    virtual void sinaRequestFinished(const QString& tag, bool ok) = 0;

    enum class RenrenLogin { Succeeded, Cancelled, Failed, TokenInvalid };
    // Renren: the login's outcome; on success the library's current user, token and the token's
    // remaining lifetime in seconds.
    virtual void renrenLogin(RenrenLogin outcome, const QString& userID, const QString& accessToken,
                             qint64 remainingSeconds, const QString& state) = 0;
    virtual void renrenLoggedOut() = 0;
    // Renren: the user request's answer (ok false: it failed).
    virtual void renrenUserInfo(bool ok, const QVariant& reply) = 0;

    enum class QQLogin { LoggedIn, Cancelled, NotLoggedIn };
    // QQ: the authorisation object's answer, with its token, open id and expiry when logged in.
    virtual void qqLogin(QQLogin outcome, const QString& accessToken, const QString& openId,
                         const QDateTime& expirationDate, const QString& state) = 0;
    virtual void qqLoggedOut() = 0;
    // QQ: the user-information answer; empty when the reply was not JSON.
    virtual void qqUserInfo(const std::optional<QVariantMap>& reply) = 0;
    // QQ: the answer to a sent message (result "0" shared) with its error description.
    virtual void qqShareResponse(const QString& result, const QString& errorDescription) = 0;

    // WeChat: the answer to a sent request (0 sent, -2 cancelled, else failed).
    virtual void weChatResponse(int errorCode) = 0;

    // A stand-in's ready-made answer to an authorisation of the platform of `type` (test scripts
    // that name the credential itself, error code included).
    virtual void standInAuthorisation(int type, const CredentialObj& credential, const QString& state) = 0;
};

class SinaLibrary {
public:
    virtual ~SinaLibrary() = default;
    virtual void registerApp(const QString& appKey) = 0;
    virtual void enableDebugMode(bool on) = 0;
    virtual void authorize(const QString& redirectURI, const QString& scope, const QString& state) = 0;
    // Signs out with the token (empty when none is stored); answers sinaRequestFinished(tag, ...).
    virtual void logout(const QString& accessToken, const QString& tag) = 0;
    virtual bool handleOpenURL(const QUrl& url) = 0;
};

class RenrenLibrary {
public:
    virtual ~RenrenLibrary() = default;
    virtual void setUp(const QString& appID, const QString& apiKey, const QString& secretKey,
                       const QString& scope) = 0;
    virtual void login(const QString& state) = 0;
    virtual void logout() = 0;
    // The current user's information (answers renrenUserInfo).
    virtual void requestUser() = 0;
    virtual bool handleOpenURL(const QUrl& url) = 0;
};

// A QQ or Qzone message: a news item (link, title, description and a preview) or a text.
struct QQMessage {
    bool news = false;
    QString url;
    QString title;
    QString description;
    QString previewImageURL;
    QByteArray previewImageData;  // JPEG
    QString text;
};

// A WeChat request: a text, or a media item with a thumbnail and a web page.
struct WeChatMessage {
    bool media = false;
    QString text;
    QString title;
    QString description;
    QImage thumbnail;
    QString webpageUrl;
    int scene = 0;  // 0 chat, 1 moments
};

class QQLibrary {
public:
    virtual ~QQLibrary() = default;
    virtual void setAppID(const QString& appID) = 0;
    virtual bool isInstalled() const = 0;
    // False when the library refuses to start.
    virtual bool authorize(const QStringList& permissions, const QString& state) = 0;
    virtual void logout() = 0;
    // False when the library refuses to start.
    virtual bool getUserInfo(const QString& accessToken, const QString& openId, const QDateTime& expiry) = 0;
    // The library's immediate result (0 or 7 sent, 10000, 10001 or another refusal).
    virtual int send(const QQMessage& message, bool qzone) = 0;
    virtual bool handleOpenURL(const QUrl& url) = 0;
};

class WeChatLibrary {
public:
    virtual ~WeChatLibrary() = default;
    virtual void registerApp(const QString& appID, const QString& description) = 0;
    virtual bool isInstalled() const = 0;
    // False when the library refuses to send.
    virtual bool send(const WeChatMessage& message) = 0;
    virtual bool handleOpenURL(const QUrl& url) = 0;
};

// The four libraries, made for one receiver.
struct ShareLibraries {
    std::unique_ptr<SinaLibrary> sina;
    std::unique_ptr<RenrenLibrary> renren;
    std::unique_ptr<QQLibrary> qq;
    std::unique_ptr<WeChatLibrary> weChat;
};
