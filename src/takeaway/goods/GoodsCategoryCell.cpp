/*
 * Builds the views of a goods row once and refills them for each goods the row is given. Frames
 * and styling come from GoodsRowLook and the shared metrics, so the cell itself holds only the
 * goods and the wiring. A tap on the button runs through purchaseButtonClick() to the callback set
 * by the owner.
 */
#include "takeaway/goods/GoodsCategoryCell.h"

#include "kit/GXCachedImageView.h"
#include "kit/GXController.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "takeaway/TakeawayText.h"
#include "takeaway/goods/GoodsRowLook.h"
#include "takeaway/goods/TakeawayGoodsMetrics.h"

namespace {

namespace GM = TakeawayGoodsMetrics;

}  // namespace

GoodsCategoryCell::GoodsCategoryCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    GoodsRowLook::styleRow(this);
    _bgView = GoodsRowLook::rowBackground(contentView());
    _imageView = new GXCachedImageView(GoodsRowLook::rect(GM::kRowIcon), contentView());
    _nameLabel = new pf::Label(GoodsRowLook::rect(GM::kRowName), contentView());
    _descLabel = new pf::Label(GoodsRowLook::rect(GM::kRowDesc), contentView());
    _priceLabel = new pf::Label(GoodsRowLook::rect(GM::kRowPrice), contentView());
    _starView = new pf::Label(GoodsRowLook::rect(GM::kRowStars), contentView());
    GoodsRowLook::styleLabels(_nameLabel, _descLabel, _priceLabel, _starView);
    _purchaseButton = new pf::Button(GoodsRowLook::rect(GM::kRowPurchase), contentView());
    GoodsRowLook::stylePurchaseButton(_purchaseButton);
    _purchaseButton->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { purchaseButtonClick(); });
}

// Null goods are stored but nothing is redrawn: the labels keep their former text, while
// purchaseButtonClick() ignores taps until goods are set again.
void GoodsCategoryCell::setProductItem(std::shared_ptr<const commerce::Goods> goods) {
    _productItem = std::move(goods);
    if (!_productItem) return;
    GoodsRowLook::fill(*_productItem, _imageView, _nameLabel, _descLabel, _starView);
    const TakeawayText::Styled line =
        TakeawayText::goodsPriceLine(_productItem->currentPrice, _productItem->originalPrice,
                                     _productItem->soldOrderCount, GXController::isIOS7());
    // The runs belong to this very text, so both are taken from the same styled line.
    _priceLabel->setText(line.text);
    _priceLabel->setRuns(line.runs);
}

void GoodsCategoryCell::purchaseButtonClick() {
    if (onPurchase && _productItem) onPurchase(this);
}

// Puts the background back to its fixed frame after the base has laid out the cell.
void GoodsCategoryCell::layoutSubviews() {
    GXCell::layoutSubviews();
    if (_bgView) _bgView->setFrame(GoodsRowLook::rect(GM::kRowBackground));
}

#include "moc_GoodsCategoryCell.cpp"
