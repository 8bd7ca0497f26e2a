/*
 * Sends the requests around a new account: the registration, the avatar upload and the saving of
 * the personal data. Registration goes through the shared login path, so its result has the form
 * of a login reply. The upload builds its HTTP request itself in order to attach a file, then
 * judges the reply by hand. The save works on the raw reply, because its result is a cookie and
 * not part of the envelope.
 */
#include "account/AccountService.h"

#include "services/GXServiceURLs.h"
#include "services/ServiceAccess.h"

namespace {
constexpr double kUserHeadUploadSeconds = 60;
}  // namespace

void AccountService::registerAccount(const QObject* owner, const Fields& fields, LoginDone done) {
    CommunityRequest request{QUrl(GXServiceURLs::registerTokenUserRegister()), RequestEffect::Change};
    // Assigns the caller's whole list, so fields added to the request before this line would be
    // lost.
    request.fields = fields;
    request.checkSession = false;
    request.rule = EnvelopeRule::State;
    sendLogin(owner, request, std::move(done));
}

void AccountService::uploadUserHead(const QObject* owner, const QByteArray& data, TextDone done) {
    CommunityRequest request{QUrl(GXServiceURLs::fileUploadUserHead()), RequestEffect::Change};
    request.checkSession = false;
    request.timeoutSeconds = kUserHeadUploadSeconds;
    // The request has no fields of its own, and the picture is attached only after `build`, so the
    // method is named explicitly.
    request.method = QStringLiteral("POST");
    request.rule = EnvelopeRule::State;
    auto http = CommunityCall::build(request);
    http->addData(data, QStringLiteral("icon.jpg"), QStringLiteral("image/jpeg"), QStringLiteral("photo"));
    // Two blocks need the callback, but it can be moved only once. Shared ownership keeps it alive
    // for whichever of them runs.
    auto shared = std::make_shared<TextDone>(std::move(done));
    http->setCompletionBlock([shared](GXHTTPRequest& finished) {
        std::unique_ptr<WQJSON> envelope;
        ServiceFailure failure = CommunityCall::judge(finished, EnvelopeRule::State, envelope);
        QString fileId;
        if (!failure && envelope) {
            // The loop does not stop at the first id, so the last usable one wins: entries with
            // the ids 7 and 9 give "9". Data that is no list yields no turns.
            for (const QVariant& entry : envelope->data().toList()) {
                const QVariant id = entry.toMap().value(QStringLiteral("fileId"));
                if (id.isValid() && !id.isNull()) fileId = id.toString();
            }
            if (fileId.isEmpty())
                failure = ServiceFailure(ServiceFailure::Layer::Reply, 0, envelope->message());
        }
        (*shared)(fileId, failure);
    });
    http->setFailedBlock([shared](GXHTTPRequest& failed) {
        ServiceFailure failure = ServiceFailure::fromRequest(failed);
        // Makes sure the caller sees a failure in this block; an empty one would look like a
        // finished upload with an empty file id.
        if (!failure) failure = ServiceFailure::network(QStringLiteral("upload failed"));
        (*shared)(QString(), failure);
    });
    // Owner and both blocks are set before the start, so the request does not run without them.
    if (owner) http->setOwner(owner);
    http->startAsynchronous();
}

void AccountService::saveUserInfo(
    const QObject* owner, const Fields& fields,
    std::function<void(std::optional<QString> sessionId, const ServiceFailure& failure)> done) {
    CommunityRequest request{QUrl(GXServiceURLs::registerTokenSaveUserInfo()), RequestEffect::Change};
    request.fields = fields;
    request.form = true;
    request.rule = EnvelopeRule::State;
    CommunityCall::startWithReply(
        owner, request,
        [done = std::move(done)](const GXHTTPRequest& reply, const WQJSON*, const ServiceFailure& failure) {
            // No cookies are read after a failure. An empty session id together with an empty
            // failure therefore means that the save worked but no session cookie was found.
            if (failure) {
                done(std::nullopt, failure);
                return;
            }
            // The session the save went out under: the cookie it carried, else one it was given.
            done(ServiceAccess::sessionCookie(reply.requestCookies() + reply.responseCookies()), failure);
        });
}
