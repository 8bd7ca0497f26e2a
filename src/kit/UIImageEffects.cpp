/*
 * Lays a blurred copy of an image over the image itself, with optional saturation change, mask and
 * tint. The copy is rendered at screen scale, then passed back and forth between two equally sized
 * buffers by the box blur and the colour matrix. All steps work on premultiplied 32-bit pixels,
 * which the direct scan line access relies on. Finally the original, the copy and the tint are
 * painted in that order into a new image.
 */
#include "kit/UIImageEffects.h"

#include "platform/Screen.h"

#include <QLoggingCategory>
#include <QPainter>

#include <cfloat>
#include <cmath>
#include <vector>

Q_LOGGING_CATEGORY(lcImageEffects, "campus.kit.imageeffects")

int UIImageEffects::boxSizeForRadius(double inputRadius) {
    // Gives the width of a box that, applied three times, comes close to a Gaussian blur. For a
    // radius of 20 pixels the sum is about 38.1, so 38, which the next step makes 39.
    int box = int(std::floor(inputRadius * 3.0 * std::sqrt(2.0 * M_PI) / 4.0 + 0.5));
    // An odd width has a middle pixel, so the blur does not shift the picture.
    if (box % 2 == 0) box += 1;
    return box;
}

void UIImageEffects::boxConvolve(const QImage& src, QImage& dst, int box) {
    const int w = src.width(), h = src.height();
    // The window covers 2 * half + 1 pixels, which equals the divisor box only when box is odd.
    const int half = box / 2;
    std::vector<QRgb> tmp(size_t(w) * size_t(h));
    // Horizontal pass into tmp, then vertical into dst; coordinates are clamped at the edges.
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int k = -half; k <= half; ++k) {
                // Repeats the border pixel outside the row: with a box of 3, x = 0 reads columns
                // 0, 0 and 1.
                const QRgb p = row[qBound(0, x + k, w - 1)];
                sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
            }
            // Adding half before dividing rounds to the nearest value: with a box of 3, a sum of 5
            // gives (5 + 1) / 3 = 2.
            tmp[size_t(y) * w + x] = qRgba((sum[1] + half) / box, (sum[2] + half) / box,
                                           (sum[3] + half) / box, (sum[0] + half) / box);
        }
    }
    for (int y = 0; y < h; ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int k = -half; k <= half; ++k) {
                const QRgb p = tmp[size_t(qBound(0, y + k, h - 1)) * w + x];
                sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
            }
            out[x] = qRgba((sum[1] + half) / box, (sum[2] + half) / box, (sum[3] + half) / box,
                           (sum[0] + half) / box);
        }
    }
}

// Rows are the input channels, columns the outputs, in blue, green, red, alpha order. A factor of
// 1 leaves 256 on the diagonal and 0 elsewhere, so colours stay as they are. A factor of 0 makes
// the three colour columns equal (18, 183, 54), which gives grey.
void UIImageEffects::saturationMatrix(double s, int matrix[4][4]) {
    const double m[4][4] = {
        {0.0722 + 0.9278 * s, 0.0722 - 0.0722 * s, 0.0722 - 0.0722 * s, 0},
        {0.7152 - 0.7152 * s, 0.7152 + 0.2848 * s, 0.7152 - 0.7152 * s, 0},
        {0.2126 - 0.2126 * s, 0.2126 - 0.2126 * s, 0.2126 + 0.7873 * s, 0},
        {0, 0, 0, 1},
    };
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) matrix[i][j] = int(std::lround(m[i][j] * 256));
    }
}

