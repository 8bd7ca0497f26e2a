/*
 * Sends two form requests to the community service and reports each result through a callback, by
 * way of one helper that sets up the request and starts it.
 */
#include "services/GXServiceRequests.h"

#include "services/CommunityCall.h"
#include "services/GXServiceURLs.h"

namespace {
// A form POST of the fields (in key order) that hands on any envelope.
void post(const QString& url, RequestEffect effect, const QVariantMap& fields, GXServiceRequests::Block block,
          std::optional<double> timeOutSeconds) {
    CommunityRequest request{QUrl(url), effect};
    request.form = true;
    request.rule = EnvelopeRule::Any;
    request.timeoutSeconds = timeOutSeconds;
    // A value with no text form, such as a nested map, is sent as an empty string.
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        request.field(it.key(), it.value().toString());
    CommunityCall::start(nullptr, request,
                         [block, fields](const WQJSON* envelope, const ServiceFailure& failure) {
                             // An empty Block is skipped, as calling it would throw. Only a
                             // Network-layer failure counts as failed, so callers must check
                             // envelope for null as well.
                             if (block)
                                 block(envelope, fields, failure.layer() == ServiceFailure::Layer::Network);
                         });
}
}  // namespace

void GXServiceRequests::hitBestEcom(const QVariantMap& fields, Block block) {
    post(GXServiceURLs::kivHomeHitBestEcom(), RequestEffect::Change, fields, std::move(block), std::nullopt);
}

void GXServiceRequests::sevenFeedList(const QVariantMap& fields, Block block) {
    post(GXServiceURLs::feedListSeven(), RequestEffect::Read, fields, std::move(block), 5.0);
}
