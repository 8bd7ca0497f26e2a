// The server cart, the preparation of its ticked goods and a shop's delivery times.
#include "takeaway/TakeawayService.h"

#include "interfaces/commerce/Cart.h"
#include "kit/ScreenMetrics.h"
#include "services/GXBuildManager.h"
#include "services/ServiceAPIManager.h"
#include "services/ThriftResult.h"
#include "takeaway/TakeawayServiceModels.h"

#include <set>

// The answer is turned into a fresh commerce::Cart before it reaches done, so callers do not
// handle the wire structure. Without a wire cart, done gets a null pointer beside the failure and
// must test it before use.
void TakeawayService::cart(const QObject* owner, Done<Cart> done) {
    using Wire = std::shared_ptr<CartTCart>;
    ServiceAPIManager::shareManager().getCart(
        thriftResult<Wire>(owner, [done = std::move(done)](Wire wire, const ServiceFailure& failure) {
            done(wire ? std::make_shared<commerce::Cart>(TakeawayServiceModels::cartOf(*wire)) : nullptr,
                 failure);
        }));
}

// The answer type is ThriftVoid, so done learns only whether the change went through. New totals
// have to be fetched with cart().
void TakeawayService::setCartQuantity(const QObject* owner, qint64 productId, qint32 quantity, Changed done) {
    ServiceAPIManager::shareManager().updateProductInCart(productId, quantity,
                                                          thriftResult<ThriftVoid>(owner, std::move(done)));
}

void TakeawayService::removeCartItems(const QObject* owner, const std::vector<qint64>& itemIds,
                                      Changed done) {
    // A set: each line once, in increasing order.
    const std::set<qint64> unique(itemIds.begin(), itemIds.end());
    // For example, ids 7, 3, 7 go out as 3, 7. An empty list is still sent, as an empty vector.
    ServiceAPIManager::shareManager().removeProductInCart(std::vector<qint64>(unique.begin(), unique.end()),
                                                          thriftResult<ThriftVoid>(owner, std::move(done)));
}

// A configured host wins; the constant serves only when the parameter comes back empty.
QString TakeawayService::cartProbeHost() {
    const QString host = GXBuildManager::parameterForKey(QStringLiteral("cartprobehost"));
    return host.isEmpty() ? QString::fromLatin1(ScreenMetrics::kReachabilityProbeHost) : host;
}
