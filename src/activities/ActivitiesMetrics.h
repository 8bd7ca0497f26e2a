/*
 * Collects fixed sizes, colours and durations, grouped by the screen that uses them. Being inline,
 * the values have a single definition shared by the source files that include them, so no separate
 * .cpp is needed.
 */
#pragma once

#include <QColor>

// Geometry and colours of the activity and live-event screens.
namespace ActivitiesMetrics {

// The activity list.
inline constexpr double kListRowHeight = 80;
// The share's preview: the poster's middle, this many pixels square.
inline constexpr int kShareThumbnailSide = 100;
inline constexpr double kPosterHeightTall = 224;  // screens taller than kTallScreen
inline constexpr double kPosterHeightShort = 136;
inline constexpr double kTallScreen = 480;

// The activity detail.
inline constexpr double kToolbarHeight = 44;
inline constexpr double kToolbarButtonWidth = 80;
inline constexpr double kTopBarHeight = 36;
inline constexpr double kHeaderHeight = 216;
inline constexpr double kFactRowHeight = 40;
inline constexpr double kPhotoRowHeight = 100;
inline constexpr double kCommentHeaderHeight = 22;
inline constexpr double kNoCommentRowHeight = 44;
inline constexpr double kPhotoSize = 60;
// Three thumbnails of kPhotoSize take 180 in width before any gaps.
inline constexpr int kPhotoThumbnails = 3;
inline const QColor kGreyText(0x8e, 0x8e, 0x8e);
inline const QColor kLine(0xdd, 0xdd, 0xdd);
inline const QColor kHeaderText(0x54, 0x5b, 0x5e);
// Given in decimal, unlike the hex colours around it; in hex it is 86, cc, 2a.
inline const QColor kToolbarHighlight(134, 204, 42);

// The live event.
inline constexpr double kTabStripHeight = 30;
inline constexpr double kIndicatorHeight = 3;
// Has a fraction, so sums with it should stay in double: an int would drop 0.6.
inline constexpr double kPosterRowHeight = 223.6;
inline constexpr double kPosterWidth = 320;
inline constexpr double kInfoRowHeight = 50;
inline constexpr double kEmptyPostsHeight = 236;
inline constexpr double kPostButtonSize = 50;
inline const QColor kLiveBackground(0xed, 0xed, 0xed);
inline const QColor kTabTitle(0x94, 0x94, 0x94);
inline const QColor kTabTitleSelected(0x17, 0x6a, 0x9c);
inline const QColor kIndicator(0xb6, 0xe0, 0xeb);
inline const QColor kVoteDescBackground(0xf9, 0xf9, 0xf9);
inline const QColor kVoteDescText(0x93, 0x9e, 0xa2);

// Shake to vote.
inline constexpr double kShakePromptHeight = 120;
// Twice this is 320, the same number as kPosterWidth, but the two constants are not linked.
inline constexpr double kShakeHalfWidth = 160;
// These three durations are in milliseconds and add up to 2500 when run one after another.
inline constexpr qint64 kShakeInMs = 1000;
inline constexpr qint64 kShakeStillMs = 500;
inline constexpr qint64 kShakeOutMs = 1000;

}  // namespace ActivitiesMetrics
