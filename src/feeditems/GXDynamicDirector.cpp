/*
 * Builds a live programme item from a reply value and archives its three own fields. The base
 * parses the common part first, and its null result ends the factory before an item is made.
 */
#include "feeditems/GXDynamicDirector.h"

#include "feeditems/FeedValues.h"
#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"

std::shared_ptr<GXDynamicDirector> GXDynamicDirector::dynamicDirectorFromDic(const QVariant& dic) {
    const GXDynamicPtr common = dynamicFromDic(dic);
    if (!common) return nullptr;
    const QVariantMap map = dic.toMap();
    auto item = std::make_shared<GXDynamicDirector>();
    item->synWithDynamic(*common);
    // Kept as a QVariant, since the id is not forced to text or number here; this is why the
    // archive code uses the variant helpers for it.
    item->directorid = WQValueForKey(map, QStringLiteral("idLive"));
    item->directorname = WQStringForKey(map, QStringLiteral("nameLive"));
    item->posterurl = FeedValues::textOf(WQValueForKey(map, QStringLiteral("poster")));
    return item;
}

void GXDynamicDirector::encodeFields(KeyedArchive& coder) const {
    FeedValues::encodeVariant(coder, "directorid", directorid);
    coder.encodeString("directorname", directorname);
    coder.encodeString("posterurl", posterurl);
}

// Each key must match its counterpart in encodeFields, or the field is not restored.
void GXDynamicDirector::decodeFields(const KeyedArchive& coder) {
    directorid = FeedValues::decodeVariant(coder, "directorid");
    directorname = coder.decodeString("directorname");
    posterurl = coder.decodeString("posterurl");
}
