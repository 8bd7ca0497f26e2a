#pragma once

#include "circles/CircleCellIcon.h"
#include "kit/GXCell.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// A row of the recommended circles: icon, title, description and the counters.
class GXRecommendCell final : public GXCell {
    Q_OBJECT
public:
    explicit GXRecommendCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    const GXCirclePtr& circleModel() const { return _circleModel; }
    // Setting the same circle again keeps it and its running icon fetch.
    void setCircleModel(const GXCirclePtr& circle);

    pf::ImageView* ivIcon() const { return _ivIcon; }
    pf::Label* labTitle() const { return _labTitle; }
    pf::Label* labDesc() const { return _labDesc; }
    pf::Label* labNumber() const { return _labNumber; }

private:
    GXCirclePtr _circleModel;
    pf::ImageView* _ivIcon;
    pf::Label* _labTitle;
    pf::Label* _labDesc;
    pf::Label* _labNumber;
    CircleCellIcon _icon;
};
