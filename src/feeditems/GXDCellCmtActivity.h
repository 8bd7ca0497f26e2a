#pragma once

#include "feeditems/GXDCellCmtObject.h"
#include "feeditems/GXDCellHeights.h"

// The row of a comment on an activity (115); also sizes the 403 mention rows.
class GXDCellCmtActivity : public GXDCellCmtObject {
    Q_OBJECT
public:
    explicit GXDCellCmtActivity(const QString& reuseIdentifier = QStringLiteral("GXDCellCmtActivity"),
                                QWidget* parent = nullptr)
        : GXDCellCmtObject(reuseIdentifier, false, Form::Comment, parent) {}

    static double heightForDynamic(const GXDynamicAT& item) {
        return GXDCellHeights::heightForCmtActivity(item);
    }
};
