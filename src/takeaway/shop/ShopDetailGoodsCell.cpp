/*
 * Draws one goods row and turns a tap on its cart button into a purchase call. setProductItem
 * copies the goods and fills the picture and labels from that copy, and the same copy later goes
 * to the delegate. tapGesture stores the touch point through ZuzOraCommenController before it
 * calls purchaseButtonClick; this order matters because the flight into the cart starts from the
 * stored point.
 */
#include "takeaway/shop/ShopDetailGoodsCell.h"
#include "takeaway/goods/GoodsRowLook.h"

#include "kit/GXCachedImageView.h"
#include "kit/GXController.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TapGestureRecognizer.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/TakeawayText.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/shop/ShopPageMetrics.h"
#include "takeaway/shop/ShopPageText.h"

namespace M = ShopPageMetrics;

ShopDetailGoodsCell::ShopDetailGoodsCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent),
      _imageView(new GXCachedImageView(M::kGoodsPicture)),
      _nameLabel(new pf::Label(M::kGoodsName)),
      _descLabel(new pf::Label(M::kGoodsTitle)),
      _priceLabel(new pf::Label(M::kGoodsPrice)),
      _starView(new pf::Label(M::kGoodsStars)),
      _purchaseButton(new pf::Button(M::kGoodsCartButton)) {
    setBackgroundColor(Qt::transparent);
    setBackgroundView(new pf::ImageView(pf::Image::named(QStringLiteral("com_bg_list_normal.png"))));
    setSelectedBackgroundView(new pf::ImageView(pf::Image::named(QStringLiteral("com_bg_list_pressed.png"))));
    _imageView->setDefaultImage(pf::Image::named(QStringLiteral("com_bg__img_normal.png")));
    _nameLabel->setFont(pf::Font::systemFont(M::kGoodsNameFont));
    _nameLabel->setTextColor(shoptext::colour(M::kGoodsNameColour));
    _descLabel->setFont(pf::Font::systemFont(M::kGoodsTitleFont));
    _descLabel->setTextColor(shoptext::colour(M::kGoodsTitleColour));
    TakeawayText::shrinkToFit(_priceLabel);
    _starView->setFont(pf::Font::systemFont(M::kStarsFont));
    _starView->setTextColor(shoptext::colour(M::kStarsRestColour));
    _starView->setTextAlignment(pf::TextAlignment::Center);
    // Transparent labels let the row's normal and pressed background pictures show through.
    for (pf::Label* label : {_nameLabel, _descLabel, _priceLabel, _starView})
        label->setBackgroundColor(Qt::transparent);
    _purchaseButton->setImage(pf::Image::named(QStringLiteral("com_ic_bg_shoping_normal.png")));
    _purchaseButton->setImage(pf::Image::named(QStringLiteral("com_ic_bg_shoping_pressed.png")),
                              pf::Control::Highlighted);
    // Shown while the button is disabled, as the shop page does for a closed shop.
    _purchaseButton->setImage(pf::Image::named(QStringLiteral("com_ic_bg_shoping_nopressed.png")),
                              pf::Control::Disabled);
    // The recogniser takes the touch from the button's own action: the row needs where it was.
    auto* tap = new pf::TapGestureRecognizer(
        [this](pf::GestureRecognizer* g) { tapGesture(g->locationInView(_purchaseButton)); });
    _purchaseButton->addGestureRecognizer(tap);
    for (pf::View* v : std::initializer_list<pf::View*>{_imageView, _nameLabel, _descLabel, _priceLabel,
                                                        _starView, _purchaseButton})
        contentView()->addSubview(v);
}

void ShopDetailGoodsCell::setProductItem(const commerce::Goods& product) {
    // The row keeps its own copy, so a later tap still has the right goods after the caller's data
    // has been replaced, for example by a reload.
    _productItem = product;
    const commerce::Goods& base = _productItem;
    GoodsRowLook::showPicture(_imageView,
                              TakeawayService::pictureAddress(M::kGoodsIconFileType, base.iconId));
    _nameLabel->setText(base.name);
    _descLabel->setText(base.title);
    // Text and runs come from one call and belong together, so both are set on the label each
    // time.
    const TakeawayText::Styled line = TakeawayText::goodsPriceLine(
        base.currentPrice, base.originalPrice, base.soldOrderCount, GXController::isIOS7());
    _priceLabel->setText(line.text);
    _priceLabel->setRuns(line.runs);
    // The text takes no input and is the same for each product; the rating shows only through the
    // runs laid over it.
    _starView->setText(shoptext::fiveStars());
    _starView->setRuns(shoptext::starRuns(base.ratingScore));
}

void ShopDetailGoodsCell::purchaseButtonClick() {
    // Without a delegate the tap has no effect.
    if (_delegate) _delegate->goodsPurchase(_productItem);
}

void ShopDetailGoodsCell::tapGesture(const QPointF& pointInButton) {
    // A closed shop's buttons are disabled: nothing goes into the cart.
    if (!_purchaseButton->isEnabled()) return;
    // The view is held in a QPointer, which turns null once the view is destroyed; the point then
    // stays in button coordinates. When set, it must be an ancestor of the button, as mapTo()
    // requires. With the button at (250, 300) in that view, a touch at (10, 12) becomes (260,
    // 312).
    pf::View* root = _parentView ? _parentView.data() : nullptr;
    const QPointF inRoot = root ? _purchaseButton->mapTo(root, pointInButton.toPoint()) : pointInButton;
    ZuzOraCommenController::storeCartButtonCenter(inRoot);
    purchaseButtonClick();
}

#include "moc_ShopDetailGoodsCell.cpp"
