/*
 * Shows a number in a rounded badge and counts it up with a repeating timer. The label's text is
 * the counter itself: changCount reads it back, adds one and cancels the timer on reaching _count.
 * setCount has to come before executeAnimation, which does nothing for a count of 0.
 */
#include "campus/CountView.h"

#include "campus/CampusMetrics.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/Label.h"

namespace M = CampusMetrics;

CountView::CountView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent),
      _ivBackground(new pf::View({}, this)),
      _labCount(new pf::Label({}, this)),
      _labText(new pf::Label({}, this)) {
    _ivBackground->setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kCountColor)));
    _labCount->setFont(pf::Font::boldSystemFont(80));
    _labCount->setTextColor(Qt::white);
    _labCount->setTextAlignment(pf::TextAlignment::Center);
    _labCount->setBackgroundColor(Qt::transparent);
    _labText->setFont(pf::Font::systemFont(10));
    _labText->setTextColor(QColor::fromRgbF(1, 1, 1, 0.6));
    _labText->setTextAlignment(pf::TextAlignment::Center);
    _labText->setBackgroundColor(Qt::transparent);
    _labText->setText(QStringLiteral("当前跑操次数"));
    layoutSubviews();
}

CountView::~CountView() { clearTimer(); }

void CountView::layoutSubviews() {
    const double w = bounds().width();
    _ivBackground->setFrame(bounds());
    _ivBackground->setCornerRadius(w / 2);
    // As tall as the 80-point digits' line, about the same middle: the digits are never cut.
    _labCount->setFrame(QRectF(0, 16, w, 88));
    _labText->setFrame(QRectF(0, 102, w, 12));
}

void CountView::setCount(int count) {
    _count = std::max(0, count);
    _labCount->setText(QString::number(_count));
}

void CountView::executeAnimation() {
    if (_count == 0 || _timer != 0) return;
    // Empty text reads as 0 in changCount, so the first step shows 1.
    _labCount->setText(QString());
    // The fraction is dropped, and a count above kCountAnimationMs would give 0, so the interval
    // is held at 1 ms or more.
    const qint64 interval = std::max<qint64>(1, static_cast<qint64>(M::kCountAnimationMs / _count));
    _timer = pf::Clock::shared().repeat(
        interval, [this] { changCount(); }, this);
    // The first step is taken at once. It must follow the assignment of _timer, because a count of
    // 1 is reached here and cancels that timer.
    changCount();
}

void CountView::changCount() {
    const int a = _labCount->text().toInt();
    if (a >= _count) return;
    _labCount->setText(QString::number(a + 1));
    if (a + 1 >= _count) clearTimer();
}

void CountView::clearTimer() {
    if (_timer == 0) return;
    pf::Clock::shared().cancel(_timer);
    _timer = 0;
}

#include "moc_CountView.cpp"
