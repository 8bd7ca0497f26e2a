/*
 * Sets out two dialogs on the kit's card. Card width, title row, font sizes and button size are
 * taken from namespace kit and follow changes there. The positions inside the card are plain
 * numbers worked out for a width of 250 and a button of 92, so they need redoing when either
 * changes.
 */
#pragma once

#include "kit/KitMetrics.h"

// Geometry, timing and texts of the version dialog and the system-notice dialog, in points and
// seconds.
namespace notices {

// Shared by both dialogs (the card is the kit's dialog card).
inline constexpr double kDialogDefaultWidth = 320;
inline constexpr double kDialogDefaultHeight = 480;
inline constexpr double kCardWidth = kit::kAlertBoxWidth;
inline constexpr double kTitleHeight = kit::kAlertTitleRowHeight;
inline constexpr double kTitleFontSize = kit::kAlertTitleFontSize;
inline constexpr double kContentFontSize = kit::kAlertContentFontSize;
inline constexpr double kButtonWidth = kit::kAlertButtonWidth;
inline constexpr double kButtonHeight = kit::kAlertButtonHeight;
inline constexpr double kCardBottomPadding = 11;
inline constexpr double kShownStartAlpha = 0.1;
inline constexpr double kShowDuration = 0.2;  // the platform's default animation length
inline constexpr double kHideDuration = 0.4;

// Version dialog.
inline constexpr double kVersionDimAlpha = 0.5;
inline constexpr double kVersionMeasureHeight = 1000;
inline constexpr double kVersionContentX = 10;
inline constexpr double kVersionContentY = 44;
// Ten points remain on both sides: 10 + 230 + 10 = 250.
inline constexpr double kVersionContentWidth = 230;
inline constexpr double kVersionButtonGap = 18;
inline constexpr double kVersionNowX = 29;
// Centres a single button: (250 - 92) / 2 = 79.
inline constexpr double kVersionNowCentredX = 79;
// As a pair, the buttons span 29 to 121 and 129 to 221, with 8 between them and 29 at both edges.
inline constexpr double kVersionLaterX = 129;
inline constexpr double kVersionCheckTimeOut = 10.0;

// System-notice dialog.
inline constexpr double kNoticeDimAlpha = 0.6;
inline constexpr double kNoticeTitleX = 10;
inline constexpr double kNoticeTextWidth = 230;
inline constexpr double kNoticeMeasureHeight = 10000;
// Measured inside the scroll area: 3 + 7 puts the text 10 from the card's edge, in line with the
// title, and 7 + 230 + 7 fills the scroll width of 244.
inline constexpr double kNoticeContentX = 7;
inline constexpr double kNoticeScrollX = 3;
inline constexpr double kNoticeScrollY = 44;
inline constexpr double kNoticeScrollWidth = 244;
inline constexpr double kNoticeScrollMinHeight = 35;
inline constexpr double kNoticeScrollMaxHeight = 300;
inline constexpr double kNoticeButtonGap = 16;
// With the scroll area at 44 and a gap of 16, a scroll height of 90 reaches exactly 150; shorter
// text falls under this minimum.
inline constexpr double kNoticeButtonMinY = 150;
inline constexpr double kNoticeButtonX = 79;
inline constexpr double kTallScreenHeight = kit::kTallScreenHeight;

}  // namespace notices
