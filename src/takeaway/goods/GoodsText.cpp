/*
 * Turns goods and comment data into display strings, coloured text runs and row heights, without
 * touching a view. The functions keep no state and can be called in any order. Several build on
 * others: fee formats through price, and stars goes through clampedScore before it works out its
 * runs.
 */
#include "takeaway/goods/GoodsText.h"
#include "takeaway/goods/GoodsRowLook.h"

#include "kit/NSDateExtend.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "takeaway/goods/TakeawayGoodsMetrics.h"

#include <algorithm>

namespace {

namespace GM = TakeawayGoodsMetrics;

pf::Label::Run run(int start, int length, const QColor& color, const QFont& font = QFont(),
                   bool hasFont = false) {
    pf::Label::Run r;
    r.start = start;
    r.length = length;
    r.color = color;
    r.font = font;
    r.hasFont = hasFont;
    return r;
}

}  // namespace

QString GoodsText::price(double yuan) { return QString::asprintf("¥ %2.2f", yuan); }

int GoodsText::clampedScore(int score) { return std::clamp(score, 0, GM::kMaxScore); }

// Run positions count from the start of the whole text, so the prefix shifts them. A prefix of 3
// characters and a score of 4 give a red run at 3 of length 4 and a grey one at 7 of length 1.
// Scores of 0 and 5 give a single run, as empty runs are left out.
GoodsText::Styled GoodsText::stars(int score, const QColor& grey, const QString& prefix, const QFont& font,
                                   bool hasFont) {
    Styled line;
    line.text = prefix + QStringLiteral("★★★★★");
    const int red = clampedScore(score);
    const int at = int(prefix.size());
    if (red > 0) line.runs << run(at, red, GoodsRowLook::hex(GM::kStarRed), font, hasFont);
    if (red < GM::kMaxScore) line.runs << run(at + red, GM::kMaxScore - red, grey, font, hasFont);
    return line;
}

QString GoodsText::remaining(const commerce::Goods& goods) {
    // A later type-1 limit replaces an earlier one. The pointer refers into the goods' own list
    // and is used only within this call.
    const commerce::Goods::Limit* last = nullptr;
    for (const auto& limit : goods.limits)
        if (limit.type == 1) last = &limit;
    if (!last) return QStringLiteral("不限");
    // Both numbers are cut to 32 bits but subtracted in 64, so the difference can't overflow
    // before it is held at 0. A limit of 50 with 47 ordered leaves 3; with 60 ordered it leaves 0.
    const qint32 left = std::max<qint64>(0, qint64(qint32(last->t1)) - qint64(qint32(goods.orderCount)));
    return QStringLiteral("%1 %2").arg(left).arg(goods.unit);
}

QString GoodsText::fee(const commerce::Goods& goods) {
    return price(goods.deliveries.isEmpty() ? 0 : goods.deliveries.front().fee);
}

QString GoodsText::sold(const commerce::Goods& goods) {
    return QStringLiteral("%1 %2").arg(goods.soldCount).arg(goods.unit);
}

bool GoodsText::buyable(const commerce::Goods& goods) {
    // Without a shop the status of the shop is not consulted, and the goods count as not buyable.
    return goods.hasShop && goods.shop.status == 0 && goods.status == 1;
}

QString GoodsText::introductionMarkup(const QString& summary) {
    // The cut comes before the escaping, so the limit counts characters of the summary and can't
    // split an entity such as &amp; in two.
    const QString cut = summary.size() > GM::kSummaryLimit ? summary.left(GM::kSummaryLimit) : summary;
    return QStringLiteral("%1 >> <a href=''><font color='#94825e'>查看更多</font></a>")
        .arg(cut.toHtmlEscaped());
}

double GoodsText::commentHeight(const commerce::GoodsComment& comment) {
    const QString& body = comment.comment;
    const double wrapped = body.isEmpty()
                               ? 0
                               : pf::Font::sizeOfText(body, pf::Font::systemFont(GM::kCommentFont),
                                                      QSizeF(GM::kCommentWidth, pf::Font::kUnbounded))
                                     .height();
    const bool department = !comment.customer.departmentName.isEmpty();
    // An empty comment still takes the minimum of 15, so its row is 15 + 55 = 70 high, or 15 + 70
    // = 85 with a department.
    return std::max(wrapped, GM::kCommentMinHeight) +
           (department ? GM::kCommentExtraWithDepartment : GM::kCommentExtra);
}

QString GoodsText::relativeTime(double secondsSince1970) {
    return NSDateExtend::relativeTimeWithInterval(secondsSince1970);
}
