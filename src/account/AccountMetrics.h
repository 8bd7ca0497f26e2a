#pragma once

// Geometry and colours of the account screens (points on the 320-point-wide screen).
namespace AccountMetrics {
// Login chooser.
inline constexpr double kLogoX = 75;
inline constexpr double kLogoY = 55;
inline constexpr double kLogoHeight = 170;
inline constexpr double kChooserButtonX = 40;
inline constexpr double kChooserButtonHeight = 40;
inline constexpr double kChooserPlatformY = 275;
inline constexpr double kChooserCommunityY = 335;
inline constexpr char kChooserTitleColor[] = "2089d3";
// Login forms.
inline constexpr double kFormBoxX = 40;
inline constexpr double kFormBoxY = 40;
inline constexpr double kFormBoxHeight = 100;
inline constexpr double kFormFieldHeight = 50;
inline constexpr double kFormFieldInset = 10;
inline constexpr double kFormButtonGap = 20;
inline constexpr double kFormButtonHeight = 40;
inline constexpr double kForgetX = 115;
inline constexpr double kForgetGap = 25;
inline constexpr char kFormBackground[] = "f3f3f3";
inline constexpr char kFormBorder[] = "d9d9d9";
inline constexpr char kForgetColor[] = "a9a9a9";
inline constexpr char kForgetUnderline[] = "aca06b";
// While the keyboard is up the form's content is this high and scrolled this far.
inline constexpr double kKeyboardContentHeight = 540;
inline constexpr double kKeyboardContentOffset = 20;
inline constexpr double kKeyboardSlideSeconds = 0.3;
// Password fields hold at most 15 UTF-16 units while typing.
inline constexpr int kPasswordTypingLimit = 16;
// Community account for a campus login.
inline constexpr double kImproveHeadSize = 85;
inline constexpr double kImproveBoxWidth = 240;
inline constexpr double kImproveBoxHeight = 80;
inline constexpr char kImproveTextColor[] = "545b5e";
inline constexpr char kImproveLineColor[] = "f0f0f0";
// While the keyboard is up the content grows by this much.
inline constexpr double kImproveKeyboardExtra = 260;
// Password retrieval.
inline constexpr double kRetrieveX = 45;
inline constexpr double kRetrieveWidth = 231;
}  // namespace AccountMetrics
