#pragma once

#include "commerce/Goods.h"
#include "kit/GXCell.h"

#include <functional>
#include <memory>

class GXCachedImageView;

namespace pf {
class Button;
class ImageView;
class Label;
}  // namespace pf

// A row of a shop's goods list: picture, name, subtitle, the price line, the stars and the
// add-to-cart button, whose tap goes to onPurchase with the row's goods.
class GoodsCategoryCell final : public GXCell {
    Q_OBJECT
public:
    explicit GoodsCategoryCell(const QString& reuseIdentifier = QStringLiteral("goodsCategoryCell"),
                               QWidget* parent = nullptr);

    const std::shared_ptr<const commerce::Goods>& productItem() const { return _productItem; }
    void setProductItem(std::shared_ptr<const commerce::Goods> goods);

    std::function<void(GoodsCategoryCell* cell)> onPurchase;
    void purchaseButtonClick();

    pf::Button* purchaseButton() const { return _purchaseButton; }
    GXCachedImageView* imageView() const { return _imageView; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* descLabel() const { return _descLabel; }
    pf::Label* priceLabel() const { return _priceLabel; }
    pf::Label* starView() const { return _starView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<const commerce::Goods> _productItem;
    pf::ImageView* _bgView = nullptr;
    GXCachedImageView* _imageView = nullptr;
    pf::Label* _nameLabel = nullptr;
    pf::Label* _descLabel = nullptr;
    pf::Label* _priceLabel = nullptr;
    pf::Label* _starView = nullptr;
    pf::Button* _purchaseButton = nullptr;
};
