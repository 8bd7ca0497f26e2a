/*
 * Rebuilds a row of star pictures whenever the count is set. Alignment and frame are read at that
 * moment, so set both before the count.
 */
#include "takeaway/shop/ShopStarView.h"

#include "platform/ImageView.h"

namespace {
constexpr double kStarWidth = 12;
constexpr double kStarHeight = 14;
}  // namespace

ShopStarView::ShopStarView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(Qt::transparent);
}

void ShopStarView::setStarCount(int n) {
    for (pf::View* star : subviews()) {
        star->removeFromSuperview();
        star->deleteLater();
    }
    if (n < 1) return;
    // Three stars take 36 points; in a frame 100 wide they start at 32 when centred and at 64 on
    // the right.
    const double row = kStarWidth * n;
    double x = 0;
    if (_alignment == 2)
        x = (frame().width() - row) / 2;
    else if (_alignment == 3)
        x = frame().width() - row;
    const double y = (frame().height() - kStarHeight) / 2;
    for (int i = 0; i < n; ++i) {
        auto* star = new pf::ImageView(pf::Image::named(QStringLiteral("com_ic_star.png")));
        star->setFrame(QRectF(x + i * kStarWidth, y, kStarWidth, kStarHeight));
        addSubview(star);
    }
}

#include "moc_ShopStarView.cpp"
