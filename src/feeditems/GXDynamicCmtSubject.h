#pragma once

#include "feeditems/GXDynamicAT.h"

// A comment on a curated subject page (116).
class GXDynamicCmtSubject : public GXDynamicAT {
public:
    static std::shared_ptr<GXDynamicCmtSubject> cmtSubjectFromDic(const QVariant& dic);
    const char* className() const override { return "GXDynamicCmtSubject"; }
};
