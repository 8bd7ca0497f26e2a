/*
 * Puts a caption above a borderless text field and leaves the text to whoever holds the cell,
 * through remarkField(); nothing typed is stored or reported here.
 */
#include "takeaway/order/CartConfirmRemarkCell.h"

#include "platform/TextField.h"
#include "takeaway/order/TakeawayOrderLook.h"

namespace L = TakeawayOrderLook;

CartConfirmRemarkCell::CartConfirmRemarkCell(const QString& reuseIdentifier, QWidget* parent)
    : pf::TableViewCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    // This strip has the same top and height as the field, 47 and 45, and serves as its backdrop;
    // it is created first so that it lies behind.
    L::imageView(contentView(), QRectF(0, 47, 320, 45),
                 L::rowBackground(QStringLiteral("com_bg_list_2_normal.png")));
    L::label(contentView(), QRectF(15, 22, 60, 15), 14, "9b948c")->setText(QStringLiteral("备注"));
    _remarkField = new pf::TextField(QRectF(15, 47, 290, 45), contentView());
    _remarkField->setBorderStyle(pf::TextField::BorderStyle::None);
    _remarkField->setReturnKeyType(pf::TextField::ReturnKeyType::Done);
    _remarkField->setPlaceholder(QStringLiteral("输入备注信息"));
    _remarkField->setFont(pf::Font::systemFont(14));
}

#include "moc_CartConfirmRemarkCell.cpp"
