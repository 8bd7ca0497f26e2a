/*
 * Makes the pieces from which login forms are put together, each call returning a new, styled
 * widget under the given parent. The functions keep no state. They share the row height and the
 * colours of CampusMetrics, so a title and a field made with the same y stand side by side in one
 * row, and the box and its lines have the same colour.
 */
#include "campus/InputBox.h"

#include "campus/CampusMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/TextField.h"

namespace M = CampusMetrics;

namespace InputBox {

pf::View* box(const QRectF& frame, QWidget* parent) {
    auto* view = new pf::View(frame, parent);
    view->setBackgroundColor(Qt::white);
    view->setCornerRadius(4);
    view->setBorder(0.5, UIColorHex::hexChangeFloat(QString::fromLatin1(M::kInputBorderColor)));
    return view;
}

pf::View* line(const QRectF& frame, QWidget* parent) {
    auto* view = new pf::View(frame, parent);
    view->setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kInputBorderColor)));
    return view;
}

// Takes the left column of a row, from x = 0 and one full row high; y is the row's top, so 0 is
// the first row and kInputRow the second.
pf::Label* title(const QString& text, double y, QWidget* parent) {
    auto* label = new pf::Label(QRectF(0, y, M::kInputTitleW, M::kInputRow), parent);
    label->setText(text);
    label->setFont(pf::Font::systemFont(M::kInputFont));
    label->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kInputTitleColor)));
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

pf::TextField* field(double y, double width, QWidget* parent) {
    auto* field = new pf::TextField(QRectF(M::kInputFieldX, y, width, M::kInputRow), parent);
    field->setFont(pf::Font::systemFont(M::kInputFont));
    return field;
}

pf::Button* loginButton(const QRectF& frame, double capV, double capH, QWidget* parent) {
    auto* button = new pf::Button(frame, parent);
    // The caps are equal on opposite sides. With 11 and 10, the top and bottom 11 and the left and
    // right 10 keep their size, and only the middle of the picture stretches.
    const pf::EdgeInsets caps(capV, capH, capV, capH);
    button->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_a1_normal")).resizable(caps));
    button->setBackgroundImage(pf::Image::named(QStringLiteral("com_bt_a1_pressed")).resizable(caps),
                               pf::Control::Highlighted);
    button->setTitle(QStringLiteral("登录"));
    button->setTitleColor(Qt::white);
    button->titleLabel()->setFont(pf::Font::systemFont(18));
    return button;
}

}  // namespace InputBox
