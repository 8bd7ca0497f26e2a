// The account settings requests of the account folder.
#include "account/Account.h"
#include "account/AccountService.h"

#include "services/GXServiceURLs.h"

namespace {

// Ignores the envelope and yields true, since a change request has no data to hand back. Its
// outcome reaches the caller through the failure alone.
std::optional<bool> profileAccepted(const WQJSON&) { return true; }

// Adapts a callback that takes just a failure to the typed send: the converted bool is dropped,
// and `done` runs with the failure as it came, empty on success.
void sendProfileAction(const QObject* owner, const CommunityRequest& request,
                       AccountService::ActionDone done) {
    CommunityCall::send<bool>(
        owner, request, &profileAccepted,
        [done = std::move(done)](bool, const ServiceFailure& failure) { done(failure); });
}

// The envelope's message of an accepted reply.
void sendWithMessage(const QObject* owner, const CommunityRequest& request, AccountService::TextDone done) {
    // The optional is filled even when the message is empty, so an accepted reply without a text
    // gives the caller an empty string and does not count as unreadable.
    CommunityCall::send<QString>(
        owner, request, [](const WQJSON& envelope) { return std::optional<QString>(envelope.message()); },
        std::move(done));
}

// Starts every request of this file under the `State` rule. A caller that needs another rule has
// to set it afterwards, as `accountInfo` does.
CommunityRequest profileRequest(const QString& url, RequestEffect effect) {
    CommunityRequest request{QUrl(url), effect};
    request.rule = EnvelopeRule::State;
    return request;
}

}  // namespace

void AccountService::accountInfo(const QObject* owner,
                                 std::function<void(std::shared_ptr<Account>, const ServiceFailure&)> done) {
    CommunityRequest request = profileRequest(GXServiceURLs::userCenterAccountInfo(), RequestEffect::Read);
    // Replaces the `State` rule that `profileRequest` has just set, so this line must stay below
    // that call.
    request.rule = EnvelopeRule::Any;
    CommunityCall::send<std::shared_ptr<Account>>(
        owner, request,
        [](const WQJSON& envelope) {
            // The optional holds a value even if the account pointer inside it is null, so this
            // converter does not itself report a reply without an account. Callers should test the
            // pointer as well as the failure.
            return std::optional<std::shared_ptr<Account>>(Account::accountFromDic(envelope.data()));
        },
        std::move(done));
}

void AccountService::saveAccountInfo(const QObject* owner, const QString& name, const QString& mail,
                                     ActionDone done) {
    CommunityRequest request =
        profileRequest(GXServiceURLs::userCenterSaveAccountInfo(), RequestEffect::Change);
    // Null and empty differ here. A null string leaves the field out of the request, while an
    // empty but non-null one is sent as an empty value.
    if (!name.isNull()) request.field(QStringLiteral("nameUser"), name);
    if (!mail.isNull()) request.field(QStringLiteral("mail"), mail);
    sendProfileAction(owner, request, std::move(done));
}

// Posts to the same URL as `saveAccountInfo`, and it is the field names that make it a password
// change. The result is the token from the reply's data.
void AccountService::savePassword(const QObject* owner, bool hasOld, const QString& oldPassword,
                                  const QString& newPassword, TextDone done) {
    CommunityRequest request =
        profileRequest(GXServiceURLs::userCenterSaveAccountInfo(), RequestEffect::Change);
    // Without an old password the field is left out altogether, not sent empty.
    if (hasOld) request.field(QStringLiteral("password"), oldPassword);
    request.field(QStringLiteral("passwordNew"), newPassword);
    CommunityCall::send<QString>(
        owner, request,
        [](const WQJSON& envelope) {
            // Data that is no map turns into an empty map, and a missing key into an invalid
            // variant. Both therefore end as a null string without a failure.
            const QVariant token = envelope.data().toMap().value(QStringLiteral("token"));
            return std::optional<QString>(token.isNull() ? QString() : token.toString());
        },
        std::move(done));
}

void AccountService::addBound(const QObject* owner, const QString& source, const QString& accountId,
                              const QString& accessToken, const QString& expiresIn, TextDone done) {
    CommunityRequest request = profileRequest(GXServiceURLs::userCenterAddBound(), RequestEffect::Change);
    // `field` can be chained, so the six values are appended in this order. Two of them are passed
    // as null strings, because this method has no parameter for them.
    request.field(QStringLiteral("source"), source)
        .field(QStringLiteral("accountId"), accountId)
        .field(QStringLiteral("accessToken"), accessToken)
        .field(QStringLiteral("reAccessToken"), QString())
        .field(QStringLiteral("tokenSecret"), QString())
        .field(QStringLiteral("expiresIn"), expiresIn);
    sendWithMessage(owner, request, std::move(done));
}

// The binding is named by its source alone; no account id goes along.
void AccountService::removeBound(const QObject* owner, const QString& source, TextDone done) {
    CommunityRequest request = profileRequest(GXServiceURLs::userCenterRemoveBound(), RequestEffect::Change);
    request.field(QStringLiteral("source"), source);
    sendWithMessage(owner, request, std::move(done));
}
