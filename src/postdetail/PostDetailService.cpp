/*
 * Builds the post detail's community requests and turns their replies into typed results. Each
 * call starts from postRequest, adds its fields and goes out on one of two paths: reads pass
 * through CommunityCall::send with a parser for the envelope, while actions go through
 * PostActionService::start and report an Outcome. Failed reads are logged here and still handed to
 * the caller, so `done` has to check the failure before it uses the result.
 */
#include "postdetail/PostDetailService.h"

#include "services/GXServiceURLs.h"
#include "services/WQJSON.h"

#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcPostDetail, "campus.postdetail")

namespace {

// The post service is read by "state" alone.
CommunityRequest postRequest(const QString& url, RequestEffect effect) {
    CommunityRequest request{QUrl(url), effect};
    request.rule = EnvelopeRule::State;
    return request;
}

}  // namespace

// The poster filter wins over the sort order: with viewingPosterOnly set the result is "2"
// whatever descending says.
QString PostDetailService::modeView(bool viewingPosterOnly, bool descending) {
    if (viewingPosterOnly) return QStringLiteral("2");
    return descending ? QStringLiteral("0") : QStringLiteral("1");
}

void PostDetailService::detail(const QObject* owner, const QString& postid, const QString& modeView,
                               const QString& source, const QString& objectId,
                               CommunityCall::Done<Detail> done) {
    CommunityRequest request = postRequest(GXServiceURLs::postDetail(), RequestEffect::Read);
    request.field("idPost", postid);
    if (!source.isEmpty()) request.field("source", source);
    if (!objectId.isEmpty()) request.field("idObject", objectId);
    request.field("modeView", modeView);
    request.timeoutSeconds = 5;
    // The parser returns none when data is not a dictionary. The wrapper around done only adds the
    // log line and passes result and failure on unchanged.
    CommunityCall::send<Detail>(owner, request, &GXDynamicDetail::detailFromEnvelope,
                                [done = std::move(done)](Detail detail, const ServiceFailure& failure) {
                                    if (failure)
                                        qCInfo(lcPostDetail) << "detail" << qPrintable(failure.description());
                                    done(std::move(detail), failure);
                                });
}

void PostDetailService::moreComments(const QObject* owner, const QString& url, const QString& postid,
                                     CommunityCall::Done<GXCommentPage> done) {
    // The link comes from an earlier reply and already identifies the page, so no fields are
    // added.
    CommunityRequest request = postRequest(url, RequestEffect::Read);
    request.method = QStringLiteral("GET");
    CommunityCall::send<GXCommentPage>(
        owner, request,
        [postid](const WQJSON& envelope) { return GXCommentPage::pageFromEnvelope(envelope, postid); },
        [done = std::move(done)](GXCommentPage page, const ServiceFailure& failure) {
            if (failure) qCInfo(lcPostDetail) << "comments" << qPrintable(failure.description());
            done(std::move(page), failure);
        });
}

// Never returns none: a reply without a data dictionary gives a page with hasData false. The
// caller thus sees a success that changes nothing, not a parse failure.
std::optional<GXParticipantPage> GXParticipantPage::pageFromEnvelope(const WQJSON& envelope) {
    GXParticipantPage page;
    const QVariant data = envelope.data();
    if (data.typeId() != QMetaType::QVariantMap) return page;
    page.hasData = true;
    const QVariantMap map = data.toMap();
    // A missing "list", or one of another type, leaves users empty while hasData stays true, which
    // the participant screen takes as the end of the list.
    if (const QVariant list = map.value("list"); list.typeId() == QMetaType::QVariantList) {
        for (const QVariant& entry : list.toList()) {
            // Entries that do not parse are dropped, so users can be shorter than the list sent:
            // 20 entries with 2 unusable ones give 18 users.
            if (auto user = GXUser::userFromDic(entry)) page.users.append(*user);
        }
    }
    // A missing or null count keeps -1, so that "not said" stays distinct from a real total of 0.
    if (const QVariant count = WQValueForKey(map, "count"); count.isValid() && !count.isNull())
        page.count = GXUserValues::integerValue(count);
    // An empty "moreJoin" becomes a null link, the sign that no page follows; any other link is
    // made absolute and can be passed straight to participants().
    page.urlMore = GXDynamicDetail::completedLink(WQStringForKey(map, "moreJoin"));
    return page;
}

