/*
 * Builds the requests about a user and turns accepted envelopes into typed results. Most calls
 * choose an address and an effect, add their fields and go through one shared sender that hands
 * back message and data unchanged. The profile call has its own parser, because its two addresses
 * answer with different keys. Reads and changes are marked apart by the request effect, and each
 * call logs under the same category with its own label.
 */
#include "people/PeopleDetailService.h"

#include "services/GXServiceURLs.h"
#include "services/WQJSON.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPeople, "campus.people")

namespace {

// Every request here starts from this helper, so they all carry the State envelope rule; a request
// built without it would be judged by whatever rule is the default.
CommunityRequest stateRequest(const QString& url, RequestEffect effect) {
    CommunityRequest request{QUrl(url), effect};
    request.rule = EnvelopeRule::State;
    return request;
}

// Always yields a value, so an accepted envelope with empty data still counts as a reply.
std::optional<PeopleDetailService::Reply> replyOf(const WQJSON& envelope) {
    return PeopleDetailService::Reply{envelope.message(), envelope.data()};
}

// The text in what only labels the log entry; done is moved into the logging wrapper, so it must
// not be used here afterwards.
void sendReply(const QObject* owner, const CommunityRequest& request, const char* what,
               CommunityCall::Done<PeopleDetailService::Reply> done) {
    CommunityCall::send<PeopleDetailService::Reply>(
        owner, request, &replyOf,
        CommunityCall::logged<PeopleDetailService::Reply>(lcPeople(), what, std::move(done)));
}

}  // namespace

void PeopleDetailService::userInfo(const QObject* owner, const QString& codeUser, const QString& objectId,
                                   const QString& source, CommunityCall::Done<Reply> done) {
    CommunityRequest request = stateRequest(GXServiceURLs::userDetailUserInfo4New(), RequestEffect::Read);
    request.field("codeUser", codeUser);
    if (!objectId.isEmpty()) request.field("idObject", objectId);
    if (!source.isEmpty()) request.field("source", source);
    sendReply(owner, request, "user information", std::move(done));
}

// Unlike the optional fields of userInfo, the timestamp is sent even when it is empty.
void PeopleDetailService::userFeeds(const QObject* owner, const QString& codeUser, const QString& timestamp,
                                    CommunityCall::Done<Reply> done) {
    CommunityRequest request = stateRequest(GXServiceURLs::userDetailUserFeeds(), RequestEffect::Read);
    request.field("codeUser", codeUser).field("timestamp", timestamp);
    sendReply(owner, request, "user feed page", std::move(done));
}

// The flag travels as text: true becomes "1", false "0".
void PeopleDetailService::follow(const QObject* owner, const QString& codeUser, bool recommend,
                                 CommunityCall::Done<Reply> done) {
    CommunityRequest request = stateRequest(GXServiceURLs::userCenterAddAttention(), RequestEffect::Change);
    request.field("codeUser", codeUser).field("isRecommend", recommend ? "1" : "0");
    sendReply(owner, request, "follow", std::move(done));
}

void PeopleDetailService::unfollow(const QObject* owner, const QString& codeUser,
                                   CommunityCall::Done<Reply> done) {
    CommunityRequest request =
        stateRequest(GXServiceURLs::userCenterRemoveAttention(), RequestEffect::Change);
    request.field("codeUser", codeUser);
    sendReply(owner, request, "unfollow", std::move(done));
}

void PeopleDetailService::sayHello(const QObject* owner, const QString& codeUser,
                                   CommunityCall::Done<Reply> done) {
    CommunityRequest request = stateRequest(GXServiceURLs::userDetailSayHello(), RequestEffect::Change);
    request.field("codeUser", codeUser);
    sendReply(owner, request, "greeting", std::move(done));
}

// One address serves both directions; only the state field, "1" or "0", tells blocking from
// unblocking.
void PeopleDetailService::pullBlack(const QObject* owner, const QString& codeUser, bool on,
                                    CommunityCall::Done<Reply> done) {
    CommunityRequest request = stateRequest(GXServiceURLs::userDetailPullBlack(), RequestEffect::Change);
    request.field("codeUser", codeUser).field("state", on ? "1" : "0");
    sendReply(owner, request, "blacklist change", std::move(done));
}

// Parses the data the common way first, then overwrites the fields this reply names differently;
// the remaining fields keep what the common parser found. Data without a profile returns empty
// before any key is read.
std::optional<GXUserInfo> PeopleDetailService::profileFromDetail(const QVariant& data,
                                                                 const QString& codeUser) {
    std::optional<GXUserInfo> info = GXUserInfo::userinfoFromDic(data);
    if (!info) return info;
    const QVariantMap map = data.toMap();
    auto text = [&map](const char* key) { return WQStringForKey(map, QString::fromLatin1(key)); };
    // This reply names some fields differently: its keys win, also when absent.
    info->code = codeUser;
    const QString photo = text("photoUser");
    info->urlHead = photo.isEmpty() ? QUrl() : QUrl(photo);
    info->birthday = text("dateBirth");
    info->mail = text("email");
    info->introduction = text("introduce");
    info->urlAuthIcon = text("userCertifyUrl");
    return info;
}

// An empty codeUser switches three things together: the address, the method (GET, with no field
// added) and the parser. A change to one branch has to keep all three in step.
void PeopleDetailService::profile(const QObject* owner, const QString& codeUser,
                                  CommunityCall::Done<std::optional<GXUserInfo>> done) {
    CommunityRequest request = stateRequest(
        codeUser.isEmpty() ? GXServiceURLs::userCenterGetUserInfo() : GXServiceURLs::userDetailUserDetail(),
        RequestEffect::Read);
    if (codeUser.isEmpty())
        request.method = QStringLiteral("GET");
    else
        request.field("codeUser", codeUser);
    CommunityCall::send<std::optional<GXUserInfo>>(
        owner, request,
        [codeUser](const WQJSON& envelope) -> std::optional<std::optional<GXUserInfo>> {
            // The outer optional is filled in both branches, so a reply without a profile reaches
            // done as an empty inner value. codeUser is captured by copy because the answer comes
            // after this function has returned.
            if (codeUser.isEmpty()) return GXUserInfo::userinfoFromDic(envelope.data());
            return profileFromDetail(envelope.data(), codeUser);
        },
        CommunityCall::logged<std::optional<GXUserInfo>>(lcPeople(), "profile", std::move(done)));
}
