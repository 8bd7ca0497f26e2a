// The shop page's index, the shop's comments and the pictures of the shop pages.
#include "takeaway/TakeawayService.h"

#include "interfaces/commerce/ShopIndex.h"
#include "services/ServiceAPIManager.h"
#include "services/ThriftResult.h"

void TakeawayService::getShopIndex(const QObject* owner, qint32 shopId, Done<ShopIndex> done) {
    // The page holds the id in 32 bits and sends it sign-extended.
    ServiceAPIManager::shareManager().getShopIndex(qint64(shopId),
                                                   thriftResult<ShopIndex>(owner, std::move(done)));
}

void TakeawayService::getShopComments(const QObject* owner, qint32 shopId, qint32 start, qint32 limit,
                                      Done<ShopComments> done) {
    ServiceAPIManager::shareManager().getShopComments(qint64(shopId), start, limit,
                                                      thriftResult<ShopComments>(owner, std::move(done)));
}
