/*
 * Parses, copies and archives feed items whose text mentions users. The parser reads the common
 * fields straight from the dictionary, then the sponsor, the object concerned and the mentioned
 * users. Subclasses can take over a parsed item's fields through takeMentionFields, and the
 * archive methods add this class's fields to the common ones.
 */
#include "feeditems/GXDynamicAT.h"

#include "feeditems/FeedValues.h"
#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"

std::shared_ptr<GXDynamicAT> GXDynamicAT::atFromDic(const QVariant& dic) {
    if (dic.typeId() != QMetaType::QVariantMap) return nullptr;
    const QVariantMap map = dic.toMap();
    auto item = std::make_shared<GXDynamicAT>();
    // With false the product icon is not read and stays empty; the sponsor is not covered by this
    // call and follows separately.
    item->readCommonFields(map, false);
    item->sponsor = GXUser::userFromDic(map);
    item->objid = FeedValues::textOf(WQValueForKey(map, QStringLiteral("idObject")));
    item->objname = FeedValues::textOf(WQValueForKey(map, QStringLiteral("nameObject")));
    item->content = WQStringForKey(map, QStringLiteral("content"));
    const QVariant poster = WQValueForKey(map, QStringLiteral("imagePoster"));
    if (poster.isValid()) item->posterurl = FeedValues::urlFromValue(poster);
    item->objContent = WQStringForKey(map, QStringLiteral("contentObject"));
    const QVariant list = map.value(QStringLiteral("atList"));
    // A missing "atList", or one that is not a list, leaves arrAT empty.
    if (list.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : list.toList()) {
            // Elements that yield no user are skipped, so three entries with one unreadable give
            // two users.
            if (auto user = GXUser::userFromDic(element)) item->arrAT.append(*user);
        }
    }
    return item;
}

void GXDynamicAT::takeMentionFields(const GXDynamicAT& parsed) {
    synWithDynamic(parsed);
    objid = parsed.objid;
    objname = parsed.objname;
    content = parsed.content;
    posterurl = parsed.posterurl;
    objContent = parsed.objContent;
    arrAT = parsed.arrAT;
}

void GXDynamicAT::encodeFields(KeyedArchive& coder) const {
    coder.encodeString("objid", objid);
    coder.encodeString("objname", objname);
    coder.encodeString("content", content);
    FeedValues::encodeUrl(coder, "posterurl", posterurl);
    coder.encodeString("objContent", objContent);
    FeedValues::encodeList(coder, "arrat", arrAT);
}

// The keys must match encodeFields exactly, including the lower-case "arrat".
void GXDynamicAT::decodeFields(const KeyedArchive& coder) {
    objid = coder.decodeString("objid");
    objname = coder.decodeString("objname");
    content = coder.decodeString("content");
    posterurl = FeedValues::decodeUrl(coder, "posterurl");
    objContent = coder.decodeString("objContent");
    arrAT = FeedValues::decodeList<GXUser>(coder, "arrat");
}
