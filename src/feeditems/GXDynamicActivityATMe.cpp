/*
 * Makes a mention item by copying the common fields, then having readContentATMe read the rest of
 * the dictionary.
 */
#include "feeditems/GXDynamicActivityATMe.h"

std::shared_ptr<GXDynamicActivityATMe> GXDynamicActivityATMe::dynamicActivityATMeFromDic(
    const QVariant& dic) {
    const GXDynamicPtr common = dynamicFromDic(dic);
    if (!common) return nullptr;
    auto item = std::make_shared<GXDynamicActivityATMe>();
    item->synWithDynamic(*common);
    item->readContentATMe(dic.toMap());
    return item;
}
