/*
 * Shows a menu category's heading as markup and reports a tap on its link to a delegate, with the
 * stored category supplying both the text shown and the values sent.
 */
#include "takeaway/shop/ShopDetailHeaderCell.h"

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

void ShopDetailHeaderCell::setShopCategory(const commerce::ShopMenu::Category& category) {
    // Kept as a copy, because a tap on the link comes later and needs the id and name.
    _shopCategory = category;
    const bool hasGoods = !_shopCategory.goods.isEmpty();
    _titleLabel->setMarkup(shoptext::categoryHeading(_shopCategory.name, hasGoods));
}

void ShopDetailHeaderCell::markupLabelDidSelectLink(GXMarkupLabel*, const QString&) {
    // The link's own text is not used: the stored category already tells which heading was tapped.
    if (!_delegate) return;
    _delegate->didClickCategory(_shopCategory.id, _shopCategory.name);
}

#include "moc_ShopDetailHeaderCell.cpp"
