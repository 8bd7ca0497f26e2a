/*
 * Shows one goods item of an order and passes taps on its rating button to a delegate.
 * setOrderItem stores the item, computes the row height and fills the labels, then asks for a
 * layout; layoutSubviews later places the labels from that stored item and height. The height
 * comes from a static method that works without a cell, so it can also size the row beforehand.
 * Two buttons, a visible one and a larger one behind it, end in the same commentButtonClicked.
 */
#include "takeaway/order/OrderDetailGoodsNameCell.h"

#include "platform/Button.h"
#include "takeaway/order/TakeawayOrderLook.h"

namespace L = TakeawayOrderLook;

namespace {

QString titleOf(const commerce::OrderLine* item) { return item ? item->goods.title : QString(); }

// The name's width without and with the rating button, which begins at 263: 13 + 240 ends at 253,
// clear of it.
constexpr double kWideName = 294;
constexpr double kNarrowName = 240;

}  // namespace

OrderDetailGoodsNameCell::OrderDetailGoodsNameCell(const QString& reuseIdentifier, QWidget* parent)
    : pf::TableViewCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    setBackgroundView(
        L::imageView(nullptr, QRectF(), L::rowBackground(QStringLiteral("com_bg_list_2_normal.png"))));
    setSelectedBackgroundView(
        L::imageView(nullptr, QRectF(), L::rowBackground(QStringLiteral("com_bg_list_2_pressed.png"))));
    setAccessoryType(AccessoryType::DisclosureIndicator);
    _nameLabel = L::label(contentView(), QRectF(13, 14, kWideName, 20), 16, "fe7e01");
    _nameLabel->setNumberOfLines(2);
    _priceLabel = L::label(contentView(), QRectF(16, 27, 200, 15), 10, "bababa");
    _lineView = L::imageView(contentView(), QRectF(), L::picture(QStringLiteral("com_bg_line.png")));
    _btnCommentBG = new pf::Button(QRectF(263, 1, 50, 65), contentView());
    _btnComment = new pf::Button(QRectF(263, 16, 50, 35), contentView());
    _btnComment->setTitle(QStringLiteral("评价"));
    _btnComment->setTitleColor(Qt::white);
    _btnComment->titleLabel()->setFont(pf::Font::systemFont(15));
    _btnComment->setBackgroundImage(L::stretched(QStringLiteral("con_bt_evaluate.png")));
    _btnComment->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { commentButtonClicked(); });
    // A touch that lands beside the visible button hits this larger one, so the highlight is
    // handed on by hand to make the visible button look pressed.
    _btnCommentBG->addAction(pf::Control::TouchDown,
                             [this](pf::Control*) { _btnComment->setHighlighted(true); });
    // Without this, a touch that is cancelled or slides off would leave the visible button
    // highlighted.
    _btnCommentBG->addAction(pf::Control::TouchCancel | pf::Control::TouchUpOutside,
                             [this](pf::Control*) { _btnComment->setHighlighted(false); });
    _btnCommentBG->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        _btnComment->setHighlighted(false);
        commentButtonClicked();
    });
}

double OrderDetailGoodsNameCell::heightForGoodsCell(const commerce::OrderLine* item) {
    const QString title = titleOf(item);
    if (title.isEmpty()) return 50;
    return L::textHeight(title, pf::Font::systemFont(16), kWideName) + 50;
}

void OrderDetailGoodsNameCell::setOrderItem(const std::optional<commerce::OrderLine>& item) {
    _orderItem = item;
    // Kept for layoutSubviews, which hangs the price line from it; a missing item gives 50.
    _cellHeight = heightForGoodsCell(item ? &*item : nullptr);
    _nameLabel->setText(item ? item->goods.name : QString());
    const QString price = QString::number(item ? item->subTotal : 0, 'f', 2);
    const QString count = QStringLiteral("%1件").arg(item ? item->quantity : 0);
    const QString head = QStringLiteral("价格  ");
    const QString middle = QStringLiteral("        数量  ");
    _priceLabel->setText(head + price + middle + count);
    const QColor dark = L::hex("5a5a5a");
    const QFont font = pf::Font::systemFont(12);
    // Runs are given as start and length within the joined text. For a price of 12.50 the first
    // starts at 4, after the head, and is 5 long; the second starts after head, price and middle
    // together. Changing the wording is fine as long as the offsets come from these same strings.
    _priceLabel->setRuns({L::run(head.size(), price.size(), dark, font),
                          L::run(head.size() + price.size() + middle.size(), count.size(), dark, font)});
    setNeedsLayout();
}

void OrderDetailGoodsNameCell::commentButtonClicked() {
    if (_delegate) _delegate->goodsNameCellDidClickCommentButton(this);
}

void OrderDetailGoodsNameCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    if (!_lineView) return;  // laid out while being built
    if (backgroundView()) backgroundView()->setFrame(QRectF(7, 0, 306, frame().height()));
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(QRectF(7, 0, 306, frame().height()));
    // The button's visibility is read only here, so the name keeps its old width until the next
    // layout after the button is shown or hidden.
    const double width = _btnComment->isHidden() ? kWideName : kNarrowName;
    // The subtitle, not the shown name, sets the label's height.
    const double height =
        L::textHeight(titleOf(_orderItem ? &*_orderItem : nullptr), pf::Font::systemFont(16), width);
    _nameLabel->setFrame(QRectF(13, 14, width, height > 0 ? height : 20));
    // With the smallest height of 50 the price sits at 27, as it was first placed.
    _priceLabel->setFrame(QRectF(16, _cellHeight - 23, 200, 15));
    _lineView->setFrame(QRectF(7, frame().height() - 0.5, 306, 0.5));
}

#include "moc_OrderDetailGoodsNameCell.cpp"
