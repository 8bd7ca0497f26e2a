/*
 * Turns wire structures of the commerce services into plain shop models, and picked goods and new
 * orders back into wire structures to send. The larger converters are built from the smaller ones:
 * a cart, an order or a menu goes through goodsOf, which in turn calls shopOf. Wire parts may be
 * absent, so optional parts and list entries are tested before they are read, and a model field
 * keeps its default when its part is missing. Totals are copied from the answer and not recounted
 * after entries were dropped. The functions keep no state between calls.
 */
#include "takeaway/TakeawayServiceModels.h"

#include "interfaces/commerce/Cart.h"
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
#include "services/ServiceAPIManager.h"

namespace TakeawayServiceModels {

// An absent text and an empty one give the same result. Where that difference matters, as in
// orderPrepareOf, this function must not be used. The bytes are read as UTF-8.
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
    // The detail block is optional. hasDetail tells a shop without detail from one whose detail
    // texts are empty, which the fields alone could not show.
    if (const auto& detail = wire.detail()) {
        shop.hasDetail = true;
        shop.description = text(detail->description0());
        shop.address = text(detail->address());
        shop.telephone = text(detail->telephone());
        shop.businessTime = text(detail->businessTime());
        // The position comes only with the detail, so longitude and latitude mean something only
        // when hasDetail is set.
        shop.longitude = detail->longtitude();
        shop.latitude = detail->latitude();
    }
    return shop;
}

std::optional<commerce::Page<commerce::Shop>> shopPageOf(const std::shared_ptr<ShopTShopPage>& wire) {
    // pageOf would accept the null pointer and return an empty page, which looks like a search
    // without hits. The test here keeps "no answer" apart from "no shops".
    if (!wire) return std::nullopt;
    return pageOf<commerce::Shop>(wire.get(), shopOf);
}

