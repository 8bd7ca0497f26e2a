/*
 * Copies the base's parsed common fields into a new item, then lets the shared parent read the
 * object and mention fields.
 */
#include "feeditems/GXDynamicSubjectATMe.h"

std::shared_ptr<GXDynamicSubjectATMe> GXDynamicSubjectATMe::dynamicSubjectATMeFromDic(const QVariant& dic) {
    const GXDynamicPtr common = dynamicFromDic(dic);
    if (!common) return nullptr;
    auto item = std::make_shared<GXDynamicSubjectATMe>();
    item->synWithDynamic(*common);
    item->readContentATMe(dic.toMap());
    return item;
}
