/*
 * Shows the goods' name with the subtitle under it and works out how high the row must be.
 * GoodsDetailView takes the height from heightFor without needing a cell, while layoutSubviews
 * measures the texts again for the frames, so both must use the same font sizes and widths: 16 in
 * 300 for the name, 12 in 306 for the subtitle.
 */
#include "takeaway/goods/GoodsDetailNameCell.h"
#include "takeaway/goods/GoodsRowLook.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Label.h"

namespace {

double wrappedHeight(const QString& text, double size, double width) {
    if (text.isEmpty()) return 0;
    return pf::Font::sizeOfText(text, pf::Font::systemFont(size), QSizeF(width, pf::Font::kUnbounded))
        .height();
}

}  // namespace

GoodsDetailNameCell::GoodsDetailNameCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::None);
    _nameLabel = new pf::Label({}, contentView());
    _nameLabel->setFont(pf::Font::systemFont(16));
    _nameLabel->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("f24b2b")));
    _nameLabel->setNumberOfLines(0);
    _descLabel = new pf::Label({}, contentView());
    _descLabel->setFont(pf::Font::systemFont(12));
    _descLabel->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("969696")));
    _descLabel->setNumberOfLines(0);
}

// The 10 is the 7 above the name plus the 3 between the texts. A name 20 high and a subtitle 15
// high give 45: the name spans 7 to 27, the subtitle 30 to 45.
double GoodsDetailNameCell::heightFor(const commerce::Goods& goods) {
    return wrappedHeight(goods.name, 16, 300) + wrappedHeight(goods.title, 12, 306) + 10;
}

void GoodsDetailNameCell::setProductItem(std::shared_ptr<const commerce::Goods> goods) {
    _productItem = std::move(goods);
    _nameLabel->setText(_productItem ? _productItem->name : QString());
    _descLabel->setText(_productItem ? _productItem->title : QString());
    setNeedsLayout();
}

void GoodsDetailNameCell::layoutSubviews() {
    GXCell::layoutSubviews();
    // _descLabel is made last, so once it is set _nameLabel is set too.
    if (!_descLabel) return;  // still being built
    _nameLabel->setFrame(QRectF(7, 7, 300, wrappedHeight(_nameLabel->text(), 16, 300)));
    _descLabel->setFrame(
        QRectF(7, _nameLabel->frame().bottom() + 3, 306, wrappedHeight(_descLabel->text(), 12, 306)));
}

#include "moc_GoodsDetailNameCell.cpp"
