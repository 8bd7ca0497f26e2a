#include "takeaway/order/TakeawayOrderRules.h"

#include "interfaces/commerce/Order.h"
#include "interfaces/commerce/Product.h"
#include "takeaway/order/TakeawayOrderLook.h"

#include <cmath>

namespace L = TakeawayOrderLook;

namespace {

constexpr qint32 kCashOnDelivery = 1;
constexpr qint32 kDelivered = 2;

}  // namespace

const std::vector<qint32>& TakeawayOrderRules::openStatuses() {
    static const std::vector<qint32> statuses{1, 2, 4, 3};
    return statuses;
}

const std::vector<qint32>& TakeawayOrderRules::finishedStatuses() {
    static const std::vector<qint32> statuses{5, 0, 6};
    return statuses;
}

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

QString TakeawayOrderRules::missingChoice(const std::vector<std::shared_ptr<OrderTOrderCreate>>& orders) {
    for (const auto& order : orders) {
        if (!order) continue;
        if (L::text(order->recipientAddress()).isEmpty()) return QStringLiteral("请选择收货地址");
        if (L::text(order->recipientName()).isEmpty()) return QStringLiteral("请选择收货人");
        if (order->predictedArrivedTime() == 0) return QStringLiteral("请选择配送时间");
    }
    return {};
}

std::shared_ptr<OrderTOrderCreate> TakeawayOrderRules::orderForPrepare(const OrderTOrderPrepare& prepare) {
    auto order = std::make_shared<OrderTOrderCreate>();
    order->setShopId(prepare.shopId());
    std::vector<std::shared_ptr<OrderTProductItem>> lines;
    if (prepare.orderItems()) {
        for (const auto& item : *prepare.orderItems()) {
            if (!item) continue;
            const auto& product = item->product();
            lines.push_back(OrderTProductItem::initWithProductId(
                product ? product->id0() : 0, product ? product->snapshotId() : 0, item->quantity()));
        }
    }
    order->setProductItems(std::move(lines));
    order->setPaymentType(kCashOnDelivery);
    order->setDeliveryType(kDelivered);
    // A last choice the server sends empty counts as none.
    if (!L::text(prepare.lastAddress()).isEmpty()) {
        order->setRecipientAddress(prepare.lastAddress());
        order->setRecipientAddressId(prepare.lastAddressId());
    }
    if (!L::text(prepare.lastContacter()).isEmpty()) {
        order->setRecipientName(prepare.lastContacter());
        order->setRecipientTel(prepare.lastTel());
        order->setRecipientUserId(prepare.lastContacterId());
    }
    return order;
}

double TakeawayOrderRules::deliveryFee(const ProductTProduct* product) {
    if (!product || !product->productDelivery()) return 0;
    for (const auto& delivery : *product->productDelivery())
        if (delivery && delivery->deliveryType() == kDelivered) return delivery->fee();
    return 0;
}

float TakeawayOrderRules::confirmTotal(const QList<std::shared_ptr<OrderTOrderPrepare>>& prepares) {
    float total = 0;
    for (const auto& prepare : prepares) {
        if (!prepare) continue;
        total = total + static_cast<float>(prepare->total());
        if (!prepare->orderItems()) continue;
        for (const auto& item : *prepare->orderItems())
            if (item) total = total + static_cast<float>(deliveryFee(item->product().get()));
    }
    return total;
}

TakeawayOrderRules::DetailSections TakeawayOrderRules::detailSections(const QList<commerce::Order>& orders) {
    DetailSections sections;
    for (const auto& order : orders) {
        sections.starts.append(sections.total);
        sections.total += order.lines.size() + 2;
    }
    return sections;
}

TakeawayOrderRules::DetailSections::Place TakeawayOrderRules::DetailSections::place(
    int section, const QList<commerce::Order>& orders) const {
    Place place;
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
    const double seconds = expiration.isValid() ? expiration.toMSecsSinceEpoch() / 1000.0 : 0;
    return QString::number(seconds, 'f', 0);
}

int TakeawayOrderRules::starsForTap(double x) { return static_cast<int>(x / 25) + 1; }

QString TakeawayOrderRules::amountText(double amount) {
    return QStringLiteral("¥") + QString::number(amount, 'f', 2);
}
