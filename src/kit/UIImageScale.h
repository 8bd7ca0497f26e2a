#pragma once

#include "platform/Image.h"

#include <QRectF>
#include <QSizeF>

// Scale, crop and fit operations on pictures, and the shrink step of every picture picked for
// an upload. Sizes are in points; the drawing surfaces have scale 1 unless stated.
class UIImageScale final {
public:
    // The picture to upload: unchanged (the same picture) at 204,800 bytes or less; above, the
    // shorter side is capped at 800 points and the picture is recompressed as JPEG of quality 0.3.
    // A file size of 0 means the size of the picture's PNG data.
    static pf::Image scaledImageInNSSS(const pf::Image& image, qint64 originFileSize);
    // Drawn stretched to the size.
    static pf::Image rescaleImageToSize(const pf::Image& image, const QSizeF& size);
    // The part inside the rectangle (origin top left).
    static pf::Image cropImageToRect(const pf::Image& image, const QRectF& rect);
    // The size that covers the box with the picture's ratio, fitted on the picture's shorter side.
    static QSizeF calculateNewSizeForCroppingBox(const pf::Image& image, const QSizeF& box);
    static pf::Image cropCenterAndScaleImageToSize(const pf::Image& image, const QSizeF& size);
    // Fitted inside the box, never enlarged (always a new picture).
    static pf::Image scaleImageDown(const pf::Image& image, const QSizeF& box);
    static pf::Image cropCenterAndScaleImageToSize2(const pf::Image& image, const QSizeF& box);
    // Centre crop to width / height = ratio at the screen's scale; null for a ratio of 0 or less
    // or an empty picture.
    static pf::Image cropToRatio(const pf::Image& image, double ratio);
    // 4 (centre) when the picture fits on the screen in pixels, else 1 (aspect fit).
    static int getShowMode(const pf::Image& image);
    // The zoom that makes the picture fill the screen below the navigation area.
    static double getScaleRange(const pf::Image& image);
};
