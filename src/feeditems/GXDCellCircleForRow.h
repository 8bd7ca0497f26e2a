#pragma once

#include "feeditems/GXDCellCircle.h"

// The boxed circle row: its height is the plain row's and 10 more.
class GXDCellCircleForRow final : public GXDCellCircle {
    Q_OBJECT
public:
    explicit GXDCellCircleForRow(const QString& reuseIdentifier = QStringLiteral("GXDCellCircleForRow"),
                                 QWidget* parent = nullptr)
        : GXDCellCircle(reuseIdentifier, parent) {}

    static double heightForRowDynamicCircle(const GXDynamicCircle& item) {
        return GXDCellCircle::heightForDynamicCircle(item) + 10;
    }
};
