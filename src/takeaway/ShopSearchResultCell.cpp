/*
 * Lays out a search result row once and refills it for each shop. The constructor creates the
 * picture and labels at fixed frames, and setShopEntity then changes only their content, so one
 * cell can serve many shops in turn. Shared styling and text forms come from the GoodsRowLook and
 * GoodsText helpers.
 */
#include "takeaway/ShopSearchResultCell.h"

#include "interfaces/commerce/Shop.h"
#include "kit/GXCachedImageView.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "takeaway/GoodsRowLook.h"
#include "takeaway/GoodsText.h"
#include "takeaway/TakeawayGoodsMetrics.h"
#include "takeaway/TakeawayService.h"

namespace {

constexpr int kShopIconType = 11;

// The label is created with parent as its widget parent, which owns it from then on.
pf::Label* shopLabel(pf::View* parent, const QRectF& frame, double size, const char* colour) {
    auto* l = new pf::Label(frame, parent);
    l->setFont(pf::Font::systemFont(size));
    l->setTextColor(GoodsRowLook::hex(colour));
    return l;
}

}  // namespace

ShopSearchResultCell::ShopSearchResultCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    GoodsRowLook::styleRow(this);
    _logoView = new GXCachedImageView(GoodsRowLook::rect(TakeawayGoodsMetrics::kRowIcon), contentView());
    _logoView->setDefaultImage(pf::Image::named(QStringLiteral("com_bg__img_normal")));
    _nameLabel = shopLabel(contentView(), QRectF(77, 12, 200, 20), 16, TakeawayGoodsMetrics::kNameColour);
    _featureLabel = shopLabel(contentView(), QRectF(77, 34, 230, 15), 11, TakeawayGoodsMetrics::kDescColour);
    _deliveryLabel = shopLabel(contentView(), QRectF(77, 56, 230, 15), 12, "b2ab9b");
    _starLabel = shopLabel(contentView(), GoodsRowLook::rect(TakeawayGoodsMetrics::kRowStars), 10,
                           TakeawayGoodsMetrics::kStarGrey);
    _starLabel->setTextAlignment(pf::TextAlignment::Center);
    _closedLabel = shopLabel(contentView(), QRectF(250, 12, 60, 20), 12, "ffffff");
    _closedLabel->setBackgroundColor(GoodsRowLook::hex("b5b5b5"));
    _closedLabel->setTextAlignment(pf::TextAlignment::Center);
    // The text never changes; setShopEntity only shows or hides the label.
    _closedLabel->setText(QStringLiteral("休息中"));
}

void ShopSearchResultCell::setShopEntity(std::shared_ptr<ShopTShop> shop) {
    _shop = std::move(shop);
    // A null shop is stored, but the labels are left untouched.
    if (!_shop) return;
    // A url is built only for a logo id above 0; otherwise an empty one is passed, so the former
    // shop's url is not carried over.
    GoodsRowLook::showPicture(_logoView, _shop->logoId() > 0
                                             ? TakeawayService::goodsFileUrl(kShopIconType, _shop->logoId())
                                             : QString());
    _nameLabel->setText(GoodsRowLook::text(_shop->name()));
    _featureLabel->setText(GoodsRowLook::text(_shop->feature()));
    _deliveryLabel->setText(QStringLiteral("起送 %1  送达 %2分钟")
                                .arg(GoodsText::price(_shop->deliveryFloorAmount()))
                                .arg(_shop->deliveryTimeconsuming()));
    // The text and its styled runs come as a pair, and the runs belong to this very text, so both
    // must be set together.
    const GoodsText::Styled stars =
        GoodsText::stars(_shop->star(), GoodsRowLook::hex(TakeawayGoodsMetrics::kStarGrey));
    _starLabel->setText(stars.text);
    _starLabel->setRuns(stars.runs);
    // Hidden only for status 0; any other value shows the shop as closed.
    _closedLabel->setHidden(_shop->status() == 0);
}
