// The settings requests of the account folder: notice permissions, reminders, logout and the
// version check.
#include "account/AccountService.h"

#include "services/GXHTTPQueue.h"
#include "services/GXServiceURLs.h"
#include "services/TARVELPush.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>

namespace {

// Discards the envelope: for a saved setting or a logout the failure alone tells the outcome.
std::optional<bool> accepted(const WQJSON&) { return true; }

// Builds the common form of the settings requests. The fields default to none, which suits the
// reads, and replace the request's list as a whole. Further fields have to be added to the
// returned request, as `logout` does with its token.
CommunityRequest settingsRequest(const QString& url, RequestEffect effect,
                                 const GXNoticeSettings::Fields& fields = {}) {
    CommunityRequest request{QUrl(url), effect};
    request.fields = fields;
    request.rule = EnvelopeRule::State;
    return request;
}

// Turns the typed send into a plain success-or-failure call. The bool from `accepted` is ignored,
// and an empty failure means success.
void sendAction(const QObject* owner, const CommunityRequest& request, AccountService::ActionDone done) {
    CommunityCall::send<bool>(
        owner, request, &accepted,
        [done = std::move(done)](bool, const ServiceFailure& failure) { done(failure); });
}

}  // namespace

// Reads the permissions through `GXNoticeSettings`, which also makes the fields for saving them. A
// change to one direction has to be matched in the other.
void AccountService::messagePermissions(const QObject* owner, CommunityCall::Done<Permissions> done) {
    CommunityCall::send<Permissions>(
        owner, settingsRequest(GXServiceURLs::userCenterNoticeSetInfo(), RequestEffect::Read),
        &GXNoticeSettings::permissionsFromEnvelope, std::move(done));
}

// Builds the fields from the whole permissions object, not from a single changed switch. The
// caller should therefore pass the complete current state.
void AccountService::saveMessagePermissions(const QObject* owner, const Permissions& permissions,
                                            ActionDone done) {
    sendAction(owner,
               settingsRequest(GXServiceURLs::userCenterSaveNoticeSet(), RequestEffect::Change,
                               GXNoticeSettings::permissionFields(permissions)),
               std::move(done));
}

void AccountService::reminders(const QObject* owner, CommunityCall::Done<Reminders> done) {
    CommunityCall::send<Reminders>(
        owner, settingsRequest(GXServiceURLs::userCenterNotifyrecInfo(), RequestEffect::Read),
        &GXNoticeSettings::remindersFromEnvelope, std::move(done));
}

// Like the permissions, the reminders are turned into fields from the complete object.
void AccountService::saveReminders(const QObject* owner, const Reminders& reminders, ActionDone done) {
    sendAction(owner,
               settingsRequest(GXServiceURLs::userCenterSaveNotifyrecSet(), RequestEffect::Change,
                               GXNoticeSettings::reminderFields(reminders)),
               std::move(done));
}

// Tells the server about the logout and touches no local state: cookies stay until
// `clearAllCookies` is called. The outcome is reported through `done` like that of the other
// actions.
void AccountService::logout(const QObject* owner, const QByteArray& pushToken, ActionDone done) {
    CommunityRequest request = settingsRequest(GXServiceURLs::snsLogout(), RequestEffect::Change);
    // Without fields the request would go as a GET: the service expects a form POST either way.
    request.method = QStringLiteral("POST");
    // Overrides the request's session check, as `checkVersion` also does for its own request.
    request.checkSession = false;
    // The session's other calls may all hang on a server that does not answer: the logout does
    // not wait behind them (it is bounded by its own time-out).
    request.atOnce = true;
    // The push token is optional. With an empty one nothing is added, and this is the case without
    // fields for which the method was set to POST above. Otherwise its text form is sent, not the
    // raw bytes.
    if (!pushToken.isEmpty()) request.field(QStringLiteral("token"), TARVELPush::tokenDescription(pushToken));
    sendAction(owner, request, std::move(done));
}

void AccountService::checkVersion(const QObject* owner, const QString& version,
                                  std::function<void(QVariant data, const ServiceFailure& failure)> done) {
    // The version becomes the end of the URL and not a field: for "2.1" the address ends in 2.1.
    CommunityRequest request =
        settingsRequest(GXServiceURLs::versionChecking() + version, RequestEffect::Read);
    request.checkSession = false;
    // Hands over the reply's data unchanged as a variant, so the caller has to interpret it.
    CommunityCall::send<QVariant>(
        owner, request, [](const WQJSON& envelope) { return std::optional<QVariant>(envelope.data()); },
        std::move(done));
}

// Acts on the queue shared by the application, so cookies set by requests of other screens go too.
void AccountService::clearAllCookies() { GXHTTPQueue::shared().clearCookies(); }