namespace {
// Channels in (blue, green, red, alpha) order: out[j] = sum_i in[i] * m[i][j] / 256.
void applyMatrix(const QImage& src, QImage& dst, const int m[4][4]) {
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int c[4] = {qBlue(in[x]), qGreen(in[x]), qRed(in[x]), qAlpha(in[x])};
            int r[4];
            for (int j = 0; j < 4; ++j) {
                const int v = (c[0] * m[0][j] + c[1] * m[1][j] + c[2] * m[2][j] + c[3] * m[3][j]) / 256;
                // Factors above 1 bring negative weights and weights over 256, so a result can
                // leave the 0 to 255 range.
                r[j] = qBound(0, v, 255);
            }
            // Premultiplied pixels keep each colour at or below alpha.
            const int a = r[3];
            out[x] = qRgba(qMin(r[2], a), qMin(r[1], a), qMin(r[0], a), a);
        }
    }
}
}  // namespace

pf::Image UIImageEffects::applyBlurWithRadius(const pf::Image& image, double radius, const QColor& tintColor,
                                              double saturationDeltaFactor, const pf::Image* maskImage) {
    const QSizeF size = image.size();
    if (size.width() < 1 || size.height() < 1) {
        qCWarning(lcImageEffects, "*** error: invalid size: (%.2f x %.2f). Both dimensions must be >= 1: %s",
                  size.width(), size.height(), "image");
        return {};
    }
    if (image.isNull()) {
        qCWarning(lcImageEffects, "*** error: image must be backed by a CGImage: %s", "image");
        return {};
    }
    if (maskImage && maskImage->isNull()) {
        qCWarning(lcImageEffects, "*** error: maskImage must be backed by a CGImage: %s", "maskImage");
        return {};
    }
    const double scale = pf::Screen::mainScreen().scale();
    const QRectF rect(QPointF(0, 0), size);
    const bool hasBlur = radius > FLT_EPSILON;
    const bool hasSaturation = std::fabs(saturationDeltaFactor - 1.0) > FLT_EPSILON;

    QImage effect;
    if (hasBlur || hasSaturation) {
        // The size is in points and the buffer in pixels: 100 points at scale 2 become 200 pixels.
        effect = QImage(int(std::lround(size.width() * scale)), int(std::lround(size.height() * scale)),
                        QImage::Format_ARGB32_Premultiplied);
        effect.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read and the buffer is
            // written again.
            QPainter p(&effect);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.scale(scale, scale);
            p.drawImage(rect, image.pixels());
        }
        QImage other(effect.size(), effect.format());
        // Tracks which buffer holds the newest result, as each step reads one and writes the
        // other.
        bool inOther = false;
        if (hasBlur) {
            const int box = boxSizeForRadius(radius * scale);
            boxConvolve(effect, other, box);
            boxConvolve(other, effect, box);
            boxConvolve(effect, other, box);
            // Three passes are an odd number, so the blurred picture ends up in the second buffer.
            inOther = true;
        }
        if (hasSaturation) {
            int m[4][4];
            saturationMatrix(saturationDeltaFactor, m);
            if (inOther) {
                applyMatrix(other, effect, m);
            } else {
                applyMatrix(effect, other, m);
            }
            inOther = !inOther;
        }
        if (inOther) effect = other;
    }

    QImage output(int(std::lround(size.width() * scale)), int(std::lround(size.height() * scale)),
                  QImage::Format_ARGB32_Premultiplied);
    output.fill(Qt::transparent);
    {
        QPainter p(&output);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.scale(scale, scale);
        p.drawImage(rect, image.pixels());
        if (hasBlur) {
            QImage layer = effect;
            if (maskImage) {
                QPainter mp(&layer);
                // Keeps the blurred layer only as far as the mask is opaque; where the mask is
                // clear, the original painted before shows through.
                mp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                mp.drawImage(QRectF(QPointF(0, 0), QSizeF(layer.size())), maskImage->pixels());
            }
            p.drawImage(rect, layer);
        }
        // The tint goes on last and covers the whole rectangle, outside the mask too; an invalid
        // colour means no tint.
        if (tintColor.isValid()) p.fillRect(rect, tintColor);
    }
    // Passing the scale along keeps the result's size in points equal to the input's, up to pixel
    // rounding.
    return pf::Image(output, scale);
}
