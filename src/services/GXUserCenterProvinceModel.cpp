/*
 * Turns a province and its schools into bytes and back, by way of a map written with QDataStream;
 * each school supplies its own nested map.
 */
#include "services/GXUserCenterProvinceModel.h"

#include <QDataStream>
#include <QIODevice>
#include <QVariantList>
#include <QVariantMap>

QByteArray GXUserCenterProvinceModel::archivedData() const {
    QVariantList schools;
    for (const auto& school : mdlSchoolList) schools << school.archive();
    const QVariantMap archive{{"mdlName", mdlName}, {"mdlCode", mdlCode}, {"mdlSchoolList", schools}};
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << archive;
    return data;
}

GXUserCenterProvinceModel GXUserCenterProvinceModel::unarchive(const QByteArray& data) {
    QVariantMap archive;
    QDataStream stream(data);
    // Empty data leaves the map empty, and the lookups below then give empty texts and no schools.
    stream >> archive;
    GXUserCenterProvinceModel province;
    province.mdlName = archive.value("mdlName").toString();
    province.mdlCode = archive.value("mdlCode").toString();
    // Appending in list order keeps the schools in the order they were archived.
    for (const QVariant& school : archive.value("mdlSchoolList").toList()) {
        province.mdlSchoolList << GXUserCenterSchoolModel::unarchive(school.toMap());
    }
    return province;
}
