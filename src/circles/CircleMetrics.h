#pragma once

// Geometry, colours and picture names of the circle page and its small views, in points on the
// 320-point-wide screen; durations in seconds.
namespace CircleMetrics {

inline constexpr double kScreenWidthPoints = 320;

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

// The circle page's header (the chat-room row) and its navigation group.
namespace CircleMetrics {

inline constexpr double kHeaderRowHeight = 123;  // with a chat room
inline constexpr double kHeaderRowHeightNoRoom = 75;
inline constexpr double kHeaderBgHeight = 122;
inline constexpr double kIconX = 10, kIconY = 10, kIconSize = 55, kIconRadius = 6;
inline constexpr double kDescX = 75, kDescY = 8, kDescW = 235, kDescH = 36;
inline constexpr double kOwnerIconY = 50, kOwnerIconSize = 12;
inline constexpr double kOwnerNameX = 90, kOwnerNameY = 48, kOwnerNameW = 130, kOwnerNameH = 15;
inline constexpr double kMemberX = 220, kMemberW = 90;
inline constexpr double kChatX = 10, kChatY = 75, kChatW = 300, kChatH = 40;
inline constexpr double kChatBadgeSize = 12;
inline constexpr double kChatFont = 18;
inline constexpr double kChatLeftCap = 19;
inline constexpr double kNoticeInset = 10;
inline constexpr double kNoticeExtraWidth = 60;
inline constexpr double kNoticeEndGap = 50;
inline constexpr double kNoticeDelay = 1.0;
inline constexpr double kNoticeSpeed = 80;  // points per second
inline constexpr double kNoticeRepeats = 999999;
inline constexpr double kDescFont = 14, kOwnerFont = 12;
inline constexpr char kHeaderTextColour[] = "204f5c";
inline constexpr char kRowSelectedColour[] = "efefef";
inline constexpr double kNavGroupWidth = 88, kNavButtonSize = 44;
inline constexpr double kBadgeSize = 18, kBadgeCap = 4;
inline constexpr double kHeaderOverlap = 3;

// Section 1: order tabs, count row, sticky rows, empty row.
inline constexpr double kTabsHeight = 32, kTabsHeaderHeight = 30;
inline constexpr double kTabX[3] = {0, 107, 213};
inline constexpr double kTabW[3] = {107, 106, 107};
inline constexpr double kTabFont = 12;
inline constexpr char kTabColour[] = "797979";
inline constexpr char kTabSelectedColour[] = "47abbb";
inline constexpr double kTabBarY = 29, kTabBarW = 106, kTabBarH = 3;
inline constexpr char kTabBarColour[] = "daeef1";
inline constexpr int kTabsTag = 2000, kTabReplyTag = 2200, kTabPostTimeTag = 2100, kTabBestTag = 2300,
                     kTabBarTag = 2500, kCountLabelTag = 2400;
inline constexpr double kCountRowHeight = 30, kCountRowHeightNoSticks = 20;
inline constexpr double kCountLabelY = 7, kCountLabelH = 15, kCountFont = 13;
inline constexpr char kCountColour[] = "a0a0a0";
inline constexpr double kStickRowHeight = 55;
inline constexpr double kEmptyRowHeight = 185;
inline constexpr double kEmptyRowOffset = 50;

// The reload button under the bar after a failed load.
inline constexpr double kReloadTopNewStyle = 64, kReloadTopOldStyle = 44;

}  // namespace CircleMetrics
