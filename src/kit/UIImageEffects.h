#pragma once

#include "platform/Image.h"

#include <QColor>

// The blur, saturation and tint of translucent overlays.
class UIImageEffects final {
public:
    // A blurred (three box passes, edges extended), saturated and tinted copy at the screen's
    // scale; the blur is drawn over the picture, clipped to the mask's alpha when a mask is
    // given. A radius of 0 with factor 1 and no tint gives the picture unchanged. Null, with a
    // logged error, for a picture smaller than 1 x 1 or a mask without pixels.
    static pf::Image applyBlurWithRadius(const pf::Image& image, double radius, const QColor& tintColor,
                                         double saturationDeltaFactor, const pf::Image* maskImage);

    // The box size used for a blur radius in pixels (odd).
    static int boxSizeForRadius(double inputRadius);
    // One box-convolution pass of the box size over 32-bit ARGB pixels, edges extended.
    static void boxConvolve(const QImage& src, QImage& dst, int box);
    // The saturation matrix (rows: blue, green, red, alpha input; integer entries over 256).
    static void saturationMatrix(double s, int matrix[4][4]);
};
