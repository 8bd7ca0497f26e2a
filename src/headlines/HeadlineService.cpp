// The curated lists' calls (community, JSON over HTTP).
#include "headlines/HeadlineService.h"

#include "headlines/CullingMetrics.h"
#include "headlines/CullingReply.h"
#include "services/CommunityCall.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"
#include "services/GXServiceURLs.h"
#include "services/WQJSON.h"

// Each call here builds a request with EnvelopeRule::State and passes done on with
// CullingReply::fromEnvelope as the parser, so a first page and a later one arrive in the same
// form. This one also sends a form field and sets its own time limit.
void HeadlineService::headline(const QObject* owner, Done<CullingReply> done) {
    CommunityRequest request{GXServiceURLs::bestHeadline(), RequestEffect::Read};
    request.field("isNewImg", "1");
    request.timeoutSeconds = culling_metrics::kHeadlineTimeoutSeconds;
    request.rule = EnvelopeRule::State;
    CommunityCall::send<CullingReply>(owner, request, &CullingReply::fromEnvelope, std::move(done));
}

// Sets no time limit of its own, unlike the other two calls, so the request keeps
// CommunityRequest's default.
void HeadlineService::bestIndex(const QObject* owner, Done<CullingReply> done) {
    CommunityRequest request{GXServiceURLs::bestMain(), RequestEffect::Read};
    request.rule = EnvelopeRule::State;
    CommunityCall::send<CullingReply>(owner, request, &CullingReply::fromEnvelope, std::move(done));
}

// Takes a whole address, such as nextPageURL() builds, since a bare path names no host.
void HeadlineService::cullingNextPage(const QString& url, const QObject* owner, Done<CullingReply> done) {
    CommunityRequest request{QUrl(url), RequestEffect::Read};
    request.timeoutSeconds = GXFileManager::timeoutSeconds();
    request.rule = EnvelopeRule::State;
    CommunityCall::send<CullingReply>(owner, request, &CullingReply::fromEnvelope, std::move(done));
}

// The path "/a/2" gives mainHost() + "/a/2"; "a/2" or an empty path gives an empty string, which
// callers must check for before asking for a page. Without the leading slash the text could run on
// into the host name.
QString HeadlineService::nextPageURL(const QString& path) {
    if (!path.startsWith(QLatin1Char('/'))) return {};
    return GXBuildManager::mainHost() + path;
}
