/*
 * Fills, saves and restores the named object and one mentioned user for the derived items, whose
 * factories call readContentATMe once the common fields are in.
 */
#include "feeditems/GXDynamicContentATMe.h"

#include "feeditems/FeedValues.h"
#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"

void GXDynamicContentATMe::readContentATMe(const QVariantMap& map) {
    objid = FeedValues::textOf(WQValueForKey(map, QStringLiteral("idObject")));
    objname = FeedValues::textOf(WQValueForKey(map, QStringLiteral("nameObject")));
    posterurl = FeedValues::textOf(WQValueForKey(map, QStringLiteral("imagePoster")));
    const QVariant list = map.value(QStringLiteral("atList"));
    if (list.typeId() == QMetaType::QVariantList && !list.toList().isEmpty()) {
        // Of a mention list A, B, C only C is tried. If C does not parse, userAT stays unset; B is
        // not used instead.
        if (auto user = GXUser::userFromDic(list.toList().last())) userAT = *user;
    }
}

void GXDynamicContentATMe::encodeFields(KeyedArchive& coder) const {
    coder.encodeString("objid", objid);
    coder.encodeString("objname", objname);
    coder.encodeString("posterurl", posterurl);
    // Without a user the key is left out, rather than archiving an empty user.
    if (userAT) coder.encodeObject("userat", FeedValues::archiveOf(*userAT));
}

void GXDynamicContentATMe::decodeFields(const KeyedArchive& coder) {
    objid = coder.decodeString("objid");
    objname = coder.decodeString("objname");
    posterurl = coder.decodeString("posterurl");
    userAT = FeedValues::decodeNested<GXUser>(coder, "userat");
}
