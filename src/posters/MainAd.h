#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// A poster of the home page's carousel (and of the campus activity list's banner).
class MainAd final {
public:
    MainAd() = default;
    // Reads the home reply's poster dictionary; missing or null values give empty fields.
    explicit MainAd(const QVariantMap& dic);

    // The cached form: the archive keys "code", "fileid", "fileurl", "index", "status", "listid",
    // "title", "url", "createTime", "updateTime".
    QVariantMap archived() const;
    static MainAd fromArchive(const QVariantMap& archive);

    QString code;  // sent as "id" when a tap is recorded
    QString fileID;
    QString fileurl;  // the picture the carousel loads
    int index = 0;
    int status = 0;
    int listid = 0;
    QString title;
    QString url;  // opened when the poster is tapped
    double createTime = 0;
    double updateTime = 0;

    bool operator==(const MainAd&) const = default;
};

using MainAdList = QList<MainAd>;
