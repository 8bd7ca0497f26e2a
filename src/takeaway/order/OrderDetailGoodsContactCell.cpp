/*
 * Shows a caption beside a value that may wrap, and works out how tall such a row must be.
 * heightForValue needs no cell, so a row can be sized from its text alone, while layoutSubviews
 * places the value and the line inside the finished row. Both measure through contactValueHeight,
 * so a change to the padding in one has to be matched in the other.
 */
#include "takeaway/order/OrderDetailGoodsContactCell.h"

#include "takeaway/order/TakeawayOrderLook.h"

#include <algorithm>

namespace L = TakeawayOrderLook;

namespace {

// Narrower than the 225 of the label, so a long value can be measured with more lines than it
// takes up when shown.
constexpr double kContactMeasureWidth = 170;

double contactValueHeight(const QString& value) {
    return L::textHeight(value, pf::Font::systemFont(14), kContactMeasureWidth);
}

}  // namespace

OrderDetailGoodsContactCell::OrderDetailGoodsContactCell(const QString& reuseIdentifier, QWidget* parent)
    : pf::TableViewCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    setBackgroundView(
        L::imageView(nullptr, QRectF(), L::rowBackground(QStringLiteral("com_bg_list_2_normal.png"))));
    setSelectedBackgroundView(
        L::imageView(nullptr, QRectF(), L::rowBackground(QStringLiteral("com_bg_list_2_pressed.png"))));
    _captionLabel = L::label(contentView(), QRectF(15, 8, 65, 17), 13, "ababab");
    _valueLabel = L::label(contentView(), QRectF(85, 8, 225, 17), 14, "595959");
    _valueLabel->setNumberOfLines(0);
    _lineView = L::imageView(contentView(), QRectF(), L::picture(QStringLiteral("com_bg_line.png")));
}

double OrderDetailGoodsContactCell::heightForValue(const QString& value) {
    if (value.isEmpty()) return 33;
    // Text 34 high gives a row of 50; text 17 high gives 33, the same as an empty value.
    return std::max(33.0, contactValueHeight(value) + 16);
}

void OrderDetailGoodsContactCell::setCaption(const QString& caption) { _captionLabel->setText(caption); }
void OrderDetailGoodsContactCell::setValue(const QString& value) {
    _valueLabel->setText(value);
    setNeedsLayout();
}
QString OrderDetailGoodsContactCell::caption() const { return _captionLabel->text(); }
QString OrderDetailGoodsContactCell::value() const { return _valueLabel->text(); }

void OrderDetailGoodsContactCell::setShowLine(bool show) {
    _showLine = show;
    _lineView->setHidden(!show);
}

void OrderDetailGoodsContactCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    if (!_lineView) return;  // laid out while being built
    if (backgroundView()) backgroundView()->setFrame(QRectF(7, 0, 306, frame().height()));
    if (selectedBackgroundView()) selectedBackgroundView()->setFrame(QRectF(7, 0, 306, frame().height()));
    const double height = std::max(contactValueHeight(_valueLabel->text()), 17.0);
    // A value less than 18 high shares the caption's top of 8; a taller one starts at 10.
    const double top = height >= 18 ? 10 : _captionLabel->frame().y();
    _valueLabel->setFrame(QRectF(85, top, 225, height));
    // The line ends on the row's bottom edge: text 34 high puts it at 49.5 in a row of 50.
    _lineView->setFrame(QRectF(7, height + 15.5, 306, 0.5));
}

#include "moc_OrderDetailGoodsContactCell.cpp"
