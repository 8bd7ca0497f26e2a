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
#include "takeaway/TakeawayServiceModels.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcTakeawayGoods, "campus.takeaway.goods")

// A bound flag: a missing key, null or the empty text say no.
bool boundFlag(const QVariantMap& data, const QString& key) {
    // Both answers of this kind, "no such flag" and "flag without a value", have to end as no, so
    // the value is tested before it is read as text or number.
    const QVariant value = WQValueForKey(data, key);
    if (!value.isValid() || value.isNull()) return false;
    // Text is read here and not by QVariant::toBool, which takes any text other than empty, "0"
    // and "false" as true. With this reading " TRUE " and "1" are yes, while "0", "no" and the
    // empty text are no, because toInt gives 0 for text that is not a whole number.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text.toInt() != 0;
    }
    // Everything that is not text, such as a real boolean or a number, goes through Qt's own
    // conversion, where a number other than zero is yes.
    return value.toBool();
}

// A goods page converted to the models.
auto goodsPageResult(const QObject* owner, TakeawayService::Done<TakeawayService::GoodsPage> done) {
    using Wire = std::shared_ptr<ProductTProductPage>;
    // Shared by shopGoods and searchGoods, so both report a page in the same way. The callback is
    // moved into the lambda because it has to outlive the call that started the request.
    return thriftResult<Wire>(owner, [done = std::move(done)](Wire wire, const ServiceFailure& failure) {
        // No page and an empty page stay different: a missing answer gives nullopt, while an
        // answer without rows gives a page with its total and no items. pageOf drops null rows but
        // keeps the server's total, so the number of items can be smaller than one would expect
        // from the total.
        done(wire ? TakeawayService::GoodsPage(TakeawayServiceModels::pageOf<commerce::Goods>(
                        wire.get(), TakeawayServiceModels::goodsOf))
                  : std::nullopt,
             failure);
    });
}

// The hot words as texts; a word the answer left out stays an empty text in its place.
auto hotWordsResult(const QObject* owner, TakeawayService::Done<TakeawayService::HotWords> done) {
    using Wire = std::vector<std::shared_ptr<WordListTWordItem>>;
    return thriftResult<Wire>(owner, [done = std::move(done)](Wire wire, const ServiceFailure& failure) {
        QStringList words;
        // The position of a word is kept, so an answer of "tea", null, "rice" becomes "tea", "",
        // "rice". Callers that show the words must expect empty ones.
        for (const auto& item : wire)
            words.append(item ? TakeawayServiceModels::text(item->word()) : QString());
        // The list is handed over whether or not the call failed, so an empty list alone does not
        // tell a failure from an answer without words. The caller has to look at the failure.
        done(words, failure);
    });
}

}  // namespace

void TakeawayService::shopGoods(const QObject* owner, qint64 shopId, int start, Done<GoodsPage> done) {
    // start is passed on as given, and the page length is fixed by kGoodsPageSize, which the other
    // paged calls in this file use too.
    ServiceAPIManager::shareManager().getShopAllGoods(shopId, start, kGoodsPageSize,
                                                      goodsPageResult(owner, std::move(done)));
}

// The rows here are list entries that wrap a product, not products themselves, so goodsPageResult
// does not fit. listGoodsPageOf unwraps each entry and drops those without a product.
void TakeawayService::listGoods(const QObject* owner, qint64 definitionId, int start,
                                Done<GoodsListPage> done) {
    using Wire = std::shared_ptr<ProductListTProductListItemPage>;
    // nullopt means that no page came back; a page whose entries were all dropped still arrives as
    // a page, with the list's total.
    ServiceAPIManager::shareManager().getCategoryGoods(
        definitionId, start, kGoodsPageSize,
        thriftResult<Wire>(owner, [done = std::move(done)](Wire wire, const ServiceFailure& failure) {
            done(wire ? GoodsListPage(TakeawayServiceModels::listGoodsPageOf(*wire)) : std::nullopt, failure);
        }));
}

// The goods are shared as const, so several holders can read the same object but none can change
// it through this pointer. A missing product gives a null pointer together with the failure.
void TakeawayService::goods(const QObject* owner, qint64 productId, Done<Goods> done) {
    using Wire = std::shared_ptr<ProductTProduct>;
    ServiceAPIManager::shareManager().getGoods(
        productId,
        thriftResult<Wire>(owner, [done = std::move(done)](Wire wire, const ServiceFailure& failure) {
            done(wire ? std::make_shared<const commerce::Goods>(TakeawayServiceModels::goodsOf(*wire))
                      : nullptr,
                 failure);
        }));
}

