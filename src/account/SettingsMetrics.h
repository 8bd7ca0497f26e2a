#pragma once

// Geometry, fonts and colours of the settings pages.
namespace SettingsMetrics {

// Rows drawn on group backgrounds: the background inset from the cell's sides, the title from it.
constexpr double kRowInset = 4;
constexpr double kTitleInset = 10;
constexpr double kTitleFont = 16;

// The settings list.
constexpr double kSettingsRowHeight = 51;
constexpr double kLogoutRowHeight = 46;
constexpr double kFirstHeaderHeight = 8;
constexpr double kHeaderHeight = 4;
constexpr double kBadgeWidth = 28;
constexpr double kBadgeHeight = 16;
constexpr double kBadgeTop = 10;
constexpr double kBadgeGap = 5;
constexpr double kLogoutButton[4] = {5, 0, 310, 46};
constexpr double kLogoutFont = 18;
constexpr double kButtonCapV = 11;
constexpr double kButtonCapH = 10;

// The message and reminder pages.
constexpr double kNewsRowHeight = 50;
constexpr double kSwitchRightInset = 10;
constexpr double kNewsFirstHeaderHeight = 33;
constexpr double kNewsHeaderHeight = 29;
constexpr double kNoticeHeaderHeight = 8;
constexpr double kHeadBarHeight = 25;
constexpr double kHeadImageInset = 4;
constexpr double kHeadTextLeft = 14;
constexpr double kHeadTextFont = 12;
constexpr char kHeadTextColor[] = "4b575b";
constexpr double kHeadCapV = 12;
constexpr double kHeadCapH = 17;

// The privacy page.
constexpr double kPrivacyRowHeight = 51;
constexpr double kPrivacyHeaderHeight = 30;
constexpr double kPrivacyHeaderImage[4] = {4, 5, 312, 25};
constexpr double kPrivacyHeaderText[4] = {14, 5, 272, 25};
constexpr char kPrivacyHeaderColor[] = "4d575b";
constexpr double kPrivacyHeaderCapV = 17;
constexpr double kPrivacyHeaderCapH = 12;
constexpr double kSwitchCellRightInset = 20;
constexpr double kCellLabelLeft = 14;
constexpr double kCellLabelWideWidth = 140;

// The night-mode page.
constexpr double kNightRowTop = 13;
constexpr double kNightRowInset = 10;
constexpr double kNightRowHeight = 46;
constexpr double kNightTitle[4] = {20, 13, 120, 46};
constexpr char kNightTitleColor[] = "4a4a4a";
constexpr double kNightSwitchRightInset = 20;
constexpr double kNightDim = 0.6;
constexpr double kNightBrighten = 1.6;

// The about page.
constexpr double kLogoTop = 19;
constexpr double kEditionGap = 15;
constexpr double kEdition[3] = {124, 73, 19};  // x, width, height
constexpr double kEditionFont = 10;
constexpr double kSloganGap = 10;
constexpr double kSloganBG[3] = {25, 270, 156};  // x, width, height
constexpr double kSloganLeft = 48;
constexpr double kSloganTop = 45;
constexpr double kSloganHeight = 80;
constexpr double kSloganFont = 11;
constexpr double kSloganLineSpace = 3;
constexpr char kSloganColor[] = "666666";
constexpr double kCopyrightBottom = 15;
constexpr double kCopyrightFont = 7;
constexpr char kCopyrightColor[] = "dddddd";

}  // namespace SettingsMetrics
