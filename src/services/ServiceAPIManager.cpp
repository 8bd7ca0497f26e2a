/*
 * Builds the transport, headers, protocol and URLs for Thrift and file-server requests, and runs
 * the calls with their failure handling. A caller on the main thread takes a transport from
 * httpClientWithURL, wraps it with protocolOn and passes the work to submit, which runs it on the
 * background queue. Results return through deliver, which blocks the worker until the main thread
 * has run the completion; whatever the work throws goes to handleException instead. The
 * configuration stays fixed after construction, while hooks, the shared hubs and session tokens
 * are looked up in the application context or session state at each use.
 */
#include "services/ServiceAPIManager.h"

#include "interfaces/BoundedBinaryProtocol.h"
#include "interfaces/identity/Type.h"
#include "platform/Dispatcher.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/UserDefaults.h"
#include "services/ApplicationContext.h"
#include "services/GXBuildManager.h"
#include "services/GXSessionState.h"
#include "services/ServiceAccess.h"
#include "services/ServiceHubHooks.h"
#include "services/ThriftHTTPClient.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcServiceHub, "campus.services.hub")

const QString ServiceAPIManager::kOfflineToast = QStringLiteral("网络不给力哦，请检查网络设置");

namespace {

// The public host whose reachability tells a server failure from a missing network.
const QString kProbeHost = QStringLiteral("www.example.com");

// Rethrows the stored exception, the standard way to reach the type behind an exception_ptr.
// Handlers are tried in order, so the platform type has to stay ahead of the general
// std::exception. A null pointer throws nothing and, like a foreign type, ends at the fallback
// text.
QString describe(const std::exception_ptr& exception) {
    try {
        if (exception) std::rethrow_exception(exception);
    } catch (const TypeTZulException& platform) {
        return QString::fromStdString(platform.description());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown failure");
}

// The platform exception's code and message, when the failure is one.
struct PlatformFailure {
    std::int32_t code = 0;
    QString message;
};

// Sorts failures by type: a platform exception gives its code and message, while a null pointer or
// any other exception gives nullopt, so transport errors never reach the session reactions in
// handleException.
std::optional<PlatformFailure> platformFailure(const std::exception_ptr& exception) {
    try {
        if (exception) std::rethrow_exception(exception);
    } catch (const TypeTZulException& platform) {
        // The message is optional in the platform exception; testing it first keeps an unset one
        // from being dereferenced.
        return PlatformFailure{platform.code(), platform.msg() ? QString::fromStdString(*platform.msg())
                                                               : QStringLiteral("(null)")};
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

ServiceAPIManager::ServiceAPIManager(Config config) : _config(std::move(config)) {}

ServiceAPIManager::~ServiceAPIManager() = default;

ServiceAPIManager& ServiceAPIManager::shareManager() { return ApplicationContext::current().shareHub(); }

ServiceAPIManager& ServiceAPIManager::zulManager() { return ApplicationContext::current().zulHub(); }

// Reading the session state here, rather than copying it at construction, lets a token change
// reach the next call without rebuilding the hub. With nullopt, httpClientWithURL leaves out the
// ZUL-ST header altogether.
std::optional<QString> ServiceAPIManager::zul_st() const {
    switch (_config.token) {
        case Config::Token::Session:
            return GXSessionState::token();
        case Config::Token::Platform:
            return GXSessionState::platformToken();
        case Config::Token::Own:
            break;
    }
    return _config.zul_st;
}

void ServiceAPIManager::resetSharedForTesting() { ApplicationContext::current().resetHubs(); }

// The fallback is a function static, so the returned reference stays valid when no hooks are set.
// Ask for it at each use rather than keeping it, since setHooks may replace the object behind it.
ServiceHubHooks& ServiceAPIManager::hooks() {
    static ServiceHubHooks none;
    ServiceHubHooks* hooks = ApplicationContext::current().hubHooks();
    return hooks ? *hooks : none;
}

void ServiceAPIManager::setHooks(ServiceHubHooks* hooks) { ApplicationContext::current().setHubHooks(hooks); }

// Endpoints ---------------------------------------------------------------------------------------

#define CAMPUS_ENDPOINT(getter, name) \
    QString ServiceAPIManager::getter() const { return _config.serviceIP + QStringLiteral("/service/" name); }

// The name is joined to "/service/" as adjacent string literals, so it must be a literal itself.
// serviceIP is put in front unchanged, so it should not end in a slash.
CAMPUS_ENDPOINT(identityService, "oIdentityService")
CAMPUS_ENDPOINT(rootService, "oTakeawayIndexService")
CAMPUS_ENDPOINT(shopListService, "oShopListService")
CAMPUS_ENDPOINT(shopIndexService, "oShopIndexService")
CAMPUS_ENDPOINT(shopService, "oShopService")
CAMPUS_ENDPOINT(productService, "oProductService")
CAMPUS_ENDPOINT(productListService, "oProductListService")
CAMPUS_ENDPOINT(cartService, "oCartService")
CAMPUS_ENDPOINT(orderService, "oOrderService")
CAMPUS_ENDPOINT(receivingService, "oReceivingService")
CAMPUS_ENDPOINT(domainService, "oDomainService")
CAMPUS_ENDPOINT(imageService, "oImageListService")
CAMPUS_ENDPOINT(newsService, "oNewsService")
CAMPUS_ENDPOINT(announceService, "oAnnouncementService")
CAMPUS_ENDPOINT(profileService, "oProfileService")
CAMPUS_ENDPOINT(scoreService, "oScoreService")
CAMPUS_ENDPOINT(categoryService, "oCategoryService")
CAMPUS_ENDPOINT(wordsService, "oWordListService")

#undef CAMPUS_ENDPOINT

QString ServiceAPIManager::fileUplodService() const {
    return _config.fileServerIP + QStringLiteral("/fs/api/upload");
}

// Transport ---------------------------------------------------------------------------------------

std::shared_ptr<ThriftHTTPClient> ServiceAPIManager::httpClientWithURL(const QUrl& url,
                                                                       RequestEffect effect) const {
    auto transport = std::make_shared<ThriftHTTPClient>(url, _config.replyLimit);
    transport->setEffect(effect);
    // The call belongs to the session generation running now (its client is made on the main
    // thread when the call is placed).
    transport->setSession(SessionGeneration::currentTicket());
    QVariantList headers{cookieDicWithValue(_config.zul_at, QStringLiteral("ZUL-AT"), _config.zul_domain),
                         cookieDicWithValue(_config.zul_dm, QStringLiteral("ZUL-DM"), _config.zul_domain)};
    // Tests whether a token is present, not whether it has text: an empty token that is set still
    // adds the header.
    if (const std::optional<QString> token = zul_st()) {
        headers << cookieDicWithValue(*token, QStringLiteral("ZUL-ST"), _config.zul_domain);
    }
    transport->setHeaders(headers);
    return transport;
}

std::shared_ptr<apache::thrift::protocol::TProtocol> ServiceAPIManager::protocolOn(
    std::shared_ptr<ThriftHTTPClient> transport) {
    // No string can be longer than the reply, no container hold more elements than it has bytes.
    const std::int32_t limit = transport->replyLimit();
    // The limit is read into a local before the move. Argument evaluation order is not fixed, so
    // calling replyLimit() in this argument list could use an already emptied pointer.
    return std::make_shared<BoundedBinaryProtocol>(std::move(transport), limit, limit);
}

QVariantMap ServiceAPIManager::cookieDicWithValue(const QString& value, const QString& name,
                                                  const QString& domain) {
    QVariantMap dictionary;
    // isNull, not isEmpty: a default-constructed QString leaves its key out, while an empty but
    // non-null one is still stored.
    if (!value.isNull()) dictionary.insert(ThriftHTTPClient::kValue, value);
    if (!name.isNull()) dictionary.insert(ThriftHTTPClient::kName, name);
    if (!domain.isNull()) dictionary.insert(ThriftHTTPClient::kDomain, domain);
    dictionary.insert(ThriftHTTPClient::kPath, QStringLiteral("/"));
    return dictionary;
}

// File URLs ---------------------------------------------------------------------------------------

QString ServiceAPIManager::bizkeyForZuzOraBizkeyType(std::int32_t type) {
    // The position in the table is the type number, so entries must not be reordered and new ones
    // belong at the end. Type 0 gives "app-icon", type 5 "user-avatar" and type 14
    // "product-detail".
    static const char* const kKeys[] = {"app-icon",    "app-pkg",      "annc-icon",     "annc-inset",
                                        "annc-attach", "user-avatar",  "news-icon",     "news-inset",
                                        "news-attach", "sys-message",  "index-poster",  "shop-icon",
                                        "shop-bg",     "product-icon", "product-detail"};
    // Rejects numbers outside the table before indexing: with 15 entries, -1 and 15 both give an
    // empty key.
    if (type < 0 || type >= std::int32_t(std::size(kKeys))) return QStringLiteral("");
    return QString::fromLatin1(kKeys[type]);
}

// For type 11, file 42 and zoom 2 the path after the server is "/fs/shop-icon/z2/42". Zoom 0 still
// adds "/z0"; a negative zoom drops that segment, giving "/fs/shop-icon/42", which is what the
// two-argument overload relies on.
QString ServiceAPIManager::urlWithZuzOraService(std::int32_t type, std::int64_t fileid,
                                                std::int32_t zoom) const {
    QString url = _config.fileServerIP + QStringLiteral("/fs/") + bizkeyForZuzOraBizkeyType(type);
    if (zoom >= 0) url += QStringLiteral("/z") + QString::number(zoom);
    return url + QLatin1Char('/') + QString::number(fileid);
}

QString ServiceAPIManager::urlWithZuzOraService(std::int32_t type, std::int64_t fileid) const {
    return urlWithZuzOraService(type, fileid, -1);
}

// The call pattern --------------------------------------------------------------------------------

void ServiceAPIManager::placingCall(bool needCheckSession) const {
    // Both conditions matter: calls on hubs with another token source, and calls made with the
    // session check off, do not touch the Thrift session. call() runs this on the caller's thread
    // before submitting.
    if (needCheckSession && _config.token == Config::Token::Session) ServiceAccess::thriftCallPlaced();
}

// The task owns its copies of work and completion, as the caller has usually returned by the time
// it runs. The catch covers every type, so a failure in work becomes a result for the completion
// instead of escaping into the dispatcher.
void ServiceAPIManager::submit(std::function<void()> work, ServiceCompletion completion,
                               bool needCheckSession) {
    pf::Dispatcher::background(
        [work = std::move(work), completion = std::move(completion), needCheckSession] {
            try {
                work();
            } catch (...) {
                handleException(std::current_exception(), completion, needCheckSession);
            }
        });
}

void ServiceAPIManager::deliver(const ServiceCompletion& completion, std::shared_ptr<ServiceObject> object) {
    if (!completion) return;
    // Capturing the completion by reference depends on mainSync returning only after the lambda
    // has run; an asynchronous post would need a copy.
    pf::Dispatcher::mainSync([&completion, object = std::move(object)] { completion(object); });
}

// The order is fixed: log, drop calls nobody waits for, deliver the failure, react to the platform
// code, then check the network. As deliver waits, the caller's completion has finished before any
// notice, automatic login or toast starts.
void ServiceAPIManager::handleException(std::exception_ptr exception, const ServiceCompletion& completion,
                                        bool needCheckSession) {
    qCInfo(lcServiceHub).noquote() << "exception :" << describe(exception);
    // A call of an ended session, or one given up at the end of the run: nobody hears of it, and it
    // changes nothing (no notice, no login, no toast while the application ends).
    if (completion.sessionEnded() || pf::Dispatcher::draining()) return;

    // With the session check off the platform failure is left empty, so a call whose own answer is
    // code 202 reports it to its completion without starting an automatic login.
    const std::optional<PlatformFailure> platform =
        needCheckSession ? platformFailure(exception) : std::nullopt;
    if (platform) {
        qCInfo(lcServiceHub).noquote() << QStringLiteral("TypeTZulException code:%1   msg : %2")
                                              .arg(platform->code)
                                              .arg(platform->message);
    }

    deliver(completion, ServiceObject::objectWithException(exception));

    if (platform) {
        const std::int32_t code = platform->code;
        // Hooks, notifications and defaults are used on the main thread, hence the hop from the
        // worker. Codes other than 205 and 202 pass through with no reaction.
        pf::Dispatcher::mainSync([code] {
            if (code == kCodeSessionUpdated) {
                hooks().hideProgress();
                pf::NotificationCenter::defaultCenter().postNotificationName(kSessionUpdatedNotification);
            } else if (code == kCodeLoginRequired) {
                auto& defaults = pf::UserDefaults::standardUserDefaults();
                // Automatic login needs both a known user code and a stored password. If either is
                // empty, code 202 has no effect beyond the failure already delivered.
                if (!GXSessionState::userCode().isEmpty() &&
                    !defaults.stringForKey(QStringLiteral("password")).isEmpty()) {
                    qCInfo(lcServiceHub) << "重新登录。。。已登录用户。。。";
                    hooks().startAutoLogin();
                }
            }
        });
    }

    // Runs for every failure that gets this far, whatever the session check says. The status is
    // asked for on the worker, and only the toast goes to the main thread; a server error while
    // the probe host is reachable shows none.
    if (pf::Reachability::shared().statusForHostName(kProbeHost) ==
        pf::Reachability::NetworkStatus::NotReachable) {
        pf::Dispatcher::mainSync([] { hooks().showToast(kOfflineToast); });
    }
}
