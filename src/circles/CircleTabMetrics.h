/*
 * Gives the layout of the circle tab and its lists as compile-time constants, with lengths in
 * points for a page 320 wide. Arrays of four are x, y, width and height, and colours are six hex
 * digits without a leading sign. Many values depend on each other, so a changed size usually needs
 * its neighbours changed too.
 */
#pragma once

// Geometry, fonts and colours of the circle tab and of the screens that list and find circles.
namespace CircleTabMetrics {

// Circle rows of the list family.
inline constexpr double kListIcon[4] = {10, 15, 60, 60};
// The icon is centred in the 90-point row: 15 above, 60 of icon, 15 below.
inline constexpr double kListIconRadius = 6;
inline constexpr double kListTitle[4] = {80, 10, 200, 20};
// Two points below the title, which ends at 10 + 20 = 30; a description of full height ends at 72.
inline constexpr double kListDescriptionTop = 32;
inline constexpr double kListDescriptionMax = 40;
inline constexpr double kListCounterHeight = 14;
inline constexpr double kListCounterMeasure = 70;
inline constexpr double kListCounterPad = 5;
inline constexpr double kListCounterGap = 7;
inline constexpr double kListSeparator[2] = {1, 12};  // width, height
// Overlaps the icon's right edge at 70 and ends at 56 + 24 = 80, where the title begins.
inline constexpr double kListBadge[4] = {56, 8, 24, 18};
inline constexpr double kListBackgroundInset = 4;
inline constexpr double kListRowHeight = 90;
inline constexpr char kListDescriptionColor[] = "4d575b";
inline constexpr char kListCounterColor[] = "b4b4b4";

// Rows of "我的圈子" and of the recommended circles.
inline constexpr double kRootRowHeight = 80;
inline constexpr double kRootTitleRowHeight = 24;
inline constexpr double kRowIcon[4] = {10, 10, 60, 60};
inline constexpr double kRowIconRadius = 4;
inline constexpr double kRootName[4] = {80, 8, 200, 20};
inline constexpr double kRootDescription[4] = {80, 27, 200, 20};
inline constexpr double kRootInfo[4] = {80, 56, 200, 15};
// Ends at 273 + 40 = 313, 7 points short of the page's edge.
inline constexpr double kRootMark[4] = {273, 0, 40, 40};
inline constexpr double kRecommendTitle[4] = {80, 10, 200, 17};
inline constexpr double kRecommendDescription[4] = {80, 30, 200, 17};
inline constexpr double kRecommendNumber[4] = {80, 59, 200, 15};
inline constexpr char kLineColor[] = "dddddd";
inline constexpr char kRootInfoColor[] = "c8c8c8";
inline constexpr char kRecommendDescriptionColor[] = "797979";

// The tab.
inline constexpr double kTopBarHeight = 30;
inline constexpr double kTabBarHeight = 50;
inline constexpr double kPageWidth = 320;
inline constexpr double kMineFooter[2] = {320, 80};
// Fits the 320 by 80 footer with 10 points at each side and 20 above and below.
inline constexpr double kFindButton[4] = {10, 20, 300, 40};
inline constexpr char kTopIndexColor[] = "d9eef1";
inline constexpr char kTopTitleColor[] = "797979";
inline constexpr char kTopSelectedColor[] = "41abbb";

// Hot circles.
inline constexpr double kHotTitleRowHeight = 30;
inline constexpr double kHotRowHeight = 116;
inline constexpr double kHotTile = 95;
// Three tiles fit across, at 10, 107.5 and 205, with gaps of 2.5; the last ends at 300.
inline constexpr double kHotTileStep = 97.5;
inline constexpr double kHotTileLeft = 10;
// Lies along the tile's lower edge: 80 + 15 = 95.
inline constexpr double kHotTileName[4] = {0, 80, 95, 15};
inline constexpr char kHotTitleColor[] = "8a9396";

// Search rows.
inline constexpr double kSearchIcon[4] = {7, 7, 50, 50};
inline constexpr double kSearchButton[2] = {50, 28};
inline constexpr double kFindMenuRowHeight = 55;
inline constexpr double kCategoryRowHeight = 50;
inline constexpr double kPickerRowHeight = 44;

}  // namespace CircleTabMetrics
