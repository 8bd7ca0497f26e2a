#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

// The shared cookie store of the HTTP layer: cookies the servers set, offered again to later
// requests for matching URLs (in memory, for the life of the process).
class GXCookieStore final : public QNetworkCookieJar {
    Q_OBJECT
public:
    explicit GXCookieStore(QObject* parent = nullptr) : QNetworkCookieJar(parent) {}
    QList<QNetworkCookie> cookies() const { return allCookies(); }
    void clear() { setAllCookies({}); }
};
