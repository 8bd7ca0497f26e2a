// The takeaway home, poster hits, shop lists and the cart badge and adds the shared screen base
// makes.
#include "takeaway/TakeawayService.h"

#include "interfaces/commerce/OTakeawayIndex.h"
#include "interfaces/commerce/Shop.h"
#include "services/ServiceAPIManager.h"
#include "services/ThriftResult.h"
#include "takeaway/TakeawayServiceModels.h"

namespace {

// Typed as qint32 to match the quantities used elsewhere in the service.
constexpr qint32 kOneItem = 1;

}  // namespace

QString TakeawayService::pictureAddress(int kind, qint64 fileId) {
    // An id of zero or below stands for no picture and gives an empty address without asking the
    // manager. Callers can test the result with isEmpty().
    if (fileId <= 0) return {};
    return ServiceAPIManager::shareManager().urlWithZuzOraService(kind, fileId);
}

QString TakeawayService::serviceBase() { return ServiceAPIManager::shareManager().serviceIP(); }

// done gets the whole home as one const shared object, or a null pointer when no index came back,
// with the failure beside it in both cases.
void TakeawayService::home(const QObject* owner, Done<std::shared_ptr<const commerce::TakeawayHome>> done) {
    ServiceAPIManager::shareManager().getRoot(thriftResult<std::shared_ptr<IndexTakeawayIndex>>(
        owner,
        [done = std::move(done)](std::shared_ptr<IndexTakeawayIndex> wire, const ServiceFailure& failure) {
            done(wire ? std::make_shared<const commerce::TakeawayHome>(TakeawayServiceModels::homeOf(*wire))
                      : nullptr,
                 failure);
        }));
}

// Only the outcome comes back, so the posters already shown stay as home() delivered them.
void TakeawayService::hitPoster(const QObject* owner, qint64 imageId, Changed done) {
    ServiceAPIManager::shareManager().hitImage(imageId, thriftResult<ThriftVoid>(owner, std::move(done)));
}

void TakeawayService::shops(const QObject* owner, const QString& categoryKey, Position at, int start,
                            int limit, int order, Done<std::optional<commerce::Page<commerce::Shop>>> done) {
    // The coordinates are copied member by member, so the result does not depend on the order in
    // which the two structures declare latitude and longitude.
    ServiceAPIManager::Coordinate location;
    location.latitude = at.latitude;
    location.longitude = at.longitude;
    // start, limit and order are all chosen by the caller, unlike in searchShops, where the page
    // length is fixed. Both end in shopPageOf, so a missing page is nullopt here too.
    ServiceAPIManager::shareManager().queryShop(
        categoryKey, location, start, limit, order,
        thriftResult<std::shared_ptr<ShopTShopPage>>(
            owner,
            [done = std::move(done)](std::shared_ptr<ShopTShopPage> wire, const ServiceFailure& failure) {
                done(TakeawayServiceModels::shopPageOf(wire), failure);
            }));
}

// The count is a plain number and needs no converter, so done is handed to thriftResult directly.
void TakeawayService::cartBadge(const QObject* owner, Done<qint32> done) {
    ServiceAPIManager::shareManager().getCartNum(thriftResult<qint32>(owner, std::move(done)));
}

// Each call sends a quantity of one. To send another quantity for a product, use setCartQuantity,
// which takes the product id as well.
void TakeawayService::addItem(const QObject* owner, qint64 productId, Changed done) {
    ServiceAPIManager::shareManager().addProductToCart(productId, kOneItem,
                                                       thriftResult<ThriftVoid>(owner, std::move(done)));
}
