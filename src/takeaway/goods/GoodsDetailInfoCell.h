#pragma once

#include "commerce/Goods.h"
#include "kit/GXCell.h"

#include <memory>

namespace pf {
class Button;
class Label;
}  // namespace pf

// The goods page's price and stock row: the price line, "立即购买" and "加入购物车" (enabled only
// for goods on sale in an open shop), and the remaining stock, the delivery fee and the sold count.
class GoodsDetailInfoCell final : public GXCell {
    Q_OBJECT
public:
    explicit GoodsDetailInfoCell(const QString& reuseIdentifier = QStringLiteral("goodsInfoPriceCell"),
                                 QWidget* parent = nullptr);

    void setProductItem(std::shared_ptr<const commerce::Goods> goods);
    const std::shared_ptr<const commerce::Goods>& productItem() const { return _productItem; }

    pf::Label* priceLabel() const { return _priceLabel; }
    pf::Label* leftNumValueLabel() const { return _leftNumValueLabel; }
    pf::Label* feeValueLabel() const { return _feeValueLabel; }
    pf::Label* soldValueLabel() const { return _soldValueLabel; }
    pf::Button* purchaseButton() const { return _purchaseButton; }
    pf::Button* cartButton() const { return _cartButton; }

private:
    std::shared_ptr<const commerce::Goods> _productItem;
    pf::Label* _priceLabel = nullptr;
    pf::Label* _leftNumValueLabel = nullptr;
    pf::Label* _feeValueLabel = nullptr;
    pf::Label* _soldValueLabel = nullptr;
    pf::Button* _purchaseButton = nullptr;
    pf::Button* _cartButton = nullptr;
};
