#pragma once

#include "circles/CircleCellIcon.h"
#include "platform/View.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// A tile of the 24-hour hot row: the circle's picture with its name across the bottom.
class GXRoomView final : public pf::View {
    Q_OBJECT
public:
    explicit GXRoomView(const QRectF& frame = {}, QWidget* parent = nullptr);

    const GXCirclePtr& circleModel() const { return _circleModel; }
    void setCircleModel(const GXCirclePtr& circle);
    pf::ImageView* imageView() const { return _imageView; }
    pf::Label* nameLabel() const { return _nameLabel; }

private:
    GXCirclePtr _circleModel;
    pf::ImageView* _imageView;
    pf::Label* _nameLabel;
    CircleCellIcon _icon;
};
