/*
 * Declares a table cell that is filled by a single call and can be refilled for other goods,
 * keeping its own copy of the product it shows.
 */
#pragma once

#include "commerce/Goods.h"
#include "platform/TableViewCell.h"

class GXCachedImageView;

namespace pf {
class Label;
}

// A goods line of the order confirmation: picture, name, price and the freight of delivery.
class CartConfirmNameCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit CartConfirmNameCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    void setProductItem(const commerce::Goods& product);
    const commerce::Goods& productItem() const { return _productItem; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* priceLabel() const { return _priceLabel; }
    pf::Label* moneyLabel() const { return _moneyLabel; }
    void layoutSubviews() override;

private:
    // Starts as a default product, so productItem() tells nothing about the row until
    // setProductItem() has run.
    commerce::Goods _productItem;
    GXCachedImageView* _imageView = nullptr;
    pf::Label* _nameLabel = nullptr;
    pf::Label* _priceLabel = nullptr;
    pf::Label* _moneyLabel = nullptr;
};
