// The HTTP layer's cookie and header reading: the input is a reply head, one "Name: value" line per
// header. Set-Cookie values are parsed as the HTTP layer has Qt parse them and kept in a cookie
// store; the cookies it would send back, and the Thrift transport's request headers made from
// them, keep one Cookie header with no line break. The re-login address keeps each of its values
// inside its own query item, whatever they hold.
#include "FuzzInput.h"

#include "services/GXHTTPRequest.h"
#include "services/ThriftHTTPClient.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantList>
#include <QVariantMap>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    const QUrl url(QStringLiteral("http://127.0.0.1/service/oIdentityService"));
    QNetworkCookieJar jar;
    QStringList values;
    for (const QByteArray& line : fuzz::bytes(data, size).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        values << QString::fromUtf8(value);
        if (name.compare("Set-Cookie", Qt::CaseInsensitive) == 0) {
            jar.setCookiesFromUrl(QNetworkCookie::parseCookies(value), url);
        }
    }
    // The hub's own headers; the session token is a value that came from a reply.
    const QVariantList headers{
        QVariantMap{{ThriftHTTPClient::kName, "ZUL-AT"}, {ThriftHTTPClient::kValue, "app-token"}},
        QVariantMap{{ThriftHTTPClient::kName, "ZUL-ST"}, {ThriftHTTPClient::kValue, values.value(0)}}};

    QVariantList cookies;
    for (const QNetworkCookie& cookie : jar.cookiesForUrl(url)) {
        cookies << QVariantMap{{ThriftHTTPClient::kName, QString::fromUtf8(cookie.name())},
                               {ThriftHTTPClient::kValue, QString::fromUtf8(cookie.value())},
                               {ThriftHTTPClient::kDomain, cookie.domain()},
                               {ThriftHTTPClient::kPath, cookie.path()}};
    }
    ThriftHTTPClient transport(url);
    transport.setHeaders(headers);
    transport.setCookies(cookies);
    int cookieHeaders = 0;
    for (const auto& [name, value] : transport.requestHeaders()) {
        if (name != "Cookie") continue;
        ++cookieHeaders;
        fuzz::check(!value.contains('\n') && !value.contains('\r'), "a Cookie header is one line");
    }
    fuzz::check(cookieHeaders <= 1, "at most one Cookie header");

    // The re-login address: name, password and token stay values, never more query items.
    const QString name = values.value(0);
    const QString password = values.value(1);
    const QString token = values.value(2);
    const QUrlQuery query(GXHTTPRequest::loginURL(name, password, token));
    fuzz::check(query.queryItems().size() == (token.isEmpty() ? 2 : 3),
                "the login address has its items only");
    fuzz::check(query.queryItemValue("name", QUrl::FullyDecoded) == name, "the name survives the address");
    fuzz::check(query.queryItemValue("password", QUrl::FullyDecoded) == password,
                "the password survives the address");
    return 0;
}
