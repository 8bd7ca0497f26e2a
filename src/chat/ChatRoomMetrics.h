#pragma once

// Geometry and colours of the circle chat room, its notice banner, its moderation menu and the
// notice editor, in points and hex colour text.
namespace chatroom {

// The room.
inline constexpr double kListTopOverlap = 6;
inline constexpr double kInputWidth = 206;
inline constexpr double kJoinX = 26, kJoinY = 8, kJoinW = 268, kJoinH = 32, kJoinLeftCap = 20;
inline constexpr double kJumpX = 266, kJumpSize = 45, kJumpHalf = 22;
inline constexpr double kFollowDistance = 50;
inline constexpr qint64 kPullEndMs = 100;
inline constexpr double kMemberButtonSize = 44;

// The notice banner.
inline constexpr double kNoticeFolded = 16;
inline constexpr double kNoticeTextWidth = 280;
inline constexpr double kNoticeMeasureHeight = 1000;
inline constexpr double kNoticeFontSize = 12;
inline constexpr double kNoticeMissingText = 52;
inline constexpr double kNoticeMargins = 10 + 10 + 32;
inline constexpr double kNoticeTextX = 20, kNoticeTextY = 10;
inline constexpr double kNoticeCloseW = 40, kNoticeCloseH = 32;
inline constexpr const char* kNoticeTextColor = "4d575b";

// The moderation menu.
inline constexpr double kMenuX = 62, kMenuW = 196, kMenuBlock = 111;
inline constexpr double kMenuFirstH = 38, kMenuRowH = 35, kMenuLineX = 65, kMenuLineW = 190, kMenuLineH = 2;
inline constexpr double kMaskAlpha = 0.7;
inline constexpr const char* kMenuTitleColor = "4f4f4f";

// The notice editor.
inline constexpr const char* kEditorHeadColor = "d9e2e6";
inline constexpr const char* kEditorTipColor = "b4b4b4";
inline constexpr const char* kEditorCounterColor = "798b94";
inline constexpr const char* kEditorDateColor = "545b5e";
inline constexpr double kEditorFontSize = 16;
// The counter and the clear glyph share one button: the counter from its left edge, the glyph from
// kEditorGlyphLeft, with a gap between them whatever the count.
inline constexpr double kEditorClearW = 50, kEditorClearH = 20;
inline constexpr double kEditorCounterLeft = 3, kEditorGlyphLeft = 30, kEditorCounterGap = 2;

}  // namespace chatroom
