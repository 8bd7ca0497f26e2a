/*
 * Shows short messages that place, time and remove themselves. show() adds the toast to the first
 * window, and didMoveToSuperview() then fades it in, lays it out and starts the timer whose end
 * calls hide(). Layout centres the box and moves it clear of toasts added earlier to the same
 * superview. _timer holds the one pending hide, and _hiding marks a fade-out that has begun.
 */
#include "kit/GXTipView.h"

#include "kit/KitMetrics.h"
#include "kit/KitWindows.h"
#include "kit/ViewFading.h"
#include "platform/Font.h"
#include "platform/Label.h"
#include "platform/ViewController.h"  // completes Window.h
#include "platform/Window.h"

#include <algorithm>

using namespace kit;

GXTipView::GXTipView(const QRectF& frame) : pf::View(frame), _duration(kTipDuration) {
    setBackgroundColor(QColor::fromRgbF(0, 0, 0, kTipBackgroundAlpha));
    setCornerRadius(kTipCornerRadius);
    setClipsToBounds(true);
    _labTitle = new pf::Label();
    _labTitle->setNumberOfLines(0);
    _labTitle->setTextColor(Qt::white);
    _labTitle->setBackgroundColor(QColor());
    _labTitle->setFont(pf::Font::systemFont(kTipFontSize));
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    _labTitle->setLineBreakMode(pf::LineBreakMode::WordWrap);
    addSubview(_labTitle);
}

GXTipView::GXTipView(const QString& title, double duration) : GXTipView(QRectF()) {
    setTitle(QString::fromUtf8(kNetworkFailText));
    // The failure text set above stays when the title is empty or only spaces; otherwise the title
    // is used as given, untrimmed.
    if (!title.trimmed().isEmpty()) setTitle(title);
    setDuration(duration);
}

GXTipView::~GXTipView() { cancelTimer(); }

GXTipView* GXTipView::showWithTitle(const QString& title) { return showWithTitle(title, kTipDuration, 0); }

GXTipView* GXTipView::showWithTitle(const QString& title, double offsetY) {
    return showWithTitle(title, kTipDuration, offsetY);
}

GXTipView* GXTipView::showWithTitle(const QString& title, double duration, double offsetY) {
    auto* tip = new GXTipView(title, duration);
    tip->setOffsetY(offsetY);
    tip->show();
    return tip;
}

double GXTipView::readingSeconds(const QString& text) {
    // With 1.6 s as the usual time, 30 characters give 1 + 30 / 6 = 6 s, while 3 characters give
    // 1.5 s and are raised to 1.6 s.
    return std::max(kTipDuration, kTipNoticeSeconds + double(text.size()) / kTipReadCharsPerSecond);
}

GXTipView* GXTipView::tipNetworkFail() { return showWithTitle(QString::fromUtf8(kNetworkFailText)); }

GXTipView* GXTipView::tipNetworkFailWithOffsetY(double offsetY) {
    return showWithTitle(QString::fromUtf8(kNetworkFailText), offsetY);
}

void GXTipView::setTitle(const QString& title) {
    _title = title;
    _labTitle->setText(title);
    setNeedsLayout();
}

void GXTipView::setDuration(double duration) {
    _duration = duration;
    // Restarts the countdown from now with the new duration, dropping what was left of the old
    // one.
    setUpTimer();
}

void GXTipView::setOffsetY(double offsetY) {
    _offsetY = offsetY;
    setNeedsLayout();
}

void GXTipView::cancelTimer() {
    // A zero id means that no hide is pending, which is also what hasPendingHide() reports.
    if (_timer) pf::Clock::shared().cancel(_timer);
    _timer = 0;
}

void GXTipView::setUpTimer() {
    cancelTimer();
    if (_duration <= 0) return;
    _timer = pf::Clock::shared().schedule(
        qint64(_duration * 1000),
        [this] {
            // This timer has fired, so its id is dropped before hide() reaches cancelTimer() and
            // would cancel it.
            _timer = 0;
            hide();
        },
        this);
}

void GXTipView::show() {
    pf::Window* window = KitWindows::firstWindow();
    if (!window) {
        // Nowhere to show it: a toast without a window is never seen and never hidden.
        deleteLater();
        return;
    }
    window->addSubview(this);
}

void GXTipView::didMoveToSuperview() {
    // Without a superview the toast has just been removed, and there is nothing to fade in or
    // time.
    if (!superview()) return;
    ViewFading::fadeIn(this, 0, kTipFadeDuration);
    setNeedsLayout();
    layoutIfNeeded();
    // The visible time counts from here.
    setUpTimer();
}

void GXTipView::hide() {
    cancelTimer();
    // A second call, by the timer or by code, must not start another fade and deletion.
    if (_hiding) return;
    _hiding = true;
    ViewFading::fadeOutAndDelete(this, kTipFadeDuration, kTipHiddenAlpha);
}

QRectF GXTipView::clearOfEarlierToasts(const QRectF& place) const {
    pf::View* sv = superview();
    QList<QRectF> taken;
    for (pf::View* view : sv->subviews()) {
        // Subviews are in the order they were added, so stopping at this toast leaves just the
        // earlier ones. Later toasts make way for earlier ones, never the reverse.
        if (view == this) break;
        if (qobject_cast<GXTipView*>(view) && !view->isHidden())
            taken << view->frame().adjusted(0, -kTipStackGap, 0, kTipStackGap);
    }
    // Down past each earlier toast it meets; above them when that leaves the window.
    const auto clear = [&taken](QRectF f, bool down) {
        // Moving clear of one toast can land on another, so the pass repeats until nothing moves.
        // Going down, a place at 300-340 with others at 295-345 and 340-390 moves to 345-385, then
        // to 390-430. Each move goes the same way, so the loop ends.
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRectF& other : taken) {
                if (!f.intersects(other)) continue;
                if (down)
                    f.moveTop(other.bottom());
                else
                    f.moveBottom(other.top());
                moved = true;
            }
        }
        return f;
    };
    const QRectF below = clear(place, true);
    return below.bottom() <= sv->bounds().height() ? below : clear(place, false);
}

void GXTipView::layoutSubviews() {
    pf::View* sv = superview();
    if (!sv) return;
    // The height follows the wrapped text up to a maximum; an empty text leaves a box of just the
    // two paddings.
    const double textHeight =
        _labTitle->text().isEmpty()
            ? 0
            : pf::Font::sizeOfText(_labTitle->text(), _labTitle->font(),
                                   QSizeF(kTipTextWidth, kTipTextMaxHeight), pf::LineBreakMode::WordWrap)
                  .height();
    const double h = textHeight + 2 * kTipPadding;
    const QSizeF s = sv->bounds().size();
    // In a window 600 high, a box of 40 with an offset of 50 starts at (600 - 40) / 2 - 50 = 230,
    // before earlier toasts are avoided.
    const QRectF f = clearOfEarlierToasts(
        QRectF((s.width() - kTipWidth) / 2, (s.height() - h) / 2 - _offsetY, kTipWidth, h));
    if (f != frame()) setFrame(f);
    _labTitle->setFrame(QRectF(kTipPadding, kTipPadding, kTipWidth - 2 * kTipPadding, h - 2 * kTipPadding));
}

#include "moc_GXTipView.cpp"
