/*
 * Sends the requests behind the activity and live-event screens and turns the replies into typed
 * values. A typical method fills a CommunityRequest, then gives CommunityCall::send a parser that
 * returns nullopt when it cannot use the reply, and a done callback wrapped by
 * CommunityCall::logged. stateAction differs by judging the raw body itself, while countView and
 * hitPoster ignore the outcome. The class holds no state; the one link between calls is paging,
 * where the next-page value and timestamp of one reply go into the following request.
 */
#include "activities/ActivitiesService.h"

#include "postmodels/GXComment.h"
#include "services/GXServiceURLs.h"
#include "services/GXUUIDManager.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcActivities, "campus.activities")

namespace {

// Sets the rule explicitly, since a request built directly, as in activityPage and typeList, keeps
// the default rule of CommunityRequest.
CommunityRequest stateRequest(const QString& url, RequestEffect effect) {
    CommunityRequest request{QUrl(url), effect};
    request.rule = EnvelopeRule::State;
    return request;
}

// Parser for actions whose reply holds no value for the caller. It never looks at the envelope, so
// a refusal has to be found before the parser, through the request's rule.
bool acceptedAction(const WQJSON&) { return true; }

// Checks the type first because toMap() turns a list, a string or a missing value into an empty
// map, which could not be told apart from a reply that really is empty.
std::optional<QVariantMap> dataMap(const WQJSON& envelope) {
    if (envelope.data().typeId() != QMetaType::QVariantMap) return std::nullopt;
    return envelope.data().toMap();
}

}  // namespace

// "/list?p=2" gives the main host followed by that path, while "list?p=2", "//list" and an empty
// text give an empty result. The path brings its own leading slash, so none is inserted.
QString ActivitiesService::nextPageURL(const QString& nextPage) {
    // Only a path joins the main host: a reply cannot send the session's cookies elsewhere.
    if (!nextPage.startsWith(QLatin1Char('/')) || nextPage.startsWith(QLatin1String("//"))) return {};
    return GXServiceURLs::mainHost() + nextPage;
}

ActivitiesService::ActivityPage ActivitiesService::activityPageFromData(const QVariantMap& data) {
    ActivityPage page;
    for (const QVariant& entry : data.value(QStringLiteral("activityList")).toList()) {
        // Entries that are not maps are skipped, so the page can hold fewer activities than the
        // reply's list.
        if (entry.typeId() != QMetaType::QVariantMap) continue;
        page.activities.append(GXActivityListModel::modelFromDic(entry));
    }
    // An absent or null value leaves page.nextPage empty, and so does one that nextPageURL
    // rejects. The caller sees the end of the list in each of these cases.
    const QVariant next = data.value(QStringLiteral("nextPage"));
    if (next.isValid() && !next.isNull()) page.nextPage = nextPageURL(next.toString());
    const QVariant posters = data.value(QStringLiteral("posters"));
    // Unset and empty mean different things here: an absent or null value leaves page.posters
    // unset, while an empty list, or one without maps, sets it to an empty list.
    if (posters.isValid() && !posters.isNull() && posters != QVariant(QStringLiteral(""))) {
        QList<MainAd> ads;
        for (const QVariant& entry : posters.toList())
            if (entry.typeId() == QMetaType::QVariantMap) ads.append(MainAd(entry.toMap()));
        page.posters = ads;
    }
    return page;
}

PendingCall ActivitiesService::activityPage(const QObject* owner, const QString& nextPageUrl,
                                            const QString& typeCode, const QString& timestamp,
                                            CommunityCall::Done<ActivityPage> done) {
    // An empty URL selects both the list address and the "pre" page type. A caller has to test the
    // previous page's nextPage before passing it on, because the empty one of the last page would
    // load the first page again.
    const bool first = nextPageUrl.isEmpty();
    CommunityRequest request{QUrl(first ? GXServiceURLs::activityKIVList() : nextPageUrl),
                             RequestEffect::Read};
    // A timestamp passed along with the first page is ignored, as it only has meaning relative to
    // a page already shown.
    if (!first && !timestamp.isEmpty()) request.field("timestamp", timestamp);
    request.field("pageType", first ? kPageFirst : kPageMore);
    if (!typeCode.isEmpty()) request.field("codeActivityType", typeCode);
    return CommunityCall::send<ActivityPage>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<ActivityPage> {
            std::optional<QVariantMap> data = dataMap(envelope);
            if (!data) return std::nullopt;
            return activityPageFromData(*data);
        },
        CommunityCall::logged<ActivityPage>(lcActivities(), "activity page", std::move(done)));
}

