/*
 * Holds the decisions of the order screens as plain functions of their arguments, with no state
 * kept between calls. Status numbers are mapped to lists, badges and buttons; prepared orders
 * become new order records, which missingChoice then checks. Section numbers of the detail are
 * computed by detailSections and turned back into orders and goods by place, so those two must
 * agree on the layout of a block.
 */
#include "takeaway/order/TakeawayOrderRules.h"

#include <cmath>

namespace {

constexpr qint32 kCashOnDelivery = 1;
constexpr qint32 kDelivered = 2;

}  // namespace

// These must stay the statuses that badgeForStatus marks as open. The static vector lives as long
// as the program, so the returned reference stays valid.
const std::vector<qint32>& TakeawayOrderRules::openStatuses() {
    static const std::vector<qint32> statuses{1, 2, 4, 3};
    return statuses;
}

const std::vector<qint32>& TakeawayOrderRules::finishedStatuses() {
    static const std::vector<qint32> statuses{5, 0, 6};
    return statuses;
}

// Statuses 2 and 3 share one badge, while 6 and 0 differ only in style. An unknown status gives
// nullopt, which callers have to handle.
std::optional<TakeawayOrderRules::Badge> TakeawayOrderRules::badgeForStatus(int status) {
    const QString wait = QStringLiteral("con_bt_wait.png");
    const QString grey = QStringLiteral("9a9a9a");
    switch (status) {
        case 1:
            return Badge{true,      1, QStringLiteral("付款"), QStringLiteral("com_ic_buy_pressed.png"),
                         QString(), 15};
        case 2:
        case 3:
            return Badge{true, 2, QStringLiteral("待发货"), wait, grey, 10};
        case 4:
            return Badge{true, 3, QStringLiteral("已发货"), wait, grey, 10};
        case 5:
            return Badge{false,
                         7,
                         QStringLiteral("交易完成"),
                         QStringLiteral("con_bt_ship.png"),
                         QStringLiteral("75c844"),
                         9};
        case 6:
            return Badge{false, 8, QStringLiteral("交易关闭"), wait, grey, 9};
        case 0:
            return Badge{false, 9, QStringLiteral("交易关闭"), wait, grey, 9};
        default:
            return std::nullopt;
    }
}

std::optional<TakeawayOrderRules::StatusButton> TakeawayOrderRules::buttonForStatus(int status) {
    const QString tip = QStringLiteral("com_bt_tip_normal.png");
    const QString colour = QStringLiteral("9f9177");
    switch (status) {
        // Only 1 and 2 can be cancelled. Status 3 has the same badge as 2 but gets an inactive
        // button here.
        case 1:
        case 2:
            return StatusButton{QString::fromUtf8(kCancelTitle), QStringLiteral("con_bt_evaluate.png"),
                                QString(), true};
        case 3:
            return StatusButton{QStringLiteral("待发货"), tip, colour, false};
        case 4:
            return StatusButton{QStringLiteral("已发货"), tip, colour, false};
        case 5:
            return StatusButton{QStringLiteral("交易完成"), tip, colour, false};
        case 6:
        case 0:
            return StatusButton{QStringLiteral("交易关闭"), tip, colour, false};
        default:
            return std::nullopt;
    }
}

QStringList TakeawayOrderRules::cancelReasons() {
    return {QStringLiteral("不想买了"), QStringLiteral("  信息填写错误，重新下订单"),
            QStringLiteral("  其它原因")};
}

QString TakeawayOrderRules::batchSheetText(const QStringList& messages) {
    QString text;
    for (int i = 0; i < messages.size(); ++i)
        text += QStringLiteral("%1 : %2\n").arg(i + 1).arg(messages.at(i));
    return text;
}

QString TakeawayOrderRules::missingChoice(const QList<commerce::NewOrder>& orders) {
    for (const auto& order : orders) {
        // value_or treats an absent text like an empty one. The first gap ends the search, so a
        // missing time in the first record is reported before a missing address in the second.
        if (order.recipientAddress.value_or(QString()).isEmpty()) return QStringLiteral("请选择收货地址");
        if (order.recipientName.value_or(QString()).isEmpty()) return QStringLiteral("请选择收货人");
        if (order.predictedArrivedTime == 0) return QStringLiteral("请选择配送时间");
    }
    return {};
}

