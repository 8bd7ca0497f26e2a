#pragma once

#include "kit/UIColorHex.h"

#include <QColor>
#include <QRectF>
#include <QString>

// Geometry, colours and texts of the screens that find people, in points.
namespace PeopleMetrics {

// The people lists by kind and the online users: rows of three tiles.
inline constexpr double kTileSize = 96.5;
inline constexpr double kTileX[3] = {7.5, 111.5, 215.5};
inline constexpr double kTileY = 7.5;
// A tile view reaches below its square by this much, where the caption lies (a view draws only
// inside its frame).
inline constexpr double kTileCaptionSpace = 25;
inline constexpr double kTileRowHeight = 104;
inline constexpr double kTileRowHeightWithCaption = 126;
inline constexpr double kEmptyRowHeight = 236;
inline constexpr double kBadge[4] = {-0.5, -0.5, 17, 37};
inline constexpr double kTileBar[4] = {0, 75.5, 96.5, 21};
inline constexpr double kTileOnline[4] = {4, 7, 8, 8};
inline constexpr double kTileName[4] = {15, 4, 60, 15};
inline constexpr double kTileNameFont = 14;
inline constexpr double kTileNameMaxWidth = 60;
inline constexpr double kTileGender[4] = {70, 0, 21, 22};
inline constexpr double kTileCertify[4] = {73, 4, 21, 21};
inline constexpr double kTileCaption[4] = {0, 98, 96.5, 20};
inline constexpr double kTileCaptionY = 101;
inline constexpr double kTileCaptionFont = 10;
inline constexpr double kTileCaptionMeasureFont = 11;
inline constexpr double kTileCaptionPadding = 15;
inline constexpr double kTileCaptionMaxText = 82;
inline constexpr double kTileCaptionWide = 97;
inline constexpr char kTileCaptionColor[] = "6c6c6c";
// The lists sit 5 points inside the content area.
inline constexpr double kListInset = 5;

// The person row of the searches.
inline constexpr double kFocusRowHeight = 80;
inline constexpr double kFocusAvatar[4] = {10, 10, 60, 60};
inline constexpr double kFocusCertify[4] = {55, 54, 21, 21};
inline constexpr double kFocusName[4] = {80, 10, 260, 20};
inline constexpr double kFocusInfo[4] = {80, 33, 260, 20};
inline constexpr double kFocusGender[4] = {2, 10, 21, 22};
inline constexpr double kFocusChatButton = 50;
inline constexpr double kFocusGenderGap = 6;
inline constexpr char kFocusInfoColor[] = "686868";
inline constexpr char kSeparatorColor[] = "dddddd";

// The find-friends hub.
inline constexpr double kSearchBarHeight = 40;
inline constexpr double kMenuRowHeight = 80;
inline constexpr double kNameRowHeight = 40;
inline constexpr char kNameColor[] = "15b4f1";

// The talent ranking.
inline constexpr double kDarenRowHeight = 80;

// The recommended follows.
inline constexpr double kFollowCardWidth = 64;
// Tall enough to hold the check box under the name (a view draws only inside its frame).
inline constexpr double kFollowCardHeight = 120;
inline constexpr double kFollowColumnStep = 74;
inline constexpr double kFollowRowStep = 138;
inline constexpr double kFollowLeft = 17;
inline constexpr double kFollowTop = 17;
inline constexpr double kFollowSecondRowExtra = 9;

inline constexpr char kNetworkFail[] = "网络异常, 请稍后再试";

// Reuse identifiers of the rows shared by several lists.
inline constexpr char kLaoxiangCellId[] = "laoxiangCell";
inline constexpr char kEmptyCellId[] = "emptyCell";

// A frame given as {x, y, width, height}.
inline QRectF rectOf(const double (&r)[4]) { return QRectF(r[0], r[1], r[2], r[3]); }
// A colour given as six hexadecimal digits.
inline QColor hex(const char* colour) { return UIColorHex::hexChangeFloat(QString::fromLatin1(colour)); }

}  // namespace PeopleMetrics
