/*
 * Puts a label into the swipe row's container and refills it for each address, closing the row so
 * that a reused one does not come back open.
 */
#include "takeaway/receiving/OrderAddressCell.h"

#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "takeaway/order/TakeawayPickLook.h"

OrderAddressCell::OrderAddressCell(const QString& reuseIdentifier)
    : OrderSwipeCell(reuseIdentifier, kHeight) {
    // 59 of the row's 60 points, which leaves the bottom point uncovered.
    _addressLabel = new pf::Label(QRectF(10, 0, 310, kHeight - 1));
    _addressLabel->setFont(pf::Font::systemFont(14));
    _addressLabel->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("474747")));
    _addressLabel->setNumberOfLines(2);
    _container->addSubview(_addressLabel);
}

void OrderAddressCell::setAddressStr(const QString& text) {
    _addressStr = text;
    _addressLabel->setText(text);
    closeEdit(false);
}

#include "moc_OrderAddressCell.cpp"
