/*
 * Builds the circle tab's requests and turns the reply envelopes into typed results. The reads
 * share one path: tabRequest sets the envelope rule, CommunityCall::send runs a parser made of the
 * small helpers below, and tabLogged wraps the caller's done. Paged calls take an address: most
 * treat an empty one as the first page, and the address of the next page passes through
 * nextPageAddress before the caller gets it. joinOrQuit takes a separate path, because a refusal
 * there is an answer to show and not a failure.
 */
#include "circles/CircleTabService.h"

#include "circlemodels/GXCircleValues.h"
#include "services/GXBuildManager.h"
#include "services/GXServiceRequests.h"
#include "services/GXServiceURLs.h"

#include <QLoggingCategory>

// Failed requests and refused page addresses are logged under this category at info level.
Q_LOGGING_CATEGORY(lcCircleTab, "campus.circles.tab")

namespace {

// In seconds; used by mineCircles and recentPosts, while the other requests keep the default.
constexpr double kListTimeout = 10;

// Sets the State rule that all the reads here share; joinOrQuit builds its request itself because
// it needs another rule.
CommunityRequest tabRequest(const QString& url, RequestEffect effect) {
    CommunityRequest request{QUrl(url), effect};
    request.rule = EnvelopeRule::State;
    return request;
}

template <class T>
CommunityCall::Done<T> tabLogged(const char* what, CommunityCall::Done<T> done) {
    // Logs a failure and then passes result and failure on unchanged. The label is kept as a bare
    // pointer until the reply arrives, so it must be a string literal or live as long.
    return [what, done = std::move(done)](T result, const ServiceFailure& failure) {
        if (failure) qCInfo(lcCircleTab) << what << qPrintable(failure.description());
        done(std::move(result), failure);
    };
}

// Data that is not a map becomes an empty map, so the lookups after it find nothing instead of
// failing.
QVariantMap dataMap(const WQJSON& envelope) { return envelope.data().toMap(); }

// A list value of a reply: null, missing and "" are no list.
QVariantList listOf(const QVariantMap& data, const QString& key) {
    const QVariant value = data.value(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

GXCircleList circlesOf(const QVariantList& entries) {
    GXCircleList circles;
    // Adds one circle for each entry without filtering, so the result is as long as the reply's
    // list.
    for (const QVariant& entry : entries)
        circles.append(std::make_shared<GXCircleModel>(GXCircleModel::modelWithDict(entry)));
    return circles;
}

// Always returns a page, so a reply without data counts as an empty page; mineCircles and
// postCircles return nullopt in that case. The key differs by service: "list" for the search,
// "circleList" for a category.
std::optional<CircleTabService::CirclePage> circlePageFrom(const WQJSON& envelope, const QString& key) {
    CircleTabService::CirclePage page;
    const QVariantMap data = dataMap(envelope);
    page.nextPage = CircleTabService::nextPageAddress(WQValueForKey(data, QStringLiteral("nextPage")));
    const QVariantList list = listOf(data, key);
    // False for an empty list as well as for a missing one.
    page.hasList = !list.isEmpty();
    page.circles = circlesOf(list);
    return page;
}

}  // namespace

// Returns an address that can be fetched as it stands, or an empty string, which callers read as
// no further page. Missing, null and empty values give the empty string at once. With onMainHost
// the text is a path to be put after the main host, otherwise it is already a full address.
QString CircleTabService::nextPageAddress(const QVariant& value, bool onMainHost) {
    if (!value.isValid() || value.isNull()) return {};
    const QString text = value.toString();
    if (text.isEmpty()) return {};
    const QString address = onMainHost ? GXBuildManager::mainHost() + text : text;
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    bool fetchable = url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
    if (fetchable && onMainHost) {
        // The service's path glued to the main host must stay on the main host.
        const QUrl host(GXBuildManager::mainHost());
        fetchable = url.host() == host.host() && url.port() == host.port() && url.userInfo().isEmpty();
    }
    if (!fetchable) {
        // The address itself is left out of the log.
        qCInfo(lcCircleTab) << "next page address refused";
        return {};
    }
    return address;
}

// Gives the user's own circles as one list without pages.
void CircleTabService::mineCircles(const QObject* owner, CommunityCall::Done<GXCircleList> done) {
    CommunityRequest request = tabRequest(GXServiceURLs::circleMain(), RequestEffect::Read);
    request.field("isNewImg", "1");
    request.timeoutSeconds = kListTimeout;
    CommunityCall::send<GXCircleList>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<GXCircleList> {
            // Separates a reply with no data, which gives no result, from data without circles,
            // which gives an empty list.
            if (!envelope.data().isValid() || envelope.data().isNull()) return std::nullopt;
            return circlesOf(listOf(dataMap(envelope), QStringLiteral("circleList")));
        },
        tabLogged<GXCircleList>("my circles", std::move(done)));
}

// An empty timestamp is sent as "0" and an empty action as "refresh", so a caller with no position
// yet can pass empty strings.
void CircleTabService::recentPosts(const QObject* owner, const QString& action, const QString& timestamp,
                                   CommunityCall::Done<RecentPage> done) {
    CommunityRequest request = tabRequest(GXServiceURLs::recommendPostRecommends(), RequestEffect::Read);
    request.field("timestamp", timestamp.isEmpty() ? QStringLiteral("0") : timestamp)
        .field("action", action.isEmpty() ? QStringLiteral("refresh") : action);
    request.timeoutSeconds = kListTimeout;
    CommunityCall::send<RecentPage>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<RecentPage> {
            RecentPage page;
            const QVariant list = dataMap(envelope).value(QStringLiteral("hotList"));
            // hasList stays at its default here, and is set below for any list, even an empty one;
            // circlePageFrom, by contrast, needs at least one entry.
            if (list.typeId() != QMetaType::QVariantList) return page;
            page.hasList = true;
            for (const QVariant& entry : list.toList()) {
                auto post = GXDynamicPost::dynamicPostFromDic(entry);
                // Entries that give no post are dropped, so the page can hold fewer posts than the
                // reply listed.
                if (!post) continue;
                // Clears both marks whatever the entry said, so these posts are not shown as
                // essence or sticky ones.
                post->isEssence = false;
                post->isTop = false;
                page.posts.append(post);
            }
            return page;
        },
        tabLogged<RecentPage>("recent posts", std::move(done)));
}

