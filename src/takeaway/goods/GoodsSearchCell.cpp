/*
 * Shows one goods item as a search result row. The constructor lays out the views from the shared
 * frame table and styles them through GoodsRowLook; setProductItem then fills them and may run
 * again whenever the row is reused. The cell keeps a shared pointer to the goods it shows, which
 * productItem hands back to whoever handles the button.
 */
#include "takeaway/goods/GoodsSearchCell.h"

#include "kit/GXCachedImageView.h"
#include "kit/GXController.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "takeaway/TakeawayText.h"
#include "takeaway/goods/GoodsRowLook.h"
#include "takeaway/goods/GoodsText.h"
#include "takeaway/goods/TakeawayGoodsMetrics.h"

namespace {

namespace GM = TakeawayGoodsMetrics;

}  // namespace

GoodsSearchCell::GoodsSearchCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    GoodsRowLook::styleRow(this);
    _imageView = new GXCachedImageView(GoodsRowLook::rect(GM::kRowIcon), contentView());
    _nameLabel = new pf::Label(GoodsRowLook::rect(GM::kRowName), contentView());
    _descLabel = new pf::Label(GoodsRowLook::rect(GM::kRowDesc), contentView());
    _priceLabel = new pf::Label(GoodsRowLook::rect(GM::kSearchRowPrice), contentView());
    _starLabel = new pf::Label(GoodsRowLook::rect(GM::kSearchRowStars), contentView());
    GoodsRowLook::styleLabels(_nameLabel, _descLabel, _priceLabel, _starLabel);
    // The shop line is styled here by itself, as styleLabels covers just the four labels passed to
    // it.
    _shopLabel = new pf::Label(GoodsRowLook::rect(GM::kSearchRowShop), contentView());
    _shopLabel->setFont(pf::Font::systemFont(11));
    _shopLabel->setTextColor(GoodsRowLook::hex(GM::kShopLineColour));
    TakeawayText::shrinkToFit(_shopLabel);
    _purchaseButton = new pf::Button(GoodsRowLook::rect(GM::kRowPurchase), contentView());
    GoodsRowLook::stylePurchaseButton(_purchaseButton);
}

void GoodsSearchCell::setProductItem(std::shared_ptr<const commerce::Goods> goods) {
    _productItem = std::move(goods);
    // A null item clears the stored goods but leaves the labels, picture and button state as they
    // were.
    if (!_productItem) return;
    GoodsRowLook::fill(*_productItem, _imageView, _nameLabel, _descLabel, _starLabel);
    const TakeawayText::Styled line = TakeawayText::goodsPriceLine(
        _productItem->currentPrice, _productItem->originalPrice, 0, GXController::isIOS7());
    _priceLabel->setText(line.text);
    _priceLabel->setRuns(line.runs);

    const QString shop = _productItem->shop.name;
    const qint64 sold = _productItem->soldOrderCount;
    // The buyers' part appears only for a count above 0; otherwise the shop name stands alone.
    if (sold > 0) {
        const QString buyers = QStringLiteral("%1人已购买").arg(sold);
        _shopLabel->setText(shop + QStringLiteral("  ") + buyers);
        pf::Label::Run grey;
        // The grey run starts after the shop name and the two blanks. With a name of 4 characters
        // and 12 sold, the buyers' text has 6 characters, so the run starts at 6 and is 6 long. A
        // change to the separator must change the 2 as well.
        grey.start = int(shop.size()) + 2;
        grey.length = int(buyers.size());
        grey.color = GoodsRowLook::hex(GM::kPriceGrey);
        _shopLabel->setRuns({grey});
    } else {
        _shopLabel->setText(shop);
    }
    // Set on every fill, in both directions, so a reused row doesn't keep the button state of its
    // former goods.
    _purchaseButton->setEnabled(GoodsText::buyable(*_productItem));
}

#include "moc_GoodsSearchCell.cpp"
