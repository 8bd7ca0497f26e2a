#pragma once

// Geometry, colours and picture names of the circle page and its small views, in points on the
// 320-point-wide screen; durations in seconds.
namespace CircleMetrics {

// The bar of a circle screen that draws its own.
inline constexpr double kCommonBarWidth = 320;
inline constexpr double kCommonBarHeight = 50;

// The floating join button.
inline constexpr double kJoinX = 265;
inline constexpr double kJoinY = 270;
inline constexpr double kJoinSize = 55;
inline constexpr double kJoinDragThreshold = 15;  // a touch moving this far or less is a tap
inline constexpr double kJoinTopMargin = 20;
inline constexpr double kJoinFollowDuration = 0.03;
inline constexpr double kJoinSnapDuration = 0.3;
inline constexpr char kJoinImage[] = "circle_ic_add_normal";
inline constexpr char kJoinImageSelected[] = "circle_ic_add_select";

// The sticky-post row.
inline constexpr double kTopTitleX = 15, kTopTitleY = 10, kTopTitleW = 250, kTopTitleH = 18;
inline constexpr double kTopDescY = 30, kTopDescH = 15;
inline constexpr double kTopEssenceX = 263, kTopStickX = 285, kTopIconY = 10, kTopIconSize = 18;
inline constexpr double kTopTitleFont = 16, kTopDescFont = 13;
inline constexpr char kTopDescColour[] = "797979";
inline constexpr char kTopEssenceImage[] = "com_ic_posts_elite";
inline constexpr char kTopStickImage[] = "com_ic_posts_supportl";
inline constexpr double kTopBackgroundInset = 4;

}  // namespace CircleMetrics
