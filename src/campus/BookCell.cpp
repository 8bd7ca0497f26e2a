/*
 * Shows a loan as three centred, transparent labels side by side. The constructor sets their fixed
 * look; loadLoan sets all texts and frames on every call, so a reused cell keeps nothing of its
 * previous row.
 */
#include "campus/BookCell.h"

#include "campus/CampusMetrics.h"
#include "campus/UCTimeTableLabel.h"
#include "platform/Font.h"

BookCell::BookCell(const QString& reuseIdentifier, QWidget* parent)
    : pf::TableViewCell(Style::Default, reuseIdentifier, parent),
      _lbName(new UCTimeTableLabel({}, contentView())),
      _lbBDate(new UCTimeTableLabel({}, contentView())),
      _lbRDate(new UCTimeTableLabel({}, contentView())) {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    for (UCTimeTableLabel* label : {_lbName, _lbBDate, _lbRDate}) {
        label->setFont(pf::Font::systemFont(CampusMetrics::kAcademicFont));
        label->setNumberOfLines(4);
        label->setTextAlignment(pf::TextAlignment::Center);
        label->setBackgroundColor(Qt::transparent);
    }
}

void BookCell::loadLoan(const QString& name, const QString& borrowed, const QString& due, int l, int m, int r,
                        double height) {
    _lbName->setText(name);
    _lbBDate->setText(borrowed);
    _lbRDate->setText(due);
    // With l = 100, m = 80 and r = 90 the name spans 10 to 110, the borrow date 90 to 170 and the
    // due date 180 to 270.
    _lbName->setFrame(QRectF(10, 0, l, height));
    _lbBDate->setFrame(QRectF(m + 10, 0, m, height));
    _lbRDate->setFrame(QRectF(m + l, 0, r, height));
}

#include "moc_BookCell.cpp"