// Fetches two lists in one request; either may be empty without affecting the other.
void CircleTabService::hotCircles(const QObject* owner, CommunityCall::Done<HotLists> done) {
    CommunityRequest request = tabRequest(GXServiceURLs::circleHot(), RequestEffect::Read);
    CommunityCall::send<HotLists>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<HotLists> {
            const QVariantMap data = dataMap(envelope);
            HotLists lists;
            lists.hot = circlesOf(listOf(data, QStringLiteral("hotCircleList")));
            lists.recommended = circlesOf(listOf(data, QStringLiteral("remCircleList")));
            const QVariant title = WQValueForKey(data, QStringLiteral("title"));
            // A title of another type is ignored and the default of HotLists stays.
            if (title.typeId() == QMetaType::QString) lists.title = title.toString();
            return lists;
        },
        tabLogged<HotLists>("hot circles", std::move(done)));
}

// Unlike the other paged calls, this has no address of its own to fall back on: the caller
// supplies the first page's address too.
void CircleTabService::categories(const QObject* owner, const QString& url,
                                  CommunityCall::Done<CategoryPage> done) {
    CommunityRequest request = tabRequest(url, RequestEffect::Read);
    CommunityCall::send<CategoryPage>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<CategoryPage> {
            const QVariantMap data = dataMap(envelope);
            CategoryPage page;
            const QVariant list = data.value(QStringLiteral("catList"));
            // Judged on the raw list, before unreadable entries are dropped, so hasList can be
            // true while categories is empty.
            page.hasList = list.typeId() == QMetaType::QVariantList && !list.toList().isEmpty();
            for (const QVariant& entry : list.toList())
                if (auto category = GXCircleClassification::classficationFromDic(entry))
                    page.categories.append(*category);
            page.nextPage = nextPageAddress(WQValueForKey(data, QStringLiteral("nextPage")));
            return page;
        },
        tabLogged<CategoryPage>("categories", std::move(done)));
}

// An empty url starts a new search by name. With a page address the name is not sent, so that
// address alone decides what is searched.
void CircleTabService::searchCircles(const QObject* owner, const QString& url, const QString& name,
                                     CommunityCall::Done<CirclePage> done) {
    CommunityRequest request =
        tabRequest(url.isEmpty() ? GXServiceURLs::circleSearching() : url, RequestEffect::Read);
    if (url.isEmpty()) request.field("nameCircle", name);
    CommunityCall::send<CirclePage>(
        owner, request, [](const WQJSON& e) { return circlePageFrom(e, QStringLiteral("list")); },
        tabLogged<CirclePage>("circle search", std::move(done)));
}

// Pages like searchCircles: codeCat goes only with the first request, while the form setting
// applies to every page.
void CircleTabService::categoryCircles(const QObject* owner, const QString& url, const QString& codeCat,
                                       CommunityCall::Done<CirclePage> done) {
    CommunityRequest request =
        tabRequest(url.isEmpty() ? GXServiceURLs::circleListOfCategory() : url, RequestEffect::Read);
    if (url.isEmpty()) request.field("codeCat", codeCat);
    request.form = true;
    CommunityCall::send<CirclePage>(
        owner, request, [](const WQJSON& e) { return circlePageFrom(e, QStringLiteral("circleList")); },
        tabLogged<CirclePage>("category circles", std::move(done)));
}

