#pragma once

#include "platform/Image.h"
#include "platform/Label.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

// The texts of the shop pages: star ratings, prices, order terms, category headings and the
// shop's telephone numbers.
namespace shoptext {

inline QString qs(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

// A colour of the pages ("rrggbb").
QColor colour(const char* hex);
// The pictured background of the information and comment rows, stretched between 4-point caps at
// top and bottom.
pf::Image rowBackground(const char* name);

// The five stars of every rating.
QString fiveStars();
// A score as whole coloured stars: 0 to 5 (anything below is 0, anything above 5).
int clampedStars(long long score);
// The run that colours the first `score` stars (clamped) "f44b2e", starting at `start`; none for 0.
QList<pf::Label::Run> starRuns(long long score, int start = 0);

// "¥%2.2f", or "¥ %2.2f" with the blank after the sign.
QString price(double amount, bool blankAfterSign = false);

// A text with coloured runs.
struct Styled {
    QString text;
    QList<pf::Label::Run> runs;
};

// The shop's rating: the five stars, and " (n)" with the number of comments when there are any;
// the first `star` stars in red, in the bold font of size 10.
Styled shopRating(int star, int commentCount);
// "起送价 : ¥5.00          配送 : 30分钟", both values in red.
Styled orderTerms(double floorAmount, int minutes);

// The markup of a menu category's heading: its name between dashes, with a link "更多 >>" when the
// category has goods; "全部" for a category without a name.
QString categoryHeading(const QString& name, bool hasGoods);

// The telephone numbers of a shop's telephone text ("a,b" → a, b); none for an empty text.
QStringList phones(const QString& telephone);
// The number the map's callout shows: the whole text without ",", else the part before it.
QString firstPhone(const QString& telephone);

}  // namespace shoptext
