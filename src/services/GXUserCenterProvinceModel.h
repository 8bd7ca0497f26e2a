#pragma once

#include "services/GXUserCenterSchoolModel.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A province-level district with, where asked for, its schools.
class GXUserCenterProvinceModel final {
public:
    QString mdlName = QString("");
    QString mdlCode = QString("");
    QList<GXUserCenterSchoolModel> mdlSchoolList;

    // Keyed archive (property names as keys) in its stored form, and back.
    QByteArray archivedData() const;
    static GXUserCenterProvinceModel unarchive(const QByteArray& data);
    bool operator==(const GXUserCenterProvinceModel&) const = default;
};
