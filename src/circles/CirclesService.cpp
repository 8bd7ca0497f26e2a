/*
 * Builds the circle requests, sends them through CommunityCall and turns the reply envelopes into
 * typed results for the caller's callback. Reads use circleRequest with a parser that can return
 * nothing when the reply lacks its data, and circleLogged notes their failures. Changes report a
 * refusal inside their result, not as a failure, so their callers have to look at both; most share
 * sendCircleOperation, while join and the icon upload handle the reply themselves. operationText
 * and refusalText then choose the words to show. No state is kept between calls.
 */
#include "circles/CirclesService.h"

#include "circlemodels/GXCircleJoinRoad.h"
#include "circlemodels/GXCircleValues.h"
#include "services/DatabaseManager.h"
#include "services/GXHTTPRequest.h"
#include "services/GXServiceURLs.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCircles, "campus.circles")

namespace {

// Shared start of the calls that hand a parser to CommunityCall::send. Changes don't use it,
// because they set EnvelopeRule::Any to receive a refusal as a result.
CommunityRequest circleRequest(const QString& url, RequestEffect effect) {
    CommunityRequest request{QUrl(url), effect};
    request.rule = EnvelopeRule::State;
    return request;
}

// Wraps the callback so that a failure is logged first; result and failure are then passed on
// unchanged. The wrapper keeps the bare pointer `what` until the reply arrives, so pass a string
// literal, not the buffer of a temporary.
template <class T>
CommunityCall::Done<T> circleLogged(const char* what, CommunityCall::Done<T> done) {
    return [what, done = std::move(done)](T result, const ServiceFailure& failure) {
        if (failure) qCInfo(lcCircles) << what << qPrintable(failure.description());
        done(std::move(result), failure);
    };
}

std::optional<CirclesService::Detail> detailFromEnvelope(const WQJSON& envelope) {
    // Only data that is no map rejects the reply. A map without "circle" still yields a Detail,
    // with an empty circle, so callers can't take its presence for granted.
    if (envelope.data().typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap data = envelope.data().toMap();
    CirclesService::Detail detail;
    const QVariant circle = data.value(QStringLiteral("circle"));
    if (circle.typeId() == QMetaType::QVariantMap) {
        detail.circle = circle.toMap();
        const QVariant numPost = detail.circle.value(QStringLiteral("numPost"));
        // A missing or null count is skipped, so numPost keeps its initial value instead of a
        // number converted from nothing.
        if (numPost.isValid() && !numPost.isNull()) detail.numPost = GXCircleValues::intValue(numPost);
    }
    detail.page = GXCirclePostPage::fromData(envelope.data(), QStringLiteral("post"));
    return detail;
}

// Same page parser as for the circle detail, but the posts lie under "list" here and under "post"
// there.
std::optional<GXCirclePostPage> postPageFromEnvelope(const WQJSON& envelope) {
    return GXCirclePostPage::fromData(envelope.data(), QStringLiteral("list"));
}

}  // namespace

// Source and objectId are optional: an empty one is left out of the request, not sent as an empty
// field. The reply brings the circle and a page of its posts together.
void CirclesService::circleDetail(const QObject* owner, const QString& circleId, const QString& source,
                                  const QString& objectId, CommunityCall::Done<Detail> done) {
    CommunityRequest request = circleRequest(GXServiceURLs::circleDetail(), RequestEffect::Read);
    request.field("idCircle", circleId);
    if (!source.isEmpty()) request.field("source", source);
    request.field("sortType", "2");
    if (!objectId.isEmpty()) request.field("idObject", objectId);
    CommunityCall::send<Detail>(owner, request, &detailFromEnvelope,
                                circleLogged<Detail>("circle detail", std::move(done)));
}

void CirclesService::posts(const QObject* owner, const QString& circleId, GXCirclePostLists::Order order,
                           const QVariant& timestamp, CommunityCall::Done<GXCirclePostPage> done) {
    CommunityRequest request = circleRequest(GXServiceURLs::circlePosts(), RequestEffect::Read);
    request.field("idCircle", circleId).field("type", GXCirclePostLists::sortKey(order));
    // An invalid or null timestamp means the field is not sent at all, so the service never sees
    // an empty one.
    if (timestamp.isValid() && !timestamp.isNull()) request.field("timestamp", timestamp.toString());
    CommunityCall::send<GXCirclePostPage>(owner, request, &postPageFromEnvelope,
                                          circleLogged<GXCirclePostPage>("circle posts", std::move(done)));
}

// Uses start instead of send because the callback needs the envelope of a refusal as well. A
// refusal arrives as a JoinResult with accepted false and an empty failure.
void CirclesService::join(const QObject* owner, const QString& circleId,
                          CommunityCall::Done<JoinResult> done) {
    CommunityRequest request{QUrl(GXServiceURLs::circleInOrOut()), RequestEffect::Change};
    request.rule = EnvelopeRule::Any;
    request.field("action", "join").field("idCircle", circleId);
    CommunityCall::start(
        owner, request, [done = std::move(done)](const WQJSON* envelope, const ServiceFailure& failure) {
            // Only a transport failure is passed on as a failure. Every other outcome goes through
            // the join reader below, including a reply without an envelope, for which body stays
            // empty.
            if (failure.isTransport()) {
                qCInfo(lcCircles) << "join" << qPrintable(failure.description());
                return done(JoinResult{}, failure);
            }
            // Read the reply as the join road reads it: state, msg, errorType.
            QByteArray body;
            if (envelope) {
                // Rebuilds the nested form that readJoinReply takes. A refusal with the message
                // "Full" becomes {"json": {"state": 0, "msg": "Full"}}, and data is added only
                // when it is valid, so absent data doesn't turn into a JSON null.
                QJsonObject json{{QStringLiteral("state"), envelope->state() ? 1 : 0},
                                 {QStringLiteral("msg"), envelope->message()}};
                if (envelope->data().isValid())
                    json.insert(QStringLiteral("data"), QJsonValue::fromVariant(envelope->data()));
                body = QJsonDocument(QJsonObject{{QStringLiteral("json"), json}}).toJson();
            }
            const auto reply = GXCircleJoinRoad::readJoinReply(body);
            done(JoinResult{reply.accepted, reply.text}, ServiceFailure());
        });
}

// The address comes from the caller. With an empty circleId no idCircle is sent, so the address
// must then carry all that the service needs.
void CirclesService::memberPage(const QObject* owner, const QString& url, const QString& circleId,
                                CommunityCall::Done<GXCircleMemberPage> done) {
    CommunityRequest request = circleRequest(url, RequestEffect::Read);
    if (!circleId.isEmpty()) request.field("idCircle", circleId);
    CommunityCall::send<GXCircleMemberPage>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<GXCircleMemberPage> {
            // Missing data is turned away here, so it can't pass for a page without members.
            if (!envelope.data().isValid() || envelope.data().isNull()) return std::nullopt;
            return GXCircleMemberPage::fromData(envelope.data());
        },
        circleLogged<GXCircleMemberPage>("member page", std::move(done)));
}

