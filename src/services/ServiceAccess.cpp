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
    return {"password",          "autologinpassword", "chatkey",       "zuzOraSessionToken",
            "tokenfromplatform", "zuzOraIdSession",   "udSessionToken"};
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
    for (const QNetworkCookie& cookie : cookies) {
        if (cookie.name() != "idSession") continue;
        qCInfo(lcAccess) << "community session received";
        // Both values go to the one session state (secure keys, kept in the keychain).
        GXSessionState::setSessionId(QString::fromUtf8(cookie.value()));
        reloginHooks().thriftLogin([done = std::move(done)](int state, const QString& sessionToken) {
            if (state != 1 || sessionToken.isEmpty()) return;
            GXSessionState::setToken(sessionToken);
            reloginHooks().setSessionToken(sessionToken);
            qCInfo(lcAccess) << "外卖登录成功";
            if (done) done();
        });
        return;
    }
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
