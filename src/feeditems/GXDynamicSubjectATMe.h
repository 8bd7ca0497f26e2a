#pragma once

#include "feeditems/GXDynamicContentATMe.h"

// The reader was named in a subject's content (406).
class GXDynamicSubjectATMe : public GXDynamicContentATMe {
public:
    static std::shared_ptr<GXDynamicSubjectATMe> dynamicSubjectATMeFromDic(const QVariant& dic);
    const char* className() const override { return "GXDynamicSubjectATMe"; }
};
