// The shop page's index, the shop's comments and the pictures of the shop pages.
#include "takeaway/TakeawayService.h"

#include "interfaces/commerce/ShopIndex.h"
#include "services/ServiceAPIManager.h"
#include "services/ThriftResult.h"

void TakeawayService::getShopIndex(const QObject* owner, qint64 shopId, Done<ShopIndex> done) {
    ServiceAPIManager::shareManager().getShopIndex(shopId, thriftResult<ShopIndex>(owner, std::move(done)));
}

void TakeawayService::getShopComments(const QObject* owner, qint64 shopId, qint32 start, qint32 limit,
                                      Done<ShopComments> done) {
    ServiceAPIManager::shareManager().getShopComments(shopId, start, limit,
                                                      thriftResult<ShopComments>(owner, std::move(done)));
}
