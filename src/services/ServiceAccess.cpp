#include "services/ServiceAccess.h"

#include "platform/DeviceInfo.h"
#include "platform/Dispatcher.h"
#include "platform/UserDefaults.h"
#include "services/ApplicationContext.h"
#include "services/GXSessionState.h"
#include "services/LoginBackoff.h"
#include "services/ReloginHooks.h"

#include <QLoggingCategory>
#include <QNetworkCookie>

namespace {
Q_LOGGING_CATEGORY(lcAccess, "campus.services.access")

// Opening the Thrift session, per session generation of the context: whether an opening runs, and
// whether the last one failed (then the next Thrift call opens it again once the back-off allows).
struct ThriftSessionOpening {
    LoginBackoff backoff;
    std::uint64_t session = 0;
    bool running = false;
    bool failed = false;
};

ThriftSessionOpening& thriftSessionOpening() {
    ApplicationContext& context = ApplicationContext::current();
    auto& opening = context.part<ThriftSessionOpening>();
    if (opening.session != context.session().number()) {
        // A new session generation starts without the old one's failures.
        opening = ThriftSessionOpening();
        opening.session = context.session().number();
    }
    return opening;
}
}  // namespace

QStringList ServiceAccess::secureKeys() {
    return {"password", "autologinpassword", "chatkey", "zuzOraSessionToken", "tokenfromplatform",
            "zuzOraIdSession", "udSessionToken",
            // The stored grade account's password.
            "kUDGradeUserPassword",
            // The social platforms' stored credentials (access tokens).
            "SDKCredentialKey",
            // The campus card's password of the running count.
            "heraldpassword",
            // Who is logged in lives beside the secrets of that login, in the same file written
            // whole: no cut between two files' writes pairs one student's name with another's.
            "loingName", "username", "logintype", "zulusername"};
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
    thriftSessionOpening().running = true;
    reloginHooks().thriftLogin([done = std::move(done)](int state, const QString& sessionToken) {
        ThriftSessionOpening& opening = thriftSessionOpening();
        opening.running = false;
        if (state != 1 || sessionToken.isEmpty()) {
            opening.failed = true;
            const qint64 pause = opening.backoff.failed();
            qCInfo(lcAccess) << "Thrift login without a session token, state" << state
                             << "; the next Thrift call after" << pause / 1000 << "s opens it again";
            if (done) done(ThriftSessionOutcome::Failed);
            return;
        }
        opening.failed = false;
        opening.backoff.reset();
        GXSessionState::setToken(sessionToken);
        reloginHooks().setSessionToken(sessionToken);
        qCInfo(lcAccess) << "外卖登录成功";
        if (done) done(ThriftSessionOutcome::Opened);
    });
}

void ServiceAccess::thriftCallPlaced() {
    // The hub's calls are placed on the main thread; the opening's state lives there.
    if (!pf::Dispatcher::isMainThread() || !ApplicationContext::installed()) return;
    ThriftSessionOpening& opening = thriftSessionOpening();
    if (!opening.failed || opening.running || opening.backoff.isPaused()) return;
    const std::optional<QString> sessionId = GXSessionState::sessionId();
    if (!sessionId) return;
    qCInfo(lcAccess) << "a Thrift call opens the Thrift session that failed to open before";
    openThriftSession(sessionId, ThriftSessionDone());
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
