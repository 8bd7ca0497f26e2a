/*
 * Turns a described community request into a running GXHTTPRequest and judges its reply layer by
 * layer. start() and startWithReply() go through launch(), which builds the request and hangs one
 * block on both endings; in that block outcome() names the failure, calling judge() for a
 * completed request. The envelope is a local of the block, so the pointer passed to done is valid
 * only during that call.
 */
#include "services/CommunityCall.h"

std::shared_ptr<GXHTTPRequest> CommunityCall::build(const CommunityRequest& request) {
    auto http = request.form ? GXHTTPRequest::requestWithURL(request.url, QVariantMap())
                             : GXHTTPRequest::requestWithURL(request.url);
    for (const auto& [name, value] : request.fields) http->setPostValue(value, name);
    if (!request.method.isEmpty()) http->setRequestMethod(request.method);
    http->setNeedSessionCheck(request.checkSession);
    http->setEffect(request.effect);
    http->setGoesAtOnce(request.atOnce);
    if (request.timeoutSeconds) http->setTimeOutSeconds(*request.timeoutSeconds);
    if (request.compressed) http->setAllowCompressedResponse(*request.compressed);
    return http;
}

ServiceFailure CommunityCall::judge(const GXHTTPRequest& request, EnvelopeRule rule,
                                    std::unique_ptr<WQJSON>& envelope) {
    // The checks run from the outside in, so the failure names the first layer that refused. With
    // state true and status false, StateAndStatus answers a Session failure while State accepts
    // the envelope.
    if (ServiceFailure transport = ServiceFailure::fromRequest(request)) return transport;
    envelope = request.envelope();
    if (!envelope) return ServiceFailure::noEnvelope();
    if (rule == EnvelopeRule::Any) return {};
    if (!envelope->state()) return {ServiceFailure::Layer::Envelope, 0, envelope->message()};
    if (rule == EnvelopeRule::StateAndStatus && !envelope->status()) {
        return {ServiceFailure::Layer::Session, 0, envelope->message()};
    }
    return {};
}

ServiceFailure CommunityCall::outcome(const GXHTTPRequest& request, EnvelopeRule rule,
                                      std::unique_ptr<WQJSON>& envelope) {
    if (request.complete()) return judge(request, rule, envelope);
    // A failed request may name no failure itself; the fallback keeps done from getting a null
    // envelope with an empty failure, which would read as success.
    ServiceFailure failure = ServiceFailure::fromRequest(request);
    return failure ? failure : ServiceFailure::network(QStringLiteral("request failed"));
}

std::shared_ptr<GXHTTPRequest> CommunityCall::launch(const QObject* owner, const CommunityRequest& request,
                                                     GXHTTPRequest::Block ended) {
    auto http = build(request);
    // Exactly one of the two runs.
    http->setCompletionBlock(ended);
    // The first setter got a copy, so only this last use may move the block.
    http->setFailedBlock(std::move(ended));
    if (owner) http->setOwner(owner);
    http->startAsynchronous();
    return http;
}

std::shared_ptr<GXHTTPRequest> CommunityCall::start(const QObject* owner, const CommunityRequest& request,
                                                    EnvelopeDone done) {
    // rule is copied into the block, since the reference to request may be gone when the reply
    // arrives.
    return launch(owner, request, [rule = request.rule, done = std::move(done)](GXHTTPRequest& ended) {
        std::unique_ptr<WQJSON> envelope;
        const ServiceFailure failure = outcome(ended, rule, envelope);
        done(failure ? nullptr : envelope.get(), failure);
    });
}

std::shared_ptr<GXHTTPRequest> CommunityCall::startWithReply(const QObject* owner,
                                                             const CommunityRequest& request,
                                                             ReplyDone done) {
    return launch(owner, request, [rule = request.rule, done = std::move(done)](GXHTTPRequest& ended) {
        std::unique_ptr<WQJSON> envelope;
        const ServiceFailure failure = outcome(ended, rule, envelope);
        done(ended, failure ? nullptr : envelope.get(), failure);
    });
}