// Asks the same address as the member list but keeps only "numMember". Data that is no map
// converts to an empty map and so ends as a missing count.
void CirclesService::memberCount(const QObject* owner, const QString& circleId,
                                 CommunityCall::Done<int> done) {
    CommunityRequest request = circleRequest(GXServiceURLs::circleMembers(), RequestEffect::Read);
    request.field("idCircle", circleId);
    CommunityCall::send<int>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<int> {
            // A reply without the count tells none: no count is better than a zero.
            const QVariant count = envelope.data().toMap().value(QStringLiteral("numMember"));
            if (!count.isValid() || count.isNull()) return std::nullopt;
            return GXCircleValues::intValue(count);
        },
        circleLogged<int>("member count", std::move(done)));
}

namespace {

// Common path of the changes that answer with an Operation. A transport failure gives an empty
// Operation plus the failure; everything else gives an empty failure, so the callback must also
// test `done`. A refusal with a message arrives as hasBody true, done false and msg set; without
// an envelope hasBody stays false. The request is taken by value because its rule is overwritten
// here.
void sendCircleOperation(const QObject* owner, CommunityRequest request, const char* what,
                         CommunityCall::Done<CirclesService::Operation> done) {
    request.rule = EnvelopeRule::Any;
    CommunityCall::start(
        owner, request,
        [what, done = std::move(done)](const WQJSON* envelope, const ServiceFailure& failure) {
            if (failure.isTransport()) {
                qCInfo(lcCircles) << what << qPrintable(failure.description());
                return done(CirclesService::Operation{}, failure);
            }
            CirclesService::Operation result;
            if (envelope) {
                result.hasBody = true;
                result.done = envelope->state();
                result.msg = envelope->message();
                // Read from every reply, whichever operation was sent. Only a list is taken over;
                // a missing value or one of another type leaves `admitted` as it was initialised.
                const QVariant admitted = envelope->data().toMap().value(QStringLiteral("admitted"));
                if (admitted.typeId() == QMetaType::QVariantList) {
                    QStringList codes;
                    for (const QVariant& code : admitted.toList()) codes << code.toString();
                    result.admitted = codes;
                }
            }
            done(result, ServiceFailure());
        });
}

}  // namespace

