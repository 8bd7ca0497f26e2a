/*
 * Holds the sizes, colours and times of the campus screens as compile-time constants. Colours are
 * six hex digits without a leading sign, and names ending in Ms or Seconds carry their unit. Being
 * inline, the constants can be included by many source files without duplicate definitions.
 */
#pragma once

// Geometry and colours of the campus screens (grades, timetable, loans, running count).
namespace CampusMetrics {

// Grades.
inline constexpr char kGradeColor[] = "279ff3";
inline constexpr char kGradeBackground[] = "f8f8f8";
inline constexpr double kGradeHeadHeight = 157;
inline constexpr double kGradeRowHeight = 46;
inline constexpr double kGradeSectionHeight = 36;
inline constexpr double kNewGradeFooterHeight = 120;
inline constexpr double kDetailFooterHeight = 80;
inline constexpr double kFooterButton[4] = {24, 72, 272, 37};
// Differs from kFooterButton only in its second value, 30 instead of 72.
inline constexpr double kLogoutButton[4] = {24, 30, 272, 37};
inline constexpr double kFooterButtonRadius = 3;
inline constexpr double kFooterButtonFont = 18;
inline constexpr double kShareButtonSize = 44;
// Head views.
inline constexpr double kHeadSideFont = 24;
inline constexpr double kHeadNameFont = 36;
inline constexpr double kHeadTipsFont = 18;
inline constexpr char kHeadNameColor[] = "ffc600";
inline constexpr char kHeadTipsColor[] = "a3d9ff";
inline constexpr double kHeadNameTop = 25;
inline constexpr double kHeadGap = 5;
// Rows and section heads.
inline constexpr double kCellFont = 15;
inline constexpr char kCellTextColor[] = "5c5c5c";
inline constexpr char kCellLineColor[] = "d0d0d0";
// Each column starts 5 after the previous one ends: 5 + 112 + 5 = 122, 122 + 60 + 5 = 187 and 187
// + 50 + 5 = 242. Widening one column means moving every start after it.
inline constexpr double kCourseX = 5, kCourseW = 112;
inline constexpr double kScoreX = 122, kScoreW = 60;
inline constexpr double kCreditX = 187, kCreditW = 50;
// kTypeInset is kTypeX plus the same gap of 5, so the two change together.
inline constexpr double kTypeX = 242, kTypeInset = 247;
inline constexpr char kSectionOtherColor[] = "abd67f";
inline constexpr double kSectionTop = 10, kSectionRowH = 26;
// Login boxes (grades and running count).
inline constexpr char kInputBorderColor[] = "d9d9d9";
inline constexpr char kInputTitleColor[] = "797979";
inline constexpr double kInputRow = 50;
inline constexpr double kInputTitleW = 64;
// Equals kInputTitleW plus 5, so a wider title needs a larger value here.
inline constexpr double kInputFieldX = 69;
inline constexpr double kInputFont = 15;

// Timetable and loans.
inline constexpr double kAcademicFont = 14;
inline constexpr double kPeriodWidth = 95;
inline constexpr double kCourseWidth = 206;
inline constexpr double kAcademicTimeoutSeconds = 100;
// Milliseconds, unlike the timeout above; AcademicHud divides by 1000 because its indicator takes
// seconds.
inline constexpr double kFailureShowMs = 1000;

// Running count.
inline constexpr char kHeraldTextColor[] = "767676";
inline constexpr char kHeraldLinkColor[] = "41abbb";
inline constexpr char kCountColor[] = "f2a057";
inline constexpr double kCountSize = 130;
inline constexpr int kFullTermCount = 45;
inline constexpr double kCountAnimationMs = 500;

}  // namespace CampusMetrics
