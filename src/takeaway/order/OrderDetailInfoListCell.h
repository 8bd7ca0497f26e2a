#pragma once

#include "platform/TableViewCell.h"

namespace pf {
class Label;
}

// A caption and a value below an order's goods: the buyer's remark.
class OrderDetailInfoListCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit OrderDetailInfoListCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    pf::Label* titleLabel() const { return _titleLabel; }
    pf::Label* valueLabel() const { return _valueLabel; }

private:
    pf::Label* _titleLabel = nullptr;
    pf::Label* _valueLabel = nullptr;
};
