/*
 * Loads the academic service's settings from the property list into one shared instance. The
 * constructor calls reload(), which reads the file and picks the three members out of the table
 * that readPropertyList builds; a missing file or key leaves the member empty.
 */
#include "campus/Config.h"

#include "services/ServiceResources.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

Config& Config::shareSingleton() {
    static Config config;
    return config;
}

Config::Config() { reload(); }

void Config::reload() {
    QFile file(ServiceResources::pathForResource(QStringLiteral("Config"), QStringLiteral("plist")));
    QHash<QString, QString> values;
    if (file.open(QIODevice::ReadOnly)) values = readPropertyList(file.readAll());
    // All three members are overwritten, so a host given through setHost is lost on a reload.
    _host = values.value(QStringLiteral("host"));
    _appid = values.value(QStringLiteral("appid"));
    _apiServer = values.value(QStringLiteral("apiserver"));
}

QHash<QString, QString> Config::readPropertyList(const QByteArray& bytes) {
    QHash<QString, QString> values;
    QXmlStreamReader xml(bytes);
    QString key;
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const auto name = xml.name();
            // Only the top dictionary's string entries: <plist><dict><key/><string/>.
            if (depth == 3 && name == QLatin1String("key")) {
                key = xml.readElementText();
                // readElementText() has already consumed the closing tag, so the end branch below
                // will not see it and the level is taken back here.
                --depth;
            } else if (depth == 3 && name == QLatin1String("string")) {
                if (!key.isNull()) values.insert(key, xml.readElementText());
                key.clear();
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return values;
}
