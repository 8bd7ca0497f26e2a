/*
 * Stacks an icon and a title over a button that fills the view and takes the taps. The owner sets
 * colour, picture and text through the accessors, while layoutSubviews() places the three parts
 * from the current bounds.
 */
#include "headlines/ShortCutButton.h"

#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace {
constexpr double kIconSize = 40;
constexpr double kIconTop = 15;
constexpr double kTitleBottom = 15;
}  // namespace

ShortCutButton::ShortCutButton(const QRectF& frame)
    : pf::View(frame), _button(new pf::Button()), _imgView(new pf::ImageView()), _labTitle(new pf::Label()) {
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _labTitle->setTextColor(Qt::white);
    _labTitle->setFont(pf::Font::boldSystemFont(12));
    _labTitle->setBackgroundColor(Qt::transparent);
    // The icon and title lie above the button, so they must ignore touches for a tap on them to
    // reach it.
    _imgView->setUserInteractionEnabled(false);
    _labTitle->setUserInteractionEnabled(false);
    addSubview(_button);
    addSubview(_imgView);
    addSubview(_labTitle);
}

void ShortCutButton::addTarget(pf::Control::Action action) {
    _button->addAction(pf::Control::TouchUpInside, std::move(action));
}

void ShortCutButton::layoutSubviews() {
    const QRectF b = bounds();
    _button->setFrame(b);
    // Half the width makes a circle only when the view is square. At 100 x 100 the radius is 50,
    // the icon starts at x 30 and ends at y 55, and the title ends at y 85.
    _button->setCornerRadius(b.width() / 2);
    _button->setClipsToBounds(true);
    _imgView->setFrame(QRectF((b.width() - kIconSize) / 2, kIconTop, kIconSize, kIconSize));
    const double line = pf::Font::lineHeight(_labTitle->font());
    _labTitle->setFrame(QRectF(0, b.height() - line - kTitleBottom, b.width(), line));
}

#include "moc_ShortCutButton.cpp"
