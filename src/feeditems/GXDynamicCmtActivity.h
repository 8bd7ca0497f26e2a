#pragma once

#include "feeditems/GXDynamicAT.h"

// A comment on a campus activity (115).
class GXDynamicCmtActivity : public GXDynamicAT {
public:
    static std::shared_ptr<GXDynamicCmtActivity> cmtActivityFromDic(const QVariant& dic);
    const char* className() const override { return "GXDynamicCmtActivity"; }
};
