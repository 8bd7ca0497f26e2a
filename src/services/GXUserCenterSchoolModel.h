#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// A school as the school pickers list it.
class GXUserCenterSchoolModel final {
public:
    QString mdlCodeSchool;
    QString mdlNameSchool;
    QString mdlCodeDistrict;
    QString mdlIconUrl;
    QByteArray mdlIconData;

    // Keyed archive: the property names are the keys.
    QVariantMap archive() const;
    static GXUserCenterSchoolModel unarchive(const QVariantMap& archive);
    bool operator==(const GXUserCenterSchoolModel&) const = default;
};
