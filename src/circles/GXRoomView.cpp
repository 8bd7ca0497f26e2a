/*
 * Builds a tile whose picture fills the bounds it has at construction, with a translucent name
 * strip over it; setCircleModel() then feeds both the name and the icon helper from one circle.
 */
#include "circles/GXRoomView.h"

#include "circles/CircleTabMetrics.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace {
namespace M = CircleTabMetrics;
const QString kTileDefault = QStringLiteral("circle_ic_defaultavatar_24hot");
}  // namespace

// _icon takes the _imageView pointer, so _imageView must stay declared before it: members are
// initialised in declaration order.
GXRoomView::GXRoomView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _imageView(new pf::ImageView(bounds(), this)),
      _nameLabel(new pf::Label(
          QRectF(M::kHotTileName[0], M::kHotTileName[1], M::kHotTileName[2], M::kHotTileName[3]), this)),
      _icon(this, _imageView, {kTileDefault, kTileDefault, kTileDefault, false, true}) {
    setCornerRadius(3);
    setClipsToBounds(true);
    _imageView->setImage(pf::Image::named(kTileDefault));
    // The alpha is int(178.5) = 178 of 255.
    _nameLabel->setBackgroundColor(QColor(10, 46, 65, int(0.7 * 255)));
    _nameLabel->setTextColor(Qt::white);
    _nameLabel->setTextAlignment(pf::TextAlignment::Center);
    _nameLabel->setFont(pf::Font::systemFont(14));
    _nameLabel->setLineBreakMode(pf::LineBreakMode::TruncateTail);
}

void GXRoomView::setCircleModel(const GXCirclePtr& circle) {
    _circleModel = circle;
    // A null circle clears the name instead of leaving the previous one.
    _nameLabel->setText(circle ? circle->mdlName : QString());
    _icon.show(circle);
}

#include "moc_GXRoomView.cpp"
