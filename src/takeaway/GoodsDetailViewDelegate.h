#pragma once

#include <QString>

#include <memory>

class ProductTProduct;

// What the goods table asks of its page. Buying, adding to the cart and the shop's screens are
// optional; the description page and the reload are required.
class GoodsDetailViewDelegate {
public:
    virtual ~GoodsDetailViewDelegate() = default;
    virtual void navigateToGoodsDesc(const QString& description) = 0;
    virtual void loadData(bool fresh) = 0;
    virtual void purchurseProduct(const std::shared_ptr<ProductTProduct>& goods) {}
    // The goods go into the cart; the start of the flight is stored already.
    virtual void addToCart(const std::shared_ptr<ProductTProduct>& goods) {}
    virtual void navigateToShopDetail() {}
    virtual void navigateToMap() {}
    virtual void navigateToChat() {}
    // A picture of the goods was tapped (its file id).
    virtual void didClickOnPost(qint64 fileId) {}
};
