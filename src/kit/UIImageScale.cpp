/*
 * Resizes, crops and fits pictures, and shrinks large ones before an upload. The drawing methods
 * share two helpers: one makes a transparent surface, the other paints the picture into a
 * rectangle on it, and whatever falls outside the surface is cut off. Combined operations compute
 * a size, rescale to it and then crop. The last two methods draw nothing; they compare the picture
 * with the main screen.
 */
#include "kit/UIImageScale.h"

#include "kit/KitMetrics.h"
#include "platform/Screen.h"

#include <QPainter>

#include <cmath>

namespace {
// A transparent surface of the size (in points) at the scale.
QImage surface(const QSizeF& size, double scale) {
    // Rounded to whole pixels and at least 1 each way, because a QImage without width or height is
    // null and cannot be painted on.
    const int w = qMax(1, int(std::lround(size.width() * scale)));
    const int h = qMax(1, int(std::lround(size.height() * scale)));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without this fill, parts the picture does not cover
    // would show garbage.
    img.fill(Qt::transparent);
    return img;
}

// The painter's scale turns the rectangle's points into surface pixels, so it must equal the scale
// the surface was made with.
void drawInto(QImage& target, double scale, const pf::Image& image, const QRectF& rectInPoints) {
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.scale(scale, scale);
    p.drawImage(rectInPoints, image.pixels());
}
}  // namespace

pf::Image UIImageScale::scaledImageInNSSS(const pf::Image& image, qint64 originFileSize) {
    if (image.isNull()) return image;
    qint64 size = originFileSize;
    if (size == 0) size = image.pngData().size();
    if (size <= kit::kUploadShrinkThresholdBytes) return image;
    const double w = image.size().width(), h = image.size().height();
    // Stays 0 when the shorter side is within the cap; the picture then keeps its size but is
    // still recompressed. With a cap of 800, a 1600 x 1200 picture gets 800 / 1200 and becomes
    // 1067 x 800 pixels.
    double factor = 0;
    if (h / w >= 1) {
        if (w > kit::kUploadMaxShortSide) factor = kit::kUploadMaxShortSide / w;
    } else if (h > kit::kUploadMaxShortSide) {
        factor = kit::kUploadMaxShortSide / h;
    }
    pf::Image source = image;
    if (factor > 0) source = rescaleImageToSize(image, QSizeF(w * factor, h * factor));
    const pf::Image recompressed = pf::Image::fromData(source.jpegData(kit::kUploadJpegQuality));
    // If the JPEG data cannot be read back, the picture from before the recompression is returned.
    return recompressed.isNull() ? source : recompressed;
}

pf::Image UIImageScale::rescaleImageToSize(const pf::Image& image, const QSizeF& size) {
    QImage out = surface(size, 1);
    drawInto(out, 1, image, QRectF(QPointF(0, 0), size));
    return pf::Image(out, 1);
}

pf::Image UIImageScale::cropImageToRect(const pf::Image& image, const QRectF& rect) {
    QImage out = surface(rect.size(), 1);
    // Shifting the picture by minus the rectangle's origin brings the wanted part to the surface's
    // corner.
    drawInto(out, 1, image, QRectF(-rect.topLeft(), image.size()));
    return pf::Image(out, 1);
}

// Divides by the picture's sides, so neither may be 0. A 100 x 200 picture and a 50 x 50 box give
// 50 x 100.
QSizeF UIImageScale::calculateNewSizeForCroppingBox(const pf::Image& image, const QSizeF& box) {
    const double w = image.size().width(), h = image.size().height();
    if (w < h) return QSizeF(box.width(), box.width() * h / w);
    return QSizeF(box.height() * w / h, box.height());
}

