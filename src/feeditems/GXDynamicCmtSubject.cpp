/*
 * Builds the item from the base's parse of the reply value, and returns null when that parse gives
 * nothing.
 */
#include "feeditems/GXDynamicCmtSubject.h"

std::shared_ptr<GXDynamicCmtSubject> GXDynamicCmtSubject::cmtSubjectFromDic(const QVariant& dic) {
    const auto parsed = atFromDic(dic);
    if (!parsed) return nullptr;
    auto item = std::make_shared<GXDynamicCmtSubject>();
    item->takeMentionFields(*parsed);
    return item;
}
