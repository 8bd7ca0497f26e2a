/*
 * Builds a notice banner that slides in over the key window, counts down and slides back out.
 * show() adds it to the window, which leads to didMoveToSuperview() and the slide in. That
 * animation's completion starts the countdown, whose timer calls hide(), and the slide out ends in
 * removeNow(). _state decides which of these steps may run. _generation goes up for each slide and
 * for an instant removal, so a completion carrying an older number returns without acting.
 */
#include "kit/GXPostNoticeView.h"

#include "kit/GXIMMessage.h"
#include "kit/GXThemeManager.h"
#include "kit/KitMetrics.h"
#include "kit/KitWindows.h"
#include "kit/UIColorHex.h"
#include "kit/UILabelExtend.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/SwipeGestureRecognizer.h"
#include "platform/ViewController.h"  // completes Window.h
#include "platform/Window.h"

#include <QPointer>

using namespace kit;

GXPostNoticeView::GXPostNoticeView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    setBackgroundColor(QColor());
    auto* swipe = new pf::SwipeGestureRecognizer([this](pf::GestureRecognizer*) { swiped(); });
    swipe->setDirection(pf::SwipeGestureRecognizer::Up);
    addGestureRecognizer(swipe);

    _ivBackground = new pf::ImageView();
    _ivBackground->setBackgroundColor(GXThemeManager::themeColor());
    addSubview(_ivBackground);
    _ivLine = new pf::ImageView();
    _ivLine->setBackgroundColor(QColor::fromRgbF(1, 1, 1, kNoticeLineAlpha));
    addSubview(_ivLine);
    _labName = new pf::Label();
    _labName->setBackgroundColor(QColor());
    _labName->setFont(pf::Font::systemFont(kNoticeFontSize));
    _labName->setTextColor(UIColorHex::hexChangeFloat(kNoticeNameColor));
    addSubview(_labName);
    _button = new pf::Button();
    _button->setBackgroundColor(QColor());
    _button->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { didPostClicked(); });
    addSubview(_button);
    _labContent = new pf::Label();
    _labContent->setBackgroundColor(QColor());
    _labContent->setFont(pf::Font::systemFont(kNoticeFontSize));
    _labContent->setTextColor(Qt::white);
    _labContent->setNumberOfLines(2);
    _labContent->setLineBreakMode(pf::LineBreakMode::TruncateTail);
    // Added after the button, the label lies in front of it where the two overlap; with
    // interaction off it does not take the button's taps.
    _labContent->setUserInteractionEnabled(false);
    addSubview(_labContent);
    _ivArrow = new pf::ImageView();
    _ivArrow->setImage(pf::Image::named(QStringLiteral("com_notice_bt")));
    _ivArrow->setContentMode(pf::ContentMode::AspectFit);
    addSubview(_ivArrow);
    _state = Hidden;
    layoutSubviews();
}

GXPostNoticeView::~GXPostNoticeView() = default;

// The width is read once, here, and is 0 without a key window. The banner deletes itself only when
// removed from a superview, so one that was not shown stays with its creator.
GXPostNoticeView* GXPostNoticeView::noticeViewWithMessage(std::shared_ptr<GXIMMessage> message,
                                                          GXPostNoticing* delegate) {
    pf::Window* key = KitWindows::keyWindow();
    const double width = key ? key->frame().width() : 0;
    auto* view = new GXPostNoticeView(QRectF(0, kNoticeTop, width, kNoticeHeight));
    view->setMessage(std::move(message));
    view->setDelegate(delegate);
    return view;
}

void GXPostNoticeView::setMessage(std::shared_ptr<GXIMMessage> message) {
    _message = std::move(message);
    _labName->setText(_message ? _message->username() : QString());
    _labContent->setText(_message ? _message->message() : QString());
    layoutSubviews();
}

void GXPostNoticeView::layoutSubviews() {
    const double w = frame().width(), h = frame().height();
    _ivBackground->setFrame(QRectF(0, 0, w, h));
    _ivLine->setFrame(QRectF(0, 0, w, kAlertSeparatorHeight));
    _labName->setFrame(QRectF(kNoticeInset, kNoticeInset, w - 2 * kNoticeInset, kNoticeNameHeight));
    _button->setFrame(QRectF(kNoticeInset, kNoticeButtonY, w - 2 * kNoticeInset, kNoticeButtonHeight));
    QRectF content(kNoticeInset, kNoticeContentY, w - 2 * kNoticeInset, kNoticeContentHeight);
    UILabelExtend::heightToFitWithFrame(_labContent, &content);
    _ivArrow->setFrame(QRectF(0, h - kNoticeArrowBottom, w, kNoticeArrowHeight));
}

