#include "takeaway/TakeawayServiceModels.h"

#include "interfaces/commerce/Ecom.h"
#include "interfaces/commerce/OTakeawayIndex.h"
#include "interfaces/commerce/Order.h"
#include "interfaces/commerce/Product.h"
#include "interfaces/commerce/ProductList.h"
#include "interfaces/commerce/Shop.h"
#include "interfaces/commerce/ShopIndex.h"
#include "interfaces/commerce/ShopList.h"
#include "interfaces/content/Category.h"
#include "interfaces/content/ImageList.h"
#include "interfaces/identity/Identity.h"

namespace TakeawayServiceModels {

QString text(const std::optional<std::string>& value) {
    return QString::fromStdString(value.value_or(std::string()));
}

commerce::Shop shopOf(const ShopTShop& wire) {
    commerce::Shop shop;
    shop.id = wire.shopId();
    shop.name = text(wire.name());
    shop.logoId = wire.logoId();
    shop.backgroundId = wire.bgId();
    shop.star = wire.star();
    shop.commentCount = wire.commentCount();
    shop.deliveryFloorAmount = wire.deliveryFloorAmount();
    shop.deliveryMinutes = wire.deliveryTimeconsuming();
    shop.feature = text(wire.feature());
    shop.status = wire.status();
    if (const auto& detail = wire.detail()) {
        shop.hasDetail = true;
        shop.description = text(detail->description0());
        shop.address = text(detail->address());
        shop.telephone = text(detail->telephone());
        shop.businessTime = text(detail->businessTime());
        shop.longitude = detail->longtitude();
        shop.latitude = detail->latitude();
    }
    return shop;
}

std::optional<commerce::Page<commerce::Shop>> shopPageOf(const std::shared_ptr<ShopTShopPage>& wire) {
    if (!wire) return std::nullopt;
    return pageOf<commerce::Shop>(wire.get(), shopOf);
}

commerce::TakeawayHome homeOf(const IndexTakeawayIndex& wire) {
    commerce::TakeawayHome home;
    if (wire.categories())
        for (const auto& category : *wire.categories())
            if (category)
                home.categories.append({category->id0(), text(category->key()), text(category->name())});
    if (wire.imageItems())
        for (const auto& poster : *wire.imageItems())
            if (poster)
                home.posters.append(
                    {poster->id0(), poster->idFile(), text(poster->title()), text(poster->url())});
    if (const auto& today = wire.recommendProductList()) {
        home.todayTitle = text(today->name());
        if (today->items())
            for (const auto& entry : *today->items()) {
                if (!entry) continue;
                commerce::GoodsRecommendation recommended;
                recommended.id = entry->id0();
                recommended.notice = text(entry->description0());
                if (entry->product()) recommended.goods = goodsOf(*entry->product());
                home.today.append(recommended);
            }
    }
    if (const auto& hot = wire.hotShopList()) {
        home.hotShopsTitle = text(hot->name());
        if (hot->items())
            for (const auto& shop : *hot->items())
                if (shop) home.hotShops.append(shopOf(*shop));
    }
    return home;
}

commerce::Goods goodsOf(const ProductTProduct& wire) {
    commerce::Goods goods;
    goods.id = wire.id0();
    goods.snapshotId = wire.snapshotId();
    if (const auto& base = wire.base()) {
        goods.name = text(base->name());
        goods.title = text(base->title());
        goods.iconId = base->iconId();
        goods.summary = text(base->summary());
        goods.unit = text(base->unit());
        goods.originalPrice = base->originalPrice();
        goods.currentPrice = base->currentPrice();
        goods.soldCount = base->soldCount();
        goods.soldOrderCount = base->soldOrderCount();
        goods.ratingScore = base->ratingScore();
        goods.points = base->points();
    }
    goods.memo = text(wire.memo());
    goods.description = text(wire.description0());
    goods.orderCount = wire.orderCount();
    goods.ratingCount = wire.ratingCount();
    if (wire.images())
        for (const qint64 id : *wire.images()) goods.pictureIds.append(id);
    if (wire.productDelivery())
        for (const auto& delivery : *wire.productDelivery())
            if (delivery) goods.deliveries.append({delivery->deliveryType(), delivery->fee()});
    if (wire.productLimit())
        for (const auto& limit : *wire.productLimit())
            if (limit) goods.limits.append({limit->type(), limit->t1()});
    goods.status = wire.status();
    if (wire.shop()) {
        goods.hasShop = true;
        goods.shop = shopOf(*wire.shop());
    }
    return goods;
}

commerce::Page<commerce::Goods> listGoodsPageOf(const ProductListTProductListItemPage& wire) {
    commerce::Page<commerce::Goods> page;
    page.total = wire.total();
    if (wire.items())
        for (const auto& entry : *wire.items())
            if (entry && entry->product()) page.items.append(goodsOf(*entry->product()));
    return page;
}

commerce::OrderLine orderLineOf(const OrderTOrderItem& wire) {
    commerce::OrderLine line;
    line.id = wire.id0();
    line.orderId = wire.orderId();
    if (wire.product()) line.goods = goodsOf(*wire.product());
    line.quantity = wire.quantity();
    line.subTotal = wire.subTotal();
    return line;
}

commerce::Order orderOf(const OrderTOrder& wire) {
    commerce::Order order;
    order.id = wire.id0();
    order.shopId = wire.shopId();
    if (const auto& base = wire.base()) {
        // The base carries the number the user sees.
        order.number = text(base->no0());
        order.status = base->status();
        order.createTime = base->createTime();
        order.deliveryAmount = base->deliveryAmount();
        order.orderAmount = base->orderAmount();
        order.factAmount = base->factAmount();
        order.memo = text(base->memo());
    }
    if (const auto& delivery = wire.delivery()) {
        order.recipientName = text(delivery->recipientName());
        order.recipientAddress = text(delivery->recipientAddress());
        order.recipientTelephone = text(delivery->recipientTel());
        order.predictedArrivedTime = delivery->predictedArrivedTime();
    }
    if (wire.shop()) order.shop = shopOf(*wire.shop());
    if (wire.orderItems())
        for (const auto& item : *wire.orderItems())
            if (item) order.lines.append(orderLineOf(*item));
    return order;
}

commerce::GoodsComment goodsCommentOf(const ProductTProductAssessing& wire) {
    commerce::GoodsComment comment;
    comment.id = wire.id0();
    if (wire.product()) comment.goods = goodsOf(*wire.product());
    comment.score = wire.score();
    comment.comment = text(wire.comment());
    comment.commentTime = wire.commentTime();
    if (const auto& user = wire.user()) {
        comment.customer.id = user->id0();
        comment.customer.nickname = text(user->nickname());
        comment.customer.realname = text(user->realname());
        comment.customer.avatarId = user->avatar();
        comment.customer.departmentName = text(user->departmentName());
        if (user->userCerts() && !user->userCerts()->empty() && user->userCerts()->front()) {
            comment.customer.hasCertificate = true;
            comment.customer.certificate = text(user->userCerts()->front()->no0());
        }
    }
    return comment;
}

commerce::GoodsCommentPage goodsCommentPageOf(const ProductTProductAssessingPage& wire) {
    commerce::GoodsCommentPage page;
    if (wire.darenItems())
        for (const auto& item : *wire.darenItems())
            if (item) page.top.append(goodsCommentOf(*item));
    if (wire.commonItems())
        for (const auto& item : *wire.commonItems())
            if (item) page.latest.append(goodsCommentOf(*item));
    page.total = wire.total();
    return page;
}

commerce::ShopMenu shopMenuOf(const ShopIndexTShopIndex& wire) {
    commerce::ShopMenu menu;
    if (wire.shop()) menu.shop = shopOf(*wire.shop());
    if (wire.categorys())
        for (const auto& category : *wire.categorys()) {
            if (!category) continue;
            commerce::ShopMenu::Category kept{category->categoryId(), text(category->name()), {}};
            if (category->products())
                for (const auto& goods : *category->products())
                    if (goods) kept.goods.append(goodsOf(*goods));
            menu.categories.append(kept);
        }
    menu.cartQuantity = wire.quantity();
    return menu;
}

}  // namespace TakeawayServiceModels
