#include "services/ServiceAccess.h"

#include "platform/DeviceInfo.h"
#include "platform/UserDefaults.h"
#include "services/ApplicationContext.h"
#include "services/GXSessionState.h"
#include "services/ReloginHooks.h"

#include <QLoggingCategory>
#include <QNetworkCookie>

namespace {
Q_LOGGING_CATEGORY(lcAccess, "campus.services.access")
}  // namespace

QStringList ServiceAccess::secureKeys() {
    return {"password", "autologinpassword", "chatkey", "zuzOraSessionToken", "tokenfromplatform",
            "zuzOraIdSession", "udSessionToken",
            // The stored grade account's password.
            "kUDGradeUserPassword",
            // The social platforms' stored credentials (access tokens).
            "SDKCredentialKey",
            // The campus card's password of the running count.
            "heraldpassword"};
}

void ServiceAccess::setUp() {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    QStringList keys = defaults.secureKeys();
    for (const QString& key : secureKeys()) {
        if (!keys.contains(key)) keys << key;
    }
    defaults.setSecureKeys(keys);
}

ReloginHooks& ServiceAccess::reloginHooks() {
    static ReloginHooks none;
    ReloginHooks* hooks = ApplicationContext::current().reloginHooks();
    return hooks ? *hooks : none;
}

void ServiceAccess::setReloginHooks(ReloginHooks* hooks) {
    ApplicationContext::current().setReloginHooks(hooks);
}

void ServiceAccess::openThriftSession(const QList<QNetworkCookie>& cookies, std::function<void()> done) {
    openThriftSession(sessionCookie(cookies), [done = std::move(done)](ThriftSessionOutcome outcome) {
        if (outcome == ThriftSessionOutcome::Opened && done) done();
    });
}

std::optional<QString> ServiceAccess::sessionCookie(const QList<QNetworkCookie>& cookies) {
    for (const QNetworkCookie& cookie : cookies) {
        if (cookie.name() == "idSession") return QString::fromUtf8(cookie.value());
    }
    return std::nullopt;
}

void ServiceAccess::openThriftSession(const std::optional<QString>& sessionId, ThriftSessionDone done) {
    if (!sessionId) {
        qCInfo(lcAccess) << "no community session to open the Thrift session with";
        if (done) done(ThriftSessionOutcome::NoCookie);
        return;
    }
    // The value itself is never logged. Both values go to the one session state (secure keys,
    // kept in the keychain).
    qCInfo(lcAccess) << "community session received";
    GXSessionState::setSessionId(*sessionId);
    reloginHooks().thriftLogin([done = std::move(done)](int state, const QString& sessionToken) {
        if (state != 1 || sessionToken.isEmpty()) {
            qCInfo(lcAccess) << "Thrift login without a session token, state" << state;
            if (done) done(ThriftSessionOutcome::Failed);
            return;
        }
        GXSessionState::setToken(sessionToken);
        reloginHooks().setSessionToken(sessionToken);
        qCInfo(lcAccess) << "外卖登录成功";
        if (done) done(ThriftSessionOutcome::Opened);
    });
}

bool ServiceAccess::isSendableCookie(const QByteArray& name, const QByteArray& value) {
    const auto clean = [](const QByteArray& text) {
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7f || c == ';') return false;
        }
        return true;
    };
    return !name.isEmpty() && clean(name) && clean(value) && !name.contains('=') && !name.contains(' ');
}

QSize ServiceAccess::screenPixels() {
    const auto& device = pf::DeviceInfo::shared();
    const QSizeF points = device.screenSize();
    return QSize(int(points.width() * device.screenScale()), int(points.height() * device.screenScale()));
}

QString ServiceAccess::bundleVersion() {
    const QString version = pf::DeviceInfo::shared().infoValue("CFBundleVersion");
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}