void ActivitiesService::typeList(const QObject* owner,
                                 CommunityCall::Done<QList<QPair<QString, QString>>> done) {
    CommunityRequest request{QUrl(GXServiceURLs::activityTypeList()), RequestEffect::Read};
    request.method = QStringLiteral("GET");
    using Types = QList<QPair<QString, QString>>;
    CommunityCall::send<Types>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<Types> {
            Types types;
            // Lenient, unlike the parsers built on dataMap: data that is not a map, or has no
            // list, gives an empty set of types and still counts as parsed. An entry that is not a
            // map becomes a pair of empty strings.
            const QVariantMap data = envelope.data().toMap();
            for (const QVariant& entry : data.value(QStringLiteral("activityTypeList")).toList()) {
                const QVariantMap type = entry.toMap();
                types.append({type.value(QStringLiteral("codeActivityType")).toString(),
                              type.value(QStringLiteral("nameActivityType")).toString()});
            }
            return types;
        },
        CommunityCall::logged<Types>(lcActivities(), "activity types", std::move(done)));
}

void ActivitiesService::details(const QObject* owner, const QString& activityId, const QString& source,
                                const QString& objectid, CommunityCall::Done<QVariantMap> done) {
    CommunityRequest request{QUrl(GXServiceURLs::activityDetailInfo()), RequestEffect::Read};
    request.rule = EnvelopeRule::State;
    request.field("idActivity", activityId);
    if (!source.isEmpty()) request.field("source", source);
    if (!objectid.isEmpty()) request.field("idObject", objectid);
    request.field("forwardFlag", "1");
    // dataMap serves directly as the parser, so the caller receives the reply's map unchanged, and
    // data of another type yields nullopt instead of an empty map.
    CommunityCall::send<QVariantMap>(
        owner, request, &dataMap,
        CommunityCall::logged<QVariantMap>(lcActivities(), "activity detail", std::move(done)));
}

void ActivitiesService::comments(const QObject* owner, const QString& activityId, const QString& pageType,
                                 const QString& timestamp, int sortType,
                                 CommunityCall::Done<CommentPage> done) {
    CommunityRequest request = stateRequest(GXServiceURLs::activityCommentsList(), RequestEffect::Read);
    request.field("idActivity", activityId).field("pageType", pageType);
    // Compares the text, not the pointer, so any string equal to "more" qualifies. The timestamp
    // then goes out even when empty, whereas activityPage leaves an empty one out.
    if (pageType == QLatin1String(kPageMore)) request.field("timestamp", timestamp);
    request.field("modeView", QString::number(sortType));
    CommunityCall::send<CommentPage>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<CommentPage> {
            const QVariantMap data = envelope.data().toMap();
            CommentPage page;
            // The total is the server's own figure and is not derived from the number of comments
            // on this page.
            page.totalCount = activityInteger(data.value(QStringLiteral("totalCount")));
            page.comments = GXActivityDetailsModel::commentsFromList(data.value(QStringLiteral("list")));
            return page;
        },
        CommunityCall::logged<CommentPage>(lcActivities(), "activity comments", std::move(done)));
}

void ActivitiesService::join(const QObject* owner, const QString& activityId,
                             const std::optional<JoinForm>& form, CommunityCall::Done<bool> done) {
    CommunityRequest request = stateRequest(GXServiceURLs::activityJoining(), RequestEffect::Change);
    request.field("idActivity", activityId);
    // The three form fields go together, empty or not; without a form none of them is sent.
    if (form)
        request.field("realName", form->realName).field("address", form->address).field("tel", form->tel);
    CommunityCall::send<bool>(owner, request, &acceptedAction,
                              CommunityCall::logged<bool>(lcActivities(), "join activity", std::move(done)));
}

