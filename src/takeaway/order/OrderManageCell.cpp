/*
 * Shows an order as a list row: picture, name, amount, count, age and a status badge. setOrderItem
 * rewrites the row's contents, because a reused row still holds those of the order before it. The
 * status is first turned into a badge style by TakeawayOrderRules, and setState then finds the
 * look that belongs to that style, so a badge can also be set by style alone.
 */
#include "takeaway/order/OrderManageCell.h"
#include "takeaway/goods/GoodsRowLook.h"

#include "kit/GXCachedImageView.h"
#include "kit/NSDateExtend.h"
#include "platform/Button.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/order/TakeawayOrderLook.h"
#include "takeaway/order/TakeawayOrderRules.h"

namespace L = TakeawayOrderLook;

namespace {

constexpr qint32 kManageIconKey = 13;
const char kManagePlaceholder[] = "com_bg__img_normal.png";

}  // namespace

OrderManageCell::OrderManageCell(const QString& reuseIdentifier, QWidget* parent)
    : pf::TableViewCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    setBackgroundView(
        L::imageView(nullptr, QRectF(), L::rowBackground(QStringLiteral("com_bg_list_normal.png"))));
    setSelectedBackgroundView(
        L::imageView(nullptr, QRectF(), L::rowBackground(QStringLiteral("com_bg_list_pressed.png"))));
    _imageView = new GXCachedImageView(QRectF(12, 9, 59, 59), contentView());
    _imageView->setDefaultImage(L::picture(QString::fromLatin1(kManagePlaceholder)));
    _nameLabel = L::label(contentView(), QRectF(77, 9, 220, 40), 15, "3b3b3b");
    _nameLabel->setNumberOfLines(2);
    _priceLabel = L::label(contentView(), QRectF(77, 50, 190, 15), 13, "a6a6a6");
    _timeLabel = L::label(contentView(), QRectF(77, 70, 150, 15), 11, "a6a6a6");
    _stateButton = new pf::Button(QRectF(270, 47, 40, 40), contentView());
}

void OrderManageCell::setOrderItem(const commerce::Order& order) {
    _orderItem = order;
    // An order without goods lines shows the placeholder picture and no name.
    if (!order.lines.isEmpty()) {
        const commerce::Goods& goods = order.lines.front().goods;
        // A reused row drops the placeholder given in place of a picture.
        _imageView->setImage(pf::Image());
        // The address is built from the first line's icon id; further lines of the order count
        // only towards the number of pieces.
        GoodsRowLook::showPicture(_imageView, TakeawayService::pictureAddress(kManageIconKey, goods.iconId));
        _nameLabel->setText(goods.name);
    } else {
        // The address is cleared before the placeholder is set, so the row no longer refers to the
        // previous order's picture.
        _imageView->setUrl(QUrl());
        _imageView->setImage(L::picture(QString::fromLatin1(kManagePlaceholder)));
        _nameLabel->setText(QString());
    }

    const double amount = order.orderAmount;
    const QString a = TakeawayOrderRules::amountText(amount);
    const QString n = QString::number(order.pieces());
    const QString head = QStringLiteral("总价:");
    const QString middle = QStringLiteral("   数量: ");
    _priceLabel->setText(head + a + middle + n);
    const QColor red = L::hex("f34a2f");
    // The offsets follow the joined text: with an amount of four characters, its run starts at 3
    // and the count's at 3 + 4 + 7 = 14.
    _priceLabel->setRuns(
        {L::run(head.size(), a.size(), red), L::run(head.size() + a.size() + middle.size(), n.size(), red)});

    // createTime is in milliseconds, while the relative time is taken from seconds; the division
    // by 1000.0 keeps the fraction.
    const double created = order.createTime / 1000.0;
    _timeLabel->setText(NSDateExtend::relativeTimeWithInterval(created));
    if (const auto badge = TakeawayOrderRules::badgeForStatus(order.status)) setState(badge->style);
}

void OrderManageCell::setState(int style) {
    _state = style;
    // The rules are keyed by status, not style, so the statuses are tried in turn until one has
    // the wanted style. If several share a style, the first in this list decides the picture,
    // text, colour and font size.
    for (int status : {1, 2, 4, 5, 6, 0}) {
        const auto badge = TakeawayOrderRules::badgeForStatus(status);
        if (!badge || badge->style != style) continue;
        _stateButton->setBackgroundImage(L::stretched(badge->picture));
        _stateButton->setTitle(badge->text);
        _stateButton->setTitleColor(
            badge->textColor.isEmpty() ? QColor(Qt::white) : L::hex(badge->textColor.toLatin1().constData()));
        _stateButton->titleLabel()->setFont(pf::Font::systemFont(badge->fontSize));
        break;
    }
    // Copies the normal picture to the highlighted state, so a press does not change the badge. It
    // has to come after the loop, which may have replaced the normal picture.
    _stateButton->setBackgroundImage(_stateButton->backgroundImage(pf::Control::Normal),
                                     pf::Control::Highlighted);
}

#include "moc_OrderManageCell.cpp"
