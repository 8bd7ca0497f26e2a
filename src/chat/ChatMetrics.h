#pragma once

// Geometry, fonts and colours of the chat screens and cells, in points and hex colour text.
namespace chat {

// Bubbles.
inline constexpr double kAvatarSize = 46;
inline constexpr double kOwnAvatarX = 255;
inline constexpr double kOtherAvatarX = 15;
inline constexpr double kAvatarY = 3;
inline constexpr double kTextWidth = 185;
inline constexpr double kTextFontSize = 14;
inline constexpr double kTextLineSpace = 2;
inline constexpr double kCapsuleFontSize = 10;
inline constexpr double kMarkWidth = 43;
inline constexpr double kMinTextRowHeight = 35;
inline constexpr const char* kCapsuleTextColor = "d9d9d9";
inline constexpr const char* kOwnerNameColor = "ffe156";
inline constexpr const char* kManagerNameColor = "78f1ff";
inline constexpr const char* kMentionColor = "006cff";

// Pictures and voice.
inline constexpr double kThumbMaxWidth = 200;
inline constexpr double kThumbMaxHeight = 240;
inline constexpr double kThumbPlaceholderHeight = 72;
inline constexpr double kVoiceButtonWidth = 90;
inline constexpr double kVoiceButtonHeight = 30;
inline constexpr int kDefaultAudioSeconds = 30;

// System cards.
inline constexpr double kCardTextWidth = 205;
inline constexpr double kCardLinkMeasureWidth = 185;
inline constexpr double kCardBubbleWidth = 230;
inline constexpr double kActivityPosterHeight = 82.56807;
inline constexpr double kSubjectPosterHeight = 133.68983;
inline constexpr const char* kCardTipColor = "b4b4b4";
inline constexpr const char* kCardSummaryColor = "545b5e";
inline constexpr const char* kCardPriceColor = "686868";
inline constexpr const char* kCardLinkColor = "689f8b";

// Conversation rows.
inline constexpr double kConversationRowHeight = 70;
inline constexpr const char* kRowDetailColor = "797979";
inline constexpr const char* kRowSelectedColor = "efefef";
inline constexpr const char* kRowLineColor = "dddddd";
// The words above the conversations while the list could not be read.
inline constexpr double kListUnreadHeight = 44;
inline constexpr double kListUnreadFontSize = 14;
inline constexpr const char* kListUnreadColor = "797979";

// The chat screen and its input bar.
inline constexpr const char* kChatBackgroundColor = "9db5bb";
inline constexpr const char* kBarColor = "dfdfdf";
inline constexpr double kBarHeight = 48;
inline constexpr double kFirstRecordingMs = 1500;
inline constexpr const char* kGreetingDateColor = "d7d7d7";
inline constexpr const char* kGreetingFixedColor = "4e5a5d";

}  // namespace chat
