#pragma once

#include "platform/TableViewCell.h"

class UCTimeTableLabel;

// One period of the timetable: its title and the course text.
class TimeTableCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit TimeTableCell(const QString& reuseIdentifier = QStringLiteral("Cell"),
                           QWidget* parent = nullptr);

    UCTimeTableLabel* lb_Label() const { return _lbLabel; }
    UCTimeTableLabel* lb_Text() const { return _lbText; }
    // Lays the two labels out for a row of height h.
    void loadPeriod(const QString& title, const QString& text, double height);

private:
    UCTimeTableLabel* _lbLabel;
    UCTimeTableLabel* _lbText;
};
