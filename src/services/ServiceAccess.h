#pragma once

#include <QList>
#include <QSize>
#include <QStringList>

#include <functional>
#include <optional>

class QNetworkCookie;
class ReloginHooks;

// Start-up and shared settings of the service layer.
class ServiceAccess final {
public:
    // User-defaults keys whose values are secrets, kept in the keychain rather than the plain file,
    // and the keys naming who is logged in, kept there beside them.
    static QStringList secureKeys();
    // Puts the secure keys in place; called once at start-up before any request is made.
    static void setUp();

    // The application's re-login hooks, kept by the application context; never null (a do-nothing
    // default until one is set). The hooks object is not owned and must outlive its use.
    static ReloginHooks& reloginHooks();
    static void setReloginHooks(ReloginHooks* hooks);

    // After a community login: the first "idSession" among the cookies is stored and the Thrift
    // session is opened with it (the re-login hooks' Thrift login); a session token that comes
    // back is handed to the hooks and stored, then done runs. Without such a cookie nothing happens.
    static void openThriftSession(const QList<QNetworkCookie>& cookies, std::function<void()> done = {});

    // How opening the Thrift session after a login ended.
    enum class ThriftSessionOutcome {
        NoCookie,  // no "idSession" to open it with: nothing was sent (reported at once)
        Failed,    // the Thrift login answered without a session token: nothing stored
        Opened,    // the token is stored and handed to the hooks
    };
    using ThriftSessionDone = std::function<void(ThriftSessionOutcome outcome)>;
    // The value of the first "idSession" among the cookies; none without one.
    static std::optional<QString> sessionCookie(const QList<QNetworkCookie>& cookies);
    // The same with the session id already picked, and every outcome reported once on the main
    // thread.
    static void openThriftSession(const std::optional<QString>& sessionId, ThriftSessionDone done);
    // A Thrift call of the community session's hub is being placed. When the last opening of the
    // Thrift session failed (in this session generation), it is opened again now with the stored
    // community session id, unless one runs or the back-off still waits (LoginBackoff: 60 s after
    // the first failure, doubling up to 10 minutes); an opened session ends the back-off.
    static void thriftCallPlaced();

    // Whether a cookie can be sent in a Cookie header: a name that is not empty and holds no "=",
    // ";" or blank, and a name and value without control characters or ";" (a CR or LF from a
    // Set-Cookie would otherwise end the header early and start another). Others are not sent.
    static bool isSendableCookie(const QByteArray& name, const QByteArray& value);

    // Screen size in pixels for the request cookies: the device's points times its scale.
    static QSize screenPixels();
    // The bundle version for the "numVersion" cookie ("CFBundleVersion"), else "1.0.0".
    static QString bundleVersion();
};
