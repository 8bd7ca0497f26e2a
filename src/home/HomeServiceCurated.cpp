// The curated selection's calls of the home service (community, JSON over HTTP).
#include "home/GXCullingAlbum.h"
#include "home/GXCullingSubject.h"
#include "home/HomeService.h"
#include "home/RecommendPage.h"
#include "services/CommunityCall.h"
#include "services/GXServiceURLs.h"
#include "services/WQJSON.h"

namespace {

// The order flag is inverted on the wire: descending is "0" and ascending is "1". Both subject
// calls use this helper so that the first comments and the later pages agree on the order.
QString modeView(bool descending) { return descending ? QStringLiteral("0") : QStringLiteral("1"); }

}  // namespace

void HomeService::subjectDetails(const SubjectRequest& subject, const QObject* owner,
                                 Done<std::shared_ptr<GXCullingSubject>> done) {
    CommunityRequest request{GXServiceURLs::subjectDetail(), RequestEffect::Read};
    request.field("idSubject", subject.subjectid);
    // Null and empty texts both leave the field out of the request.
    if (!subject.source.isEmpty()) request.field("source", subject.source);
    if (!subject.objectid.isEmpty()) request.field("idObject", subject.objectid);
    request.field("modeView", modeView(subject.descending)).field("forwardFlag", "1");
    request.rule = EnvelopeRule::State;
    // The parser returns a subject for every accepted envelope: data that is not a map reads as an
    // empty one, so no parse failure can arise here.
    CommunityCall::send<std::shared_ptr<GXCullingSubject>>(
        owner, request,
        [code =
             subject.subjectid](const WQJSON& envelope) -> std::optional<std::shared_ptr<GXCullingSubject>> {
            auto parsed =
                std::make_shared<GXCullingSubject>(GXCullingSubject::fromDic(envelope.data().toMap()));
            // The code comes from the request, not from the reply, and replaces whatever fromDic
            // put there. It is captured by value because the parser can run after the caller's
            // request structure is gone.
            parsed->code = code;
            return parsed;
        },
        std::move(done));
}

void HomeService::subjectComments(const QString& nextPageURL, const QString& subjectid, bool descending,
                                  const QString& timestamp, const QObject* owner, Done<CommentPage> done) {
    // The address is the one an earlier reply named, already put on the main host by nextPageURL.
    // The fields below are sent with it again, so the caller must keep the subject, order and
    // timestamp from the page it is continuing.
    CommunityRequest request{QUrl(nextPageURL), RequestEffect::Read};
    // The next page follows the order the page shows.
    request.field("idSubject", subjectid)
        .field("modeView", modeView(descending))
        .field("timestamp", timestamp);
    request.rule = EnvelopeRule::State;
    CommunityCall::send<CommentPage>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<CommentPage> {
            const QVariantMap data = envelope.data().toMap();
            CommentPage page;
            page.comments = GXCullingSubject::commentsFromList(data.value("commentList"));
            // The reply gives only a path, and the full address is made here. A screen can hand it
            // back to this method as it is, and should stop once it is empty.
            page.nextPage = HomeService::nextPageURL(WQStringForKey(data, "nextPage"));
            return page;
        },
        std::move(done));
}

void HomeService::subjectFavorite(const QString& subjectid, bool add, const QObject* owner, Changed done) {
    CommunityRequest request{GXServiceURLs::subjectFavoriting(), RequestEffect::Change};
    // One address serves both directions: "1" adds the favourite and "0" removes it.
    request.field("idSubject", subjectid).field("action", add ? "1" : "0");
    request.rule = EnvelopeRule::State;
    // Success rests on the envelope's state alone. The parser ignores the body and always gives a
    // value, because an empty optional would count as an unreadable reply.
    CommunityCall::send<std::monostate>(
        owner, request, [](const WQJSON&) { return std::optional<std::monostate>(std::monostate{}); },
        std::move(done));
}

void HomeService::deleteSubjectComment(const QString& commentid, const QObject* owner, Changed done) {
    CommunityRequest request{GXServiceURLs::subjectCommentDeleting(), RequestEffect::Change};
    request.field("idSubjectcomment", commentid);
    request.rule = EnvelopeRule::State;
    // As with favourites, the accepted state is the whole answer, so the caller updates its own
    // comment list on success.
    CommunityCall::send<std::monostate>(
        owner, request, [](const WQJSON&) { return std::optional<std::monostate>(std::monostate{}); },
        std::move(done));
}

void HomeService::album(const QString& albumid, const QString& source, const QString& objectid,
                        const QObject* owner, Done<GXCullingAlbumPage> done) {
    CommunityRequest request{GXServiceURLs::albumDetail(), RequestEffect::Read};
    // All three fields are sent even when empty, unlike subjectDetails, which leaves out an empty
    // source or object.
    request.field("idAlbum", albumid).field("source", source).field("idObject", objectid);
    request.rule = EnvelopeRule::State;
    CommunityCall::send<GXCullingAlbumPage>(owner, request, &GXCullingAlbumPage::fromEnvelope,
                                            std::move(done));
}

void HomeService::albumNextPage(const QString& url, const QObject* owner, Done<GXCullingAlbumPage> done) {
    // No fields are added, so the address itself has to carry everything that identifies the album
    // and the page.
    CommunityRequest request{QUrl(url), RequestEffect::Read};
    request.rule = EnvelopeRule::State;
    CommunityCall::send<GXCullingAlbumPage>(owner, request, &GXCullingAlbumPage::fromEnvelope,
                                            std::move(done));
}

void HomeService::recommendPosts(const QString& action, const QString& timestamp, const QObject* owner,
                                 Done<RecommendPage> done) {
    CommunityRequest request{GXServiceURLs::recommendPostRecommends(), RequestEffect::Read};
    // An empty timestamp becomes "0", which with "refresh" asks for the first page; any other text
    // is sent unchanged.
    request.field("timestamp", timestamp.isEmpty() ? QStringLiteral("0") : timestamp).field("action", action);
    request.rule = EnvelopeRule::State;
    CommunityCall::send<RecommendPage>(owner, request, &RecommendPage::fromEnvelope, std::move(done));
}

void HomeService::boundPlatforms(const QObject* owner, Done<BoundPlatforms> done) {
    CommunityRequest request{GXServiceURLs::postBoundList(), RequestEffect::Read};
    request.rule = EnvelopeRule::State;
    CommunityCall::send<BoundPlatforms>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<BoundPlatforms> {
            // Without this check, missing data would read as an empty map and look like an account
            // bound to neither platform.
            if (envelope.data().typeId() != QMetaType::QVariantMap) return std::nullopt;
            const QVariantMap data = envelope.data().toMap();
            // toBool reads the number 0 and the texts "0" and "false" as false, and other numbers
            // and non-empty texts as true.
            return BoundPlatforms{WQValueForKey(data, "sina").toBool(),
                                  WQValueForKey(data, "renren").toBool()};
        },
        std::move(done));
}
