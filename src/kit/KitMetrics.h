/*
 * Gives the kit views one place for their sizes, times, colours and fixed texts, so that several
 * views can share a value. Nothing here is computed: many numbers are sums or differences of their
 * neighbours, written out by hand, and a change to one has to be carried to the others. Some
 * values also feed the constants of namespace notices, where a change moves those dialogs too.
 * Being inline constexpr, each constant can be included from many sources without a duplicate
 * definition.
 */
#pragma once

// Geometry, timing and colours of the shared kit views, in points, seconds and hex colour text.
namespace kit {

// Colours (six hexadecimal digits).
inline constexpr const char* kThemeColor = "00a0e9";
// Colours carry no leading # and no alpha; where a view needs translucency, a separate alpha
// constant stands beside its sizes.
inline constexpr const char* kControllerBackgroundColor = "ededed";
inline constexpr const char* kSeparatorColor = "dddddd";
inline constexpr const char* kSheetTitleColor = "686868";
inline constexpr const char* kNoticeNameColor = "d8ff63";
inline constexpr const char* kSearchBarBackgroundColor = "c9c9c9";
inline constexpr const char* kTopBarTintColor = "d0fff4";
inline constexpr const char* kSwitchTitleColor = "a2a2a2";

// Label helpers.
inline constexpr double kDefaultLabelFontSize = 16;

// Toast.
inline constexpr double kTipWidth = 220;
// The toast's 220 less a padding of 10 on both sides: 220 - 2 * 10 = 200. Change the three
// together.
inline constexpr double kTipTextWidth = 200;
inline constexpr double kTipTextMaxHeight = 500;
inline constexpr double kTipPadding = 10;
// Between two toasts up at once, the later standing clear of the earlier.
inline constexpr double kTipStackGap = 8;
inline constexpr double kTipFontSize = 20;
inline constexpr double kTipCornerRadius = 8;
inline constexpr double kTipBackgroundAlpha = 0.7;
inline constexpr double kTipDuration = 1.6;
// Reading a toast: a second to notice it, then six characters a second.
inline constexpr double kTipNoticeSeconds = 1;
// At this rate a text of 12 characters takes 1 + 12 / 6 = 3 seconds to read.
inline constexpr double kTipReadCharsPerSecond = 6;
inline constexpr double kTipFadeDuration = 0.4;
inline constexpr double kTipHiddenAlpha = 0.1;
// A plain char string holding non-ASCII text, so code that turns it into a QString has to decode
// it as UTF-8, not Latin-1.
inline constexpr const char* kNetworkFailText = "网络异常, 请稍后再试";

// Progress indicator.
inline constexpr double kActivityMinShowTime = 0.3;
// The longest the indicator stays up after its latest show: a little past the deadline of the
// requests and Thrift calls it covers (60 s), whose failure normally takes it down first.
inline constexpr double kActivityMaxShowTime = 65;
inline constexpr double kActivityFadeDuration = 0.3;
inline constexpr double kActivityBoxSize = 80;
inline constexpr double kActivityBoxCornerRadius = 8;
inline constexpr double kActivityBoxAlpha = 0.8;
inline constexpr double kActivityLabelFont = 14;
inline constexpr double kActivityLabelHeight = 24;
inline constexpr double kActivityLabelMargin = 12;

// Confirmation dialog and its card.
inline constexpr double kAlertDimAlpha = 0.5;
// Also the card width of the notices dialogs. Their text widths and button positions are plain
// numbers worked out for 250 and do not follow a change made here.
inline constexpr double kAlertBoxWidth = 250;
inline constexpr double kAlertCardMinHeight = 156;
inline constexpr double kAlertCardCornerRadius = 3;
inline constexpr double kAlertTitleRowHeight = 39;
inline constexpr double kAlertSeparatorHeight = 0.5;
// The width left between equal side margins: 250 - 2 * 14 = 222, with 14 being kAlertContentX.
inline constexpr double kAlertContentWidth = 222;
inline constexpr double kAlertMinBoxHeight = 181;
// The threshold and the extra height meet at the minimum box height: 65 + 116 = 181. Content of
// exactly 65 therefore gives the same box by either rule, and the height does not jump there. Keep
// the sum equal when changing one of the three.
inline constexpr double kAlertTallContentThreshold = 65;
inline constexpr double kAlertBoxExtraHeight = 116;
inline constexpr double kAlertTitleX = 4;
// Equal margins of 4 on both sides: 4 + 242 + 4 = 250.
inline constexpr double kAlertTitleWidth = 242;
inline constexpr double kAlertContentX = 14;
// Ten points below the title row, which is 39 high.
inline constexpr double kAlertContentY = 49;
inline constexpr double kAlertButtonBottom = 43;
inline constexpr double kAlertDoneX = 32;
// The first button ends at 32 + 92 = 124, which leaves a gap of 8 before this one; this one ends
// at 224, inside the 250 of the box.
inline constexpr double kAlertCancelX = 132;
inline constexpr double kAlertButtonWidth = 92;
inline constexpr double kAlertButtonHeight = 33;
inline constexpr double kAlertTitleFontSize = 16;
inline constexpr double kAlertContentFontSize = 14;
inline constexpr double kAlertButtonCapVertical = 11;
inline constexpr double kAlertButtonCapHorizontal = 10;
inline constexpr double kAlertFadeDuration = 0.3;
inline constexpr const char* kAlertDoneTitle = "是";
inline constexpr const char* kAlertCancelTitle = "否";

// Action list.
inline constexpr double kSheetX = 35;
// With 35 points on both sides the list fills a width of 320: 35 + 250 + 35. On another width a
// fixed x of 35 does not centre it.
inline constexpr double kSheetWidth = 250;
inline constexpr double kSheetRowHeight = 40;
inline constexpr double kSheetFontSize = 13;
inline constexpr double kSheetCornerRadius = 3;
inline constexpr double kSheetMaskAlpha = 0.3;
inline constexpr int kSheetBadgeTag = 300;
inline constexpr double kSheetBadgeX = 160;
inline constexpr double kSheetBadgeY = 5;
inline constexpr double kSheetBadgeWidth = 20;
inline constexpr double kSheetBadgeHeight = 21;
inline constexpr double kSheetBadgeGap = 5;
inline constexpr double kSheetBadgeFontSize = 15;
inline constexpr double kSheetBadgeTitleInset = 2;

// Notice banner.
inline constexpr double kNoticeTop = 20;
inline constexpr double kNoticeHeight = 100;
inline constexpr double kNoticeSlideDuration = 0.4;
inline constexpr double kNoticeCountDown = 8;
inline constexpr double kNoticeLineAlpha = 0.2;
inline constexpr double kNoticeFontSize = 14;
inline constexpr double kNoticeInset = 10;
inline constexpr double kNoticeNameHeight = 16;
inline constexpr double kNoticeButtonY = 26;
inline constexpr double kNoticeButtonHeight = 50;
// The name line takes 10 + 16 = 26 points, and the content starts another 10 below that. It ends
// at 36 + 35 = 71, within the banner's 100.
inline constexpr double kNoticeContentY = 36;
inline constexpr double kNoticeContentHeight = 35;
inline constexpr double kNoticeArrowBottom = 25;
inline constexpr double kNoticeArrowHeight = 20;

// Search bar.
inline constexpr double kSearchBoxCapVertical = 13;
inline constexpr double kSearchBoxCapHorizontal = 23;
inline constexpr double kSearchFontSize = 14;
inline constexpr double kSearchButtonWidth = 40;
inline constexpr double kSearchButtonInset = 5;
inline constexpr double kSearchButtonRightMargin = 50;
inline constexpr double kSearchBoxInsetX = 10;
inline constexpr double kSearchBoxInsetY = 5;
inline constexpr double kSearchFieldInsetX = 15;
inline constexpr double kSearchHiddenAlpha = 0.3;
inline constexpr double kSearchAnimation = 0.3;

// Tab strip.
inline constexpr double kTopBarLine = 0.5;
inline constexpr double kTopBarUnderlineHeight = 2;
// The underline's own 2 points plus the 0.5 of the strip's line, so that the underline rests on
// the line instead of covering it.
inline constexpr double kTopBarUnderlineBottom = 2.5;
inline constexpr double kTopBarUnderlineWidth = 80;
inline constexpr double kTopBarFontSize = 15;
inline constexpr double kTopBarAnimation = 0.1;

// Date-picker popup.
inline constexpr double kDatePopupDefaultHeight = 460;
inline constexpr double kDatePopupWidth = 320;
inline constexpr double kDatePopupToolbarHeight = 44;
inline constexpr double kDatePopupPickerHeight = 216;
// Toolbar and picker stacked: 44 + 216 = 260.
inline constexpr double kDatePopupContainerHeight = 260;
inline constexpr double kDatePopupDimAlpha = 0.7;
inline constexpr double kDatePopupGrey = 0.5;
inline constexpr double kDatePopupAnimation = 0.3;
inline constexpr double kDatePopupToolbarButtonWidth = 60;
inline constexpr const char* kDatePopupCancel = "取消";
inline constexpr const char* kDatePopupDone = "确定";

// Switch.
inline constexpr double kSwitchWidth = 77;
inline constexpr double kSwitchHeight = 27;
inline constexpr double kSwitchFontSize = 15;
inline constexpr double kSwitchAnimation = 0.2;

// Segmented control.
inline constexpr double kSegmentFontSize = 14;

// Image helpers.
inline constexpr long long kUploadShrinkThresholdBytes = 204800;
// The threshold above is 200 * 1024 bytes. This limit is in length units and concerns the shorter
// side, so the longer side of a picture may exceed 800.
inline constexpr double kUploadMaxShortSide = 800;
inline constexpr double kUploadJpegQuality = 0.3;
// The notices dialogs take their tall-screen limit from this constant, so a change here reaches
// beyond the image helpers.
inline constexpr double kTallScreenHeight = 568;
inline constexpr double kNavigationAreaHeight = 64;

}  // namespace kit