void CircleTabService::userCircles(const QObject* owner, const QString& url, const QString& codeUser,
                                   CommunityCall::Done<CirclePage> done) {
    CommunityRequest request =
        tabRequest(url.isEmpty() ? GXServiceURLs::circleOthersCircles() : url, RequestEffect::Read);
    // Sent with every page, not only the first as in the search and category calls.
    request.field("codeUser", codeUser);
    CommunityCall::send<CirclePage>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<CirclePage> {
            CirclePage page;
            const QVariantMap data = dataMap(envelope);
            // This service gives the next page as a full address.
            page.nextPage = nextPageAddress(WQValueForKey(data, QStringLiteral("nextPage")), false);
            const QVariantList list = listOf(data, QStringLiteral("list"));
            page.hasList = !list.isEmpty();
            page.circles = circlesOf(list);
            return page;
        },
        tabLogged<CirclePage>("user circles", std::move(done)));
}

// Gives the circles a post can go to, with the next page under "more" instead of "nextPage".
void CircleTabService::postCircles(const QObject* owner, const QString& url,
                                   CommunityCall::Done<PickerPage> done) {
    CommunityRequest request =
        tabRequest(url.isEmpty() ? GXServiceURLs::postCircles() : url, RequestEffect::Read);
    CommunityCall::send<PickerPage>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<PickerPage> {
            // A reply without data gives no result, while data without a list gives a page with
            // count 0.
            if (!envelope.data().isValid() || envelope.data().isNull()) return std::nullopt;
            const QVariantMap data = dataMap(envelope);
            PickerPage page;
            page.more = nextPageAddress(WQValueForKey(data, QStringLiteral("more")));
            const QVariantList list = listOf(data, QStringLiteral("list"));
            // Counts the raw entries: if 2 of 20 cannot be read, count is 20 and circles holds 18.
            page.count = int(list.size());
            for (const QVariant& entry : list)
                if (auto circle = GXCircle::circleFromDic(entry)) page.circles.append(*circle);
            return page;
        },
        tabLogged<PickerPage>("post circles", std::move(done)));
}

// Sends a join or quit and reports the service's answer, refusals included. The failure passed to
// done is set only when the transport failed; in every other case the caller must look at
// reply.accepted. It uses start instead of send to get the envelope itself, whatever its state.
void CircleTabService::joinOrQuit(const QObject* owner, const QString& circleId, const QString& action,
                                  const std::optional<QString>& message,
                                  CommunityCall::Done<JoinReply> done) {
    CommunityRequest request{QUrl(GXServiceURLs::circleInOrOut()), RequestEffect::Change};
    // Accepts an envelope of any state, since a refusal carries the message and data that the
    // caller shows.
    request.rule = EnvelopeRule::Any;
    // Without a message the field is left out altogether; an empty message is still sent.
    if (message)
        request.field("idCircle", circleId).field("action", action).field("message", *message);
    else
        request.field("action", action).field("idCircle", circleId);
    CommunityCall::start(owner, request,
                         [done = std::move(done)](const WQJSON* envelope, const ServiceFailure& failure) {
                             if (failure.isTransport()) {
                                 qCInfo(lcCircleTab) << "join or quit" << qPrintable(failure.description());
                                 return done(JoinReply{}, failure);
                             }
                             JoinReply reply;
                             // With no envelope the reply keeps its defaults, and done still gets
                             // a result without a failure.
                             if (envelope) {
                                 reply.accepted = envelope->state();
                                 reply.msg = envelope->message();
                                 reply.data = envelope->data();
                             }
                             done(reply, ServiceFailure());
                         });
}

// Asks whether the user may create another circle and returns the number with its texts.
void CircleTabService::createCheck(const QObject* owner, CommunityCall::Done<CreateCheck> done) {
    CommunityRequest request = tabRequest(GXServiceURLs::circleNumCreatable(), RequestEffect::Read);
    CommunityCall::send<CreateCheck>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<CreateCheck> {
            CreateCheck check;
            // hasData tells a missing answer from a real one whose num is 0.
            if (envelope.data().typeId() != QMetaType::QVariantMap) return check;
            const QVariantMap data = dataMap(envelope);
            check.hasData = true;
            check.num = GXCircleValues::intValue(WQValueForKey(data, QStringLiteral("num")));
            check.desc = WQValueForKey(data, QStringLiteral("desc")).toString();
            check.instruction = WQValueForKey(data, QStringLiteral("instruction")).toString();
            return check;
        },
        tabLogged<CreateCheck>("create check", std::move(done)));
}

// Reports nothing back: there is no owner and no done, so the caller cannot learn whether the hit
// arrived.
void CircleTabService::hitTakeaway(const QVariantMap& fields) { GXServiceRequests::hitBestEcom(fields, {}); }
