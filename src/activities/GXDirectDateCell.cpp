/*
 * Shows one row of a live event in three looks that share the same stacked views: a countdown, a
 * running notice or vote button, and an ended notice. setState() picks the look by hiding and
 * showing views, and reads the model and the seconds left, so both must be set before it. Each
 * later tick sets the seconds and calls showDate(), which writes the text or tells the delegate
 * that the start has come.
 */
#include "activities/GXDirectDateCell.h"

#include "kit/GXThemeManager.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <cmath>

GXDirectDateCell::GXDirectDateCell(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    _bgView = new pf::ImageView(QRectF(23, 14, 274, 80));
    _bgView->setImage(pf::Image::named(QStringLiteral("live_time_bg")));
    contentView()->addSubview(_bgView);
    _dateView = new pf::ImageView(QRectF(43, 47, 22, 22));
    _dateView->setImage(pf::Image::named(QStringLiteral("live_time_ic_clock")));
    contentView()->addSubview(_dateView);
    _endView = new pf::ImageView(QRectF(82, 47, 22, 22));
    _endView->setImage(pf::Image::named(QStringLiteral("live_time_ic_prompt")));
    contentView()->addSubview(_endView);
    _dateLabel = new pf::Label(QRectF(71, 48, 210, 20));
    _dateLabel->setBackgroundColor(Qt::transparent);
    _dateLabel->setTextAlignment(pf::TextAlignment::Center);
    _dateLabel->setFont(pf::Font::boldSystemFont(20));
    contentView()->addSubview(_dateLabel);
    _btnVote = new pf::Button(QRectF(33, 14.5, 253, 32));
    _btnVote->setBackgroundColor(Qt::white);
    _btnVote->setCornerRadius(3);
    _btnVote->setClipsToBounds(true);
    _btnVote->setBorder(0.5, QColor(0xdd, 0xdd, 0xdd));
    _btnVote->setTitle(QStringLiteral("点击，为你喜欢的节目投票！"));
    _btnVote->titleLabel()->setFont(pf::Font::systemFont(15));
    _btnVote->setTitleColor(GXThemeManager::themeColor());
    _btnVote->addAction(pf::Control::TouchUpInside, [this](pf::Control*) {
        if (_delegate) _delegate->directVoteClick();
    });
    contentView()->addSubview(_btnVote);
}

std::optional<QString> GXDirectDateCell::countdownText(float leftSeconds) {
    // Rounding comes first, so 0.4 seconds counts as nothing left, while 0.5 becomes 1 and still
    // shows a text.
    const double x = std::round(double(leftSeconds));  // halves away from zero
    if (x <= 0) return std::nullopt;
    const QString prefix = QStringLiteral("距开始");
    // From one day up whole days are shown and the rest is dropped: 200000 seconds give 2 days.
    if (x >= 86400) return QStringLiteral("%1: %2天").arg(prefix).arg(qint64(x / 86400));
    const int hours = int(std::floor(x / 3600));
    // For 3725 seconds, hours is 1 and rest is 125, which gives 2 minutes and 5 seconds.
    const double rest = x - hours * 3600;
    const int minutes = int(std::floor(rest / 60));
    const int seconds = int(std::floor(rest - minutes * 60));
    // Once there are hours, zero minutes are still written: 3605 seconds read as 1 hour, 0
    // minutes, 5 seconds.
    if (hours >= 1)
        return QStringLiteral("%1: %2时%3分%4秒").arg(prefix).arg(hours).arg(minutes).arg(seconds);
    if (minutes >= 1) return QStringLiteral("%1: %2分%3秒").arg(prefix).arg(minutes).arg(seconds);
    return QStringLiteral("%1: %2秒").arg(prefix).arg(seconds);
}

void GXDirectDateCell::showDate() {
    const std::optional<QString> text = countdownText(_leftSeconds);
    if (!text) {
        if (_delegate) _delegate->directDidStart();
        return;
    }
    _dateLabel->setText(*text);
}

void GXDirectDateCell::setState(int state) {
    _state = state;
    switch (state) {
        case 1:
            _btnVote->setHidden(true);
            _bgView->setHidden(false);
            _dateView->setHidden(false);
            _endView->setHidden(true);
            _dateLabel->setHidden(false);
            // With no time left this calls directDidStart() on the delegate from inside
            // setState(), so the caller must be ready for that callback here.
            showDate();
            break;
        case 2:
            // The button needs both flags; with either one missing the row falls back to the
            // running notice.
            if (_model.hasCurrent && _model.hasVote) {
                _btnVote->setHidden(false);
                _bgView->setHidden(true);
                _dateView->setHidden(true);
                _endView->setHidden(true);
                _dateLabel->setHidden(true);
            } else {
                _btnVote->setHidden(true);
                _bgView->setHidden(false);
                _dateView->setHidden(true);
                // The running and ended looks share this icon view, so each sets its own position
                // and picture; otherwise the previous look's would remain.
                _endView->setFrame(QRectF(70, 47, 22, 22));
                _endView->setImage(pf::Image::named(QStringLiteral("live_time_ic_beinprogress")));
                _endView->setHidden(false);
                _dateLabel->setHidden(false);
                _dateLabel->setText(QStringLiteral("火热进行中"));
            }
            break;
        case 3:
            _btnVote->setHidden(true);
            _bgView->setHidden(false);
            _dateView->setHidden(true);
            _endView->setFrame(QRectF(82, 47, 22, 22));
            _endView->setImage(pf::Image::named(QStringLiteral("live_time_ic_prompt")));
            _endView->setHidden(false);
            _dateLabel->setHidden(false);
            _dateLabel->setText(QStringLiteral("已结束"));
            break;
        default:
            break;
    }
}

#include "moc_GXDirectDateCell.cpp"