// One address both blacklists and lifts: "state" is "1" or "0". This is a request field and has
// nothing to do with the state of the reply envelope.
void CirclesService::blackMember(const QObject* owner, const QString& circleId, const QString& codeUser,
                                 bool black, CommunityCall::Done<Operation> done) {
    CommunityRequest request{QUrl(GXServiceURLs::circleMemberBlacking()), RequestEffect::Change};
    request.field("codeUser", codeUser).field("state", black ? "1" : "0").field("idCircle", circleId);
    sendCircleOperation(owner, request, "blacklist", std::move(done));
}

// Works like blackMember, but the switch is called "flagShutup" here.
void CirclesService::shutupMember(const QObject* owner, const QString& circleId, const QString& codeUser,
                                  bool mute, CommunityCall::Done<Operation> done) {
    CommunityRequest request{QUrl(GXServiceURLs::circleMemberShutup()), RequestEffect::Change};
    request.field("codeUser", codeUser).field("flagShutup", mute ? "1" : "0").field("idCircle", circleId);
    sendCircleOperation(owner, request, "mute", std::move(done));
}

void CirclesService::applications(const QObject* owner, const QString& circleId,
                                  CommunityCall::Done<QList<std::shared_ptr<GXCircleApplyModel>>> done) {
    using Applications = QList<std::shared_ptr<GXCircleApplyModel>>;
    CommunityRequest request = circleRequest(GXServiceURLs::circleApplications(), RequestEffect::Read);
    request.field("idCircle", circleId);
    CommunityCall::send<Applications>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<Applications> {
            return GXCircleApplyList::applicationsFromData(envelope.data());
        },
        circleLogged<Applications>("applications", std::move(done)));
}

// The codes go out as one field exactly as given, so the caller has to join them in the form the
// service expects. Codes listed under "admitted" in the reply come back in the Operation.
void CirclesService::agreeApplications(const QObject* owner, const QString& circleId,
                                       const QString& codeUsers, CommunityCall::Done<Operation> done) {
    CommunityRequest request{QUrl(GXServiceURLs::circleApplicationAgree()), RequestEffect::Change};
    request.field("idCircle", circleId).field("codeUsers", codeUsers);
    sendCircleOperation(owner, request, "agree", std::move(done));
}

void CirclesService::refuseApplication(const QObject* owner, const QString& circleId, const QString& codeUser,
                                       CommunityCall::Done<Operation> done) {
    CommunityRequest request{QUrl(GXServiceURLs::circleApplicationRefuse()), RequestEffect::Change};
    request.field("idCircle", circleId).field("codeUser", codeUser);
    sendCircleOperation(owner, request, "refuse", std::move(done));
}