// Looks for the state one level down, so {"json":{"state":1}} is accepted. message may be null;
// otherwise it is cleared first, so that an early return cannot leave an older text in it. It is
// filled before the state is judged and can therefore hold a text on success too.
bool ActivitiesService::rawStateAccepted(const QByteArray& body, QString* message) {
    if (message) message->clear();
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) return false;
    const QJsonValue json = document.object().value(QStringLiteral("json"));
    if (!json.isObject()) return false;
    const QJsonObject level = json.toObject();
    if (message && level.value(QStringLiteral("msg")).isString())
        *message = level.value(QStringLiteral("msg")).toString();
    // A number is compared as a double, so 1.5 is refused and not cut down to 1. A string is
    // trimmed and must then parse as a whole integer: " 1 " is accepted, while "1.0" fails to
    // parse, gives 0 and is refused. A boolean true matches neither branch and is refused.
    const QJsonValue state = level.value(QStringLiteral("state"));
    if (state.isDouble()) return state.toDouble() == 1;
    if (state.isString()) return state.toString().trimmed().toInt() == 1;
    return false;
}

void ActivitiesService::stateAction(const QObject* owner, StateAction action, const QString& activityId,
                                    CommunityCall::Done<bool> done) {
    // Starts empty and the switch has no default, so a new StateAction needs its own case or the
    // request goes out without an address.
    QString url;
    switch (action) {
        case StateAction::Quit:
            url = GXServiceURLs::activityExiting();
            break;
        case StateAction::Favourite:
            url = GXServiceURLs::activityFavoriting();
            break;
        case StateAction::Unfavourite:
            url = GXServiceURLs::activityUnFavoriting();
            break;
    }
    CommunityRequest request{QUrl(url), RequestEffect::Change};
    // The verdict comes from the body in the callback below, not from this rule.
    request.rule = EnvelopeRule::Any;
    request.field("idActivity", activityId);
    // startWithReply is used because the callback needs the raw response bytes; a parser given to
    // send receives only the envelope.
    CommunityCall::startWithReply(
        owner, request,
        [done = CommunityCall::logged<bool>(lcActivities(), "activity state", std::move(done))](
            const GXHTTPRequest& reply, const WQJSON*, const ServiceFailure& failure) {
            // Below the envelope (no reply, an HTTP error) the failure stands; otherwise the body
            // alone decides.
            if (failure && failure.layer() != ServiceFailure::Layer::Envelope) return done(false, failure);
            // An Envelope failure also reaches this point and can still become a success: if the
            // body has state 1, done gets true and an empty failure. Otherwise the body's msg,
            // which may be empty, becomes the refusal's message.
            QString message;
            if (rawStateAccepted(reply.responseData(), &message)) return done(true, ServiceFailure());
            done(false, ServiceFailure::refused(message));
        });
}

void ActivitiesService::deleteComment(const QObject* owner, const QString& commentId,
                                      CommunityCall::Done<bool> done) {
    CommunityRequest request = stateRequest(GXServiceURLs::activityDeleteComment(), RequestEffect::Change);
    request.field("idActcomment", commentId);
    CommunityCall::send<bool>(owner, request, &acceptedAction,
                              CommunityCall::logged<bool>(lcActivities(), "delete comment", std::move(done)));
}

void ActivitiesService::countView(const QString& activityId) {
    CommunityRequest request{QUrl(GXServiceURLs::activityViewAcounting()), RequestEffect::Change};
    request.rule = EnvelopeRule::Any;
    request.checkSession = false;
    request.field("id", activityId);
    // The null owner is what detaches the request from a screen's lifetime. The callback is not
    // wrapped by CommunityCall::logged, so this class does not log a failure either.
    CommunityCall::start(nullptr, request, [](const WQJSON*, const ServiceFailure&) {});
}

