/*
 * Lets the base parse the reply value, then moves the mention fields into the item; a failed parse
 * gives null.
 */
#include "feeditems/GXDynamicCmtActivity.h"

std::shared_ptr<GXDynamicCmtActivity> GXDynamicCmtActivity::cmtActivityFromDic(const QVariant& dic) {
    const auto parsed = atFromDic(dic);
    if (!parsed) return nullptr;
    auto item = std::make_shared<GXDynamicCmtActivity>();
    item->takeMentionFields(*parsed);
    return item;
}
