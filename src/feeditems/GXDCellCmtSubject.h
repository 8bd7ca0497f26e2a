#pragma once

#include "feeditems/GXDCellCmtObject.h"
#include "feeditems/GXDCellHeights.h"

// The row of a comment on a subject (116); also sizes the 404 mention rows.
class GXDCellCmtSubject : public GXDCellCmtObject {
    Q_OBJECT
public:
    explicit GXDCellCmtSubject(const QString& reuseIdentifier = QStringLiteral("GXDCellCmtSubject"),
                               QWidget* parent = nullptr)
        : GXDCellCmtObject(reuseIdentifier, true, Form::Comment, parent) {}

    static double heightForDynamic(const GXDynamicAT& item) {
        return GXDCellHeights::heightForCmtSubject(item);
    }
};
