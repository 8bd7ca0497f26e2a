/*
 * Lays out a goods row once at fixed positions and refills it for each product handed in. Setting
 * a product keeps a copy, asks for its picture, sizes the name label to its text, and writes price
 * and freight with differently styled parts through text runs.
 */
#include "takeaway/order/CartConfirmNameCell.h"
#include "takeaway/goods/GoodsRowLook.h"

#include "kit/GXCachedImageView.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/order/TakeawayOrderLook.h"
#include "takeaway/order/TakeawayOrderRules.h"

namespace L = TakeawayOrderLook;

namespace {

constexpr qint32 kConfirmIconKey = 13;

}  // namespace

CartConfirmNameCell::CartConfirmNameCell(const QString& reuseIdentifier, QWidget* parent)
    : pf::TableViewCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    setBackgroundView(
        L::imageView(nullptr, QRectF(), L::rowBackground(QStringLiteral("com_bg_list_2_normal.png"))));
    setSelectedBackgroundView(
        L::imageView(nullptr, QRectF(), L::rowBackground(QStringLiteral("com_bg_list_2_pressed.png"))));
    L::imageView(contentView(), QRectF(7, 89, 306, 1), L::picture(QStringLiteral("com_bg_line.png")));
    _imageView = new GXCachedImageView(QRectF(12, 9, 71, 69), contentView());
    _imageView->setDefaultImage(L::picture(QStringLiteral("com_bg_shopping_tx.png")));
    _nameLabel = L::label(contentView(), QRectF(90, 9, 180, 20), 16, "696969");
    _nameLabel->setFont(pf::Font::boldSystemFont(16));
    _nameLabel->setNumberOfLines(2);
    _priceLabel = L::label(contentView(), QRectF(90, 53, 180, 25), 25, "f44c32");
    _moneyLabel = L::label(contentView(), QRectF(216, 65, 95, 15), 13, "a3a3a3");
    _moneyLabel->setTextAlignment(pf::TextAlignment::Right);
}

void CartConfirmNameCell::setProductItem(const commerce::Goods& product) {
    _productItem = product;
    GoodsRowLook::showPicture(_imageView, TakeawayService::pictureAddress(kConfirmIconKey, product.iconId));
    const QString name = product.name;
    _nameLabel->setText(name);
    const double height = L::textHeight(name, _nameLabel->font(), 180);
    // The height is measured with the label's own bold font and its width of 180, so the frame
    // fits the wrapped name. When nothing is measured the height falls back to 20, the one the
    // label started with.
    _nameLabel->setFrame(QRectF(90, 9, 180, height > 0 ? height : 20));
    const QString price = TakeawayOrderRules::amountText(product.currentPrice);
    _priceLabel->setText(price);
    // Only the first character of the price gets the small font; the rest keeps the label's 25.
    _priceLabel->setRuns({L::run(0, 1, L::hex("f44c32"), pf::Font::systemFont(12))});
    const QString fee = TakeawayOrderRules::amountText(TakeawayOrderRules::deliveryFee(product));
    const QString head = QStringLiteral("运费 ");
    _moneyLabel->setText(head + fee);
    // The caption 运费 with its space is 3 characters long, so the coloured run starts at 3 and
    // spans the fee.
    _moneyLabel->setRuns({L::run(head.size(), fee.size(), L::hex("fe9c00"))});
}

void CartConfirmNameCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(QRectF(7, 0, 306, frame().height()));
}

#include "moc_CartConfirmNameCell.cpp"
