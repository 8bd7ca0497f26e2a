#include "services/GXServiceRequests.h"

#include "services/GXHTTPRequest.h"
#include "services/GXServiceURLs.h"
#include "services/WQJSON.h"

namespace {
void post(const QString& url, const QVariantMap& fields, GXServiceRequests::Block block,
          double timeOutSeconds) {
    auto request = GXHTTPRequest::requestWithURL(QUrl(url), fields);
    if (timeOutSeconds > 0) request->setTimeOutSeconds(timeOutSeconds);
    request->setCompletionBlock([block, fields](GXHTTPRequest& done) {
        const auto envelope = done.envelope();
        if (block) block(envelope.get(), fields, false);
    });
    request->setFailedBlock([block, fields](GXHTTPRequest&) {
        if (block) block(nullptr, fields, true);
    });
    request->startAsynchronous();
}
}  // namespace

void GXServiceRequests::hitBestEcom(const QVariantMap& fields, Block block) {
    post(GXServiceURLs::kivHomeHitBestEcom(), fields, std::move(block), 0);
}

void GXServiceRequests::sevenFeedList(const QVariantMap& fields, Block block) {
    post(GXServiceURLs::feedListSeven(), fields, std::move(block), 5.0);
}
