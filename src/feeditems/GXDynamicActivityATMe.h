#pragma once

#include "feeditems/GXDynamicContentATMe.h"

// The reader was named in an activity's content (405).
class GXDynamicActivityATMe : public GXDynamicContentATMe {
public:
    static std::shared_ptr<GXDynamicActivityATMe> dynamicActivityATMeFromDic(const QVariant& dic);
    const char* className() const override { return "GXDynamicActivityATMe"; }
};
