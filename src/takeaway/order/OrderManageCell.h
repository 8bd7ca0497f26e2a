#pragma once

#include "commerce/Order.h"
#include "platform/TableViewCell.h"

#include <memory>

class GXCachedImageView;

namespace pf {
class Button;
class Label;
}  // namespace pf

// An order in the order lists: the first goods item's picture and name, the total and the item
// count, the order's age and its status badge.
class OrderManageCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit OrderManageCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    const commerce::Order& orderItem() const { return _orderItem; }
    void setOrderItem(const commerce::Order& order);
    int state() const { return _state; }
    // Dresses the badge for a style of the status table; other styles change nothing but the
    // highlighted look, which follows the normal one.
    void setState(int style);

    GXCachedImageView* picture() const { return _imageView; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* priceLabel() const { return _priceLabel; }
    pf::Label* timeLabel() const { return _timeLabel; }
    pf::Button* stateButton() const { return _stateButton; }

private:
    commerce::Order _orderItem;
    int _state = 0;
    GXCachedImageView* _imageView = nullptr;
    pf::Label* _nameLabel = nullptr;
    pf::Label* _priceLabel = nullptr;
    pf::Label* _timeLabel = nullptr;
    pf::Button* _stateButton = nullptr;
};