commerce::NewOrder TakeawayOrderRules::orderForPrepare(const commerce::OrderPrepare& prepare) {
    commerce::NewOrder order;
    order.shopId = prepare.shopId;
    for (const auto& line : prepare.lines)
        order.goods.append({line.goods.id, line.goods.snapshotId, line.quantity});
    order.paymentType = kCashOnDelivery;
    order.deliveryType = kDelivered;
    // A last choice the server sends empty counts as none.
    if (!prepare.lastAddress.value_or(QString()).isEmpty()) {
        // The id is taken only together with its text, so a record never carries the id of an
        // address that counts as none. The person below follows the same rule.
        order.recipientAddress = prepare.lastAddress;
        order.recipientAddressId = prepare.lastAddressId;
    }
    if (!prepare.lastContacter.value_or(QString()).isEmpty()) {
        order.recipientName = prepare.lastContacter;
        order.recipientTelephone = prepare.lastTelephone;
        order.recipientPersonId = prepare.lastContacterId;
    }
    return order;
}

double TakeawayOrderRules::deliveryFee(const commerce::Goods& goods) {
    // The first match wins: options of type 1 at 3, type 2 at 5 and type 2 at 8 give 5.
    for (const auto& delivery : goods.deliveries)
        if (delivery.type == kDelivered) return delivery.fee;
    return 0;
}

float TakeawayOrderRules::confirmTotal(const QList<commerce::OrderPrepare>& prepares) {
    float total = 0;
    for (const auto& prepare : prepares) {
        total = total + static_cast<float>(prepare.total);
        // Freight is added per line, not per piece: a prepared total of 30 with two lines at a
        // freight of 5 each gives 40, whatever their quantities. Each step rounds to float, so
        // summing in double or in another order could change the last digits.
        for (const auto& line : prepare.lines) total = total + static_cast<float>(deliveryFee(line.goods));
    }
    return total;
}

TakeawayOrderRules::DetailSections TakeawayOrderRules::detailSections(const QList<commerce::Order>& orders) {
    DetailSections sections;
    for (const auto& order : orders) {
        sections.starts.append(sections.total);
        // The 2 stands for the header and the shop section. Orders with 2 and 1 lines get starts 0
        // and 4, and the total is 4 + 3 = 7.
        sections.total += order.lines.size() + 2;
    }
    return sections;
}

// Needs the same orders that detailSections was given, and a section below total; a larger one
// would read as the last order's shop. With starts 0 and 4 and one line in the second order,
// section 5 is that order's goods item 0 and section 6 its shop.
TakeawayOrderRules::DetailSections::Place TakeawayOrderRules::DetailSections::place(
    int section, const QList<commerce::Order>& orders) const {
    Place place;
    // The starts ascend, so the last one not above the section marks its block. A negative section
    // matches none and leaves order at -1, which the next check returns.
    for (int i = 0; i < starts.size(); ++i)
        if (starts.at(i) <= section) place.order = i;
    if (place.order < 0 || place.order >= orders.size()) return place;
    const int items = orders.at(place.order).lines.size();
    const int offset = section - starts.at(place.order);
    if (offset == 0) {
        place.type = Header;
    } else if (offset <= items) {
        place.type = Goods;
        place.item = offset - 1;
    } else {
        place.type = Shop;
    }
    return place;
}

std::vector<qint32> TakeawayOrderRules::shareTargets(bool feed, bool sina, bool renren) {
    std::vector<qint32> targets;
    if (feed) targets.push_back(0);
    if (sina) targets.push_back(1);
    if (renren) targets.push_back(2);
    return targets;
}

QString TakeawayOrderRules::expiryText(const QDateTime& expiration) {
    // An invalid date becomes "0". Dividing as a double keeps the fraction for the rounding: 1700
    // ms gives "2".
    const double seconds = expiration.isValid() ? expiration.toMSecsSinceEpoch() / 1000.0 : 0;
    return QString::number(seconds, 'f', 0);
}

// Each star is 25 wide and the cast drops the fraction: x = 24 gives 1, x = 25 gives 2 and x = 60
// gives 3. The result has no upper bound here, so x must lie within the row.
int TakeawayOrderRules::starsForTap(double x) { return static_cast<int>(x / 25) + 1; }

QString TakeawayOrderRules::amountText(double amount) {
    return QStringLiteral("¥") + QString::number(amount, 'f', 2);
}
