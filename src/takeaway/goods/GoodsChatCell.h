#pragma once

#include "platform/TableViewCell.h"

namespace pf {
class ImageView;
class Label;
}  // namespace pf

// A goods card row, 70 high: the picture, the name on up to two lines and the price line with the
// struck-through former price. It shows sample goods and has no way to be filled.
class GoodsChatCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    static constexpr double kHeight = 70;

    explicit GoodsChatCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    pf::ImageView* imageView() const { return _imageView; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* priceLabel() const { return _priceLabel; }

private:
    pf::ImageView* _imageView = nullptr;
    pf::Label* _nameLabel = nullptr;
    pf::Label* _priceLabel = nullptr;
};
