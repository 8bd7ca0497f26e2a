#pragma once

#include "platform/TableViewCell.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// A caption and a value of the order confirmation (quantity, payment, delivery, person, address,
// time), with a short or full-width bottom line.
class CartComfirmListCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit CartComfirmListCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    pf::Label* titleLabel() const { return _titleLabel; }
    pf::Label* valueLabel() const { return _valueLabel; }
    bool fullLine() const { return _fullLine; }
    void setFullLine(bool full);
    void layoutSubviews() override;

private:
    pf::Label* _titleLabel = nullptr;
    pf::Label* _valueLabel = nullptr;
    pf::ImageView* _lineView = nullptr;
    bool _fullLine = false;
};