void PostDetailService::participants(const QObject* owner, const QString& url,
                                     CommunityCall::Done<GXParticipantPage> done) {
    CommunityRequest request = postRequest(url, RequestEffect::Read);
    request.method = QStringLiteral("GET");
    CommunityCall::send<GXParticipantPage>(
        owner, request, &GXParticipantPage::pageFromEnvelope,
        [done = std::move(done)](GXParticipantPage page, const ServiceFailure& failure) {
            if (failure) qCInfo(lcPostDetail) << "participants" << qPrintable(failure.description());
            done(std::move(page), failure);
        });
}

// The flag selects the address, not a field: adding and removing are two separate services that
// take the same "idPost". top and essence work the same way.
void PostDetailService::favorite(const QObject* owner, const QString& postid, bool add, OutcomeDone done) {
    CommunityRequest request = postRequest(
        add ? GXServiceURLs::postFavoriting() : GXServiceURLs::postUnFavoriting(), RequestEffect::Change);
    request.field("idPost", postid);
    PostActionService::start(owner, request, "favourite", std::move(done));
}

void PostDetailService::top(const QObject* owner, const QString& postid, bool pin, OutcomeDone done) {
    CommunityRequest request = postRequest(
        pin ? GXServiceURLs::postTopping() : GXServiceURLs::postUnTopping(), RequestEffect::Change);
    request.field("idPost", postid);
    PostActionService::start(owner, request, "pin", std::move(done));
}

void PostDetailService::essence(const QObject* owner, const QString& postid, bool mark, OutcomeDone done) {
    CommunityRequest request = postRequest(
        mark ? GXServiceURLs::postEssencing() : GXServiceURLs::postUnEssencing(), RequestEffect::Change);
    request.field("idPost", postid);
    PostActionService::start(owner, request, "essence", std::move(done));
}

void PostDetailService::deletePost(const QObject* owner, const QString& postid, bool ownPost,
                                   OutcomeDone done) {
    CommunityRequest request = postRequest(GXServiceURLs::postDeleting(), RequestEffect::Change);
    // The caller decides whose post it is; the flag is sent on as given and not checked against
    // the post here.
    request.field("idPost", postid).field("type", ownPost ? QStringLiteral("1") : QStringLiteral("0"));
    PostActionService::start(owner, request, "delete post", std::move(done));
}

void PostDetailService::vote(const QObject* owner, const QString& postid, const QStringList& voteItemIds,
                             OutcomeDone done) {
    CommunityRequest request = postRequest(GXServiceURLs::postVoting(), RequestEffect::Change);
    // The ids travel as one comma-separated field: "12" and "15" become "12,15", and a single
    // choice is sent without a comma. An empty list would send an empty field.
    request.field("idPost", postid).field("idVoteItem", voteItemIds.join(QLatin1Char(',')));
    PostActionService::start(owner, request, "vote", std::move(done));
}

void PostDetailService::deleteComment(const QObject* owner, const QString& cmtid, OutcomeDone done) {
    CommunityRequest request = postRequest(GXServiceURLs::postCommentDeleting(), RequestEffect::Change);
    request.field("idPostcomment", cmtid);
    PostActionService::start(owner, request, "delete comment", std::move(done));
}

void PostDetailService::joinCircle(const QObject* owner, const QString& circleid, OutcomeDone done) {
    CommunityRequest request = postRequest(GXServiceURLs::circleInOrOut(), RequestEffect::Change);
    // The same address serves more than one action, so "action" has to be sent along with the
    // circle's id.
    request.field("action", QStringLiteral("join")).field("idCircle", circleid);
    PostActionService::start(owner, request, "join circle", std::move(done));
}

// Picks the text in two steps: the reply's message if it has one, otherwise a text chosen by
// "errorType". The result is never empty, so it can be shown as it is.
QString PostDetailService::joinRefusalText(const Outcome& outcome) {
    if (!outcome.message.isEmpty()) return outcome.message;
    // Without an envelope, or when "errorType" is missing or not a number, the value is 0 and the
    // general text under default is used.
    const int errorType = outcome.hasEnvelope ? outcome.data.toMap().value("errorType").toInt() : 0;
    switch (errorType) {
        case 1:
            return QStringLiteral("该%1已被删除，无法加入").arg("圈子");
        case 2:
            return QStringLiteral("只有学校认证用户才能加入");
        case 3:
            // Both placeholders are filled in one call, %1 with the first word and %2 with the
            // second, giving "只有圈主的互粉好友才能加入该圈子".
            return QStringLiteral("只有%1的互粉好友才能加入该%2").arg("圈主", "圈子");
        case 4:
            return QStringLiteral("该%1已超出人数限制，无法加入").arg("圈子");
        default:
            return QStringLiteral("加入%1失败").arg("圈子");
    }
}
