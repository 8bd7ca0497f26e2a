#pragma once

// Geometry, timing and colours of the home page and its shortcut tiles.
namespace home_metrics {

// The carousel's height (its paging, dots and mask: posters/PosterMetrics.h).
inline constexpr double kCarouselTallHeight = 224;   // screens taller than 480 pt
inline constexpr double kCarouselShortHeight = 136;  // 480 pt screens

// Shortcut grid: four 60 x 80 tiles a row, 80 pt apart, rows 104 pt apart.
inline constexpr double kGridTop = 24;  // below the carousel
inline constexpr double kGridLeft = 10;
inline constexpr double kTileWidth = 60;
inline constexpr double kTileHeight = 80;
inline constexpr double kTileStepX = 80;
inline constexpr double kTileStepY = 104;
inline constexpr int kTilesPerRow = 4;
inline constexpr double kGridBottom = 24;  // space below the last row
inline constexpr double kBadgeHeight = 10;

inline constexpr char kTitleColor[] = "a3a8ac";
inline constexpr char kDetailColor[] = "949494";

}  // namespace home_metrics
