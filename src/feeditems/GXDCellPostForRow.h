#pragma once

#include "feeditems/GXDCellPost.h"

// The post row of the circle page, another user's page and the live programme's interaction tab: its card 2.5
// points in from the row's top and bottom, so rows show a 5-point gap.
class GXDCellPostForRow final : public GXDCellPost {
    Q_OBJECT
public:
    explicit GXDCellPostForRow(const QString& reuseIdentifier = QStringLiteral("GXDCellPostForRow"),
                               QWidget* parent = nullptr)
        : GXDCellPost(reuseIdentifier, parent) {}

    static double heightForDynamicPost(const GXDynamicPost& item) {
        return GXDCellPost::heightForDynamicPost(item) + 5;
    }
    void layoutSubviews() override;
};
