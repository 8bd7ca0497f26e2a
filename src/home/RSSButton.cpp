/*
 * Draws a two-part subscribe button, title on the left and indicator on the right, whose colours
 * and icon follow _selected. Changes of that state go through setSelected(), whether they come
 * from the owner or from a tap, but only a tap is reported to the delegate.
 */
#include "home/RSSButton.h"

#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace {
constexpr double kTitleWidth = 100;
constexpr double kIndicatorWidth = 48;
QColor hex(const char* text) { return UIColorHex::hexChangeFloat(text); }
}  // namespace

RSSButton::RSSButton(const QRectF& frame)
    : pf::View(frame),
      _button(new pf::Button()),
      _viewLine(new pf::View()),
      _ivIndicator(new pf::ImageView()),
      _labTitle(new pf::Label()) {
    setCornerRadius(3);
    // Without clipping, the subviews would paint square corners over the rounded ones.
    setClipsToBounds(true);
    _labTitle->setBackgroundColor(Qt::transparent);
    _labTitle->setFont(pf::Font::systemFont(14));
    _labTitle->setTextColor(hex("4d575b"));
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _ivIndicator->setContentMode(pf::ContentMode::Center);
    // The title lies above the button, so it has to let taps through to it.
    _labTitle->setUserInteractionEnabled(false);
    addSubview(_button);
    addSubview(_viewLine);
    addSubview(_labTitle);
    addSubview(_ivIndicator);
    _button->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { buttonClicked(); });
    // Gives the new button its unselected look, replacing the title colour set above.
    setSelected(false);
}

void RSSButton::setSelected(bool selected) {
    _selected = selected;
    refreshWithState(selected);
    _button->setSelected(selected);
}

void RSSButton::refreshWithState(bool selected) {
    setBackgroundColor(selected ? hex("daf0f3") : QColor(Qt::white));
    setBorder(1, hex(selected ? "d7e9eb" : "e8e8e8"));
    _viewLine->setBackgroundColor(hex(selected ? "c6e3e6" : "e2e2e2"));
    _labTitle->setTextColor(hex(selected ? "2a2a2a" : "858585"));
    _ivIndicator->setImage(
        pf::Image::named(selected ? "serve_bt_subscription_cancel" : "serve_bt_subscription_ok"));
}

void RSSButton::buttonClicked() {
    // Flipped before the delegate is told, so the delegate reads the new state. It can call
    // setSelected() to go back without being notified again.
    setSelected(!_selected);
    if (_delegate) _delegate->rssButtonClicked(this);
}

void RSSButton::layoutSubviews() {
    const double h = bounds().height();
    _button->setFrame(bounds());
    // The parts have fixed widths: title from 0 to 100, line at 100, indicator from 100 to 148. A
    // frame 148 wide fits them exactly.
    _viewLine->setFrame(QRectF(kTitleWidth, 0, 1, h));
    _labTitle->setFrame(QRectF(0, 0, kTitleWidth, h));
    _ivIndicator->setFrame(QRectF(kTitleWidth, 0, kIndicatorWidth, h));
}

#include "moc_RSSButton.cpp"
