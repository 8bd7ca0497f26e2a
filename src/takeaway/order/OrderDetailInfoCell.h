#pragma once

#include "platform/TableViewCell.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// The shop's address under the heading "商家地址".
class OrderDetailInfoCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit OrderDetailInfoCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    // The row height for a shop address: 73 up to a 33-pt text block, else the block plus 40.
    static double heightForAddress(const QString& address);

    pf::Label* addressLabel() const { return _addressLabel; }
    void setAddress(const QString& address);
    void layoutSubviews() override;

private:
    pf::Label* _addressLabel = nullptr;
    pf::ImageView* _strip = nullptr;
};
