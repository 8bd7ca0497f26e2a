#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The academic web service's base address, from the property-list resource "Config"
// ("Config.plist": keys "host", "appid", "apiserver"). A page name is appended to Host directly,
// so it ends with "/".
class Config final {
public:
    static Config& shareSingleton();

    const QString& Host() const { return _host; }
    const QString& Appid() const { return _appid; }
    const QString& ApiServer() const { return _apiServer; }
    // Tests and the demo point the service elsewhere.
    void setHost(const QString& host) { _host = host; }
    // Reads the resource again.
    void reload();

    // The string values of a property-list dictionary.
    static QHash<QString, QString> readPropertyList(const QByteArray& bytes);

private:
    Config();
    QString _host;
    QString _appid;
    QString _apiServer;
};
