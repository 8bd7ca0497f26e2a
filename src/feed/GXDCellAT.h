#pragma once

#include "feed/GXDCellCmtObject.h"

// The row of a mention in a text about an activity (403) or a subject (404). The comment, then a grey box
// with the object's kind, its name and its poster.
class GXDCellAT : public GXDCellCmtObject {
    Q_OBJECT
public:
    explicit GXDCellAT(const QString& reuseIdentifier = QStringLiteral("GXDCellAT"),
                       QWidget* parent = nullptr)
        : GXDCellCmtObject(reuseIdentifier, false, Form::Mention, parent) {}

    static double heightForDynamicAT(const GXDynamicAT& item);

protected:
    // 404 names a subject, 403 an activity.
    bool isSubject() const override { return item() && item()->type == 404; }
};
