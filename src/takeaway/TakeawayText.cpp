/*
 * Composes the strings of the takeaway rows together with the runs that colour and size parts of
 * them. Each Styled result pairs a text with runs given as start and length into that same text,
 * so a change to the wording or the spacing has to keep the offsets in step. Characters without a
 * run keep the look of the label itself. The functions hold no state; they take plain values and
 * leave the drawing to the label.
 */
#include "takeaway/TakeawayText.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "takeaway/TakeawayMetrics.h"

#include <QtGlobal>

using namespace TakeawayMetrics;

namespace TakeawayText {

namespace {

constexpr int kStarCount = 5;
constexpr char kStrikeColor[] = "9d9d9d";
constexpr char kSoldColor[] = "b2ab9b";
constexpr double kStrikeAlpha = 0.7;
// How far a label that shrinks its text to fit may go.
constexpr double kShrinkScale = 0.5;

QColor textColor(const char* hexText) { return UIColorHex::hexChangeFloat(QString::fromLatin1(hexText)); }

pf::Label::Run run(int start, int length, const QColor& color) {
    pf::Label::Run r;
    r.start = start;
    r.length = length;
    r.color = color;
    return r;
}

pf::Label::Run fontRun(int start, int length, const QColor& color, const QFont& font) {
    pf::Label::Run r = run(start, length, color);
    r.font = font;
    r.hasFont = true;
    return r;
}

}  // namespace

QString stars() { return QStringLiteral("★★★★★"); }

int clampedStars(int score) { return qBound(0, score, kStarCount); }

Styled starText(int score, const QFont* starFont) {
    Styled out{stars(), {}};
    const int red = clampedStars(score);
    if (starFont) {
        // A score of 3 gives a red run over stars 0 to 2 and a grey one over 3 and 4. At 0 or 5
        // one of the two would be empty and is left out.
        if (red > 0) out.runs << fontRun(0, red, textColor(kStarColor), *starFont);
        if (red < kStarCount) out.runs << fontRun(red, kStarCount - red, textColor(kCommentGrey), *starFont);
    } else if (red > 0) {
        // Without a font only the red stars get a run; the rest keep the label's own colour.
        out.runs << run(0, red, textColor(kStarColor));
    }
    return out;
}

// 3.5 becomes "¥3.50". The width of 2 never pads, since two decimals already take four characters.
QString price(double yuan) { return QString::asprintf("¥%2.2f", yuan); }

QString spacedPrice(double yuan) { return QString::asprintf("¥ %2.2f", yuan); }

Styled shopComment(int star, int commentCount, const QFont* starFont) {
    Styled out = starText(star, starFont);
    // The count goes after the stars, so the runs made for the stars still fit.
    if (commentCount > 0) out.text = QStringLiteral("%1 (%2)").arg(out.text).arg(commentCount);
    return out;
}

Styled shopInfo(double deliveryFloorAmount, int deliveryMinutes) {
    const QString floor = price(deliveryFloorAmount);
    const QString minutes = QStringLiteral("%1`").arg(deliveryMinutes);
    Styled out{QStringLiteral("起送 : %1   送餐时间 : %2").arg(floor, minutes), {}};
    const QColor red = textColor(kPriceRed);
    // The values are looked up in the finished text. A floor of 20 and 30 minutes put "¥20.00" at
    // 5 and "30`" at 21; the yuan sign and the closing mark keep either from matching elsewhere.
    const int floorAt = int(out.text.indexOf(floor));
    const int minutesAt = int(out.text.indexOf(minutes));
    if (floorAt >= 0) out.runs << run(floorAt, int(floor.size()), red);
    if (minutesAt >= 0) out.runs << run(minutesAt, int(minutes.size()), red);
    return out;
}

QString shopFeature(const QString& feature) { return QStringLiteral("特色 : %1").arg(feature); }

QString shopState(int status) { return status == 0 ? QStringLiteral("营业中...") : QStringLiteral("已停业"); }

Styled goodsPriceLine(double currentPrice, double originalPrice, qint64 soldOrderCount, bool fonts) {
    const QString p = spacedPrice(currentPrice);
    const QString o = spacedPrice(originalPrice);
    const QString s = soldOrderCount == 0 ? QString() : QStringLiteral("%1人购买").arg(soldOrderCount);
    Styled out{p + QStringLiteral("  ") + o + QStringLiteral("  ") + s, {}};
    // The 2 is the pair of blanks between the parts. For 12.5 and 15 both prices are 7 characters
    // long, so the former price starts at 9 and the sold count at 18.
    const int oAt = int(p.size()) + 2;
    const int sAt = oAt + int(o.size()) + 2;
    const QColor red = textColor(kPriceRed);
    const QColor grey = textColor(kStrikeColor);
    const QColor soldColor = textColor(kSoldColor);
    auto struck = [&](pf::Label::Run r) {
        r.strikeThrough = true;
        if (fonts) {
            r.strikeThroughColor = grey;
            r.strikeThroughColor.setAlphaF(kStrikeAlpha);
        }
        return r;
    };
    if (!fonts) {
        // Colours and the strike only, in the label's own font.
        out.runs << run(0, int(p.size()), red) << struck(run(oAt, int(o.size()), grey));
        // With nothing sold the last part is empty and gets no run.
        if (!s.isEmpty()) out.runs << run(sAt, int(s.size()), soldColor);
        return out;
    }
    QFont sign(QStringLiteral("Helvetica"));
    sign.setBold(true);
    sign.setPixelSize(10);
    // Each price is split after its sign: "¥ 12.50" becomes a small sign, a blank in the label's
    // font and five large digits. The former price keeps sign and blank together in one struck
    // run.
    out.runs << fontRun(0, 1, red, sign) << run(1, 1, red)
             << fontRun(2, int(p.size()) - 2, red, pf::Font::boldSystemFont(25))
             << struck(fontRun(oAt, 2, grey, pf::Font::boldSystemFont(8)))
             << struck(fontRun(oAt + 2, int(o.size()) - 2, grey, pf::Font::systemFont(12)));
    if (!s.isEmpty()) out.runs << fontRun(sAt, int(s.size()), soldColor, pf::Font::boldSystemFont(10));
    return out;
}

void shrinkToFit(pf::Label* label) {
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(kShrinkScale);
}

}  // namespace TakeawayText
