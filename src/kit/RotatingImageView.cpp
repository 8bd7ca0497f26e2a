/*
 * Paints an image view's picture turned about the centre of its bounds.
 */
#include "kit/RotatingImageView.h"

#include "platform/ViewPainter.h"

#include <QPainter>

#include <numbers>

RotatingImageView::RotatingImageView(const QRectF& frame, QWidget* parent) : pf::ImageView(frame, parent) {}

void RotatingImageView::setRotation(double radians) {
    if (_rotation == radians) return;
    _rotation = radians;
    update();
}

void RotatingImageView::paintEvent(QPaintEvent* event) {
    if (_rotation == 0) {
        pf::ImageView::paintEvent(event);
        return;
    }
    // Calls the base view's painting and bypasses the image view's, so the unturned picture is not
    // painted too.
    pf::View::paintEvent(event);
    const pf::Image picture = image();
    if (picture.isNull()) return;
    pf::ViewPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = painter.rect();
    // The turn needs the centre as origin, hence the shift there and back; an angle of pi / 2
    // becomes 90 degrees.
    painter.translate(box.center());
    painter.rotate(_rotation * 180.0 / std::numbers::pi);
    painter.translate(-box.center());
    painter.setOpacity(effectiveAlpha());
    picture.draw(painter, imageRect(picture.size(), box, contentMode()));
}

#include "moc_RotatingImageView.cpp"
