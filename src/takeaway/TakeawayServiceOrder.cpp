// Order confirmation (preparation, the batch), order lists and detail, cancelling and rating.
#include "takeaway/TakeawayService.h"

#include "interfaces/commerce/Order.h"
#include "interfaces/commerce/Product.h"
#include "interfaces/commerce/Shop.h"
#include "services/CommunityCall.h"
#include "services/GXServiceURLs.h"
#include "services/ServiceAPIManager.h"
#include "services/ThriftResult.h"
#include "services/WQJSON.h"

#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcTakeawayOrder, "campus.takeaway.order")

namespace {

// A value of the bound list: absent, null, the empty text and false all count as not bound.
bool ratingBoundFlag(const QVariantMap& data, const QString& key) {
    const QVariant value = data.value(key);
    if (!value.isValid() || value.isNull()) return false;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) return false;
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text.toInt() != 0;
    }
    return value.toBool();
}

template <class T>
TakeawayService::Done<T> orderLogged(const char* what, TakeawayService::Done<T> done) {
    return [what, done = std::move(done)](T result, const ServiceFailure& failure) {
        if (failure) qCInfo(lcTakeawayOrder) << what << qPrintable(failure.description());
        done(std::move(result), failure);
    };
}

}  // namespace

void TakeawayService::prepareOrderLines(const QObject* owner,
                                        std::vector<std::shared_ptr<OrderTProductItem>> lines,
                                        Done<std::shared_ptr<OrderTOrderPrepareReturn>> done) {
    ServiceAPIManager::shareManager().getOrderPrepares(
        std::move(lines), thriftResult<std::shared_ptr<OrderTOrderPrepareReturn>>(
                              owner, orderLogged("prepare", std::move(done))));
}

void TakeawayService::createOrders(const QObject* owner,
                                   std::vector<std::shared_ptr<OrderTOrderCreate>> orders,
                                   Done<std::shared_ptr<OrderTOrderReturn>> done) {
    ServiceAPIManager::shareManager().batchCrteateOder(
        std::move(orders),
        thriftResult<std::shared_ptr<OrderTOrderReturn>>(owner, orderLogged("batch", std::move(done))));
}

void TakeawayService::removeOrderedCartItems(const QObject* owner, const std::vector<qint64>& itemIds,
                                             Changed done) {
    ServiceAPIManager::shareManager().removeProductInCart(
        itemIds,
        thriftResult<std::monostate>(owner, orderLogged<std::monostate>("cart removal", std::move(done))));
}

QStringList TakeawayService::batchExceptionTexts(
    const std::shared_ptr<OrderTOrderBatchException>& exception) {
    if (!exception) return {};
    return ServiceAPIManager::errorStrForBatchException(*exception);
}

void TakeawayService::orderDeliveryTime(const QObject* owner, qint64 shopId,
                                        Done<std::shared_ptr<ShopTDeliveryTime>> done) {
    ServiceAPIManager::shareManager().getShopDeliveryTime(
        shopId, thriftResult<std::shared_ptr<ShopTDeliveryTime>>(
                    owner, orderLogged("delivery time", std::move(done))));
}

void TakeawayService::orderPage(const QObject* owner, const std::vector<qint32>& statuses, qint32 offset,
                                qint32 sort, Done<std::shared_ptr<OrderTOrderPage>> done) {
    ServiceAPIManager::shareManager().getOrderList(
        0, statuses, offset, kOrderPageSize, sort,
        thriftResult<std::shared_ptr<OrderTOrderPage>>(owner, orderLogged("order page", std::move(done))));
}

void TakeawayService::order(const QObject* owner, qint64 orderId, Done<std::shared_ptr<OrderTOrder>> done) {
    ServiceAPIManager::shareManager().getOrder(
        orderId, thriftResult<std::shared_ptr<OrderTOrder>>(owner, orderLogged("order", std::move(done))));
}

void TakeawayService::cancelOrder(const QObject* owner, qint64 orderId, const QString& memo, Changed done) {
    ServiceAPIManager::shareManager().cancelOrder(
        orderId, memo,
        thriftResult<std::monostate>(owner, orderLogged<std::monostate>("cancel", std::move(done))));
}

void TakeawayService::rateGoods(const QObject* owner, qint64 productId, qint32 score, const QString& comment,
                                std::vector<qint32> targets,
                                Done<std::shared_ptr<ProductTProductAssessing>> done) {
    ServiceAPIManager::shareManager().commentGoods(productId, score, comment, std::move(targets),
                                                   thriftResult<std::shared_ptr<ProductTProductAssessing>>(
                                                       owner, orderLogged("rating", std::move(done))));
}

QString TakeawayService::orderPictureUrl(qint32 type, qint64 fileId) {
    return ServiceAPIManager::shareManager().urlWithZuzOraService(type, fileId);
}

void TakeawayService::ratingBindings(const QObject* owner, Done<std::optional<RatingBindings>> done) {
    CommunityRequest request{QUrl(GXServiceURLs::postBoundList())};
    request.method = QStringLiteral("GET");
    request.rule = EnvelopeRule::Any;
    CommunityCall::start(
        owner, request, [done = std::move(done)](const WQJSON* envelope, ServiceFailure failure) {
            std::optional<RatingBindings> bindings;
            if (envelope && envelope->state() && envelope->data().canConvert<QVariantMap>()) {
                const QVariantMap data = envelope->data().toMap();
                bindings = RatingBindings{ratingBoundFlag(data, QStringLiteral("sina")),
                                          ratingBoundFlag(data, QStringLiteral("renren"))};
            }
            if (failure) qCInfo(lcTakeawayOrder) << "bound list" << qPrintable(failure.description());
            done(bindings, failure);
        });
}

void TakeawayService::bindRatingAccount(const QObject* owner, const QString& source, const QString& accountId,
                                        const QString& accessToken, const QString& expiresIn, Changed done) {
    CommunityRequest request{QUrl(GXServiceURLs::userCenterAddBound())};
    request.rule = EnvelopeRule::Any;
    request.field(QStringLiteral("source"), source)
        .field(QStringLiteral("accountId"), accountId)
        .field(QStringLiteral("accessToken"), accessToken)
        .field(QStringLiteral("reAccessToken"), QString(QLatin1String("")))
        .field(QStringLiteral("tokenSecret"), QString(QLatin1String("")))
        .field(QStringLiteral("expiresIn"), expiresIn);
    // Only the failure's description is orderLogged: the fields carry the platform's token.
    CommunityCall::start(
        owner, request, [done = std::move(done)](const WQJSON* envelope, ServiceFailure failure) {
            if (!failure && (!envelope || !envelope->state()))
                failure =
                    envelope ? ServiceFailure::refused(envelope->message()) : ServiceFailure::noEnvelope();
            if (failure) qCInfo(lcTakeawayOrder) << "bind" << qPrintable(failure.description());
            done(std::monostate{}, failure);
        });
}
