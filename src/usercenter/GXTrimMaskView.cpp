/*
 * Draws a shade with a clear band over a picture and lets the user drag that band up and down.
 * Mouse movement goes through moveBand, which keeps the band inside the view, and the resulting
 * rectangle is read by the owner to cut the picture.
 */
#include "usercenter/GXTrimMaskView.h"

#include "platform/ViewPainter.h"
#include "usercenter/UserCenterMetrics.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace M = UserCenterMetrics;

GXTrimMaskView::GXTrimMaskView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(Qt::transparent);
    setUserInteractionEnabled(true);
    setCropRect(QRectF(0, M::kTrimInitialY, M::kTrimBand[0], M::kTrimBand[1]));
}

// Only the size of the rectangle is used; the band is centred in the current frame. A band of 320
// × 160 in a frame of 320 × 400 gets its top at 120.
void GXTrimMaskView::setCropRect(const QRectF& rect) {
    const QSizeF size = rect.size();
    _cropRect = QRectF((frame().width() - size.width()) / 2, (frame().height() - size.height()) / 2,
                       size.width(), size.height());
    update();
}

void GXTrimMaskView::moveBand(double dy) {
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires. With a height of 400 and a band of 160 the top ends at 240, so 230 moved by 30
    // stops there.
    const double top =
        std::clamp(_cropRect.y() + dy, 0.0, std::max(0.0, frame().height() - _cropRect.height()));
    _cropRect.moveTop(top);
    update();
}

void GXTrimMaskView::paintEvent(QPaintEvent* event) {
    pf::View::paintEvent(event);
    pf::ViewPainter painter(this);
    QColor shade = QColor::fromRgbF(M::kTrimShade, M::kTrimShade, M::kTrimShade);
    shade.setAlphaF(M::kTrimShadeAlpha);
    const double w = bounds().width();
    // Only the strips above and below are shaded, which covers everything outside a band as wide
    // as the view.
    painter.fillRect(QRectF(0, 0, w, _cropRect.y()), shade);
    painter.fillRect(QRectF(0, _cropRect.bottom(), w, bounds().height() - _cropRect.bottom()), shade);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(_cropRect);
}

void GXTrimMaskView::mousePressEvent(QMouseEvent* event) { _lastY = event->position().y(); }

void GXTrimMaskView::mouseMoveEvent(QMouseEvent* event) {
    moveBand(event->position().y() - _lastY);
    // Each move counts from the previous one: press at 100, move to 130 and then 125 gives +30 and
    // -5. After hitting an edge the band therefore follows at once when the pointer turns back.
    _lastY = event->position().y();
}

void GXTrimMaskView::mouseReleaseEvent(QMouseEvent* event) { mouseMoveEvent(event); }

#include "moc_GXTrimMaskView.cpp"
