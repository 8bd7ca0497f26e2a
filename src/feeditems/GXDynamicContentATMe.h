#pragma once

#include "feeditems/GXDynamic.h"

#include <optional>

// The fields and rules shared by the two items that say the reader was named in an object's own
// content: an activity's (405) or a subject's (406).
class GXDynamicContentATMe : public GXDynamic {
public:
    QString objid;
    QString objname;
    QString posterurl;
    // The last user of the reply's mention list.
    std::optional<GXUser> userAT;

protected:
    void readContentATMe(const QVariantMap& dic);
    void encodeFields(KeyedArchive& coder) const override;
    void decodeFields(const KeyedArchive& coder) override;
};
