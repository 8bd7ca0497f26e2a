// Goods lists, goods pages, goods comments and the search (Thrift, through the hub), and the binding
// of social-platform accounts that a share flow authorised (the community server).
#include "takeaway/TakeawayService.h"

#include "interfaces/commerce/Product.h"
#include "interfaces/commerce/ProductList.h"
#include "interfaces/commerce/Shop.h"
#include "interfaces/content/WordList.h"
#include "services/CommunityCall.h"
#include "services/GXServiceURLs.h"
#include "services/ServiceAPIManager.h"
#include "services/ThriftResult.h"
#include "services/WQJSON.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcTakeawayGoods, "campus.takeaway.goods")

// A bound flag: a missing key, null or the empty text say no.
bool boundFlag(const QVariantMap& data, const QString& key) {
    const QVariant value = WQValueForKey(data, key);
    if (!value.isValid() || value.isNull()) return false;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text.toInt() != 0;
    }
    return value.toBool();
}

}  // namespace

void TakeawayService::shopGoods(const QObject* owner, qint64 shopId, int start, Done<GoodsPage> done) {
    ServiceAPIManager::shareManager().getShopAllGoods(shopId, start, kGoodsPageSize,
                                                      thriftResult<GoodsPage>(owner, std::move(done)));
}

void TakeawayService::listGoods(const QObject* owner, qint64 definitionId, int start,
                                Done<GoodsListPage> done) {
    ServiceAPIManager::shareManager().getCategoryGoods(definitionId, start, kGoodsPageSize,
                                                       thriftResult<GoodsListPage>(owner, std::move(done)));
}

void TakeawayService::goods(const QObject* owner, qint64 productId, Done<Goods> done) {
    ServiceAPIManager::shareManager().getGoods(productId, thriftResult<Goods>(owner, std::move(done)));
}

void TakeawayService::goodsComments(const QObject* owner, qint64 productId, int start, qint64 time,
                                    Done<GoodsCommentPage> done) {
    ServiceAPIManager::shareManager().getGoodsComments(
        productId, start, kGoodsPageSize, time, thriftResult<GoodsCommentPage>(owner, std::move(done)));
}

void TakeawayService::searchShops(const QObject* owner, const QString& keyword, int start,
                                  Done<ShopPage> done) {
    ServiceAPIManager::shareManager().searchShop(keyword, start, kGoodsPageSize,
                                                 thriftResult<ShopPage>(owner, std::move(done)));
}

void TakeawayService::searchGoods(const QObject* owner, const QString& keyword, int start,
                                  Done<GoodsPage> done) {
    ServiceAPIManager::shareManager().searchGoods(keyword, start, kGoodsPageSize,
                                                  thriftResult<GoodsPage>(owner, std::move(done)));
}

void TakeawayService::shopHotWords(const QObject* owner, Done<HotWords> done) {
    ServiceAPIManager::shareManager().getShopHotWords(QString(""), kGoodsPageSize,
                                                      thriftResult<HotWords>(owner, std::move(done)));
}

void TakeawayService::goodsHotWords(const QObject* owner, Done<HotWords> done) {
    ServiceAPIManager::shareManager().getGoodsHotWords(thriftResult<HotWords>(owner, std::move(done)));
}

void TakeawayService::boundPlatforms(const QObject* owner, Done<BoundPlatforms> done) {
    CommunityRequest request{QUrl(GXServiceURLs::postBoundList())};
    request.method = QStringLiteral("GET");
    request.rule = EnvelopeRule::State;
    CommunityCall::send<BoundPlatforms>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<BoundPlatforms> {
            // An envelope without data binds nothing; the flags stay no.
            const QVariantMap data = envelope.data().toMap();
            return BoundPlatforms{boundFlag(data, QStringLiteral("qq")),
                                  boundFlag(data, QStringLiteral("sina")),
                                  boundFlag(data, QStringLiteral("renren"))};
        },
        [done = std::move(done)](BoundPlatforms bound, const ServiceFailure& failure) {
            if (failure) qCInfo(lcTakeawayGoods) << "bound list" << qPrintable(failure.description());
            done(bound, failure);
        });
}

void TakeawayService::addBound(const QObject* owner, const QString& source, const QString& accountId,
                               const QString& accessToken, const QString& reAccessToken,
                               const QString& tokenSecret, const QString& expiresIn, Changed done) {
    CommunityRequest request{QUrl(GXServiceURLs::userCenterAddBound())};
    request.field(QStringLiteral("source"), source)
        .field(QStringLiteral("accountId"), accountId)
        .field(QStringLiteral("accessToken"), accessToken)
        .field(QStringLiteral("reAccessToken"), reAccessToken)
        .field(QStringLiteral("tokenSecret"), tokenSecret)
        .field(QStringLiteral("expiresIn"), expiresIn);
    request.rule = EnvelopeRule::State;
    // Only the platform's code is logged: the account's tokens stay out of every log line.
    CommunityCall::send<std::monostate>(
        owner, request, [](const WQJSON&) { return std::optional<std::monostate>(std::monostate{}); },
        [source, done = std::move(done)](std::monostate, const ServiceFailure& failure) {
            if (failure) qCInfo(lcTakeawayGoods) << "bind" << source << qPrintable(failure.description());
            done(std::monostate{}, failure);
        });
}
