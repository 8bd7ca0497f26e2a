/*
 * Provides compile-time constants only; being inline, each has a single definition shared by all
 * sources that include it. Several values depend on one another without being computed from each
 * other, so a change to one may call for a change to its partners.
 */
#pragma once

// Geometry, fonts and colours of the header row of both user-home pages, in points.
namespace UserHomeMetrics {

// The user-home header row.
inline constexpr double kHomeBasicHeight = 160;
inline constexpr double kHomeMedalHeightOwn = 35;
inline constexpr double kHomeMedalHeightOther = 50;
inline constexpr double kHomeButtonsHeight = 57;
inline constexpr double kHomeSignatureFont = 12;
inline constexpr double kHomeSignatureInsetH = 10;
inline constexpr double kHomeSignatureInsetV = 5;
inline constexpr double kHomeSignatureMaxHeight = 2000;
// Top and height add up to 106 + 54 = 160, the value of kHomeBasicHeight, so the strip ends at the
// bottom of that area.
inline constexpr double kHomeStripTop = 106;
inline constexpr double kHomeStripHeight = 54;
inline constexpr double kHomeStripAlpha = 0.8;
inline constexpr double kHomeHeadFrame[] = {8, 74, 64, 64};
inline constexpr double kHomeHeadInset = 2;
inline constexpr double kHomeHeadFrameRadius = 31;
// Taking the inset of 2 off both sides of the 64 point frame leaves 60, and half of that is this
// radius, which makes a full circle.
inline constexpr double kHomeHeadRadius = 30;
inline constexpr double kHomeBadgeSide = 21;
inline constexpr double kHomeLevelGap = 4;
inline constexpr double kHomeLevelHeight = 19;
inline constexpr double kHomeLevelFont = 12;
inline constexpr double kHomeNameGap = 10;
inline constexpr double kHomeNameWidth = 180;
inline constexpr double kHomeNameFont = 16;
inline constexpr double kHomeRemarkGap = 5;
inline constexpr double kHomeRemarkWidth = 100;
inline constexpr double kHomeGenderSize[] = {21, 22};
inline constexpr double kHomeSmallGap = 5;
inline constexpr double kHomeOnlineWidth = 100;
inline constexpr double kHomeSmallFont = 10;
inline constexpr double kHomeStripRightInset = 20;
inline constexpr double kHomeSchoolGap = 2;
inline constexpr double kHomeArrow[] = {17, 7};  // distance of x from the right edge, width
inline constexpr double kHomeLine = 0.5;
inline constexpr double kHomeMedalX = 10;
inline constexpr double kHomeMedalStep = 25;
// With a step of 25 a side of 21 leaves 4 points between neighbours.
inline constexpr double kHomeMedalSide = 21;
inline constexpr double kHomeFollowing[] = {182, 10, 64, 31};
// This is 5 more than the width of 64 in kHomeFollowing, so a frame of that size moved by it
// clears the old place by 5 points.
inline constexpr double kHomeChatShift = 69;
inline constexpr double kHomeActionFont = 13;
inline constexpr int kHomeOwnCounters = 6;
inline constexpr double kHomeProfileWidth = 78;
// The x equals kHomeProfileWidth, and 10 + 37 leaves another 10 below within kHomeButtonsHeight.
inline constexpr double kHomeProfileLine[] = {78, 10, 0.5, 37};
inline constexpr double kHomeProfileFont = 12;
inline constexpr double kHomeOtherCounterWidth = 60;
inline constexpr double kHomeStretchBase = 160;
// Colours are hex digits without a leading sign, the form UIColorHex::hexChangeFloat is given
// elsewhere.
inline constexpr const char* kHomeLevelColor = "0985b5";
inline constexpr const char* kHomeGreyText = "919597";
inline constexpr const char* kHomeDarkText = "797979";
inline constexpr const char* kHomeLineColor = "dbdbdb";
inline constexpr const char* kHomeActionColor = "31abda";
inline constexpr const char* kHomeProfileColor = "b4b4b4";

}  // namespace UserHomeMetrics
