/*
 * Shows a date editor inside a control and turns its change signal into ValueChanged. The flag
 * _settingDate tells the two sources of change apart: setDate() and applyRange() raise it around
 * their edits, so these stay silent. pickForTesting() leaves it down and so takes the same route
 * as a user's edit.
 */
#include "platform/DatePicker.h"

#include "platform/Clock.h"
#include "platform/Font.h"

#include <QDateTimeEdit>

namespace pf {

DatePicker::DatePicker(const QRectF& frame, QWidget* parent)
    : Control(frame.isNull() ? QRectF(0, 0, 320, kHeight) : frame, parent), _edit(new QDateTimeEdit(this)) {
    setBackgroundColor(Qt::white);
    _edit->setFont(Font::systemFont(20));
    _edit->setAlignment(Qt::AlignCenter);
    _edit->setCalendarPopup(false);
    _edit->setTimeSpec(Qt::LocalTime);
    _edit->setDateTime(QDateTime::fromMSecsSinceEpoch(Clock::shared().wallTime()));
    setMode(Mode::DateAndTime);
    connect(_edit, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!_settingDate) sendActions(ValueChanged);
    });
    _edit->show();
    layoutSubviews();
}

QDateTime DatePicker::date() const { return _edit->dateTime(); }

void DatePicker::setDate(const QDateTime& date, bool) {
    if (!date.isValid()) return;
    // The signal arrives within the setDateTime() call itself, so a plain flag around the call is
    // enough.
    _settingDate = true;
    _edit->setDateTime(date.toLocalTime());
    _settingDate = false;
}

void DatePicker::setMode(Mode mode) {
    _mode = mode;
    switch (mode) {
        case Mode::Time:
            _edit->setDisplayFormat(QStringLiteral("HH:mm"));
            break;
        case Mode::Date:
            _edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            break;
        case Mode::DateAndTime:
            _edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
            break;
        case Mode::CountDownTimer:
            _edit->setDisplayFormat(QStringLiteral("H:mm"));
            break;
    }
}

void DatePicker::setMinimumDate(const QDateTime& date) {
    _minimum = date;
    applyRange();
}

void DatePicker::setMaximumDate(const QDateTime& date) {
    _maximum = date;
    applyRange();
}

void DatePicker::applyRange() {
    _settingDate = true;
    // Qt moves one bound when the other passes it, so both are rebuilt from the stored dates. With
    // a maximum of 5 May, a new minimum of 10 May is pulled back to 5 May; a later maximum of 20
    // May then gives 10 to 20 May.
    _edit->clearMinimumDateTime();
    _edit->clearMaximumDateTime();
    if (_minimum.isValid()) _edit->setMinimumDateTime(_minimum.toLocalTime());
    if (_maximum.isValid()) _edit->setMaximumDateTime(_maximum.toLocalTime());
    _settingDate = false;
}

void DatePicker::pickForTesting(const QDateTime& date) { _edit->setDateTime(date.toLocalTime()); }

void DatePicker::layoutSubviews() {
    const double h = 44;
    // Centred vertically: a height of 216 puts the top at (216 - 44) / 2 = 86. A width below 20
    // gives zero, not a negative width.
    _edit->setGeometry(QRect(10, qRound((height() - h) / 2), qMax(0, width() - 20), int(h)));
}

}  // namespace pf

#include "moc_DatePicker.cpp"
