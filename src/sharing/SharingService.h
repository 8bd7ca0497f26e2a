#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

// The share module's requests: the campus platform's share service (form POSTs to
// "<base>/service/oShareService?_m=<operation>" carrying the application's "ZUL_AT" cookie) and
// the Sina Weibo user profile. The module owns them; no session check. Every call is tied to its
// owner: when the owner goes first the request is cancelled and `done` never runs.
class SharingService final {
public:
    // "<base>/service/oShareService?_m=<operation>".
    static QUrl serviceURL(const QString& base, const QString& operation);
    // key=value parts joined by "&", each value percent-encoded as a whole (only letters, digits
    // and "-._~" stay as they are).
    static QByteArray formBody(const QList<QPair<QString, QByteArray>>& parts);
    // The service's answer: a JSON object whose "code" is 0.
    static bool isSuccessReply(const QByteArray& body);

    // Posts the body; `done` gets true when the service answered code 0, false for any other
    // answer or a failed exchange. Bodies and the token are never logged.
    static void post(const QObject* owner, const QUrl& url, const QString& zulAT, const QByteArray& body,
                     std::function<void(bool ok)> done);

    // "<host>/2/users/show.json?source=…&access_token=…&uid=…": the profile, or none when the reply
    // is no JSON object or carries "error", or the exchange failed.
    static void sinaProfile(const QObject* owner, const QString& host, const QString& appKey,
                            const QString& accessToken, const QString& uid,
                            std::function<void(const std::optional<QVariantMap>& profile)> done);
};
