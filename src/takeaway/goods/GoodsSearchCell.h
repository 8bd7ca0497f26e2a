#pragma once

#include "commerce/Goods.h"
#include "kit/GXCell.h"

#include <memory>

class GXCachedImageView;

namespace pf {
class Button;
class Label;
}  // namespace pf

// A dish among the search results: picture, name, subtitle, prices, its shop (and buyers), stars and
// the add-to-cart button, enabled only for a dish on sale in an open shop. The screen wires the
// button.
class GoodsSearchCell final : public GXCell {
    Q_OBJECT
public:
    explicit GoodsSearchCell(const QString& reuseIdentifier = QStringLiteral("goodsCell"),
                             QWidget* parent = nullptr);

    const std::shared_ptr<const commerce::Goods>& productItem() const { return _productItem; }
    void setProductItem(std::shared_ptr<const commerce::Goods> goods);

    pf::Button* purchaseButton() const { return _purchaseButton; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* priceLabel() const { return _priceLabel; }
    pf::Label* shopLabel() const { return _shopLabel; }
    pf::Label* starLabel() const { return _starLabel; }

private:
    std::shared_ptr<const commerce::Goods> _productItem;
    GXCachedImageView* _imageView = nullptr;
    pf::Label* _nameLabel = nullptr;
    pf::Label* _descLabel = nullptr;
    pf::Label* _priceLabel = nullptr;
    pf::Label* _shopLabel = nullptr;
    pf::Label* _starLabel = nullptr;
    pf::Button* _purchaseButton = nullptr;
};
