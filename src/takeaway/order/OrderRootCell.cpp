/*
 * Draws a menu row from stretched background pictures, a text label and a hairline. The title is
 * stored as well as shown, because setNum builds the whole label text from it again. Call setTitle
 * first, then setNum if the row has a number.
 */
#include "takeaway/order/OrderRootCell.h"

#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "takeaway/order/TakeawayOrderLook.h"

namespace L = TakeawayOrderLook;

namespace {
// Takes the last unit of a row 48 high, the height OrderRootController gives its rows.
constexpr QRectF kLine{0, 47, 320, 1};
constexpr double kTitleFont = 16;
constexpr char kTitleColour[] = "4b4b4b";
constexpr char kNumberColour[] = "f4492f";
}  // namespace

OrderRootCell::OrderRootCell(const QString& reuseIdentifier, QWidget* parent)
    : pf::TableViewCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Qt::transparent);
    setBackgroundView(
        L::imageView(nullptr, QRectF(), L::rowBackground(QStringLiteral("com_bg_list_2_normal.png"))));
    setSelectedBackgroundView(
        L::imageView(nullptr, QRectF(), L::rowBackground(QStringLiteral("com_bg_list_2_pressed.png"))));
    textLabel()->setBackgroundColor(Qt::transparent);
    textLabel()->setFont(pf::Font::systemFont(kTitleFont));
    textLabel()->setTextColor(L::hex(kTitleColour));
    _line = L::imageView(contentView(), kLine, L::picture(QStringLiteral("com_bg_line.png")));
}

void OrderRootCell::setTitle(const QString& title) {
    _title = title;
    textLabel()->setText(title);
}

void OrderRootCell::setNum(int num) {
    _num = num;
    const QString number = QString::number(num);
    const QString text = QStringLiteral("%1 ( %2 )").arg(_title, number);
    textLabel()->setText(text);
    // The 3 skips " ( " after the title: "配送卷" with 5 gives "配送卷 ( 5 )", so the coloured run
    // starts at 3 + 3 = 6 and is 1 long.
    textLabel()->setRuns({L::run(int(_title.size()) + 3, int(number.size()), L::hex(kNumberColour))});
}

void OrderRootCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    // Set again after the base's layout so that the hairline keeps its fixed frame.
    if (_line) _line->setFrame(kLine);
}

#include "moc_OrderRootCell.cpp"
