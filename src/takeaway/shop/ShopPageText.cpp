/*
 * Builds the shop pages' texts together with the runs that style parts of them. A run marks a
 * stretch by start and length in the finished string, so the offsets must follow any change of
 * wording. The telephone helpers split a comma-separated text.
 */
#include "takeaway/shop/ShopPageText.h"

#include "kit/UIColorHex.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"

#include <algorithm>

namespace shoptext {

namespace {
const char* const kRed = "f44b2e";

pf::Label::Run run(int start, int length, const QColor& color, std::optional<QFont> font = std::nullopt) {
    pf::Label::Run r;
    r.start = start;
    r.length = length;
    r.color = color;
    // Without a font hasFont is left alone, so the run carries just a colour.
    if (font) {
        r.font = *font;
        r.hasFont = true;
    }
    return r;
}
}  // namespace

QColor colour(const char* hex) { return UIColorHex::hexChangeFloat(QString::fromLatin1(hex)); }

pf::Image rowBackground(const char* name) {
    constexpr double kCap = 4;
    return pf::Image::named(QString::fromLatin1(name)).resizable(pf::EdgeInsets(kCap, 0, kCap, 0));
}

QString fiveStars() { return QStringLiteral("★★★★★"); }

// Clamps while the score is still a long long; narrowing first could turn a huge score into a
// small one.
int clampedStars(long long score) { return int(std::clamp<long long>(score, 0, 5)); }

QList<pf::Label::Run> starRuns(long long score, int start) {
    const int n = clampedStars(score);
    if (n == 0) return {};
    return {run(start, n, UIColorHex::hexChangeFloat(kRed))};
}

QString price(double amount, bool blankAfterSign) {
    // 5 gives "¥5.00". The minimum width of 2 never pads, since two decimals already take at least
    // four characters.
    return QString::fromUtf8(blankAfterSign ? "¥ " : "¥") + QString::asprintf("%2.2f", amount);
}

Styled shopRating(int star, int commentCount) {
    Styled out;
    out.text = commentCount <= 0 ? fiveStars() : QStringLiteral("%1 (%2)").arg(fiveStars()).arg(commentCount);
    // The font run covers all five stars with an invalid colour; the red run for the first stars
    // follows as a separate one. A rating of 3 with 12 comments reads "★★★★★ (12)" with red on
    // positions 0 to 2.
    out.runs << run(0, 5, QColor(), pf::Font::boldSystemFont(10));
    out.runs << starRuns(star);
    return out;
}

Styled orderTerms(double floorAmount, int minutes) {
    const QString amount = price(floorAmount);
    const QString time = QStringLiteral("%1分钟").arg(minutes);
    const QString head = QStringLiteral("起送价 : ");
    const QString middle = QStringLiteral("          配送 : ");
    Styled out;
    out.text = head + amount + middle + time;
    const QColor red = UIColorHex::hexChangeFloat(kRed);
    // The head has 6 characters, so "¥5.00" is the run from 6 with length 5. The time starts after
    // head, amount and middle together.
    out.runs << run(int(head.size()), int(amount.size()), red)
             << run(int(head.size() + amount.size() + middle.size()), int(time.size()), red);
    return out;
}

QString categoryHeading(const QString& name, bool hasGoods) {
    if (name.isEmpty()) return QStringLiteral("-%1-").arg(QStringLiteral("全部"));
    if (!hasGoods) return QStringLiteral("-%1-").arg(name);
    const QString more = QStringLiteral("更多");
    return QStringLiteral(
               "-%1- <a href=%2><u color='#f07965'><font size=13 color='#f07965'>%3 >></font></u></a>")
        .arg(name, more, more);
}

QStringList phones(const QString& telephone) {
    // Splitting an empty text would give a list with one empty number instead of an empty list.
    if (telephone.isEmpty()) return {};
    return telephone.split(QLatin1Char(','));
}

QString firstPhone(const QString& telephone) { return telephone.section(QLatin1Char(','), 0, 0); }

}  // namespace shoptext
