#pragma once

#include "commerce/GoodsComment.h"
#include "platform/Label.h"

#include <QList>
#include <QString>

#include <memory>

// The texts of the goods rows, the goods page and the comments, worked out apart from the views
// that show them: the price line, the stars, the stock, the fee, the sold count, the introduction
// markup, the share-source codes and the comment heights.
class GoodsText final {
public:
    // A text with its coloured (and fonted, struck) stretches, as a label shows it.
    struct Styled {
        QString text;
        QList<pf::Label::Run> runs;
    };

    // "¥ 8.00": two decimals after the sign and a blank.
    static QString price(double yuan);
    // "★★★★★" with the first score stars red; the score is held within 0 to 5.
    static Styled stars(int score, const QColor& grey, const QString& prefix = QString(),
                        const QFont& font = QFont(), bool hasFont = false);
    static int clampedScore(int score);
    // The remaining stock of a goods item: the last type-1 limit less the pieces ordered (never
    // below 0) and the unit; "不限" without such a limit.
    static QString remaining(const commerce::Goods& goods);
    // The delivery fee of the first delivery entry ("¥ 0.00" without one).
    static QString fee(const commerce::Goods& goods);
    // "%lld %@": the pieces sold and the unit.
    static QString sold(const commerce::Goods& goods);
    // Whether the goods can be bought: the shop takes orders (0) and the goods are on sale (1).
    static bool buyable(const commerce::Goods& goods);
    // The markup of the introduction row: the summary cut to 100 characters, " >> " and the link.
    static QString introductionMarkup(const QString& summary);
    // The comment row's height: the comment wrapped to 240 in 14 pt (at least 15) plus 55, or 70
    // with a department.
    static double commentHeight(const commerce::GoodsComment& comment);
    // A short time relative to now ("刚刚", "%d分钟前", "HH:mm", "YY-MM-dd HH:mm").
    static QString relativeTime(double secondsSince1970);
};
