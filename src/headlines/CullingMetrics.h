#pragma once

// Geometry, timing and colours of the curated tiles, the headline page and the album page.
namespace culling_metrics {

// A curated tile.
inline constexpr double kTileInset = 10;
inline constexpr double kTitleFontSize = 16;
inline constexpr double kSmallFontSize = 10;
inline constexpr double kTitleMinimumScale = 0.875;
inline constexpr double kLineIconSize = 9;
inline constexpr double kLineIconSlot = 8;  // centred in the line: (line height - 8) / 2
inline constexpr double kLineTextX = 11;
inline constexpr double kLineTextWidth = 60;
inline constexpr double kAuthorWidth = 70;
// The least room between the circle's name and the author on the footer line.
inline constexpr double kLineGap = 4;
inline constexpr double kContainerBottom = 4;
inline constexpr double kCornerHeight = 12;
inline constexpr double kCornerMeasureHeight = 15;
inline constexpr double kCornerPadding = 5;
inline constexpr double kIndicatorSize = 20;
inline constexpr double kMaskAlpha = 0.4;
inline constexpr double kMaskDuration = 0.1;
inline constexpr double kBorderWidth = 0.25;
inline constexpr char kTitleColor[] = "545b5e";
inline constexpr char kSmallColor[] = "b4b4b4";
inline constexpr char kCornerColor[] = "924ef1";
inline constexpr char kPosterCornerColor[] = "ff0000";
inline constexpr char kDefaultPosterImage[] = "choiceness_ic_defaultposetr";

// A row of tiles: widths in quarters of the row; tiles start at the poster's size.
inline constexpr int kQuartersPerRow = 4;
inline constexpr double kPosterTallHeight = 224;   // screens taller than 480 pt
inline constexpr double kPosterShortHeight = 136;  // 480 pt screens
inline constexpr int kTileRowsPerPage = 3;
inline constexpr double kHeadlineExtraContent = 5;  // content always a little taller than the list
inline constexpr double kHeadlineTimeoutSeconds = 10;
inline constexpr int kStoredPages = 20;

// The curated list screen.
inline constexpr double kCullingRowHeight = 66;

}  // namespace culling_metrics

namespace culling_metrics {

// The album page.
inline constexpr double kAlbumRowHeight = 386;
inline constexpr double kAlbumPosterHeight = 121;
inline constexpr double kAlbumSectionGap = 6;
inline constexpr double kAlbumPosterInset = 6;
inline constexpr double kAlbumTextInsetX = 7;
inline constexpr double kAlbumTextInsetY = 8;
inline constexpr double kAlbumFontSize = 12;
inline constexpr char kAlbumPosterColor[] = "4b6b90";  // also the cover of a last row of 8
inline constexpr char kAlbumPosterColorOf7[] = "3c686c";
inline constexpr char kAlbumPosterColorOther[] = "63597a";

}  // namespace culling_metrics
