/*
 * Combines a stretched button and a spinner into a list footer whose look follows a state number.
 * The constructor builds both children, then applies the normal state and lays them out, since
 * both steps use the two pointers. Later, setState goes through configureWithState, which sets
 * title, spinner and tappability together.
 */
#include "kit/GXManualLoadMoreView.h"

#include "kit/ScreenMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"

using namespace ScreenMetrics;

QString GXManualLoadMoreView::titleForState(int state) {
    switch (state) {
        case Loading:
            return QStringLiteral("正在加载");
        case NoMore:
            return QStringLiteral("没有更多了");
        default:
            return QStringLiteral("点击查看更多");
    }
}

GXManualLoadMoreView::GXManualLoadMoreView(const QRectF& frame, Action action, QWidget* parent)
    : pf::View(frame, parent) {
    setBackgroundColor(Qt::transparent);
    _indentationWidth = kLoadMoreDefaultIndentation;

    _button = new pf::Button();
    _button->titleLabel()->setFont(pf::Font::systemFont(kLoadMoreFontSize));
    const QColor titleColor = UIColorHex::hexChangeFloat(kLoadMoreTitleColor);
    _button->setTitleColor(titleColor, pf::Control::Normal);
    _button->setTitleColor(titleColor, pf::Control::Highlighted);
    const pf::EdgeInsets caps(kLoadMoreCapInset, kLoadMoreCapInset, kLoadMoreCapInset, kLoadMoreCapInset);
    _button->setBackgroundImage(pf::Image::named(QStringLiteral("com_load_bg_normal.png")).resizable(caps),
                                pf::Control::Normal);
    _button->setBackgroundImage(pf::Image::named(QStringLiteral("com_load_bg_pressed.png")).resizable(caps),
                                pf::Control::Highlighted);
    if (action) {
        // The action receives this footer, not the button, so the caller can change the state from
        // inside it.
        _button->addAction(pf::Control::TouchUpInside, [this, action](pf::Control*) { action(this); });
    }
    addSubview(_button);

    _activity = new pf::ActivityIndicatorView(pf::ActivityIndicatorView::Style::Gray);
    _activity->setHidesWhenStopped(true);
    addSubview(_activity);

    configureWithState(Normal);
    layoutSubviews();
}

void GXManualLoadMoreView::setState(int state) {
    _state = state;
    configureWithState(state);
}

// Larger values are cut, so 200 is stored as 140. The button moves at the next layout.
void GXManualLoadMoreView::setIndentationWidth(double width) {
    _indentationWidth = qMin(width, kLoadMoreMaximumIndentation);
    setNeedsLayout();
}

void GXManualLoadMoreView::configureWithState(int state) {
    _button->setTitle(titleForState(state), pf::Control::Normal);
    if (state == Loading) {
        _activity->startAnimating();
        // Taps are refused while loading, so the button cannot start a second load on top of the
        // first, and also after the last page. Any state other than these two accepts taps again.
        _button->setUserInteractionEnabled(false);
    } else {
        _activity->stopAnimating();
        _button->setUserInteractionEnabled(state != NoMore);
    }
}

void GXManualLoadMoreView::layoutSubviews() {
    const QRectF b(QPointF(), bounds().size());
    // The indentation applies on both sides: 10 in a 320-point footer gives a button at x 10 that
    // is 300 wide.
    _button->setFrame(
        b.adjusted(_indentationWidth, kLoadMoreVerticalInset, -_indentationWidth, -kLoadMoreVerticalInset));
    // Placed from the button's left edge, so the spinner follows the indentation; vertically it is
    // centred in the footer. A spinner of 20 in a height of 44 would start at 12.
    _activity->setFrame(QRectF(_button->frame().x() + kLoadMoreSpinnerLeft,
                               (b.height() - kLoadMoreSpinnerSize) / 2, kLoadMoreSpinnerSize,
                               kLoadMoreSpinnerSize));
}

#include "moc_GXManualLoadMoreView.cpp"
