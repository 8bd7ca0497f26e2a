#include "services/CommunityCall.h"

std::shared_ptr<GXHTTPRequest> CommunityCall::build(const CommunityRequest& request) {
    auto http = request.form ? GXHTTPRequest::requestWithURL(request.url, QVariantMap())
                             : GXHTTPRequest::requestWithURL(request.url);
    for (const auto& [name, value] : request.fields) http->setPostValue(value, name);
    if (!request.method.isEmpty()) http->setRequestMethod(request.method);
    http->setNeedSessionCheck(request.checkSession);
    if (request.timeoutSeconds) http->setTimeOutSeconds(*request.timeoutSeconds);
    if (request.compressed) http->setAllowCompressedResponse(*request.compressed);
    return http;
}

ServiceFailure CommunityCall::judge(const GXHTTPRequest& request, EnvelopeRule rule,
                                    std::unique_ptr<WQJSON>& envelope) {
    if (ServiceFailure transport = ServiceFailure::fromRequest(request)) return transport;
    envelope = request.envelope();
    if (!envelope) return {ServiceFailure::Layer::Envelope, 0, QStringLiteral("no envelope")};
    if (rule == EnvelopeRule::Any) return {};
    if (!envelope->state()) return {ServiceFailure::Layer::Envelope, 0, envelope->message()};
    if (rule == EnvelopeRule::StateAndStatus && !envelope->status()) {
        return {ServiceFailure::Layer::Session, 0, envelope->message()};
    }
    return {};
}

std::shared_ptr<GXHTTPRequest> CommunityCall::start(const QObject* owner, const CommunityRequest& request,
                                                    EnvelopeDone done) {
    return startWithReply(
        owner, request,
        [done = std::move(done)](const GXHTTPRequest&, const WQJSON* envelope,
                                 const ServiceFailure& failure) { done(envelope, failure); });
}

std::shared_ptr<GXHTTPRequest> CommunityCall::startWithReply(const QObject* owner,
                                                             const CommunityRequest& request,
                                                             ReplyDone done) {
    auto http = build(request);
    const EnvelopeRule rule = request.rule;
    auto shared = std::make_shared<ReplyDone>(std::move(done));
    http->setCompletionBlock([rule, shared](GXHTTPRequest& finished) {
        std::unique_ptr<WQJSON> envelope;
        const ServiceFailure failure = judge(finished, rule, envelope);
        (*shared)(finished, failure ? nullptr : envelope.get(), failure);
    });
    http->setFailedBlock([shared](GXHTTPRequest& failed) {
        ServiceFailure failure = ServiceFailure::fromRequest(failed);
        if (!failure) failure = ServiceFailure::network(QStringLiteral("request failed"));
        (*shared)(failed, nullptr, failure);
    });
    if (owner) http->setOwner(owner);
    http->startAsynchronous();
    return http;
}
