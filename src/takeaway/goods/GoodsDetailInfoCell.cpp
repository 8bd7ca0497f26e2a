/*
 * Builds the white row with the price, the two buy buttons and three captioned figures, and fills
 * it from one goods. The constructor makes the fixed parts once at set coordinates; setProductItem
 * changes only texts, price runs and the buttons' enabled state, so the same cell can be used
 * again for other goods. The wording and the buyable rule come from GoodsText and TakeawayText,
 * and GoodsDetailView wires the button taps when it creates the cell.
 */
#include "takeaway/goods/GoodsDetailInfoCell.h"
#include "takeaway/goods/GoodsRowLook.h"

#include "kit/GXController.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "takeaway/TakeawayText.h"
#include "takeaway/goods/GoodsText.h"

namespace {

// The grey title and picture for the disabled state are set here, so setProductItem needs no more
// than setEnabled to switch the look.
pf::Button* button(pf::View* parent, const QRectF& frame, const QString& title, const char* normal,
                   const char* pressed) {
    auto* b = new pf::Button(frame, parent);
    b->setTitle(title);
    b->setTitleColor(Qt::white);
    b->setTitleColor(Qt::gray, pf::Control::Disabled);
    b->titleLabel()->setFont(pf::Font::systemFont(11));
    b->setTitleEdgeInsets(pf::EdgeInsets(-1, 0, 1, 0));
    b->setBackgroundImage(GoodsRowLook::capped(normal, 5, 5, 5, 5));
    b->setBackgroundImage(GoodsRowLook::capped(pressed, 5, 5, 5, 5), pf::Control::Highlighted);
    b->setBackgroundImage(GoodsRowLook::capped("com_bt_gray_normal", 5, 5, 5, 5), pf::Control::Disabled);
    return b;
}

pf::Label* label(pf::View* parent, const QRectF& frame, const char* colour) {
    auto* l = new pf::Label(frame, parent);
    l->setFont(pf::Font::systemFont(11));
    l->setTextColor(GoodsRowLook::hex(colour));
    l->setTextAlignment(pf::TextAlignment::Center);
    return l;
}

}  // namespace

GoodsDetailInfoCell::GoodsDetailInfoCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::None);
    // As high as the big digits of the current price need, around the same centre.
    _priceLabel = new pf::Label(QRectF(7, 3, 158, 35), contentView());
    _priceLabel->setFont(pf::Font::boldSystemFont(25));
    TakeawayText::shrinkToFit(_priceLabel);
    _priceLabel->setTextColor(GoodsRowLook::hex("b8b8b8"));
    _purchaseButton = button(contentView(), QRectF(168, 3, 64, 32), QStringLiteral("立即购买"),
                             "com_bt_payment_normal", "com_bt_payment_pressed");
    _cartButton = button(contentView(), QRectF(244, 3, 64, 32), QStringLiteral("加入购物车"),
                         "com_bt_addbuy_normal", "com_bt_addbuy_pressed");
    // The lines at y 47 and 92 bound the figures, and the uprights run from 52 to 87, which leaves
    // 5 free at both ends. The uprights' x values equal the column starts below, so they must move
    // together.
    for (const QRectF& line : {QRectF(8, 47, 304, 0.5), QRectF(8, 92, 304, 0.5), QRectF(106, 52, 0.5, 35),
                               QRectF(213, 52, 0.5, 35)}) {
        auto* view = new pf::View(line, contentView());
        view->setBackgroundColor(GoodsRowLook::hex("e0dfdb"));
    }
    // An entry carries the address of the member its value label goes into, so the loop fills the
    // fields that setProductItem later writes. The widths join without gaps: 0 to 106, 106 to 213,
    // 213 to 319.
    const struct {
        double x, width;
        const char* caption;
        const char* colour;
        pf::Label** value;
    } columns[] = {{0, 106, "剩余", "555555", &_leftNumValueLabel},
                   {106, 107, "运费", "f34b30", &_feeValueLabel},
                   {213, 106, "售出", "555555", &_soldValueLabel}};
    for (const auto& column : columns) {
        label(contentView(), QRectF(column.x, 52, column.width, 15), "b5b5b5")
            ->setText(QString::fromUtf8(column.caption));
        *column.value = label(contentView(), QRectF(column.x, 71, column.width, 15), column.colour);
    }
}

void GoodsDetailInfoCell::setProductItem(std::shared_ptr<const commerce::Goods> goods) {
    _productItem = std::move(goods);
    // With no goods the row keeps the texts and button states it already has.
    if (!_productItem) return;
    const bool buyable = GoodsText::buyable(*_productItem);
    _purchaseButton->setEnabled(buyable);
    _cartButton->setEnabled(buyable);
    const TakeawayText::Styled line = TakeawayText::goodsPriceLine(
        _productItem->currentPrice, _productItem->originalPrice, 0, GXController::isIOS7());
    _priceLabel->setText(line.text);
    _priceLabel->setRuns(line.runs);
    _leftNumValueLabel->setText(GoodsText::remaining(*_productItem));
    _feeValueLabel->setText(GoodsText::fee(*_productItem));
    _soldValueLabel->setText(GoodsText::sold(*_productItem));
}

#include "moc_GoodsDetailInfoCell.cpp"
