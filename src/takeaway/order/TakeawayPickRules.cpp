/*
 * Checks and computes what the cart, receiving and delivery-time views need, working only on the
 * values passed in. Names and numbers are validated, purchase limits and cart totals worked out,
 * and scroll positions turned into resting ones. canRaise builds on purchaseLimit, and arrivalFor
 * leaves the parsing of day and time to TakeawayOrderText.
 */
#include "takeaway/order/TakeawayPickRules.h"

#include "services/TakeawayOrderText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace TakeawayPickRules {

QString nameProblem(const QString& name) {
    static const QRegularExpression allowed(QStringLiteral("^[\\x{4e00}-\\x{9fa5}a-zA-Z0-9_. ]+$"));
    const QString trimmed = name.trimmed();
    // An empty name skips the pattern, which needs at least one character, so that it gets its own
    // message below.
    if (!trimmed.isEmpty() && !allowed.match(trimmed).hasMatch())
        return QStringLiteral("姓名仅支持中文、字母、数字以及\"_\"，\".\",空格及其混搭形式");
    if (trimmed.isEmpty()) return QStringLiteral("姓名长度不能为空");
    if (trimmed.size() >= 16) return QStringLiteral("姓名长度为15个字以内");
    return {};
}

bool isMobileNumber(const QString& number) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return number.size() == 11 && digits.match(number).hasMatch();
}

double swipeRestOffset(double offset) { return offset > kSwipeOpenThreshold ? kSwipeOpenOffset : 0; }

std::optional<qint64> purchaseLimit(const commerce::Goods& goods) {
    const commerce::Goods::Limit* last = nullptr;
    // The last limit of type 1 wins. With t1 = 5 and an orderCount of 2, 3 are left, so canRaise
    // allows a step up from 2 but not from 3.
    for (const auto& limit : goods.limits)
        if (limit.type == 1) last = &limit;
    if (!last) return std::nullopt;
    return last->t1 - goods.orderCount;
}

bool canRaise(const commerce::Goods& goods, int n) {
    const auto limit = purchaseLimit(goods);
    return !limit || n < *limit;
}

CartCount countCart(const commerce::Cart* cart, const QHash<qint64, bool>& selected) {
    CartCount count;
    if (!cart) return count;
    for (const auto& shop : cart->shops) {
        for (const auto& line : shop.lines) {
            // A line missing from the hash reads as false and is left out.
            if (!selected.value(line.id)) continue;
            count.total = static_cast<float>(count.total + line.goods.currentPrice * line.quantity);
            // Counts lines, not pieces: one line of 2 at 10 adds 20 to the total and 1 to chosen.
            if (line.quantity > 0) ++count.chosen;
        }
    }
    if (count.chosen == 0) count.total = 0;
    return count;
}

ColumnSnap snapColumn(double y, int rows) {
    ColumnSnap snap;
    std::optional<int> chosen;
    for (int i = 0; i < rows; ++i) {
        const double top = kTimeHeaderHeight + i * kTimeRowHeight - y;
        // Takes the first row whose top lies 20 to 60 below the scroll offset.
        if (top >= 20 && top <= 60) {
            chosen = i;
            break;
        }
    }
    if (!chosen) {
        // Undoes the resting offset of row * height + 43, so a y two and a half rows past 43 gives
        // row 2. The clamp keeps the row within the column, and gives 0 when there are no rows.
        int row = std::max(0, static_cast<int>(std::trunc((y - 43) / kTimeRowHeight)));
        chosen = std::max(0, std::min(row, rows - 1));
    }
    // Near the top row 0 wins over the row chosen above, with a resting offset of its own.
    if (y < 30) {
        snap.row = 0;
        snap.offset = kTimeTopOffset;
    } else {
        snap.row = *chosen;
        snap.offset = *chosen * kTimeRowHeight + 43;
    }
    return snap;
}

Arrival arrivalFor(const QString& dayText, const QString& timeText, const QDateTime& now) {
    const int weekday = dayText.indexOf(QStringLiteral("周"));
    const QString dayPart = weekday >= 0 ? dayText.left(weekday) : dayText;
    Arrival arrival;
    arrival.when = TakeawayOrderText::deliveryDateTime(dayText, timeText, now);
    const int year = arrival.when.isValid() ? arrival.when.date().year() : now.date().year();
    // "3月5日周二" with "10:00" and a valid date in 2025 becomes "2025-3-5 10:00": the weekday is cut
    // off first, then 月 turns into a dash and 日 is dropped.
    QString text = QStringLiteral("%1-%2 %3").arg(year).arg(dayPart, timeText);
    text.replace(QStringLiteral("月"), QStringLiteral("-"));
    text.remove(QStringLiteral("日"));
    arrival.text = text;
    return arrival;
}

}  // namespace TakeawayPickRules
