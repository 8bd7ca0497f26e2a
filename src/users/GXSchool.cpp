/*
 * Writes a school's four text fields to a keyed archive and reads them back under the same keys.
 */
#include "users/GXSchool.h"

#include "interfaces/KeyedArchive.h"

void GXSchool::encodeWithCoder(KeyedArchive& coder) const {
    coder.encodeString("code", _code);
    coder.encodeString("name", _name);
    coder.encodeString("strURLIcon", _strURLIcon);
    coder.encodeString("districtCode", _districtCode);
}

// The keys must match those in encodeWithCoder; the icon is left null.
GXSchool GXSchool::initWithCoder(const KeyedArchive& coder) {
    GXSchool school;
    school._code = coder.decodeString("code");
    school._name = coder.decodeString("name");
    school._strURLIcon = coder.decodeString("strURLIcon");
    school._districtCode = coder.decodeString("districtCode");
    return school;
}
