/*
 * Builds a tile from stacked subviews and places them from the tile's current bounds at each
 * layout pass. The constructor settles fonts, colours and stacking order but sets no image, text
 * or tap action; those are left to whoever uses the accessors.
 */
#include "home/MPView.h"

#include "home/HomeMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

using namespace home_metrics;

MPView::MPView(const QRectF& frame)
    : pf::View(frame),
      _button(new pf::Button()),
      _ivIcon(new pf::ImageView()),
      _ivNew(new pf::ImageView()),
      _labTitle(new pf::Label()),
      _labDetail(new pf::Label()) {
    setBackgroundColor(Qt::white);
    _labTitle->setFont(pf::Font::systemFont(24));
    _labTitle->setTextColor(UIColorHex::hexChangeFloat(kTitleColor));
    _labTitle->setBackgroundColor(Qt::transparent);
    _labDetail->setFont(pf::Font::systemFont(10));
    _labDetail->setNumberOfLines(2);
    _labDetail->setTextColor(UIColorHex::hexChangeFloat(kDetailColor));
    _ivNew->setContentMode(pf::ContentMode::AspectFit);
    addSubview(_ivIcon);
    addSubview(_labTitle);
    addSubview(_labDetail);
    addSubview(_ivNew);
    // Added last, so it lies above the other subviews and a tap anywhere on the tile lands on it.
    addSubview(_button);
}

void MPView::layoutSubviews() {
    const QRectF b = bounds();
    const double w = b.width();
    _ivIcon->setFrame(QRectF(0, 0, w, w));
    // The title gets what the square icon leaves: a tile 80 wide and 110 high gives it 30 below y
    // 80. A tile wider than high gives height 0 instead of a negative one.
    _labTitle->setFrame(QRectF(0, w, w, qMax(0.0, b.height() - w)));
    _ivNew->setFrame(QRectF(0, 0, w, kBadgeHeight));
    _button->setFrame(b);
}

#include "moc_MPView.cpp"
