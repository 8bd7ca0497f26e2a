/*
 * Draws the header row of a shop page, with banner, logo, state tag, rating and order terms. The
 * constructor adds the views from back to front, and setShopModel fills those that depend on the
 * shop. Until that call the row keeps the look the constructor gave it, which is how the page can
 * show the header before its shop has come.
 */
#include "takeaway/shop/ShopDetailNameCell.h"
#include "takeaway/goods/GoodsRowLook.h"

#include "kit/GXCachedImageView.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/shop/ShopPageMetrics.h"
#include "takeaway/shop/ShopPageText.h"

namespace M = ShopPageMetrics;

ShopDetailNameCell::ShopDetailNameCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent),
      _bgView(new GXCachedImageView(M::kBanner)),
      _iconView(new GXCachedImageView(M::kLogo)),
      _stateButton(new pf::Button(M::kStateTag)),
      _commentLabel(new pf::Label(M::kRating)),
      _priceLabel(new pf::Label(M::kOrderTerms)) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    auto* background = new pf::View(M::kHeaderBackground);
    background->setBackgroundColor(shoptext::colour(M::kHeaderBackgroundColour));
    contentView()->addSubview(background);
    // One loaded picture serves twice: in a fixed view and as the default of _bgView. The fixed
    // view has the same frame and lies beneath, so it shows wherever _bgView paints nothing.
    const pf::Image banner = UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_bg_default_benner"));
    auto* fixedBanner = new pf::ImageView(M::kBanner);
    fixedBanner->setImage(banner);
    contentView()->addSubview(fixedBanner);
    _bgView->setDefaultImage(banner);
    contentView()->addSubview(_bgView);
    _iconView->setDefaultImage(UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_bg__img_normal")));
    QColor border = Qt::white;
    border.setAlphaF(M::kLogoBorderAlpha);
    _iconView->setBorder(M::kLogoBorder, border);
    _iconView->setCornerRadius(M::kLogoRadius);
    // Clipping makes the logo picture follow the rounded corners instead of covering them.
    _iconView->setClipsToBounds(true);
    contentView()->addSubview(_iconView);
    // The button serves only as a picture here. With interaction off it takes no taps of its own.
    _stateButton->setUserInteractionEnabled(false);
    contentView()->addSubview(_stateButton);
    for (pf::Label* label : {_commentLabel, _priceLabel}) {
        label->setFont(pf::Font::systemFont(M::kHeaderTextFont));
        label->setTextColor(shoptext::colour(M::kHeaderTextColour));
        label->setBackgroundColor(Qt::transparent);
        contentView()->addSubview(label);
    }
    for (const QRectF& r : {M::kHeaderRule1, M::kHeaderRule2}) {
        auto* rule = new pf::View(r);
        rule->setBackgroundColor(shoptext::colour(M::kRuleColour));
        contentView()->addSubview(rule);
    }
}

void ShopDetailNameCell::setShopModel(const commerce::Shop& shop) {
    _shopModel = shop;
    const commerce::Shop& s = _shopModel;
    // Both pictures are requested again on every call, since a reused cell may still show those
    // set before.
    GoodsRowLook::showPicture(_bgView,
                              TakeawayService::pictureAddress(M::kShopBannerFileType, s.backgroundId));
    GoodsRowLook::showPicture(_iconView, TakeawayService::pictureAddress(M::kShopLogoFileType, s.logoId));
    // Status 0 gets the open tag and any other value the stopped one, the same test as
    // ShopDetailController::shopOpen(). Change both together, or the tag and the cart buttons will
    // disagree.
    _stateButton->setBackgroundImage(UIImageExtend::imageNamedWithNoCache(
        s.status == 0 ? QStringLiteral("com_tag_business") : QStringLiteral("com_tag_business_stop")));
    const shoptext::Styled rating = shoptext::shopRating(s.star, s.commentCount);
    _commentLabel->setText(rating.text);
    _commentLabel->setRuns(rating.runs);
    const shoptext::Styled terms = shoptext::orderTerms(s.deliveryFloorAmount, s.deliveryMinutes);
    // The runs style this very text, so the two are replaced as a pair, as for the rating above.
    _priceLabel->setText(terms.text);
    _priceLabel->setRuns(terms.runs);
}

#include "moc_ShopDetailNameCell.cpp"
