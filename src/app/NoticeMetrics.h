/*
 * Gives the two dialogs their sizes and positions as plain numbers, with no constant computed from
 * another. Several depend on each other all the same, so a new card or button width means working
 * out the x values again by hand.
 */
#pragma once

// Geometry, timing and texts of the version dialog and the system-notice dialog, in points and
// seconds.
namespace notices {

// Shared by both dialogs.
inline constexpr double kDialogDefaultWidth = 320;
inline constexpr double kDialogDefaultHeight = 480;
inline constexpr double kCardWidth = 250;
inline constexpr double kTitleHeight = 39;
inline constexpr double kTitleFontSize = 16;
inline constexpr double kContentFontSize = 14;
inline constexpr double kButtonWidth = 92;
inline constexpr double kButtonHeight = 33;
inline constexpr double kButtonCapVertical = 11;
inline constexpr double kButtonCapHorizontal = 10;
inline constexpr double kCardBottomPadding = 11;
inline constexpr double kShownStartAlpha = 0.1;
inline constexpr double kShowDuration = 0.2;  // the platform's default animation length
inline constexpr double kHideDuration = 0.4;

// Version dialog.
inline constexpr double kVersionDimAlpha = 0.5;
inline constexpr double kVersionMeasureHeight = 1000;
inline constexpr double kVersionContentX = 10;
// Five points below the title, which is 39 high.
inline constexpr double kVersionContentY = 44;
inline constexpr double kVersionContentWidth = 230;
inline constexpr double kVersionButtonGap = 18;
// The pair fills 29 to 121 and 129 to 221, which leaves 8 between the buttons and 29 at each side
// of the 250 card.
inline constexpr double kVersionNowX = 29;
inline constexpr double kVersionNowCentredX = 79;
inline constexpr double kVersionLaterX = 129;
inline constexpr double kVersionCheckTimeOut = 10.0;

// System-notice dialog.
inline constexpr double kNoticeDimAlpha = 0.6;
inline constexpr double kNoticeTitleX = 10;
inline constexpr double kNoticeTextWidth = 230;
inline constexpr double kNoticeMeasureHeight = 10000;
// 7 + 230 + 7 makes the scroll width of 244, and 3 + 244 + 3 the card width of 250.
inline constexpr double kNoticeContentX = 7;
inline constexpr double kNoticeScrollX = 3;
inline constexpr double kNoticeScrollY = 44;
inline constexpr double kNoticeScrollWidth = 244;
inline constexpr double kNoticeScrollMinHeight = 35;
inline constexpr double kNoticeScrollMaxHeight = 300;
inline constexpr double kNoticeButtonGap = 16;
inline constexpr double kNoticeButtonMinY = 150;
// The middle of the card for a single button, the same sum as kVersionNowCentredX.
inline constexpr double kNoticeButtonX = 79;
inline constexpr double kTallScreenHeight = 568;

}  // namespace notices
