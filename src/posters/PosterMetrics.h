#pragma once

#include <QtGlobal>

// Geometry and timing of the poster carousel.
namespace poster_metrics {

inline constexpr qint64 kCarouselIntervalMs = 5000;  // automatic paging step
inline constexpr double kDotSize = 5;
inline constexpr double kDotPitch = 10;  // dot width plus gap
inline constexpr double kDotStripHeight = 20;
inline constexpr double kDotY = 7.5;
inline constexpr double kInViewInsetX = 30;  // a page loads once this much of it shows
inline constexpr double kInViewInsetY = 3;
inline constexpr double kMaskAlpha = 0.4;
inline constexpr double kMaskDuration = 0.1;
inline constexpr double kPageBorderWidth = 0.25;

}  // namespace poster_metrics
