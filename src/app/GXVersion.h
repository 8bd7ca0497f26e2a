#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

// A version offered by the community service's version check.
class GXVersion final {
public:
    enum UpgradeType : qint32 { None = 0, Optional = 1, Forced = 2 };

    // Empty for a missing or null value (and for anything that is not an object); otherwise the
    // version read from "upgradeType", "versionName", "apkSize", "upgradeURI" and "upgradeDesc".
    static std::optional<GXVersion> gxVersionFromDictionary(const QVariant& dictionary);

    qint32 upgradeType() const { return _upgradeType; }
    // Any value above 2 counts as forced.
    void setUpgradeType(qint32 type) { _upgradeType = type > Forced ? qint32(Forced) : type; }
    QString name() const { return _name; }
    void setName(const QString& name) { _name = name; }
    QString size() const { return _size; }
    void setSize(const QString& size) { _size = size; }
    QUrl url() const { return _url; }
    void setUrl(const QUrl& url) { _url = url; }
    QString desc() const { return _desc; }
    void setDesc(const QString& desc) { _desc = desc; }

    // Keyed archive ("upgradetype", "name", "size", "url", "desc") and back; empty for bytes that
    // are not such an archive.
    QByteArray archivedData() const;
    static std::optional<GXVersion> unarchive(const QByteArray& data);

    // Orders version names by their dot-separated numbers ("1.9" < "1.10" < "2"); missing parts
    // count as 0, parts that are not numbers compare as text. Negative, 0 or positive.
    static int compareNames(const QString& a, const QString& b);

private:
    qint32 _upgradeType = None;
    QString _name;
    QString _size;
    QUrl _url;
    QString _desc;
};
