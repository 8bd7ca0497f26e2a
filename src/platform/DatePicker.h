#pragma once

#include "platform/Control.h"

#include <QDateTime>

class QDateTimeEdit;

namespace pf {

// Picks a date, a time or both, kept between the minimum and maximum. A change by the user sends
// value-changed; setDate() does not.
class DatePicker : public Control {
    Q_OBJECT
public:
    enum class Mode { Time, Date, DateAndTime, CountDownTimer };
    static constexpr double kHeight = 216;

    explicit DatePicker(const QRectF& frame = {}, QWidget* parent = nullptr);

    QDateTime date() const;
    void setDate(const QDateTime& date, bool animated = false);
    Mode mode() const { return _mode; }
    void setMode(Mode mode);
    // Invalid dates remove the bound.
    QDateTime minimumDate() const { return _minimum; }
    void setMinimumDate(const QDateTime& date);
    QDateTime maximumDate() const { return _maximum; }
    void setMaximumDate(const QDateTime& date);

    // Changes the date as a user's turn of the wheels does (clamped, value-changed sent).
    void pickForTesting(const QDateTime& date);

    void layoutSubviews() override;

private:
    void applyRange();

    QDateTimeEdit* _edit;
    Mode _mode = Mode::DateAndTime;
    QDateTime _minimum;
    QDateTime _maximum;
    bool _settingDate = false;
};

}  // namespace pf
