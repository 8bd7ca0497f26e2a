#pragma once

#include "platform/TableViewCell.h"

class UCTimeTableLabel;

// One loan: the book, the borrow date and the due date.
class BookCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit BookCell(const QString& reuseIdentifier = QStringLiteral("Cell"), QWidget* parent = nullptr);

    UCTimeTableLabel* lb_Name() const { return _lbName; }
    UCTimeTableLabel* lb_BDate() const { return _lbBDate; }
    UCTimeTableLabel* lb_RDate() const { return _lbRDate; }
    // The three columns of widths l, m and r for a row of height h. The due date starts at m + l
    // and the borrow date at m + 10, as the screen has always drawn them (they overlap slightly).
    void loadLoan(const QString& name, const QString& borrowed, const QString& due, int l, int m, int r,
                  double height);

private:
    UCTimeTableLabel* _lbName;
    UCTimeTableLabel* _lbBDate;
    UCTimeTableLabel* _lbRDate;
};
