#pragma once

#include "commerce/Goods.h"
#include "kit/GXCell.h"

#include <memory>

namespace pf {
class Label;
}

// The goods page's name row: the name in red and the subtitle below it, both wrapped.
class GoodsDetailNameCell final : public GXCell {
    Q_OBJECT
public:
    explicit GoodsDetailNameCell(const QString& reuseIdentifier = QStringLiteral("goodsNameCell"),
                                 QWidget* parent = nullptr);

    // The row's height for the goods: both texts wrapped, and 10.
    static double heightFor(const commerce::Goods& goods);

    void setProductItem(std::shared_ptr<const commerce::Goods> goods);
    const std::shared_ptr<const commerce::Goods>& productItem() const { return _productItem; }
    pf::Label* nameLabel() const { return _nameLabel; }
    pf::Label* descLabel() const { return _descLabel; }
    void refresh() {}

    void layoutSubviews() override;

private:
    std::shared_ptr<const commerce::Goods> _productItem;
    pf::Label* _nameLabel = nullptr;
    pf::Label* _descLabel = nullptr;
};