void CirclesService::recommend(const QObject* owner, const QString& circleId,
                               CommunityCall::Done<Operation> done) {
    CommunityRequest request{QUrl(GXServiceURLs::circleRecommending()), RequestEffect::Change};
    request.field("idCircle", circleId);
    sendCircleOperation(owner, request, "recommend", std::move(done));
}

// Describes the upload without its file, which uploadIcon adds after the HTTP request is built.
// The method is named outright since there are no fields, and the time limit is 60 seconds.
CommunityRequest CirclesService::iconUploadRequest() {
    CommunityRequest request{QUrl(GXServiceURLs::fileUploadCircleHead()), RequestEffect::Change};
    request.method = QStringLiteral("POST");
    request.timeoutSeconds = 60;
    request.checkSession = false;
    return request;
}

// Builds and starts the HTTP request itself, because the image has to be added between those two
// steps. The callbacks and the owner must also be in place before the start.
void CirclesService::uploadIcon(const QObject* owner, const QByteArray& png,
                                CommunityCall::Done<Upload> done) {
    auto http = CommunityCall::build(iconUploadRequest());
    http->addData(png, QStringLiteral("circleIcon.png"), QStringLiteral("image/png"), QStringLiteral("icon"));
    // Both blocks below need the callback, and it can be moved only once, so they share it through
    // one pointer.
    auto shared = std::make_shared<CommunityCall::Done<Upload>>(std::move(done));
    http->setCompletionBlock([shared](GXHTTPRequest& finished) {
        std::unique_ptr<WQJSON> envelope;
        const ServiceFailure failure = CommunityCall::judge(finished, EnvelopeRule::Any, envelope);
        if (failure.isTransport()) {
            qCInfo(lcCircles) << "icon upload" << qPrintable(failure.description());
            return (*shared)(Upload{}, failure);
        }
        Upload upload;
        if (envelope) {
            // Filled by position: hasBody, done, msg. Reordering the members of Operation would
            // silently change what is stored here, as two of them are bool.
            upload.result = Operation{true, envelope->state(), envelope->message()};
            const QVariantList list = envelope->data().toList();
            // The id is taken from the first entry, and only from an accepted reply. An accepted
            // reply with an empty list leaves fileId empty while done is true, so callers should
            // check both.
            if (upload.result.done && !list.isEmpty())
                upload.fileId = list.first().toMap().value(QStringLiteral("fileId")).toString();
        }
        (*shared)(upload, ServiceFailure());
    });
    http->setFailedBlock([shared](GXHTTPRequest& failed) {
        ServiceFailure failure = ServiceFailure::fromRequest(failed);
        // Without this a request that ended in the failed block but gave no failure would reach
        // the caller as an empty upload with no error.
        if (!failure) failure = ServiceFailure::network(QStringLiteral("upload failed"));
        qCInfo(lcCircles) << "icon upload" << qPrintable(failure.description());
        (*shared)(Upload{}, failure);
    });
    // With a null owner the upload is tied to no object and isn't cancelled on any object's
    // behalf.
    if (owner) http->setOwner(owner);
    http->startAsynchronous();
}

// The pairs replace the request's field list as a whole and go out in the caller's order.
void CirclesService::createCircle(const QObject* owner, const QList<QPair<QString, QString>>& fields,
                                  CommunityCall::Done<Operation> done) {
    CommunityRequest request{QUrl(GXServiceURLs::circleCreating()), RequestEffect::Change};
    request.fields = fields;
    sendCircleOperation(owner, request, "create", std::move(done));
}

// There is no separate circle id parameter, so the id has to be among the fields.
void CirclesService::editCircle(const QObject* owner, const QList<QPair<QString, QString>>& fields,
                                CommunityCall::Done<Operation> done) {
    CommunityRequest request{QUrl(GXServiceURLs::circleEditing()), RequestEffect::Change};
    request.fields = fields;
    sendCircleOperation(owner, request, "edit", std::move(done));
}

