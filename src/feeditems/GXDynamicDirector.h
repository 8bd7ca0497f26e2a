#pragma once

#include "feeditems/GXDynamic.h"

// Somebody took part in a live programme (117, 213).
class GXDynamicDirector : public GXDynamic {
public:
    static std::shared_ptr<GXDynamicDirector> dynamicDirectorFromDic(const QVariant& dic);
    const char* className() const override { return "GXDynamicDirector"; }

    // The programme's id as the reply gave it.
    QVariant directorid;
    QString directorname;
    QString posterurl;

protected:
    void encodeFields(KeyedArchive& coder) const override;
    void decodeFields(const KeyedArchive& coder) override;
};
