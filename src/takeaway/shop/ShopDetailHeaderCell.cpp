#include "takeaway/shop/ShopDetailHeaderCell.h"

#include "interfaces/commerce/ShopIndex.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "takeaway/shop/ShopPageMetrics.h"
#include "takeaway/shop/ShopPageText.h"

namespace M = ShopPageMetrics;

ShopDetailHeaderCell::ShopDetailHeaderCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent), _titleLabel(new GXMarkupLabel(M::kHeading)) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    _titleLabel->setFont(pf::Font::systemFont(M::kHeadingFont));
    _titleLabel->setTextAlignment(pf::TextAlignment::Center);
    _titleLabel->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kHeadingColour)));
    _titleLabel->setBackgroundColor(Qt::transparent);
    _titleLabel->setDelegate(this);
    contentView()->addSubview(_titleLabel);
}

void ShopDetailHeaderCell::setShopCategory(std::shared_ptr<ShopIndexTShopIndexCategory> category) {
    _shopCategory = std::move(category);
    if (!_shopCategory) return;
    const bool hasGoods = _shopCategory->products() && !_shopCategory->products()->empty();
    _titleLabel->setMarkup(shoptext::categoryHeading(shoptext::qs(_shopCategory->name()), hasGoods));
}

void ShopDetailHeaderCell::markupLabelDidSelectLink(GXMarkupLabel*, const QString&) {
    if (!_delegate || !_shopCategory) return;
    _delegate->didClickCategory(_shopCategory->categoryId(), shoptext::qs(_shopCategory->name()));
}

#include "moc_ShopDetailHeaderCell.cpp"