void GXPostNoticeView::show() {
    if (_state != Hidden) return;
    pf::Window* key = KitWindows::keyWindow();
    if (!key) return;
    // Must be set before addSubview(), because didMoveToSuperview() starts the slide only in this
    // state.
    _state = SlidingIn;
    key->addSubview(this);
}

void GXPostNoticeView::didMoveToSuperview() {
    if (!superview() || _state != SlidingIn) return;
    const double h = frame().height();
    const double cx = frame().width() / 2;
    // With top 20 and height 100 the centre starts at -30, so the banner's bottom edge touches y =
    // 20; the slide ends at centre 70, covering 20 to 120.
    setCenter(QPointF(cx, kNoticeTop - h / 2));
    const quint64 generation = ++_generation;
    QPointer<GXPostNoticeView> self(this);
    pf::View::animate(
        kNoticeSlideDuration,
        [self, cx, h] {
            if (self) self->setCenter(QPointF(cx, kNoticeTop + h / 2));
        },
        [self, generation](bool) {
            // If startCountingDown() was called during the slide, the state is already Shown and
            // that countdown runs on instead of restarting here.
            if (!self || self->_generation != generation || self->_state != SlidingIn) return;
            self->startCountingDown();
        });
}

void GXPostNoticeView::startCountingDown() {
    // Cancelling first keeps at most one timer pending, so a repeated call restarts the full
    // countdown.
    stopCountingDown();
    if (_state == SlidingIn) _state = Shown;
    _timer = pf::Clock::shared().schedule(
        qint64(kNoticeCountDown * 1000),
        [this] {
            // Cleared before hide(), so that stopCountingDown() does not cancel the timer that is
            // just firing.
            _timer = 0;
            hide();
        },
        this);
}

void GXPostNoticeView::stopCountingDown() {
    if (_timer) pf::Clock::shared().cancel(_timer);
    _timer = 0;
}

void GXPostNoticeView::hide() {
    // A hide() during the slide in is accepted, and its new generation keeps the old completion
    // from starting a countdown. During the slide out it is ignored.
    if (_state != SlidingIn && _state != Shown) return;
    stopCountingDown();
    _state = SlidingOut;
    const double h = frame().height();
    const double cx = frame().width() / 2;
    const quint64 generation = ++_generation;
    QPointer<GXPostNoticeView> self(this);
    pf::View::animate(
        kNoticeSlideDuration,
        [self, cx, h] {
            if (self) self->setCenter(QPointF(cx, kNoticeTop - h / 2));
        },
        [self, generation](bool) {
            if (!self || self->_generation != generation) return;
            self->removeNow();
        });
}

void GXPostNoticeView::hideAnimated(bool animated) {
    if (animated) {
        hide();
        return;
    }
    stopCountingDown();
    // Makes a slide still running skip its completion, so removeNow() does not run a second time.
    ++_generation;
    removeNow();
}

void GXPostNoticeView::removeNow() {
    // Read before removeFromSuperview() clears it. deleteLater() postpones the deletion to the
    // event loop, so callers still on the stack can return through this object.
    const bool wasOnScreen = superview() != nullptr;
    _state = Hidden;
    removeFromSuperview();
    if (wasOnScreen) deleteLater();
}

void GXPostNoticeView::close() {
    // hide() returns early when Hidden or SlidingOut without touching the timer, so it is stopped
    // here as well.
    stopCountingDown();
    hide();
}

void GXPostNoticeView::swiped() { hideAnimated(true); }

void GXPostNoticeView::didPostClicked() {
    if (!_delegate) return;
    // The delegate may destroy the banner inside its callback; the QPointer is then null and
    // close() is skipped. Without a delegate a tap does nothing and the countdown goes on.
    QPointer<GXPostNoticeView> self(this);
    _delegate->didClickPostNoticeView(this);
    if (self) close();
}

#include "moc_GXPostNoticeView.cpp"
