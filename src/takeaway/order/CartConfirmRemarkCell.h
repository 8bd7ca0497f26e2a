#pragma once

#include "platform/TableViewCell.h"

namespace pf {
class TextField;
}

// The remark of a shop's order in the confirmation.
class CartConfirmRemarkCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit CartConfirmRemarkCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    pf::TextField* remarkField() const { return _remarkField; }

private:
    pf::TextField* _remarkField = nullptr;
};
