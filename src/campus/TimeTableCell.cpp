/*
 * Shows one timetable row as two centred labels, the period's title and its course. The
 * constructor sets what is the same for all rows; loadPeriod sets texts and frames together, so a
 * reused cell keeps nothing from its former row.
 */
#include "campus/TimeTableCell.h"

#include "campus/CampusMetrics.h"
#include "campus/UCTimeTableLabel.h"
#include "platform/Font.h"

namespace M = CampusMetrics;

TimeTableCell::TimeTableCell(const QString& reuseIdentifier, QWidget* parent)
    : pf::TableViewCell(Style::Default, reuseIdentifier, parent),
      _lbLabel(new UCTimeTableLabel({}, contentView())),
      _lbText(new UCTimeTableLabel({}, contentView())) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    for (UCTimeTableLabel* label : {_lbLabel, _lbText}) {
        label->setFont(pf::Font::systemFont(M::kAcademicFont));
        label->setTextAlignment(pf::TextAlignment::Center);
        label->setBackgroundColor(Qt::transparent);
    }
    _lbLabel->setNumberOfLines(1);
    _lbText->setNumberOfLines(4);
}

void TimeTableCell::loadPeriod(const QString& title, const QString& text, double height) {
    _lbLabel->setText(title);
    // A free period's empty text becomes a single space, so the label is never given an empty
    // string.
    _lbText->setText(text.isEmpty() ? QStringLiteral(" ") : text);
    _lbLabel->setFrame(QRectF(0, 0, M::kPeriodWidth, height));
    _lbText->setFrame(QRectF(M::kPeriodWidth + 5, 0, M::kCourseWidth, height));
}

#include "moc_TimeTableCell.cpp"
