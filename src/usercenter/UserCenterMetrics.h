#pragma once

#include "userrows/UserHomeMetrics.h"

#include <QRectF>

// Geometry, fonts and colours of the user centre's lists, in points.
namespace UserCenterMetrics {

// The header row of both user-home pages keeps its own, read here as M::kHome...
using namespace UserHomeMetrics;

// A frame given as {x, y, width, height}.
inline QRectF rectOf(const double (&r)[4]) { return QRectF(r[0], r[1], r[2], r[3]); }

// People rows (fans, follows).
inline constexpr double kPersonRowHeight = 70;
inline constexpr double kPersonHeaderHeight = 8;
inline constexpr double kPersonRowInset = 4;
inline constexpr double kPersonIcon[] = {14, 10, 50, 50};
inline constexpr double kPersonIconRadius = 5;
inline constexpr double kPersonBadge[] = {51, 44, 21, 22};
inline constexpr double kPersonName[] = {74, 14, 105, 21};
inline constexpr double kPersonNameMaxWidth = 160;
inline constexpr double kPersonIntroduction[] = {74, 37, 160, 21};
inline constexpr double kPersonGender[] = {187, 15, 20, 20};
inline constexpr double kPersonGenderGap = 2;
inline constexpr double kPersonOperation[] = {238, 22, 67, 27};
inline constexpr double kPersonChat[] = {276, 10, 44, 34};
inline constexpr double kPersonNameFont = 16;
inline constexpr double kPersonIntroductionFont = 10;
inline constexpr double kPersonOperationFont = 14;
inline constexpr const char* kPersonIntroductionColor = "b4b4b4";
// Cap insets of the follow button's stretchable background.
inline constexpr double kPersonOperationCapV = 11;
inline constexpr double kPersonOperationCapH = 10;

// The points tip over the window after a login.
inline constexpr double kGradeTipDefaultFrame[] = {0, 0, 320, 480};
inline constexpr double kGradeTipShade = 0.1;  // white level of the shade
inline constexpr double kGradeTipShadeAlpha = 0.5;
inline constexpr double kGradeTipBoxWidth = 250;
inline constexpr double kGradeTipBoxHeight = 156;
inline constexpr double kGradeTipBoxRadius = 3;
inline constexpr double kGradeTipTitle[] = {0, 0, 250, 39};
inline constexpr double kGradeTipContent[] = {10, 47, 230, 55};
inline constexpr double kGradeTipComeon[] = {0, 102, 250, 52};
inline constexpr double kGradeTipTitleFont = 16;
inline constexpr double kGradeTipTextFont = 14;
inline constexpr int kGradeTipContentLines = 3;
inline constexpr double kGradeTipAppearFromAlpha = 0.1;
inline constexpr double kGradeTipAppearSeconds = 0.2;  // the platform's default animation length
inline constexpr double kGradeTipVisibleSeconds = 3.0;
inline constexpr double kGradeTipFadeSeconds = 0.4;
inline constexpr const char* kGradeTipLinkColor = "0000ee";

// The photo wall row and its slots.
inline constexpr int kWallPhotos = 4;
inline constexpr double kWallSlot = 68;
inline constexpr double kWallGap = 5;
inline constexpr double kWallFirstX = 15;
inline constexpr double kWallWords[] = {191, 20};
inline constexpr double kWallWordsRight = 20;
inline constexpr double kWallBorderWhite = 0.87;
inline constexpr double kWallButtonInset = 2;
inline constexpr double kWallActivity = 20;
inline constexpr double kWallCrop = 140;

// The visitors row.
inline constexpr double kVisitorCaption[] = {10, 0, 20, 25};  // x, y, width less, height
inline constexpr double kVisitorRuleY = 25;
inline constexpr double kVisitorRuleInset = 4;
inline constexpr double kVisitorBelowRule = 26;
inline constexpr double kVisitorArrow[] = {7, 10};
inline constexpr double kVisitorArrowX = 10;
inline constexpr double kVisitorStripInset = 24;
inline constexpr double kVisitorAvatar = 35;
inline constexpr double kVisitorAvatarY = 11;
inline constexpr double kVisitorStep = 45;
inline constexpr double kVisitorCaptionFont = 10;
inline constexpr double kVisitorEmptyFont = 16;
inline constexpr double kVisitorRuleWhite = 0.94;
inline constexpr const char* kVisitorCaptionColor = "b4b4b4";
inline constexpr const char* kVisitorEmptyColor = "b1b1b1";

// The home's rows.
inline constexpr double kHomePointsRow = 50;
inline constexpr double kHomeWallRow = 90;
inline constexpr double kHomeVisitorsRow = 86;
inline constexpr double kHomeSectionGap = 4;
inline constexpr double kHomeTabBar = 50;
inline constexpr double kHomeFooter = 10;
inline constexpr double kHomeReloadLess = 60;
inline constexpr double kHomePointsFont = 16;
inline constexpr int kHomeMaxMedals = 12;
inline constexpr double kHomeAnimation = 0.3;
inline constexpr const char* kHomePointsColor = "545b5e";

// The order row.
inline constexpr double kOrderRowX = 4;
inline constexpr double kOrderRowWidth = 312;
inline constexpr double kOrderFont = 14;
inline constexpr const char* kOrderColor = "555b5b";

// The background setter and its mask.
inline constexpr double kTrimBand[] = {320, 160};
inline constexpr double kTrimInitialY = 95;
inline constexpr double kTrimShade = 0.1;
inline constexpr double kTrimShadeAlpha = 0.6;
inline constexpr double kTrimButtonsHeight = 60;
inline constexpr double kTrimCancel[] = {28, 55, 122, 46};  // x, distance of y from the bottom, w, h
inline constexpr double kTrimDoneX = 170;
inline constexpr double kTrimCaps[] = {11, 10, 11, 10};
inline constexpr double kTrimFadeIn = 0.25;
inline constexpr double kTrimFadeOut = 0.3;
inline constexpr double kTrimStartAlpha = 0.1;
inline constexpr double kTrimJpegQuality = 0.3;
inline constexpr double kTrimStatusBar = 20;

// The alternative header with the avatar upload.
inline constexpr double kMoreClip[] = {0, -400, 320, 560};
inline constexpr double kMoreBackground[] = {0, 400, 320, 160};
inline constexpr double kMoreStrip[] = {0, 105, 320, 55};
inline constexpr double kMoreHead[] = {8, 73, 64, 64};
inline constexpr double kMoreBadge[] = {53, 113, 21, 21};
inline constexpr double kMoreName[] = {83, 108, 100, 18};
inline constexpr double kMoreGender[] = {165, 106, 15, 18};
inline constexpr double kMoreGenderAfter = 88;
inline constexpr double kMoreGenderY = 108;
inline constexpr double kMoreNameMaxWidth = 180;
inline constexpr double kMoreLevel[] = {8, 142, 64, 15};
inline constexpr double kMoreSignature[] = {83, 127, 200, 15};
inline constexpr double kMoreDepartment[] = {83, 142, 200, 15};
inline constexpr double kMoreArrow[] = {303, 127, 7, 10};
inline constexpr const char* kMoreLevelColor = "47b1dc";
inline constexpr const char* kMoreTextColor = "4d575b";

}  // namespace UserCenterMetrics