// Gives the address of a tab's list. A tab number that is neither the blacklist nor the muted list
// falls back to the members.
QString CirclesService::managePageURL(int tab) {
    switch (tab) {
        case GXCircleManageLists::BlackList:
            return GXServiceURLs::circleBlackList();
        case GXCircleManageLists::Muted:
            return GXServiceURLs::circleShutupList();
        default:
            return GXServiceURLs::circleMembers();
    }
}

// Tab and url must belong together: the address isn't derived from the tab, yet the tab decides
// how the reply is parsed and whether the filter field is sent. For a tab's own list take the
// address from managePageURL.
void CirclesService::managePage(const QObject* owner, const QString& url, const QString& circleId, int tab,
                                CommunityCall::Done<GXCircleManageLists::Page> done) {
    using Page = GXCircleManageLists::Page;
    CommunityRequest request = circleRequest(url, RequestEffect::Read);
    request.field("idCircle", circleId);
    if (tab == GXCircleManageLists::Members) request.field("flagShutupFilter", "1");
    CommunityCall::send<Page>(
        owner, request,
        [tab](const WQJSON& envelope) -> std::optional<Page> {
            return GXCircleManageLists::pageFromData(envelope.data(), tab);
        },
        circleLogged<Page>("manage page", std::move(done)));
}

// An empty url starts a search at the standard address; a given url is used instead, with the same
// three fields. The tab is sent as its number in "scope", so renumbering the tabs would change
// what the service is asked.
void CirclesService::searchMembers(const QObject* owner, const QString& url, const QString& circleId, int tab,
                                   const QString& key, CommunityCall::Done<GXCircleManageLists::Page> done) {
    using Page = GXCircleManageLists::Page;
    CommunityRequest request =
        circleRequest(url.isEmpty() ? GXServiceURLs::circleMemberSearching() : url, RequestEffect::Read);
    request.field("idCircle", circleId).field("scope", QString::number(tab)).field("key", key);
    CommunityCall::send<Page>(
        owner, request,
        [tab](const WQJSON& envelope) -> std::optional<Page> {
            return GXCircleManageLists::pageFromData(envelope.data(), tab);
        },
        circleLogged<Page>("member search", std::move(done)));
}

void CirclesService::entitleMember(const QObject* owner, const QString& circleId, const QString& codeUser,
                                   const QString& typeMember, CommunityCall::Done<Operation> done) {
    CommunityRequest request{QUrl(GXServiceURLs::circleMemberEntitle()), RequestEffect::Change};
    request.field("codeUser", codeUser).field("idCircle", circleId).field("typeMember", typeMember);
    sendCircleOperation(owner, request, "vice-owner", std::move(done));
}

// Answers at once from DatabaseManager, without a request, an owner or a callback.
int CirclesService::unreadChatRoomMessages(const QString& circleId) {
    return DatabaseManager::getCircleMsgUnread(circleId);
}

// An accepted result gives `success`, or the service's own message when msgOnSuccess is set and
// there is one. A refusal prefers its message and falls back to `failure`, as does a result
// without a body. For example, done with msg "Saved" and msgOnSuccess false still shows `success`.
QString CirclesService::operationText(const Operation& result, const QString& success, const QString& failure,
                                      bool msgOnSuccess) {
    if (result.hasBody && result.done) return msgOnSuccess && !result.msg.isEmpty() ? result.msg : success;
    if (result.hasBody && !result.msg.isEmpty()) return result.msg;
    return failure;
}

// Returns text only for failures of the envelope or session layer; for others, such as a network
// failure, it is empty and the caller has to supply the words.
QString CirclesService::refusalText(const ServiceFailure& failure) {
    using Layer = ServiceFailure::Layer;
    if (failure.layer() != Layer::Envelope && failure.layer() != Layer::Session) return {};
    // This message marks a reply without an envelope and isn't meant for the user. It is compared
    // literally, so it must stay equal to the text set where the failure is made.
    if (failure.message() == QLatin1String("no envelope")) return {};
    return failure.message();
}
