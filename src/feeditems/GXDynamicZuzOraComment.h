#pragma once

#include "feeditems/GXDynamic.h"

// A comment on goods of the campus takeaway shop (118).
class GXDynamicZuzOraComment : public GXDynamic {
public:
    GXDynamicZuzOraComment();
    static std::shared_ptr<GXDynamicZuzOraComment> dynamicZuzOraCommentFromDic(const QVariant& dic);
    const char* className() const override { return "GXDynamicZuzOraComment"; }

    // All as the reply gave them (text or number).
    QVariant content;
    QVariant currentPrice;
    QVariant originalPrice;
    QVariant discount;
    QVariant posterurl;
    QVariant objContent;
    QVariant productId;

protected:
    void encodeFields(KeyedArchive& coder) const override;
    void decodeFields(const KeyedArchive& coder) override;
};
