/*
 * Converts a school to a keyed map and back, for the province archive to nest; both directions
 * must use the same keys, or a field is lost on reading.
 */
#include "services/GXUserCenterSchoolModel.h"

QVariantMap GXUserCenterSchoolModel::archive() const {
    return {{"mdlCodeSchool", mdlCodeSchool},
            {"mdlNameSchool", mdlNameSchool},
            {"mdlCodeDistrict", mdlCodeDistrict},
            {"mdlIconUrl", mdlIconUrl},
            {"mdlIconData", mdlIconData}};
}

GXUserCenterSchoolModel GXUserCenterSchoolModel::unarchive(const QVariantMap& archive) {
    GXUserCenterSchoolModel school;
    // A key missing from the map gives an invalid variant, which converts to an empty text.
    school.mdlCodeSchool = archive.value("mdlCodeSchool").toString();
    school.mdlNameSchool = archive.value("mdlNameSchool").toString();
    school.mdlCodeDistrict = archive.value("mdlCodeDistrict").toString();
    school.mdlIconUrl = archive.value("mdlIconUrl").toString();
    school.mdlIconData = archive.value("mdlIconData").toByteArray();
    return school;
}
