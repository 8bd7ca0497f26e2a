/*
 * Holds the fixed layout numbers, font sizes and colours as compile-time constants, so that the
 * screens sharing them stay aligned. The layout is drawn for a width of 320 points. Each rectangle
 * reads x, y, width, height, not right and bottom edges. Colours are six hex digits without "#",
 * the form that shoptext::colour takes. Many values depend on their neighbours, so changing one
 * usually means adjusting the others in its group.
 */
#pragma once

#include <QRectF>

// Geometry and colours of the shop page, the shop information and map and the shop comments.
namespace ShopPageMetrics {

// The page.
inline constexpr const char* kPageBackground = "efeeec";
inline constexpr QRectF kInfoButton{276, 3.5, 43, 36.5};
inline constexpr QRectF kFooter{0, 0, 320, 60};
// Centred in the 320-point footer: 7.5 + 305 leaves 7.5 on the right.
inline constexpr QRectF kFooterButton{7.5, 11, 305, 36};
inline constexpr double kFooterButtonFont = 14;
inline constexpr const char* kFooterButtonColour = "555555";
inline constexpr double kListBackgroundCap = 5;
inline constexpr double kHeaderRowHeight = 200;
inline constexpr double kHeadingRowHeight = 39;
inline constexpr double kGoodsRowHeight = 98;
inline constexpr double kEmptyRowHeight = 200;
inline constexpr double kEmptyRowFont = 16;
inline constexpr const char* kEmptyRowColour = "8b7e64";

// The title bubble.
inline constexpr int kBubbleTag = 333;
inline constexpr double kBubbleFont = 12;
inline constexpr double kBubbleTextWidth = 300;
inline constexpr double kBubbleX = 3;
inline constexpr double kBubbleGap = 4;
// With kBubbleX = 3 the bubble ends at 317, which leaves the same 3 points on the right.
inline constexpr double kBubbleWidth = 314;
inline constexpr double kBubblePadding = 8;
// The height of 0 is no usable size, so the text's height has to come from elsewhere. The width of
// 294 is kBubbleWidth less 10 on either side.
inline constexpr QRectF kBubbleText{10, 4, 294, 0};
inline constexpr double kBubbleLeftCap = 10;
inline constexpr double kBubbleTopCap = 7;

// The header row.
inline constexpr QRectF kHeaderBackground{0, 0, 320, 190};
inline constexpr const char* kHeaderBackgroundColour = "fdfbfc";
inline constexpr QRectF kBanner{0, 0, 320, 128};
// Runs from y = 74 to 138 and so hangs 10 points below the banner, which ends at 128.
inline constexpr QRectF kLogo{8.5, 74, 62, 64};
inline constexpr double kLogoBorder = 2;
inline constexpr double kLogoBorderAlpha = 0.5;
inline constexpr double kLogoRadius = 3;
inline constexpr QRectF kStateTag{8.5, 137, 61, 40};
inline constexpr QRectF kRating{80, 140, 220, 15};
inline constexpr QRectF kOrderTerms{80, 160, 220, 15};
// Lies between the two text lines: the rating ends at 155 and the order terms begin at 160. The
// second rule follows their end at 175.
inline constexpr QRectF kHeaderRule1{81, 157, 233, 0.5};
inline constexpr QRectF kHeaderRule2{81, 177.5, 233, 0.5};
inline constexpr const char* kRuleColour = "dadada";
inline constexpr double kHeaderTextFont = 12;
inline constexpr const char* kHeaderTextColour = "a6a6a6";

// The category heading.
inline constexpr QRectF kHeading{0, 10, 320, 28};
inline constexpr double kHeadingFont = 12;
inline constexpr const char* kHeadingColour = "9c958b";

// The goods row.
inline constexpr QRectF kGoodsPicture{12, 12, 59, 59};
inline constexpr QRectF kGoodsName{77, 12, 200, 20};
inline constexpr double kGoodsNameFont = 16;
inline constexpr const char* kGoodsNameColour = "3b3b3b";
inline constexpr QRectF kGoodsTitle{77, 32, 190, 15};
inline constexpr double kGoodsTitleFont = 11;
inline constexpr const char* kGoodsTitleColour = "a0a0a0";
inline constexpr QRectF kGoodsPrice{80, 55, 180, 30};
// As wide as the goods picture and at the same x, beginning 6 points below its lower edge at 71.
inline constexpr QRectF kGoodsStars{12, 77, 59, 14};
inline constexpr double kStarsFont = 10;
inline constexpr const char* kStarsRestColour = "a6a6a6";
inline constexpr QRectF kGoodsCartButton{269, 29, 41, 43};

// Business key types of the file service.
inline constexpr int kAvatarFileType = 5;
inline constexpr int kShopLogoFileType = 11;
inline constexpr int kShopBannerFileType = 12;
inline constexpr int kGoodsIconFileType = 13;

// The information screen.
inline constexpr QRectF kSegment{7, 5, 306, 28};
inline constexpr double kPageWidth = 320;
inline constexpr double kScrollGap = 7;
inline constexpr double kInfoFooterHeight = 60;
inline constexpr double kInfoRowHeight = 41;
inline constexpr double kIntroDefaultHeight = 200;
inline constexpr double kIntroHeightExtra = 75;
inline constexpr double kRowCapV = 4;
inline constexpr double kPressedX = 7;
inline constexpr double kPressedWidth = 306;
inline constexpr QRectF kIntroTitle{18, 10, 100, 15};
inline constexpr double kIntroTitleFont = 14;
inline constexpr const char* kInfoRed = "f34a2f";
inline constexpr QRectF kIntroRule{8, 32, 304, 1};
inline constexpr QRectF kIntroWeb{13, 50, 294, 80};
// Repeats the y of kIntroWeb, so the two must stay equal.
inline constexpr double kIntroWebTop = 50;
inline constexpr double kIntroWebBelow = 55;
// The last point of the default height of 200.
inline constexpr QRectF kIntroBottomRule{0, 199, 320, 1};
inline constexpr QRectF kRowLabel{14, 10.5, 40, 20};
inline constexpr double kRowLabelFont = 13;
inline constexpr const char* kRowLabelColour = "adadad";
inline constexpr QRectF kAddressLink{50, 7, 240, 31};
// The last point of a 41-point information row; kTimeRule sits at the same height but spans the
// full width.
inline constexpr QRectF kRowRule{7, 40, 306, 1};
inline constexpr QRectF kPhonePicture{55, 10.5, 18, 18};
// Starts 2 points after the telephone picture, which ends at 55 + 18 = 73.
inline constexpr QRectF kPhoneNumber{75, 11.5, 220, 16};
inline constexpr QRectF kTimeTitle{14, 10.5, 60, 20};
inline constexpr QRectF kTimeValue{78, 10.5, 240, 20};
inline constexpr const char* kTimeValueColour = "515151";
inline constexpr QRectF kTimeRule{0, 40, 320, 1};

// The map and its callout.
inline constexpr double kMapSpanMetres = 40000;
// The controller takes this height of 80 to centre the callout but sizes the bubble from
// kCalloutBubble, so changing the height here moves the bubble without resizing it.
inline constexpr QRectF kCalloutView{0, 0, 156, 80};
inline constexpr double kCalloutOffsetY = -55;
inline constexpr QRectF kCalloutBubble{0, 0, 156, 66.5};
inline constexpr QRectF kCalloutTitle{0, 0, 156, 23.5};
inline constexpr double kCalloutTitleFont = 12;
// Begins where the title ends at 23.5 and leaves 6 points of the bubble free at the left, right
// and bottom.
inline constexpr QRectF kCalloutPanel{6, 23.5, 144, 37};
inline constexpr QRectF kCalloutPhonePicture{10, 10, 20, 20};
inline constexpr QRectF kCalloutPhone{33, 9, 105, 23};
inline constexpr const char* kCalloutPhoneColour = "717171";
inline constexpr double kCalloutCap = 5;
inline constexpr QRectF kPin{0, 0, 30, 36};

// The comments.
inline constexpr int kCommentPageSize = 15;
inline constexpr double kCountRowHeight = 40;
inline constexpr double kCountRowFont = 14;
inline constexpr const char* kCountRowColour = "9b958a";
inline constexpr QRectF kAvatar{11, 7, 51, 51};
inline constexpr QRectF kNickname{68, 7, 100, 20};
inline constexpr double kNicknameFont = 16;
inline constexpr const char* kNicknameColour = "b59779";
inline constexpr double kDepartmentFont = 11;
inline constexpr const char* kDepartmentColour = "929292";
inline constexpr double kDepartmentWidth = 200;
inline constexpr double kDepartmentHeight = 15;
inline constexpr double kTimeRight = 307;
inline constexpr double kTimeTop = 11;
inline constexpr double kTimeFont = 10;
inline constexpr const char* kTimeColour = "bababa";
// The same left edge as the nickname, so that name and comment line up.
inline constexpr double kCommentX = 68;
inline constexpr double kCommentWidth = 240;
inline constexpr double kCommentFont = 14;
inline constexpr const char* kCommentColour = "3b3b3b";
inline constexpr QRectF kCommentStars{6, 62, 59, 14};
inline constexpr double kGoodsButtonX = 67;
inline constexpr double kGoodsButtonHeight = 21;
inline constexpr double kGoodsButtonFont = 12;
inline constexpr double kGoodsButtonPadding = 25;
// Equals kGoodsButtonTextLimit + kGoodsButtonPadding, 200 + 25; keep the sum when changing one of
// them.
inline constexpr double kGoodsButtonWidest = 225;
inline constexpr double kGoodsButtonTextLimit = 200;
inline constexpr double kGoodsButtonCap = 8;
inline constexpr QRectF kCommentRule{7, 0, 306, 1};
inline constexpr double kCommentRowBase = 68;
inline constexpr double kDepartmentExtra = 20;

}  // namespace ShopPageMetrics