pf::Image UIImageScale::cropCenterAndScaleImageToSize(const pf::Image& image, const QSizeF& size) {
    const QSizeF scaled = calculateNewSizeForCroppingBox(image, size);
    const pf::Image big = rescaleImageToSize(image, scaled);
    // Half of the surplus goes on each side: 50 x 100 cut to 50 x 50 starts at y = 25.
    return cropImageToRect(big, QRectF((scaled.width() - size.width()) / 2,
                                       (scaled.height() - size.height()) / 2, size.width(), size.height()));
}

pf::Image UIImageScale::scaleImageDown(const pf::Image& image, const QSizeF& box) {
    const double w = image.size().width(), h = image.size().height();
    const double bw = box.width(), bh = box.height();
    QSizeF result(w, h);
    if (w > bw && h > bh) {
        // With both sides too long, the relatively longer one decides: 400 x 200 in 100 x 100 has
        // ratio 2 against 1, so the result is 100 x 50.
        result = w / h > bw / bh ? QSizeF(bw, bw * h / w) : QSizeF(bh * w / h, bh);
    } else if (w > bw) {
        result = QSizeF(bw, bw * h / w);
    } else if (h > bh) {
        result = QSizeF(bh * w / h, bh);
    }
    return rescaleImageToSize(image, result);
}

// Fits the whole picture inside the box and places it at the top left: 200 x 100 in a 100 x 100
// box is drawn as 100 x 50, and the lower half stays transparent.
pf::Image UIImageScale::cropCenterAndScaleImageToSize2(const pf::Image& image, const QSizeF& box) {
    const double w = image.size().width(), h = image.size().height();
    const QSizeF scaled = w / h > box.width() / box.height() ? QSizeF(box.width(), h * box.width() / w)
                                                             : QSizeF(w * box.height() / h, box.height());
    return cropImageToRect(rescaleImageToSize(image, scaled), QRectF(QPointF(0, 0), box));
}

pf::Image UIImageScale::cropToRatio(const pf::Image& image, double ratio) {
    const double w = image.size().width(), h = image.size().height();
    if (ratio <= 0 || w <= 0 || h <= 0) return {};
    const double own = w / h;
    if (ratio == own) return image;
    const double scale = pf::Screen::mainScreen().scale();
    QSizeF size;
    QPointF origin;
    // Too wide keeps the height, too tall keeps the width. For ratio 1, a 200 x 100 picture is
    // drawn at x = -50 on a 100 x 100 surface, losing 50 points on each side.
    if (ratio < own) {
        size = QSizeF(ratio * h, h);
        origin = QPointF(-(w - ratio * h) / 2, 0);
    } else {
        size = QSizeF(w, w / ratio);
        origin = QPointF(0, -(h - w / ratio) / 2);
    }
    QImage out = surface(size, scale);
    drawInto(out, scale, image, QRectF(origin, image.size()));
    return pf::Image(out, scale);
}

int UIImageScale::getShowMode(const pf::Image& image) {
    const int k = int(pf::Screen::mainScreen().scale());
    const QRectF screen = pf::Screen::mainScreen().bounds();
    const QSize px = image.pixels().size();
    return px.width() <= screen.width() * k && px.height() <= screen.height() * k ? 4 : 1;
}

double UIImageScale::getScaleRange(const pf::Image& image) {
    const int k = int(pf::Screen::mainScreen().scale());
    const QRectF screen = pf::Screen::mainScreen().bounds();
    const double W = std::floor(screen.width() * k);
    const double H = std::floor(screen.height() * k - kit::kNavigationAreaHeight * k);
    const double w = image.size().width(), h = image.size().height();
    if (w <= 0 || h <= 0) return 1;
    if (h >= w) {
        // The width the picture has once fitted to height H; the zoom then stretches it to W. With
        // W 640 and H 1000, a 100 x 200 picture gives 500 and a zoom of 1.28. A floor of 0 would
        // divide by zero, hence the fallback to 1.
        const double d = std::floor(H * w / h);
        return d > 0 ? W / d : 1;
    }
    const double d = std::floor(W * h / w);
    return d > 0 ? H / d : 1;
}
