/*
 * Builds a translucent box over a host view and counts recording time down in it, one step per
 * second. show() attaches the overlay, fades it in and starts a repeating timer whose ticks redraw
 * the text and, at the end, call the delegate. The elapsed count and the timer id are shared by
 * these steps, and hide() clears both.
 */
#include "chat/GXRecordingTipView.h"

#include "chat/ChatMetrics.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/UserDefaults.h"

GXRecordingTipView::GXRecordingTipView() {
    setBackgroundColor(Qt::transparent);
    _container = new pf::View();
    addSubview(_container);
    _ivBackground =
        new pf::ImageView(pf::Image::namedWithoutCache(QStringLiteral("friends_ic_recording_bg")));
    _ivBackground->setBackgroundColor(QColor(0, 0, 0, 150));
    _ivBackground->setCornerRadius(8);
    _container->addSubview(_ivBackground);
    _labText = new pf::Label();
    _labText->setTextColor(Qt::white);
    _labText->setFont(pf::Font::systemFont(12));
    _labText->setTextAlignment(pf::TextAlignment::Center);
    _container->addSubview(_labText);
    _ivRecordBG = new pf::ImageView(pf::Image::namedWithoutCache(QStringLiteral("friends_ic_recording_1")));
    _container->addSubview(_ivRecordBG);
    _imgview = new pf::ImageView(pf::Image::namedWithoutCache(QStringLiteral("friends_ic_recording_4")));
    _container->addSubview(_imgview);
}

GXRecordingTipView::~GXRecordingTipView() { stopTimer(); }

double GXRecordingTipView::countDownSeconds() {
    const double seconds =
        pf::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("audioSeconds")).toDouble();
    return seconds > 0 ? seconds : chat::kDefaultAudioSeconds;
}

void GXRecordingTipView::show(pf::View* host) {
    if (host) {
        host->addSubview(this);
        setFrame(host->bounds());
    }
    setHidden(false);
    setAlpha(0);
    pf::View::animate(0.3, [this] { setAlpha(1); });
    // Ends a count-down still running; otherwise its id would be overwritten and two timers would
    // tick.
    stopTimer();
    _timer = pf::Clock::shared().repeat(
        1000, [this] { changeText(); }, this);
    changeText();
}

void GXRecordingTipView::changeText() {
    const double remaining = countDownSeconds() - _secondsElapsed;
    if (remaining >= 0) _labText->setText(QString::asprintf("录音中，%.0f秒", remaining));
    ++_secondsElapsed;
    // With 30 seconds, the 31st call finds 0 remaining and tells the delegate. The 0.1 margin also
    // ends a fractional length such as 10.05 at its 0.05 remainder.
    if (remaining <= 0.1 && _delegate) _delegate->stopRecorder();
}

void GXRecordingTipView::stopTimer() {
    if (_timer) pf::Clock::shared().cancel(_timer);
    _timer = 0;
}

void GXRecordingTipView::hide() {
    // show() does not reset the count, so the next run gets its full length from here.
    _secondsElapsed = 0;
    stopTimer();
    setHidden(true);
    removeFromSuperview();
}

void GXRecordingTipView::layoutSubviews() {
    // Assigned last in the constructor, so once it is set the other subviews exist too.
    if (!_imgview) return;
    const QRectF b = bounds();
    _container->setFrame(QRectF(b.width() / 2 - 52, b.height() / 2 - 54, 104, 107));
    _ivBackground->setFrame(_container->bounds());
    _labText->setFrame(QRectF(10, 10, 84, pf::Font::lineHeight(_labText->font())));
    _ivRecordBG->setFrame(QRectF(33, 30, 38, 51));
    _imgview->setFrame(QRectF(33, 30, 38, 51));
}

#include "moc_GXRecordingTipView.cpp"