// One answer fills two lists, the top comments and the latest ones, with a single total beside
// them. The time argument goes to the server unchanged, next to start.
void TakeawayService::goodsComments(const QObject* owner, qint64 productId, int start, qint64 time,
                                    Done<GoodsCommentPage> done) {
    using Wire = std::shared_ptr<ProductTProductAssessingPage>;
    ServiceAPIManager::shareManager().getGoodsComments(
        productId, start, kGoodsPageSize, time,
        thriftResult<Wire>(owner, [done = std::move(done)](Wire wire, const ServiceFailure& failure) {
            done(wire ? GoodsCommentPage(TakeawayServiceModels::goodsCommentPageOf(*wire)) : std::nullopt,
                 failure);
        }));
}

void TakeawayService::searchShops(const QObject* owner, const QString& keyword, int start,
                                  Done<ShopPage> done) {
    // shopPageOf handles the missing page itself and returns nullopt for it, so the lambda needs
    // no null test of its own.
    ServiceAPIManager::shareManager().searchShop(
        keyword, start, kGoodsPageSize,
        thriftResult<std::shared_ptr<ShopTShopPage>>(
            owner,
            [done = std::move(done)](std::shared_ptr<ShopTShopPage> wire, const ServiceFailure& failure) {
                done(TakeawayServiceModels::shopPageOf(wire), failure);
            }));
}

void TakeawayService::searchGoods(const QObject* owner, const QString& keyword, int start,
                                  Done<GoodsPage> done) {
    // The answer has the same wire type as a shop's goods, so the same adapter converts it and the
    // same rule for a missing page holds.
    ServiceAPIManager::shareManager().searchGoods(keyword, start, kGoodsPageSize,
                                                  goodsPageResult(owner, std::move(done)));
}

void TakeawayService::shopHotWords(const QObject* owner, Done<HotWords> done) {
    // The number of words asked for is the goods page size, so changing that constant changes this
    // request as well as the paged lists.
    ServiceAPIManager::shareManager().getShopHotWords(QString(""), kGoodsPageSize,
                                                      hotWordsResult(owner, std::move(done)));
}

void TakeawayService::goodsHotWords(const QObject* owner, Done<HotWords> done) {
    // Unlike shopHotWords, this call passes no limit. The answer has the same type, so both share
    // hotWordsResult and keep empty words in place.
    ServiceAPIManager::shareManager().getGoodsHotWords(hotWordsResult(owner, std::move(done)));
}

void TakeawayService::boundPlatforms(const QObject* owner, Done<BoundPlatforms> done) {
    // Marked as Read because the call only asks for the flags; addBound, which alters the
    // account's bindings, is marked as Change.
    CommunityRequest request{QUrl(GXServiceURLs::postBoundList()), RequestEffect::Read};
    request.method = QStringLiteral("GET");
    request.rule = EnvelopeRule::State;
    CommunityCall::send<BoundPlatforms>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<BoundPlatforms> {
            // An envelope without data binds nothing; the flags stay no.
            const QVariantMap data = envelope.data().toMap();
            // The braces fill BoundPlatforms by position, so this order must follow the order of
            // its members. The converter returns a value in every case: an envelope whose data has
            // only "sina" set to "1" gives no, yes, no.
            return BoundPlatforms{boundFlag(data, QStringLiteral("qq")),
                                  boundFlag(data, QStringLiteral("sina")),
                                  boundFlag(data, QStringLiteral("renren"))};
        },
        [done = std::move(done)](BoundPlatforms bound, const ServiceFailure& failure) {
            // A failure is logged and still passed on. The flags come along with it, so a caller
            // must check the failure before it takes a no as the real state.
            if (failure) qCInfo(lcTakeawayGoods) << "bound list" << qPrintable(failure.description());
            done(bound, failure);
        });
}

void TakeawayService::addBound(const QObject* owner, const QString& source, const QString& accountId,
                               const QString& accessToken, const QString& reAccessToken,
                               const QString& tokenSecret, const QString& expiresIn, Changed done) {
    // Uses the same State envelope rule as boundPlatforms, but the request is marked as Change and
    // carries form fields.
    CommunityRequest request{QUrl(GXServiceURLs::userCenterAddBound()), RequestEffect::Change};
    // The field names are part of the server's interface and must stay as they are. All six are
    // added without a test for empty values.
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
            // source is captured by copy, since the answer can arrive after the caller's string
            // behind the reference is gone. Adding another captured argument to this line could
            // put a token into the log.
            if (failure) qCInfo(lcTakeawayGoods) << "bind" << source << qPrintable(failure.description());
            // There is no payload to hand over, so success or failure is read from the failure
            // argument alone.
            done(std::monostate{}, failure);
        });
}
