#pragma once

// Geometry, colours and texts of the goods lists, the goods page, its comments and the search.
namespace TakeawayGoodsMetrics {

constexpr double kScreenWidth = 320;
constexpr double kGoodsRowHeight = 95;
constexpr int kMaxScore = 5;

// Colours (six hexadecimal digits).
constexpr char kListBackground[] = "efeeec";
constexpr char kPriceRed[] = "f34a2f";
constexpr char kPriceGrey[] = "9d9d9d";
constexpr char kSoldColour[] = "b2ab9b";
constexpr char kStarRed[] = "f44b2e";
constexpr char kStarGrey[] = "a6a6a6";
constexpr char kNameColour[] = "3b3b3b";
constexpr char kDescColour[] = "a0a0a0";
constexpr char kShopLineColour[] = "619952";

// A goods row (lists and search).
constexpr double kRowBackground[] = {0, 0, 320, 98};
constexpr double kRowIcon[] = {12, 12, 59, 59};
constexpr double kRowName[] = {77, 12, 200, 20};
constexpr double kRowDesc[] = {77, 32, 190, 15};
constexpr double kRowPrice[] = {80, 55, 180, 30};
constexpr double kSearchRowPrice[] = {80, 44, 180, 30};
constexpr double kSearchRowShop[] = {80, 73, 180, 15};
constexpr double kRowStars[] = {12, 77, 59, 14};
constexpr double kSearchRowStars[] = {12, 74, 59, 14};
constexpr double kRowPurchase[] = {269, 29, 41, 43};

// Business-key types of the file server.
constexpr int kUserAvatarType = 5;
constexpr int kProductIconType = 13;
constexpr int kProductDetailType = 14;

// The goods page.
constexpr double kSegmentInset = 7;
constexpr double kSegmentWidth = 306;
constexpr double kSegmentHeight = 28;
constexpr double kPostRowHeight = 213;
constexpr double kInfoRowHeight = 108;
constexpr double kShopRowHeight = 45;
constexpr double kNotesHeaderHeight = 45;
constexpr double kDescHeight = 20;
constexpr double kNotesHeight = 40;
constexpr double kDescExtra = 65;
constexpr int kSummaryLimit = 100;
constexpr double kCartStartExtra = 110;
constexpr double kSearchCartStartExtra = 106;

// The comments.
constexpr double kCommentHeaderHeight = 25;
constexpr double kCommentWidth = 240;
constexpr double kCommentFont = 14;
constexpr double kCommentMinHeight = 15;
constexpr double kCommentExtra = 55;
constexpr double kCommentExtraWithDepartment = 70;
constexpr double kCommentNameMaxWidth = 90;

// Delays in milliseconds.
constexpr int kPullDelayMs = 500;
constexpr int kShareDelayMs = 500;
constexpr int kHotWordStepMs = 100;

}  // namespace TakeawayGoodsMetrics
