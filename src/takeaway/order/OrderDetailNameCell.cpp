/*
 * Fills the card at the top of an order's detail from a single order. setOrderItem copies the
 * order, writes each line of text and colours the parts that matter by their position in it, then
 * dresses the button by the order's status. The button's wording, picture and colour, and whether
 * it reacts to touches, come from TakeawayOrderRules; what a tap does is left to whoever uses
 * completeButton.
 */
#include "takeaway/order/OrderDetailNameCell.h"

#include "platform/Button.h"
#include "takeaway/TakeawayText.h"
#include "takeaway/order/TakeawayOrderLook.h"
#include "takeaway/order/TakeawayOrderRules.h"

#include <QDateTime>

namespace L = TakeawayOrderLook;

namespace {

pf::Label* centredCardLabel(pf::View* parent, const QRectF& frame, double size, const char* colour) {
    auto* label = L::label(parent, frame, size, colour);
    label->setTextAlignment(pf::TextAlignment::Center);
    return label;
}

}  // namespace

OrderDetailNameCell::OrderDetailNameCell(const QString& reuseIdentifier, QWidget* parent)
    : pf::TableViewCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    _numLabel = centredCardLabel(contentView(), QRectF(20, 35, 280, 20), 12, "9d958c");
    TakeawayText::shrinkToFit(_numLabel);
    _timeLabel = centredCardLabel(contentView(), QRectF(20, 70, 280, 15), 11, "b7a789");
    _ariveLabel = centredCardLabel(contentView(), QRectF(20, 85, 280, 15), 11, "b7a789");
    _moneyLabel = centredCardLabel(contentView(), QRectF(20, 121, 280, 20), 15, "ae9775");
    TakeawayText::shrinkToFit(_moneyLabel);
    _completeButton = new pf::Button(QRectF(7.5, 149, 305, 37), contentView());
    // Gives the button a finished, inactive look before an order is set.
    setButton(QStringLiteral("交易完成"), QStringLiteral("com_bt_tip_normal.png"), L::hex("9f9177"), false);
}

QString OrderDetailNameCell::timeText(qint64 milliseconds) {
    // Zero is not treated as a missing time: in a zone eight hours ahead of UTC it reads
    // 1970-01-01 08:00:00.
    return QDateTime::fromMSecsSinceEpoch(milliseconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void OrderDetailNameCell::setButton(const QString& title, const QString& picture, const QColor& colour,
                                    bool active) {
    _completeButton->setTitle(title);
    _completeButton->setBackgroundImage(L::stretched(picture));
    _completeButton->setTitleColor(colour);
    _completeButton->setUserInteractionEnabled(active);
}

void OrderDetailNameCell::setOrderItem(const commerce::Order& order) {
    _orderItem = order;
    const QColor red = L::hex("f34a2f");

    const QString number = order.number;
    const QString numberHead = QStringLiteral("订单号 : ");
    _numLabel->setText(numberHead + number);
    // The number alone is red and larger, 16 against the label's 12; its run starts at 6, just
    // after the head.
    _numLabel->setRuns({L::run(numberHead.size(), number.size(), red, pf::Font::systemFont(16))});
    _timeLabel->setText(QStringLiteral("下单时间 : ") + timeText(order.createTime));
    _ariveLabel->setText(QStringLiteral("配送时间 : ") + timeText(order.predictedArrivedTime));

    const QString fee = QString::number(order.deliveryAmount, 'f', 2);
    const QString total = QString::number(order.factAmount, 'f', 2);
    const QString first = QStringLiteral("运费 : %1元   ").arg(fee);
    const QString second = QStringLiteral("总金额 : %1元").arg(total);
    _moneyLabel->setText(first + second);
    // Each amount searched from the end of its part.
    const int feeAt = first.lastIndexOf(fee);
    // Runs count from the start of the joined text, so the length of the first part is added. With
    // a fee of 5.00 and a total of 15.00 the fee is at 5 and the total at 13 + 6 = 19. Searching
    // the parts separately matters, as a search for 5.00 from the end of the whole text would land
    // inside 15.00.
    const int totalAt = first.size() + second.lastIndexOf(total);
    _moneyLabel->setRuns({L::run(feeAt, fee.size(), red), L::run(totalAt, total.size(), red)});

    if (const auto button = TakeawayOrderRules::buttonForStatus(order.status)) {
        // An empty colour in the rules stands for white.
        setButton(button->title, button->picture,
                  button->titleColor.isEmpty() ? QColor(Qt::white)
                                               : L::hex(button->titleColor.toLatin1().constData()),
                  button->active);
    }
}

#include "moc_OrderDetailNameCell.cpp"
