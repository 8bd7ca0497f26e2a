// The shop page's index, the shop's comments and the pictures of the shop pages.
#include "takeaway/TakeawayService.h"

#include "interfaces/commerce/ShopIndex.h"
#include "services/ServiceAPIManager.h"
#include "services/ThriftResult.h"
#include "takeaway/TakeawayServiceModels.h"

// The wire object is converted whole into a ShopMenu before done runs, and the menu is handed on
// as shared and read-only, so its holders can keep it without copying it.
void TakeawayService::getShopIndex(const QObject* owner, qint64 shopId, Done<ShopIndex> done) {
    using Wire = std::shared_ptr<ShopIndexTShopIndex>;
    ServiceAPIManager::shareManager().getShopIndex(
        shopId, thriftResult<Wire>(owner, [done = std::move(done)](Wire wire, const ServiceFailure& failure) {
            ShopIndex menu;
            // Without a wire object the menu stays empty and done still runs with the failure, so
            // callers have to test the menu before reading it.
            if (wire)
                menu = std::make_shared<const commerce::ShopMenu>(TakeawayServiceModels::shopMenuOf(*wire));
            done(std::move(menu), failure);
        }));
}

void TakeawayService::getShopComments(const QObject* owner, qint64 shopId, qint32 start, qint32 limit,
                                      Done<ShopComments> done) {
    using Wire = std::shared_ptr<ShopIndexTShopAssessingPage>;
    ServiceAPIManager::shareManager().getShopComments(
        shopId, start, limit,
        thriftResult<Wire>(owner, [done = std::move(done)](Wire wire, const ServiceFailure& failure) {
            // The conversion only borrows the page: wire keeps it alive until done returns. The
            // pointer is null when no page came.
            done(TakeawayServiceModels::pageOf<commerce::GoodsComment>(wire.get(),
                                                                       TakeawayServiceModels::goodsCommentOf),
                 failure);
        }));
}
