/*
 * Builds an item about a newly followed user from a reply value, with that user's city and school
 * and the friends in common. The base checks and parses the common part first, and the factory
 * then adds the follow fields from the same map. The archive pair saves and restores the fields
 * this class adds.
 */
#include "feeditems/GXDynamicFollow.h"

#include "feeditems/FeedValues.h"
#include "interfaces/KeyedArchive.h"
#include "services/GXBuildManager.h"
#include "services/WQJSON.h"

std::shared_ptr<GXDynamicFollow> GXDynamicFollow::dynamicFollowFromDic(const QVariant& dic) {
    const GXDynamicPtr common = dynamicFromDic(dic);
    if (!common) return nullptr;
    const QVariantMap map = dic.toMap();
    auto item = std::make_shared<GXDynamicFollow>();
    item->synWithDynamic(*common);
    item->followed.setCode(WQStringForKey(map, QStringLiteral("newCodeUser")));
    item->followed.setName(WQStringForKey(map, QStringLiteral("newNameUser")));
    item->followed.setUrlHead(FeedValues::urlFromValue(WQValueForKey(map, QStringLiteral("newIconUser"))));
    const QVariant sex = WQValueForKey(map, QStringLiteral("newCodeSex"));
    // An absent value leaves the sex a new GXUser starts with, instead of overwriting it with a
    // converted invalid variant.
    if (sex.isValid()) item->followed.setSex(GXUserValues::integerValue(sex));
    item->city = WQStringForKey(map, QStringLiteral("city"));
    item->school = WQStringForKey(map, QStringLiteral("school"));
    const QVariant same = map.value(QStringLiteral("sameFriend"));
    if (same.typeId() == QMetaType::QVariantMap) {
        const QVariantMap sameMap = same.toMap();
        const QVariant list = sameMap.value(QStringLiteral("list"));
        if (list.typeId() == QMetaType::QVariantList) {
            for (const QVariant& element : list.toList()) {
                // Entries that do not parse are skipped, so the list can be shorter than the one
                // in the reply.
                if (auto user = GXUser::userFromDic(element)) item->arrSameFriends.append(*user);
            }
        }
        const QString more = FeedValues::textOf(WQValueForKey(sameMap, QStringLiteral("more")));
        // The reply gives the part after the host. The empty check keeps urlMore empty instead of
        // making it a link to the bare host.
        if (!more.isEmpty()) item->urlMore = QUrl(GXBuildManager::mainHost() + more);
    }
    return item;
}

// Both values go into one arg call, so a "%2" inside the city is not taken for a place marker. An
// empty school leaves the blank at the end.
QString GXDynamicFollow::fromText() const { return QStringLiteral("%1 %2").arg(city, school); }

void GXDynamicFollow::encodeFields(KeyedArchive& coder) const {
    coder.encodeObject("followed", FeedValues::archiveOf(followed));
    coder.encodeString("city", city);
    coder.encodeString("school", school);
    FeedValues::encodeList(coder, "arrsamefriends", arrSameFriends);
    FeedValues::encodeUrl(coder, "urlmore", urlMore);
}

void GXDynamicFollow::decodeFields(const KeyedArchive& coder) {
    // The followed user is not optional in the item, so a missing archive entry becomes a default
    // user.
    followed = FeedValues::decodeNested<GXUser>(coder, "followed").value_or(GXUser{});
    city = coder.decodeString("city");
    school = coder.decodeString("school");
    arrSameFriends = FeedValues::decodeList<GXUser>(coder, "arrsamefriends");
    urlMore = FeedValues::decodeUrl(coder, "urlmore");
}
