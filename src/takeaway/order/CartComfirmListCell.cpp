/*
 * Builds a caption-and-value row at fixed positions on a 320-wide cell and keeps its bottom line
 * and pressed background in step. Choosing the full line resizes the line at once and asks for a
 * layout, where the pressed background follows the same flag.
 */
#include "takeaway/order/CartComfirmListCell.h"

#include "takeaway/order/TakeawayOrderLook.h"

namespace L = TakeawayOrderLook;

CartComfirmListCell::CartComfirmListCell(const QString& reuseIdentifier, QWidget* parent)
    : pf::TableViewCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    setBackgroundView(
        L::imageView(nullptr, QRectF(), L::rowBackground(QStringLiteral("com_bg_list_2_normal.png"))));
    setSelectedBackgroundView(
        L::imageView(nullptr, QRectF(), L::rowBackground(QStringLiteral("com_bg_list_2_pressed.png"))));
    _titleLabel = L::label(contentView(), QRectF(18, 15, 60, 15), 14, "ababab");
    _valueLabel = L::label(contentView(), QRectF(108, 15, 180, 15), 14, "605c5d");
    _lineView =
        L::imageView(contentView(), QRectF(7, 44, 306, 1), L::picture(QStringLiteral("com_bg_line.png")));
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

void CartComfirmListCell::setFullLine(bool full) {
    _fullLine = full;
    _lineView->setFrame(full ? QRectF(0, 44, 320, 1) : QRectF(7, 44, 306, 1));
    setNeedsLayout();
}

void CartComfirmListCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    // The frame is set after the base layout, so this one is the last to apply. The inset form
    // leaves 7 on both sides: 7 + 306 + 7 = 320.
    if (selectedBackgroundView())
        selectedBackgroundView()->setFrame(_fullLine ? QRectF(0, 0, 320, frame().height())
                                                     : QRectF(7, 0, 306, frame().height()));
}

#include "moc_CartComfirmListCell.cpp"
