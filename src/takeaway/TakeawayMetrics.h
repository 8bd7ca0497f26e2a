#pragma once

// Geometry, colours, timings and picture names of the takeaway screens and their shared views.
// Colours are six-digit hex texts, turned into colours by UIColorHex::hexChangeFloat.
namespace TakeawayMetrics {

inline constexpr double kScreenWidth = 320;

// The screen frame: the status strip, the bar and the content under it.
inline constexpr char kRootBackground[] = "ededed";
inline constexpr char kStatusStripColor[] = "f44a30";
inline constexpr double kStatusStripHeight = 20;
inline constexpr double kNavBarHeight = 48;
// The content and the loading view reach a few points up under the bar's shadow.
inline constexpr double kContentOverlap = 5;
inline constexpr double kLoadingOverlap = 4;

// Bar buttons on the right: the home (or menu) button and, left of it, the search button.
inline constexpr double kBarButtonX = 276;
inline constexpr double kBarSecondButtonX = 241;
inline constexpr double kBarButtonY = 3.5;
inline constexpr double kBarButtonWidth = 43;
inline constexpr double kBarButtonHeight = 36.5;

// The floating cart button.
inline constexpr double kCartViewX = 223;
inline constexpr double kCartViewBottomGap = 55;
inline constexpr double kCartViewWidth = 97;
inline constexpr double kCartViewHeight = 55;
inline constexpr double kCartNumberX = 52;
inline constexpr double kCartNumberY = 14;
inline constexpr double kCartNumberWidth = 40;
inline constexpr double kCartNumberHeight = 25;
inline constexpr double kCartNumberFontSize = 25;
// A dropped cart button keeps this far below the top of its screen (the bar stays free).
inline constexpr double kCartTopLimit = 85;
inline constexpr double kCartSettleDuration = 0.2;

// The loading view.
inline constexpr char kLoadingBackground[] = "efeeec";
inline constexpr double kLoadingLogoX = 72;
inline constexpr double kLoadingLogoY = 170;
inline constexpr double kLoadingLogoWidth = 176;
inline constexpr double kLoadingLogoHeight = 84;

// The fly-to-cart animation.
inline constexpr int kFlyingIconTag = 666;
inline constexpr double kFlyingIconSize = 62;
inline constexpr double kFlyingIconBorder = 3;
inline constexpr double kFlyingIconRadius = 29.5;
inline constexpr double kFlyEndOffsetX = 20;
inline constexpr double kFlyArcHeight = 300;
inline constexpr double kFlyDuration = 1.0;
inline constexpr double kFlyStartAlpha = 1.0;
inline constexpr double kFlyEndAlpha = 0.1;
// The add request and the delayed badge follow the animation by this long.
inline constexpr double kAddToCartDelay = 1.0;
inline constexpr double kBadgeDelay = 1.0;

// The bottom message box.
inline constexpr double kMessageFontSize = 16;
inline constexpr double kMessageMaxWidth = 240;
inline constexpr double kMessagePadding = 10;
inline constexpr double kMessageBottomGap = 60;
inline constexpr double kMessageRadius = 3;
inline constexpr double kMessageShadowOffsetY = 2;
inline constexpr double kMessageShadowOpacity = 0.8;
inline constexpr double kMessageShadowBlur = 3;
inline constexpr double kMessageShownSeconds = 2.0;
inline constexpr double kMessageFadeSeconds = 1.0;

// The option sheet.
inline constexpr double kSheetAlpha = 0.6;
inline constexpr double kSheetPanelX = 35;
inline constexpr double kSheetPanelWidth = 250;
inline constexpr double kSheetOptionPitch = 40.5;
inline constexpr double kSheetPanelExtra = 46;
inline constexpr double kSheetPanelLift = 20;
inline constexpr double kSheetTitleX = 8;
inline constexpr double kSheetTitleY = 10;
inline constexpr double kSheetTitleWidth = 180;
inline constexpr double kSheetTitleHeight = 15;
inline constexpr double kSheetTitleFontSize = 12;
inline constexpr char kSheetTitleColor[] = "f7968a";
inline constexpr double kSheetCloseX = 222;
inline constexpr double kSheetCloseY = 8;
inline constexpr double kSheetCloseSize = 21;
inline constexpr double kSheetWhiteX = 6.5;
inline constexpr double kSheetWhiteY = 35;
inline constexpr double kSheetWhiteWidth = 237;
inline constexpr double kSheetWhiteExtra = 2.5;
inline constexpr double kSheetOptionX = 10;
inline constexpr double kSheetOptionY = 39;
inline constexpr double kSheetOptionWidth = 230;
inline constexpr double kSheetOptionHeight = 36;
inline constexpr char kSheetOptionColor[] = "6d6d6d";
inline constexpr double kStretchCap = 5;

// The segmented bar.
inline constexpr double kSegmentFontSize = 13;
inline constexpr char kSegmentTitleColor[] = "f44a31";
inline constexpr double kSegmentImageShift = 3;

// Colours shared by the rows.
inline constexpr char kStarColor[] = "f44b2e";
inline constexpr char kNameColor[] = "3b3b3b";
inline constexpr char kGreyText[] = "a0a0a0";
inline constexpr char kCommentGrey[] = "a6a6a6";
inline constexpr char kPriceRed[] = "f34a2f";
inline constexpr char kOpenGreen[] = "66b61f";

// Pictures.
inline constexpr char kPicCart[] = "com_bt_shopping_cart.png";
inline constexpr char kPicLoading[] = "com_bg_loding.png";
inline constexpr char kPicLoadingFailure[] = "com_bg_loding_failure.png";
inline constexpr char kPicHomeNormal[] = "com_bt_home_normal.png";
inline constexpr char kPicHomePressed[] = "com_bt_home_pressed.png";
inline constexpr char kPicGoodsPlaceholder[] = "com_bg__img_normal.png";
inline constexpr char kPicSheetPanel[] = "com_bg_tip.png";
inline constexpr char kPicSheetWhite[] = "com_bg_tip_whit.png";
inline constexpr char kPicSheetOption[] = "com_bt_tip_normal.png";
inline constexpr char kPicSheetOptionPressed[] = "com_bt_tip_pressed.png";
inline constexpr char kPicSheetClose[] = "com_ic_close_normal.png";
inline constexpr char kPicSheetClosePressed[] = "com_ic_close_pressed.png";
inline constexpr char kPicSegmentBar[] = "com_tab_tag.png";
inline constexpr char kPicSegmentLeft[] = "com_tab_tag_left_pressed.png";
inline constexpr char kPicSegmentRight[] = "com_tab_tag_right_pressed.png";
inline constexpr char kPicSegmentMiddle[] = "com_tab_tag_middle_pressed.png";

// User-defaults keys.
inline constexpr char kCartFrameKey[] = "cartFrame";
inline constexpr char kCartButtonCenterKey[] = "zuzoraCartButtonCenter";
// The cart count last read, by user code: what the badge keeps while a read fails.
inline constexpr char kCartCountKey[] = "zuzoraCartCount";

// Texts.
inline constexpr char kAddedToCart[] = "加入购物车成功";
inline constexpr char kAddToCartFailed[] = "加入购物车失败";
// The drawer's first row: the takeaway home itself.
inline constexpr char kAllCategories[] = "热门推荐";
// Lists load this many items per page.
inline constexpr int kPageSize = 15;
// A pull-down reloads this long after the pull.
inline constexpr double kPullReloadDelay = 0.5;

}  // namespace TakeawayMetrics
