#pragma once

#include "feeditems/GXDCellActivity.h"

// The boxed activity row: its height is the plain row's and 10 more.
class GXDCellActivityForRow final : public GXDCellActivity {
    Q_OBJECT
public:
    explicit GXDCellActivityForRow(const QString& reuseIdentifier = QStringLiteral("GXDCellActivityForRow"),
                                   QWidget* parent = nullptr)
        : GXDCellActivity(reuseIdentifier, parent) {}

    static double heightForRowDynamicActivity(const GXDynamicActivity& item) {
        return GXDCellActivity::heightForDynamicActivity(item) + 10;
    }
};
