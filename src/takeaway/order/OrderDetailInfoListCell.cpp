/*
 * Builds a plain, unselectable row with a narrow caption beside a wider value. Both labels may
 * wrap, but their frames stay 20 high unless the code that fills them through the accessors
 * resizes them.
 */
#include "takeaway/order/OrderDetailInfoListCell.h"

#include "takeaway/order/TakeawayOrderLook.h"

namespace L = TakeawayOrderLook;

OrderDetailInfoListCell::OrderDetailInfoListCell(const QString& reuseIdentifier, QWidget* parent)
    : pf::TableViewCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    _titleLabel = L::label(contentView(), QRectF(7.5, 5, 57, 20), 12, "ababab");
    _titleLabel->setNumberOfLines(0);
    _valueLabel = L::label(contentView(), QRectF(67, 5, 233, 20), 12, "ff9c01");
    _valueLabel->setNumberOfLines(0);
}

#include "moc_OrderDetailInfoListCell.cpp"