void ActivitiesService::hitPoster(const QString& posterCode) {
    CommunityRequest request{QUrl(GXServiceURLs::kivHomeHitPoster()), RequestEffect::Change};
    request.rule = EnvelopeRule::Any;
    request.checkSession = false;
    request.field("id", posterCode).field("type", "2");
    // Handled as in countView: no owner, and the outcome is dropped.
    CommunityCall::start(nullptr, request, [](const WQJSON*, const ServiceFailure&) {});
}

void ActivitiesService::addBound(const QObject* owner, const QString& platformCode, const QString& accountId,
                                 const QString& accessToken, double expiresIn,
                                 CommunityCall::Done<bool> done) {
    CommunityRequest request = stateRequest(GXServiceURLs::userCenterAddBound(), RequestEffect::Change);
    // The two fields without a value are sent empty, not left out, so the request has the same six
    // keys each time. Format 'f' with no decimals writes expiresIn as plain digits: 1500000000
    // stays "1500000000", where the default format would give "1.5e+09".
    request.field("source", platformCode)
        .field("accountId", accountId)
        .field("accessToken", accessToken)
        .field("reAccessToken", QString())
        .field("tokenSecret", QString())
        .field("expiresIn", QString::number(expiresIn, 'f', 0));
    CommunityCall::send<bool>(owner, request, &acceptedAction,
                              CommunityCall::logged<bool>(lcActivities(), "bind account", std::move(done)));
}

void ActivitiesService::liveDetails(const QObject* owner, const QString& idLive, const QString& source,
                                    const QString& objectid, CommunityCall::Done<QVariantMap> done) {
    // Works like details, with the same optional fields and the same parser, but identifies the
    // event by idLive and sends no forwardFlag.
    CommunityRequest request = stateRequest(GXServiceURLs::liveDetails(), RequestEffect::Read);
    request.field("idLive", idLive);
    if (!source.isEmpty()) request.field("source", source);
    if (!objectid.isEmpty()) request.field("idObject", objectid);
    CommunityCall::send<QVariantMap>(
        owner, request, &dataMap,
        CommunityCall::logged<QVariantMap>(lcActivities(), "live details", std::move(done)));
}

void ActivitiesService::liveVoteList(const QObject* owner, const QString& idLive,
                                     CommunityCall::Done<VoteList> done) {
    CommunityRequest request = stateRequest(GXServiceURLs::liveVoteList(), RequestEffect::Read);
    request.field("idLive", idLive);
    CommunityCall::send<VoteList>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<VoteList> {
            const QVariantMap data = envelope.data().toMap();
            VoteList list;
            const QVariant desc = data.value(QStringLiteral("descPoll"));
            // An absent or null description leaves descVote unset, while an empty text is stored,
            // so the caller can tell the two apart.
            if (desc.isValid() && !desc.isNull()) list.descVote = desc.toString();
            // Numbers the items in reply order, starting at 1 because the increment comes before
            // the assignment. An entry that is not a map is built from an empty map and still
            // takes a number.
            int position = 0;
            for (const QVariant& entry : data.value(QStringLiteral("list")).toList()) {
                GXDirectVoteModel item = GXDirectVoteModel::voteFromDic(entry.toMap());
                item.index = ++position;
                list.items.append(item);
            }
            return list;
        },
        CommunityCall::logged<VoteList>(lcActivities(), "vote list", std::move(done)));
}

void ActivitiesService::liveShake(const QObject* owner, const QString& idLive,
                                  CommunityCall::Done<GXDirectShakeModel> done) {
    CommunityRequest request = stateRequest(GXServiceURLs::liveShake(), RequestEffect::Read);
    request.form = true;
    if (!idLive.isEmpty()) request.field("idLive", idLive);
    CommunityCall::send<GXDirectShakeModel>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<GXDirectShakeModel> {
            // Without a map there is no item to show, so the parser gives nullopt and shakeFromDic
            // is not called.
            std::optional<QVariantMap> data = dataMap(envelope);
            if (!data) return std::nullopt;
            return GXDirectShakeModel::shakeFromDic(*data);
        },
        CommunityCall::logged<GXDirectShakeModel>(lcActivities(), "shake item", std::move(done)));
}

