/*
 * Shows the shop's address on a strip that grows with the text, below a fixed heading.
 * heightForAddress gives the row height from the address alone, and layoutSubviews sizes the strip
 * and label for the text now set. Both rely on shopAddressBlock, so the row and its contents grow
 * together.
 */
#include "takeaway/order/OrderDetailInfoCell.h"

#include "takeaway/order/TakeawayOrderLook.h"

#include <algorithm>

namespace L = TakeawayOrderLook;

namespace {

double shopAddressBlock(const QString& address) {
    return L::textHeight(address, pf::Font::systemFont(14), 300) + 10;
}

}  // namespace

OrderDetailInfoCell::OrderDetailInfoCell(const QString& reuseIdentifier, QWidget* parent)
    : pf::TableViewCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    auto* heading = L::label(contentView(), QRectF(10, 17, 150, 15), 13, "ababab");
    heading->setText(QStringLiteral("商家地址"));
    _strip = L::imageView(contentView(), QRectF(0, 37, 320, 33),
                          L::rowBackground(QStringLiteral("com_bg_list_2_normal.png")));
    _addressLabel = L::label(contentView(), QRectF(10, 37, 300, 33), 14, "595959");
    _addressLabel->setNumberOfLines(0);
}

double OrderDetailInfoCell::heightForAddress(const QString& address) {
    if (address.isEmpty()) return 73;
    const double h = shopAddressBlock(address);
    // The strip starts at 37 and 3 stay free below it: a block of 50 gives a row of 90 with the
    // strip ending at 87, and the smallest block of 33 gives 73.
    return h < 33 ? 73 : h + 40;
}

void OrderDetailInfoCell::setAddress(const QString& address) {
    _addressLabel->setText(address);
    setNeedsLayout();
}

void OrderDetailInfoCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    if (!_addressLabel) return;  // laid out while being built
    const double height = std::max(33.0, shopAddressBlock(_addressLabel->text()));
    _strip->setFrame(QRectF(0, 37, 320, height));
    _addressLabel->setFrame(QRectF(10, 37, 300, height));
}

#include "moc_OrderDetailInfoCell.cpp"
