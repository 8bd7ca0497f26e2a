/*
 * Builds a merged follow item by copying the base's parsed common fields and then collecting the
 * followed users from the reply's list. The archive pair handles that list alone.
 */
#include "feeditems/GXDynamicFollowMerged.h"

#include "feeditems/FeedValues.h"
#include "interfaces/KeyedArchive.h"

std::shared_ptr<GXDynamicFollowMerged> GXDynamicFollowMerged::dynamicFollowMergedFromDic(
    const QVariant& dic) {
    const GXDynamicPtr common = dynamicFromDic(dic);
    if (!common) return nullptr;
    auto item = std::make_shared<GXDynamicFollowMerged>();
    item->synWithDynamic(*common);
    const QVariant list = dic.toMap().value(QStringLiteral("attentList"));
    // A missing value or one of another type leaves arrUsers empty, and the item is still
    // returned.
    if (list.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : list.toList()) {
            // An entry that gives no user is dropped; the order of the others is kept.
            if (auto user = GXUserSocial::socialUserFromDic(element)) item->arrUsers.append(*user);
        }
    }
    return item;
}

void GXDynamicFollowMerged::encodeFields(KeyedArchive& coder) const {
    FeedValues::encodeList(coder, "arrusers", arrUsers);
}

void GXDynamicFollowMerged::decodeFields(const KeyedArchive& coder) {
    arrUsers = FeedValues::decodeList<GXUserSocial>(coder, "arrusers");
}