void ActivitiesService::liveVote(const QObject* owner, VoteFrom from, const QString& idLive,
                                 const QString& idLiveCell, CommunityCall::Done<VoteResult> done) {
    CommunityRequest request = stateRequest(GXServiceURLs::liveVoting(), RequestEffect::Change);
    request.form = true;
    // Either id is left out when empty, so the server sees no such key instead of a blank value.
    if (!idLive.isEmpty()) request.field("idLive", idLive);
    if (!idLiveCell.isEmpty()) request.field("idLiveCell", idLiveCell);
    if (from == VoteFrom::Row) request.field("imei", GXUUIDManager::sharedUUID());
    CommunityCall::send<VoteResult>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<VoteResult> {
            VoteResult result;
            // The count may arrive as a number or as text. A double goes through an integer
            // because its own text form can switch to exponent notation when large, and the result
            // is meant to be plain digits. A missing count gives an empty string.
            const QVariant count = envelope.data().toMap().value(QStringLiteral("numPull"));
            result.numPull =
                count.typeId() == QMetaType::Double ? QString::number(count.toLongLong()) : count.toString();
            result.message = envelope.message();
            return result;
        },
        CommunityCall::logged<VoteResult>(lcActivities(), "vote", std::move(done)));
}

void ActivitiesService::circlePosts(const QObject* owner, const QString& circleId, const QString& nextPath,
                                    CommunityCall::Done<PostPage> done) {
    // nextPath is the path exactly as the reply gave it and gets its host here. activityPage
    // differs: it expects the full URL that activityPageFromData has already built.
    const QString url = nextPath.isEmpty() ? GXServiceURLs::circlePostsOld() : nextPageURL(nextPath);
    // On this branch done runs before circlePosts returns and without the logging wrapper, so the
    // caller must be ready for its callback during the call itself.
    if (url.isEmpty()) {
        // A next page that is not a path on the main host is never followed.
        done(PostPage{}, ServiceFailure::reply(QStringLiteral("next page off the main host")));
        return;
    }
    CommunityRequest request = stateRequest(url, RequestEffect::Read);
    request.field("idCircle", circleId).field("type", "timeCreate").field("flagReq", "1");
    CommunityCall::send<PostPage>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<PostPage> {
            const QVariantMap data = envelope.data().toMap();
            PostPage page;
            // Kept as a raw path for the next circlePosts call. An empty text is treated as no
            // next page, since passing it back as nextPath would fetch the first page again.
            const QVariant next = data.value(QStringLiteral("nextPage"));
            if (next.isValid() && !next.isNull() && !next.toString().isEmpty())
                page.nextPage = next.toString();
            // Entries for which dynamicPostFromDic returns null are dropped, so a page can hold
            // fewer posts than the reply listed, or none while nextPage is still set.
            for (const QVariant& entry : data.value(QStringLiteral("list")).toList())
                if (std::shared_ptr<GXDynamicPost> post = GXDynamicPost::dynamicPostFromDic(entry))
                    page.posts.append(post);
            return page;
        },
        CommunityCall::logged<PostPage>(lcActivities(), "circle posts", std::move(done)));
}

void ActivitiesService::joinCircle(const QObject* owner, const QString& circleId,
                                   CommunityCall::Done<QString> done) {
    CommunityRequest request = stateRequest(GXServiceURLs::circleInOrOut(), RequestEffect::Change);
    request.field("action", "join").field("idCircle", circleId);
    // The envelope's message is the result itself, so an empty message still counts as a
    // successful join.
    CommunityCall::send<QString>(
        owner, request, [](const WQJSON& envelope) -> std::optional<QString> { return envelope.message(); },
        CommunityCall::logged<QString>(lcActivities(), "join circle", std::move(done)));
}

// Failures of other layers, such as a missing reply, also give an empty text, so a caller that
// wants to show something for them has to supply its own wording.
QString ActivitiesService::refusalText(const ServiceFailure& failure) {
    if (failure.layer() == ServiceFailure::Layer::Envelope) return failure.message();
    return {};
}
