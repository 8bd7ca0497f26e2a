/*
 * Reads and writes the signed-in user's codes and tokens straight through the standard user
 * defaults, without a cached copy. The optional getters share one helper that tells a missing
 * entry from a stored text, and the setters share another. Ending the session also reaches into
 * the HTTP queue's cookie jar, because the session id is held there as well.
 */
#include "services/GXSessionState.h"

#include "platform/UserDefaults.h"
#include "services/GXHTTPQueue.h"
#include "services/GXServiceURLs.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QUrl>

namespace {

const QString kUserCodeKey = QStringLiteral("username");
const QString kSessionIdKey = QStringLiteral("zuzOraIdSession");
const QString kTokenKey = QStringLiteral("zuzOraSessionToken");
const QString kPlatformTokenKey = QStringLiteral("tokenfromplatform");

pf::UserDefaults& store() { return pf::UserDefaults::standardUserDefaults(); }

std::optional<QString> storedText(const QString& key) {
    const QVariant value = store().objectForKey(key);
    // Only an absent or null entry gives nullopt; an empty string in the variant comes back as a
    // value, so callers can tell the two apart.
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
}

void storeText(const QString& value, const QString& key) { store().setObject(value, key); }

}  // namespace

QString GXSessionState::userCode() { return store().stringForKey(kUserCodeKey); }

void GXSessionState::setUserCode(const QString& code) { storeText(code, kUserCodeKey); }

void GXSessionState::clearUserCode() { store().removeObjectForKey(kUserCodeKey); }

std::optional<QString> GXSessionState::sessionId() { return storedText(kSessionIdKey); }

void GXSessionState::setSessionId(const QString& sessionId) { storeText(sessionId, kSessionIdKey); }

std::optional<QString> GXSessionState::token() { return storedText(kTokenKey); }

void GXSessionState::clearToken() {
    store().removeObjectForKey(kTokenKey);
    store().synchronize();
}

void GXSessionState::setToken(const QString& token) { storeText(token, kTokenKey); }

std::optional<QString> GXSessionState::platformToken() { return storedText(kPlatformTokenKey); }

void GXSessionState::endSession() {
    store().removeObjectForKey(kSessionIdKey);
    store().synchronize();
    QNetworkCookieJar& jar = GXHTTPQueue::shared().cookieStore();
    // The jar hands out a list of its own, so deleting from the jar inside the loop does not
    // disturb the walk. Cookies with other names stay.
    for (const QNetworkCookie& cookie : jar.cookiesForUrl(QUrl(GXServiceURLs::snsLogin()))) {
        if (cookie.name() == "idSession") jar.deleteCookie(cookie);
    }
}
