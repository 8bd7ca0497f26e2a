/*
 * Creates an icon and a title at fixed places and leaves both empty; whoever dequeues the cell
 * must set both each time, since a reused one still holds the previous heading.
 */
#include "takeaway/goods/GoodsCommentHeaderCell.h"

#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

GoodsCommentHeaderCell::GoodsCommentHeaderCell(const QString& reuseIdentifier, QWidget* parent)
    : GXCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    _iconView = new pf::ImageView(QRectF(7.5, 3, 26, 18), contentView());
    _titleLabel = new pf::Label(QRectF(34, 5, 200, 15), contentView());
    _titleLabel->setFont(pf::Font::systemFont(12));
    _titleLabel->setTextColor(QColor(0xb9, 0xb4, 0xa9));
}

#include "moc_GoodsCommentHeaderCell.cpp"
