#pragma once

// Geometry, colours, texts and resource names shared by the screen base classes, the navigation
// bar, the pull-to-refresh list and its header. Sizes are in points on the 320-point-wide screen,
// durations in seconds, colours six hexadecimal digits.

namespace ScreenMetrics {

// Screen frame.
inline constexpr double kScreenWidth = 320;
inline constexpr double kStatusStripHeight = 20;
inline constexpr double kNavBarHeight = 44;
inline constexpr double kTabBarHeight = 50;
inline constexpr double kMinimumNewStyleSystemVersion = 7;

// Navigation bar.
inline constexpr char kNavBarDefaultBackground[] = "55c7a4";
inline constexpr double kNavBarTitleFontSize = 22;
inline constexpr double kNavBarSlotMargin = 3;
inline constexpr double kNavBarTitleMinimumLeft = 60;
inline constexpr double kNavBarTitleGap = 11;
inline constexpr double kNavBarTitleRightReserve = 60;
inline constexpr double kNavBarTitleBeforeRightButton = 2;
inline constexpr double kNavBarTitleViewCenterX = 100;
inline constexpr double kNavBarTitleViewRaise = 2;
inline constexpr double kImageBarLeftX = 0;
inline constexpr double kImageBarLeftY = 3.5;
inline constexpr double kImageBarLeftWidth = 43;
inline constexpr double kImageBarLeftHeight = 37;
inline constexpr double kBarButtonFontSize = 16;
inline constexpr double kSetBGButtonFontSize = 14;

// Reload button and blank label.
inline constexpr double kReloadTitleFontSize = 14;
inline constexpr double kReloadTitleWhite = 0.62;
inline constexpr double kBlankLabelFontSize = 16;

// Pull-down refresh header.
inline constexpr double kRefreshThreshold = 65;
inline constexpr double kRefreshLoadingInset = 60;
inline constexpr double kRefreshBackgroundHeight = 400;
inline constexpr double kRefreshArrowTurnDuration = 0.18;
inline constexpr double kRefreshOpenDuration = 0.2;
inline constexpr double kRefreshCloseDuration = 0.3;
inline constexpr double kRefreshFadeDuration = 0.25;
inline constexpr char kRefreshTextColor[] = "a4a4a4";
inline constexpr double kRefreshShadowWhite = 0.9;
inline constexpr double kRefreshLightShadowWhite = 0.1;
inline constexpr double kRefreshDateFontSize = 12;
inline constexpr double kRefreshStatusFontSize = 13;
inline constexpr char kRefreshSound[] = "刷新";
inline constexpr char kRefreshSoundType[] = "wav";

// Pull-to-refresh list and its load-more footer.
inline constexpr double kPullDownSafetyFinishSeconds = 10;
inline constexpr double kLoadMoreHeight = 42;
inline constexpr double kLoadMoreFontSize = 12;
inline constexpr char kLoadMoreTitleColor[] = "949494";
inline constexpr double kLoadMoreCapInset = 9;
inline constexpr double kLoadMoreDefaultIndentation = 5;
inline constexpr double kLoadMoreMaximumIndentation = 140;
inline constexpr double kLoadMoreVerticalInset = 4;
inline constexpr double kLoadMoreSpinnerLeft = 20;
inline constexpr double kLoadMoreSpinnerSize = 20;
// Any always-reachable public web host will do for the footer's reachability probe.
inline constexpr char kReachabilityProbeHost[] = "www.example.com";

// Location map screen.
inline constexpr double kMapSpanDegrees = 0.05;

}  // namespace ScreenMetrics
