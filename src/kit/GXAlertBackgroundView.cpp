/*
 * Builds the card that lies behind a dialog's texts and buttons: a rounded white box whose
 * container holds a background picture and a separator line. Its size is settled in
 * layoutSubviews(), which the constructor calls directly.
 */
#include "kit/GXAlertBackgroundView.h"

#include "kit/GXLineView.h"
#include "kit/KitMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/ImageView.h"

using namespace kit;

GXAlertBackgroundView::GXAlertBackgroundView()
    : GXAlertBackgroundView(QRectF(0, 0, kAlertBoxWidth, kAlertCardMinHeight)) {}

GXAlertBackgroundView::GXAlertBackgroundView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setClipsToBounds(true);
    setBackgroundColor(Qt::white);
    setCornerRadius(kAlertCardCornerRadius);
    _container = new pf::View();
    addSubview(_container);
    _ivbg = new pf::ImageView();
    _container->addSubview(_ivbg);
    _ivSeparator = new GXLineView();
    _ivSeparator->setColor1(UIColorHex::hexChangeFloat(kSeparatorColor));
    _container->addSubview(_ivSeparator);
    layoutSubviews();
}

void GXAlertBackgroundView::setWidth(double width) {
    _width = width;
    setNeedsLayout();
    layoutIfNeeded();
}

// The height is only raised to the minimum, but the width is replaced: a 300 by 100 frame with no
// width set becomes 250 by 156. The frame is written only when it differs.
void GXAlertBackgroundView::layoutSubviews() {
    QRectF f = frame();
    f.setHeight(qMax(f.height(), kAlertCardMinHeight));
    f.setWidth(_width > 0 ? _width : kAlertBoxWidth);
    if (f != frame()) setFrame(f);
    const QRectF b(QPointF(0, 0), f.size());
    _container->setFrame(b);
    _ivbg->setFrame(b);
    _ivSeparator->setFrame(QRectF(0, kAlertTitleRowHeight, f.width(), kAlertSeparatorHeight));
}

#include "moc_GXAlertBackgroundView.cpp"
