#pragma once

#include "feeditems/GXDynamic.h"
#include "feeditems/GXExercise.h"

// An activity was created, joined or recommended, or the reader invited (108-111, 208-211).
class GXDynamicActivity : public GXDynamic {
public:
    static std::shared_ptr<GXDynamicActivity> dynamicActivityFromDic(const QVariant& dic);
    // The type's prefix followed by the activity's name.
    QString strDesc() const;
    const char* className() const override { return "GXDynamicActivity"; }

    GXExercise exercise;

protected:
    void encodeFields(KeyedArchive& coder) const override;
    void decodeFields(const KeyedArchive& coder) override;
};
