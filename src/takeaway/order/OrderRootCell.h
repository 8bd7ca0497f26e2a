#pragma once

#include "platform/TableViewCell.h"

// A row of the orders menu: its title, and "title ( n )" with the number in red once a number is
// set.
class OrderRootCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit OrderRootCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    QString title() const { return _title; }
    void setTitle(const QString& title);
    int num() const { return _num; }
    void setNum(int num);

    void layoutSubviews() override;

private:
    QString _title;
    int _num = 0;
    pf::View* _line = nullptr;
};
