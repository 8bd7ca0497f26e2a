#pragma once

#include "feeditems/GXCircle.h"
#include "feeditems/GXDynamic.h"

// A circle was created, joined or recommended (101-103, 201-203). An empty circle id marks a
// circle the administrators blocked.
class GXDynamicCircle : public GXDynamic {
public:
    static std::shared_ptr<GXDynamicCircle> dynamicCircleFromDic(const QVariant& dic);
    QString strDesc() const;
    const char* className() const override { return "GXDynamicCircle"; }

    GXCircle circle;

protected:
    void encodeFields(KeyedArchive& coder) const override;
    void decodeFields(const KeyedArchive& coder) override;
};
