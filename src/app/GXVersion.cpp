/*
 * Turns a version-check reply into a GXVersion, stores one as bytes and reads it back, and orders
 * version names. A reply passes through gxVersionFromDictionary; archivedData and unarchive carry
 * a version through the user defaults; compareNames then tells whether a fresh name is newer than
 * the stored one. Input of the wrong kind gives an empty optional, while an upgrade type that is
 * missing reads as None.
 */
#include "app/GXVersion.h"

#include "services/WQJSON.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>

namespace {
// These keys differ from the reply's own, and versions stored by earlier runs can be read only
// while they stay the same.
const char kArchiveType[] = "upgradetype";
const char kArchiveName[] = "name";
const char kArchiveSize[] = "size";
const char kArchiveUrl[] = "url";
const char kArchiveDesc[] = "desc";

// A part of a version name as a number, when it is one.
std::optional<qulonglong> numberPart(const QString& part) {
    bool ok = false;
    // Letters, an empty part or a number beyond 64 bits fail the conversion, and compareNames then
    // falls back to text.
    const qulonglong value = part.trimmed().toULongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}
}  // namespace

std::optional<GXVersion> GXVersion::gxVersionFromDictionary(const QVariant& dictionary) {
    if (!dictionary.isValid() || dictionary.isNull() || dictionary.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    const QVariantMap map = dictionary.toMap();
    GXVersion version;
    version.setUpgradeType(WQValueForKey(map, "upgradeType").toInt());
    version.setName(WQStringForKey(map, "versionName"));
    version.setSize(WQStringForKey(map, "apkSize"));
    version.setDesc(WQStringForKey(map, "upgradeDesc"));
    const QString address = WQStringForKey(map, "upgradeURI");
    if (!address.isEmpty()) version.setUrl(QUrl(address));
    return version;
}

QByteArray GXVersion::archivedData() const {
    const QVariantMap archive{{kArchiveType, _upgradeType},
                              {kArchiveName, _name},
                              {kArchiveSize, _size},
                              {kArchiveUrl, _url},
                              {kArchiveDesc, _desc}};
    QByteArray data;
    // Writer and reader both use the stream's default version; setting one here calls for the same
    // in unarchive.
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << archive;
    return data;
}

std::optional<GXVersion> GXVersion::unarchive(const QByteArray& data) {
    if (data.isEmpty()) return std::nullopt;
    QVariantMap archive;
    QDataStream stream(data);
    stream >> archive;
    // Cut-off bytes show in the status; a readable map without a name is refused because
    // isSuppressed compares names.
    if (stream.status() != QDataStream::Ok || !archive.contains(kArchiveName)) return std::nullopt;
    GXVersion version;
    version.setUpgradeType(archive.value(kArchiveType).toInt());
    version.setName(archive.value(kArchiveName).toString());
    version.setSize(archive.value(kArchiveSize).toString());
    version.setUrl(archive.value(kArchiveUrl).toUrl());
    version.setDesc(archive.value(kArchiveDesc).toString());
    return version;
}

int GXVersion::compareNames(const QString& a, const QString& b) {
    const QStringList left = a.split('.');
    const QStringList right = b.split('.');
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        // "2.1" against "2.1.3" compares 0 with 3 in the third place and gives -1, while "2.1"
        // equals "2.1.0".
        const QString l = i < left.size() ? left.at(i) : QStringLiteral("0");
        const QString r = i < right.size() ? right.at(i) : QStringLiteral("0");
        const auto ln = numberPart(l);
        const auto rn = numberPart(r);
        int order = 0;
        if (ln && rn) {
            order = *ln < *rn ? -1 : (*ln > *rn ? 1 : 0);
        } else {
            order = QString::compare(l, r);
        }
        if (order != 0) return order < 0 ? -1 : 1;
    }
    return 0;
}
