#pragma once

#include "commerce/Goods.h"
#include "services/ServiceFailure.h"

#include <QString>

#include <functional>
#include <memory>

// What the goods table asks of its page. Buying, adding to the cart and the shop's screens are
// optional; the description page and the goods' loading are required.
class GoodsDetailViewDelegate {
public:
    virtual ~GoodsDetailViewDelegate() = default;
    virtual void navigateToGoodsDesc(const QString& description) = 0;
    // Loads the goods for the table and hands them (or the failure) to done, once.
    virtual void loadGoods(
        std::function<void(std::shared_ptr<const commerce::Goods>, const ServiceFailure&)> done) = 0;
    // The table took the answer of its latest load (a failure when it failed).
    virtual void goodsLoaded(const ServiceFailure& failure) {}
    virtual void purchurseProduct(const std::shared_ptr<const commerce::Goods>& goods) {}
    // The goods go into the cart; the start of the flight is stored already.
    virtual void addToCart(const std::shared_ptr<const commerce::Goods>& goods) {}
    virtual void navigateToShopDetail() {}
    virtual void navigateToMap() {}
    virtual void navigateToChat() {}
    // A picture of the goods was tapped (its file id).
    virtual void didClickOnPost(qint64 fileId) {}
};