commerce::TakeawayHome homeOf(const IndexTakeawayIndex& wire) {
    commerce::TakeawayHome home;
    // Two tests are needed: the list itself may be absent, and single entries in it may be null.
    // The same pattern guards the lists in the other converters.
    if (wire.categories())
        for (const auto& category : *wire.categories())
            if (category)
                home.categories.append({category->id0(), text(category->key()), text(category->name())});
    if (wire.imageItems())
        for (const auto& poster : *wire.imageItems())
            if (poster)
                home.posters.append(
                    {poster->id0(), poster->idFile(), text(poster->title()), text(poster->url())});
    // The title is taken even when the list has no items, so a heading can arrive with nothing
    // below it. The same holds for the hot shops.
    if (const auto& today = wire.recommendProductList()) {
        home.todayTitle = text(today->name());
        if (today->items())
            for (const auto& entry : *today->items()) {
                // Only a null entry is dropped. An entry without a product goes on, keeps its id
                // and notice, and is appended with default goods.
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

// Used for goods pages, order lines, comments, menus and the cart, so a change here shows in all
// of them.
commerce::Goods goodsOf(const ProductTProduct& wire) {
    commerce::Goods goods;
    goods.id = wire.id0();
    goods.snapshotId = wire.snapshotId();
    // Name, prices and sales figures live in the optional base part. Without it they keep the
    // model's defaults, while the id, memo, pictures and shop are still filled.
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
    // These two counts come from the product itself and not from the base, so orderCount is a
    // different value from soldOrderCount above.
    goods.orderCount = wire.orderCount();
    goods.ratingCount = wire.ratingCount();
    if (wire.images())
        for (const qint64 id : *wire.images()) goods.pictureIds.append(id);
    // The braces fill the model by position, so the type has to stay before the fee. The limits
    // below depend on their order in the same way.
    if (wire.productDelivery())
        for (const auto& delivery : *wire.productDelivery())
            if (delivery) goods.deliveries.append({delivery->deliveryType(), delivery->fee()});
    if (wire.productLimit())
        for (const auto& limit : *wire.productLimit())
            if (limit) goods.limits.append({limit->type(), limit->t1()});
    goods.status = wire.status();
    // hasShop tells goods without a shop from goods whose shop has default fields. shopOf does not
    // convert goods, so the nesting ends here.
    if (wire.shop()) {
        goods.hasShop = true;
        goods.shop = shopOf(*wire.shop());
    }
    return goods;
}

commerce::Page<commerce::Goods> listGoodsPageOf(const ProductListTProductListItemPage& wire) {
    commerce::Page<commerce::Goods> page;
    // The total counts the list on the server, not the rows kept. With a total of 20 and three
    // entries, one of them without a product, the page holds two goods and still says 20.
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
    // A line whose goods are missing is kept, with default goods, so its quantity and subtotal are
    // not lost. cartOf does the opposite and skips such lines.
    if (wire.product()) line.goods = goodsOf(*wire.product());
    line.quantity = wire.quantity();
    line.subTotal = wire.subTotal();
    return line;
}

commerce::Order orderOf(const OrderTOrder& wire) {
    commerce::Order order;
    order.id = wire.id0();
    order.shopId = wire.shopId();
    // The number, status and amounts all come from the optional base. An order without it has only
    // its ids and the parts below, so an empty number is possible.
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
    // The predicted arrival time sits in the delivery part together with the recipient and keeps
    // its default when that part is absent.
    if (const auto& delivery = wire.delivery()) {
        order.recipientName = text(delivery->recipientName());
        order.recipientAddress = text(delivery->recipientAddress());
        order.recipientTelephone = text(delivery->recipientTel());
        order.predictedArrivedTime = delivery->predictedArrivedTime();
    }
    if (wire.shop()) order.shop = shopOf(*wire.shop());
    // Lines stay in the order of the answer, and only null entries are dropped.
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
    // Without a user the customer keeps its defaults, but the comment itself stays.
    if (const auto& user = wire.user()) {
        comment.customer.id = user->id0();
        comment.customer.nickname = text(user->nickname());
        comment.customer.realname = text(user->realname());
        comment.customer.avatarId = user->avatar();
        comment.customer.departmentName = text(user->departmentName());
        // The order of the tests matters: front() may be called only on a list that exists and is
        // not empty, and its pointer may be null too. Only the first certificate counts, so if
        // that one is null, hasCertificate is not set even when a second one follows.
        if (user->userCerts() && !user->userCerts()->empty() && user->userCerts()->front()) {
            comment.customer.hasCertificate = true;
            comment.customer.certificate = text(user->userCerts()->front()->no0());
        }
    }
    return comment;
}

commerce::GoodsCommentPage goodsCommentPageOf(const ProductTProductAssessingPage& wire) {
    commerce::GoodsCommentPage page;
    // The two lists are converted separately and not compared, so a comment that the answer
    // carries in both appears in both.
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
            // The category starts with an empty goods list and is appended even if it gets no
            // goods, so its name still shows up in the menu.
            commerce::ShopMenu::Category kept{category->categoryId(), text(category->name()), {}};
            if (category->products())
                for (const auto& goods : *category->products())
                    if (goods) kept.goods.append(goodsOf(*goods));
            menu.categories.append(kept);
        }
    // This quantity belongs to the cart, not to the menu; it saves a separate cartBadge call when
    // the menu is opened.
    menu.cartQuantity = wire.quantity();
    return menu;
}

commerce::Cart cartOf(const CartTCart& wire) {
    commerce::Cart cart;
    cart.id = wire.cartId();
    // Total and points are the server's figures. Lines skipped below do not lower them, so they
    // can differ from a sum over the kept lines.
    cart.total = wire.total();
    cart.points = wire.points();
    if (wire.shopItems())
        for (const auto& shopItem : *wire.shopItems()) {
            if (!shopItem) continue;
            // A shop entry is kept even when its shop or all of its lines are missing, so callers
            // can meet a group with default shop fields or with no lines.
            commerce::Cart::ShopLines kept;
            if (shopItem->shop()) kept.shop = shopOf(*shopItem->shop());
            if (shopItem->items())
                for (const auto& item : *shopItem->items())
                    if (item && item->product())
                        kept.lines.append({item->itemId(), goodsOf(*item->product()), item->quantity()});
            cart.shops.append(kept);
        }
    return cart;
}

commerce::OrderPrepare orderPrepareOf(const OrderTOrderPrepare& wire) {
    commerce::OrderPrepare prepare;
    prepare.shopId = wire.shopId();
    if (wire.shop()) prepare.shop = shopOf(*wire.shop());
    if (wire.orderItems())
        for (const auto& item : *wire.orderItems())
            if (item) prepare.lines.append(orderLineOf(*item));
    prepare.total = wire.total();
    prepare.points = wire.points();
    // Keeps absent and empty apart, which text() does not: no value gives nullopt, while "" gives
    // an empty QString.
    const auto optionalText = [](const std::optional<std::string>& value) -> std::optional<QString> {
        if (!value) return std::nullopt;
        return QString::fromStdString(*value);
    };
    prepare.lastContacter = optionalText(wire.lastContacter());
    prepare.lastTelephone = optionalText(wire.lastTel());
    prepare.lastContacterId = wire.lastContacterId();
    prepare.lastAddress = optionalText(wire.lastAddress());
    prepare.lastAddressId = wire.lastAddressId();
    return prepare;
}

QStringList batchProblemsOf(const std::shared_ptr<OrderTOrderBatchException>& wire) {
    // A missing exception means no reasons, so callers can pass the pointer on without testing it
    // first.
    if (!wire) return {};
    return ServiceAPIManager::errorStrForBatchException(*wire);
}

commerce::OrderPreparation preparationOf(const OrderTOrderPrepareReturn& wire) {
    commerce::OrderPreparation preparation;
    if (wire.orderPrepares())
        for (const auto& prepare : *wire.orderPrepares())
            if (prepare) preparation.orders.append(orderPrepareOf(*prepare));
    // The flag alone decides on a refusal, and the reasons are read only when it is set. A refusal
    // without an exception object therefore gives refused with an empty problem list. Orders
    // converted above are kept in either case, so callers must look at refused and not at whether
    // orders is empty.
    preparation.refused = wire.isHaveException();
    if (preparation.refused) preparation.problems = batchProblemsOf(wire.bex());
    return preparation;
}

commerce::DeliveryTimes deliveryTimesOf(const ShopTDeliveryTime& wire) {
    commerce::DeliveryTimes times;
    // Names and times are two separate maps, and nothing here checks that their keys agree. A
    // reader that joins them by key must allow for a day found in only one of them.
    if (wire.dateNames())
        for (const auto& [key, name] : *wire.dateNames())
            times.dayNames.insert(key, QString::fromStdString(name));
    if (wire.deliveryTimes())
        for (const auto& [key, day] : *wire.deliveryTimes()) {
            // The loop variable below hides the function text(), so the strings are converted
            // directly.
            QStringList texts;
            for (const auto& text : day) texts.append(QString::fromStdString(text));
            times.times.insert(key, texts);
        }
    return times;
}

std::shared_ptr<OrderTProductItem> productItemOf(const commerce::PickedGoods& goods) {
    // The snapshot id travels with the goods id and the quantity, so the line sent refers to the
    // snapshot the picked goods name.
    return OrderTProductItem::initWithProductId(goods.goodsId, goods.snapshotId, goods.quantity);
}

std::shared_ptr<OrderTOrderCreate> orderCreateOf(const commerce::NewOrder& order) {
    auto create = std::make_shared<OrderTOrderCreate>();
    create->setShopId(order.shopId);
    std::vector<std::shared_ptr<OrderTProductItem>> lines;
    // The lines are sent in the order of the picked goods, and an order without goods gets an
    // empty list, not an unset one.
    for (const commerce::PickedGoods& goods : order.goods) lines.push_back(productItemOf(goods));
    create->setProductItems(std::move(lines));
    create->setPaymentType(order.paymentType);
    create->setDeliveryType(order.deliveryType);
    // Each choice is tested for being made, not for being empty: a memo set to "" is still sent,
    // while one never set is left out.
    if (order.memo) create->setMemo(order.memo->toStdString());
    if (order.recipientName) create->setRecipientName(order.recipientName->toStdString());
    if (order.recipientTelephone) create->setRecipientTel(order.recipientTelephone->toStdString());
    if (order.recipientPersonId) create->setRecipientUserId(*order.recipientPersonId);
    if (order.recipientAddress) create->setRecipientAddress(order.recipientAddress->toStdString());
    if (order.recipientAddressId) create->setRecipientAddressId(*order.recipientAddressId);
    // Both times are plain values in the order, so they are set in every case, unlike the optional
    // choices above.
    create->setPredictedSendTime(order.predictedSendTime);
    create->setPredictedArrivedTime(order.predictedArrivedTime);
    return create;
}

}  // namespace TakeawayServiceModels
