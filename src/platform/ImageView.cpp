/*
 * Shows an image in a view, scaled or aligned by the content mode. The setters store their value
 * and ask for a repaint; paintEvent() then picks the image, sets the clip, gets the target
 * rectangle from imageRect(), draws there and lays the border on top.
 */
#include "platform/ImageView.h"

#include "platform/ViewPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace pf {

ImageView::ImageView(const QRectF& frame, QWidget* parent) : View(frame, parent) {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Image& image, QWidget* parent)
    : View(QRectF(QPointF(0, 0), image.size()), parent), _image(image) {
    setUserInteractionEnabled(false);
}

void ImageView::setImage(const Image& image) {
    _image = image;
    update();
}

void ImageView::setHighlightedImage(const Image& image) {
    _highlightedImage = image;
    update();
}

void ImageView::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    update();
}

void ImageView::setContentMode(ContentMode mode) {
    _mode = mode;
    update();
}

QSizeF ImageView::sizeThatFits(const QSizeF&) const { return _image.size(); }

QRectF ImageView::imageRect(const QSizeF& s, const QRectF& b, ContentMode mode) {
    // The aspect modes divide by the image's width and height, so an empty size has to leave
    // before them.
    if (s.isEmpty()) return {};
    switch (mode) {
        case ContentMode::ScaleToFill:
            return b;
        case ContentMode::AspectFit:
        case ContentMode::AspectFill: {
            // An image of 200 x 100 in bounds of 100 x 100 gives kx 0.5 and ky 1. AspectFit takes
            // 0.5, so the picture is 100 x 50 with its top at 25; AspectFill takes 1, so it stays
            // 200 x 100 and starts at x -50, beyond both sides.
            const double kx = b.width() / s.width(), ky = b.height() / s.height();
            const double k = mode == ContentMode::AspectFit ? qMin(kx, ky) : qMax(kx, ky);
            QRectF r(0, 0, s.width() * k, s.height() * k);
            r.moveCenter(b.center());
            return r;
        }
        case ContentMode::Center: {
            QRectF r(QPointF(0, 0), s);
            r.moveCenter(b.center());
            return r;
        }
        case ContentMode::Top:
            // The edge modes keep the image's own size and centre it along the other axis: 40 wide
            // in bounds of 0 to 100 starts at 50 - 20 = 30.
            return QRectF(b.center().x() - s.width() / 2, b.top(), s.width(), s.height());
        case ContentMode::Bottom:
            return QRectF(b.center().x() - s.width() / 2, b.bottom() - s.height(), s.width(), s.height());
        case ContentMode::Left:
            return QRectF(b.left(), b.center().y() - s.height() / 2, s.width(), s.height());
        case ContentMode::Right:
            return QRectF(b.right() - s.width(), b.center().y() - s.height() / 2, s.width(), s.height());
    }
    return b;
}

void ImageView::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    // While highlighted without a highlighted image the normal one stays, so the view does not go
    // blank.
    const Image& shown = _highlighted && !_highlightedImage.isNull() ? _highlightedImage : _image;
    if (shown.isNull()) return;
    ViewPainter p(this);
    const QRectF bounds = p.rect();
    p.setOpacity(effectiveAlpha());
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (clipsToBounds() && cornerRadius() > 0) {
        // A clipping view with rounded corners shows its picture inside those corners.
        QPainterPath corners;
        corners.addRoundedRect(bounds, cornerRadius(), cornerRadius());
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setClipPath(corners, Qt::IntersectClip);
    } else if (clipsToBounds() || _mode == ContentMode::AspectFill) {
        // AspectFill can reach past the bounds, so it is clipped even in a view that does not
        // clip.
        p.setClipRect(bounds, Qt::IntersectClip);
    }
    // A stretchable image always fills its view.
    const QRectF target = shown.isResizable() ? bounds : imageRect(shown.size(), bounds, _mode);
    shown.draw(p, target);
    if (borderWidth() > 0) {
        // The border lies over the picture, as it lies over a background.
        const double inset = borderWidth() / 2;
        p.setClipRect(bounds);
        p.setRenderHint(QPainter::Antialiasing, cornerRadius() > 0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(borderColor(), borderWidth()));
        p.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), cornerRadius(), cornerRadius());
    }
}

}  // namespace pf

#include "moc_ImageView.cpp"
