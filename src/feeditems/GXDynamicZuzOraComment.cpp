/*
 * Builds a feed item from a takeaway comment's reply dictionary and moves its seven own fields to
 * and from an archive. The parser lets the base class read the common part first, copies that into
 * a fresh item and then adds the shop fields. Values stay QVariant throughout, so whoever shows
 * one converts it to text.
 */
#include "feeditems/GXDynamicZuzOraComment.h"

#include "feeditems/FeedValues.h"
#include "interfaces/KeyedArchive.h"
#include "services/WQJSON.h"

GXDynamicZuzOraComment::GXDynamicZuzOraComment() { type = 118; }

std::shared_ptr<GXDynamicZuzOraComment> GXDynamicZuzOraComment::dynamicZuzOraCommentFromDic(
    const QVariant& dic) {
    // The base parser decides whether the dictionary is usable, and its null is passed on, so a
    // caller has to expect a null item.
    const GXDynamicPtr common = dynamicFromDic(dic);
    if (!common) return nullptr;
    const QVariantMap map = dic.toMap();
    auto item = std::make_shared<GXDynamicZuzOraComment>();
    item->synWithDynamic(*common);
    item->content = WQValueForKey(map, QStringLiteral("content"));
    item->currentPrice = WQValueForKey(map, QStringLiteral("currentPrice"));
    item->originalPrice = WQValueForKey(map, QStringLiteral("originalPrice"));
    item->discount = WQValueForKey(map, QStringLiteral("discount"));
    // The last three reply keys differ from the members they fill, while the archive uses the
    // member names, so the two sets of keys cannot be swapped.
    item->posterurl = WQValueForKey(map, QStringLiteral("imageProduct"));
    item->objContent = WQValueForKey(map, QStringLiteral("nameObject"));
    item->productId = WQValueForKey(map, QStringLiteral("idObject"));
    return item;
}

// Each key must stay the same as in decodeFields, or archives already stored lose that field when
// read.
void GXDynamicZuzOraComment::encodeFields(KeyedArchive& coder) const {
    FeedValues::encodeVariant(coder, "content", content);
    FeedValues::encodeVariant(coder, "currentPrice", currentPrice);
    FeedValues::encodeVariant(coder, "originalPrice", originalPrice);
    FeedValues::encodeVariant(coder, "discount", discount);
    FeedValues::encodeVariant(coder, "posterurl", posterurl);
    FeedValues::encodeVariant(coder, "objContent", objContent);
    FeedValues::encodeVariant(coder, "productId", productId);
}

void GXDynamicZuzOraComment::decodeFields(const KeyedArchive& coder) {
    content = FeedValues::decodeVariant(coder, "content");
    currentPrice = FeedValues::decodeVariant(coder, "currentPrice");
    originalPrice = FeedValues::decodeVariant(coder, "originalPrice");
    discount = FeedValues::decodeVariant(coder, "discount");
    posterurl = FeedValues::decodeVariant(coder, "posterurl");
    objContent = FeedValues::decodeVariant(coder, "objContent");
    productId = FeedValues::decodeVariant(coder, "productId");
}
