/*
 * Builds and sends the share module's HTTP requests and reduces their replies to a plain result.
 * The helpers for the address, the form body and the reply check keep no state; post runs its
 * reply through isSuccessReply, while sinaProfile parses the JSON itself. Both set up the request
 * fully, handlers and owner included, before starting it.
 */
#include "sharing/SharingService.h"

#include "services/GXHTTPRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkCookie>
#include <QUrlQuery>

#include <memory>

QUrl SharingService::serviceURL(const QString& base, const QString& operation) {
    // The operation goes into the query as given, so it must already be fit for a URL.
    return QUrl(QStringLiteral("%1/service/oShareService?_m=%2").arg(base, operation));
}

QByteArray SharingService::formBody(const QList<QPair<QString, QByteArray>>& parts) {
    QByteArray body;
    for (const auto& [key, value] : parts) {
        // The parts a = "1 2" and b = "x&y" become a=1%202&b=x%26y. Keys are encoded too, and
        // values are read as UTF-8 first.
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(QString::fromUtf8(value));
    }
    return body;
}

bool SharingService::isSuccessReply(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) return false;
    const QJsonValue code = document.object().value(QStringLiteral("code"));
    // A missing code or the string "0" is not a JSON number, so neither passes as success.
    return code.isDouble() && code.toDouble() == 0.0;
}

void SharingService::post(const QObject* owner, const QUrl& url, const QString& zulAT, const QByteArray& body,
                          std::function<void(bool ok)> done) {
    auto http = GXHTTPRequest::requestWithURL(url);
    http->setNeedSessionCheck(false);
    http->setUseCookiePersistence(false);
    http->setRequestMethod(QStringLiteral("POST"));
    http->setEffect(RequestEffect::Change);  // a share record
    QNetworkCookie cookie("ZUL_AT", zulAT.toUtf8());
    cookie.setPath(QStringLiteral("/"));
    http->addRequestCookie(cookie);
    http->setPostBody(body, "application/x-www-form-urlencoded");
    // Two handlers need the same callback, so it is moved once into shared storage that both keep
    // alive until the request lets go of them.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(done));
    http->setCompletionBlock(
        [shared](GXHTTPRequest& finished) { (*shared)(isSuccessReply(finished.responseData())); });
    http->setFailedBlock([shared](GXHTTPRequest&) { (*shared)(false); });
    // With a null owner the request is tied to nobody and its callback can still run after the
    // caller has gone.
    if (owner) http->setOwner(owner);
    http->startAsynchronous();
}

void SharingService::sinaProfile(const QObject* owner, const QString& host, const QString& appKey,
                                 const QString& accessToken, const QString& uid,
                                 std::function<void(const std::optional<QVariantMap>& profile)> done) {
    QUrl url(host + QStringLiteral("/2/users/show.json"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("source"), appKey);
    query.addQueryItem(QStringLiteral("access_token"), accessToken);
    query.addQueryItem(QStringLiteral("uid"), uid);
    url.setQuery(query);
    auto http = GXHTTPRequest::requestWithURL(url);
    http->setNeedSessionCheck(false);
    http->setEffect(RequestEffect::Read);
    auto shared = std::make_shared<decltype(done)>(std::move(done));
    http->setCompletionBlock([shared](GXHTTPRequest& finished) {
        const QJsonDocument document = QJsonDocument::fromJson(finished.responseData());
        // Text that does not parse gives a document that is no object, so bad JSON takes this
        // branch as well. The "error" key counts whatever its value.
        if (!document.isObject() || document.object().contains(QStringLiteral("error")))
            return (*shared)(std::nullopt);
        (*shared)(document.object().toVariantMap());
    });
    http->setFailedBlock([shared](GXHTTPRequest&) { (*shared)(std::nullopt); });
    if (owner) http->setOwner(owner);
    http->startAsynchronous();
}
