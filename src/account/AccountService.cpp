/*
 * Sends the account requests to the community server and the campus platform and turns each reply
 * into a plain result plus a ServiceFailure. Requests that need only the envelope go through
 * CommunityCall::start; those that need cookies, a file part or a bare JSON body set up the HTTP
 * request here and install both of its blocks. Platform calls go through ServiceAPIManager, with
 * thriftResult adapting the completion. For a campus login, platformUser supplies the user from
 * which campusProfileFields builds the fields of the community requests. The class holds no state,
 * but those fields read the tokens in GXLoginState, which must be stored there first.
 */
#include "account/AccountService.h"

#include "account/GXLoginState.h"

#include "interfaces/identity/Identity.h"
#include "kit/NSDateExtend.h"
#include "platform/DeviceInfo.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"
#include "services/GXServiceURLs.h"
#include "services/GXUUIDManager.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceAccess.h"
#include "services/ThriftResult.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcAccountService, "campus.account.service")

// Business type 5 of the platform file server: avatars ("user-avatar").
constexpr std::int32_t kAvatarBusinessType = 5;
}  // namespace

// Common path of the four community logins. It works on the HTTP request itself because the
// session id comes from the cookies, which the envelope does not carry.
void AccountService::sendLogin(const QObject* owner, const CommunityRequest& request, LoginDone done) {
    auto http = CommunityCall::build(request);
    // Copied out because the block runs after the caller's request object is gone.
    const EnvelopeRule rule = request.rule;
    // Success and failure blocks both need the completion, so they share one copy of it.
    auto shared = std::make_shared<LoginDone>(std::move(done));
    http->setCompletionBlock([rule, shared](GXHTTPRequest& finished) {
        std::unique_ptr<WQJSON> envelope;
        ServiceFailure failure = CommunityCall::judge(finished, rule, envelope);
        // A reply without an envelope has no message of the server's to show.
        if (failure.layer() == ServiceFailure::Layer::Envelope && !finished.envelope()) {
            failure = ServiceFailure(ServiceFailure::Layer::Envelope, 0, QString());
        }
        GXLoginReply reply;
        // A refused login hands over an empty reply, so callers must look at the failure before
        // the data.
        if (!failure && envelope) {
            reply.data = envelope->data().toMap();
            // The reply's cookies stand ahead of the request's. A server that keeps the current
            // session may set no new cookie, and then the one the request carried still names the
            // session.
            reply.sessionId =
                ServiceAccess::sessionCookie(finished.responseCookies() + finished.requestCookies());
        }
        (*shared)(std::move(reply), failure);
    });
    http->setFailedBlock([shared](GXHTTPRequest& failed) {
        ServiceFailure failure = ServiceFailure::fromRequest(failed);
        // The failed block must not report success: if the request yields no failure of its own, a
        // network failure takes its place.
        if (!failure) failure = ServiceFailure::network(QStringLiteral("request failed"));
        (*shared)(GXLoginReply(), failure);
    });
    if (owner) http->setOwner(owner);
    http->startAsynchronous();
}

// Unlike the other three logins, this one leaves checkSession at the default of CommunityRequest.
void AccountService::communityLogin(const QObject* owner, const QString& name, const QString& password,
                                    LoginDone done) {
    CommunityRequest request{QUrl(GXServiceURLs::snsLogin()), RequestEffect::Change};
    request.field(QStringLiteral("imei"), GXUUIDManager::sharedUUID())
        .field(QStringLiteral("name"), name)
        .field(QStringLiteral("password"), password)
        .field(QStringLiteral("numVersion"), pf::DeviceInfo::shared().bundleVersion());
    request.rule = EnvelopeRule::State;
    sendLogin(owner, request, std::move(done));
}

void AccountService::checkBound(const QObject* owner, const Fields& fields, LoginDone done) {
    // Marked as a read because it only asks about a binding, though its reply takes the same path
    // as a login.
    CommunityRequest request{QUrl(GXServiceURLs::snsDOVACheckBound()), RequestEffect::Read};
    request.fields = fields;
    request.checkSession = false;
    sendLogin(owner, request, std::move(done));
}

void AccountService::campusAccountLogin(const QObject* owner, const Fields& fields, LoginDone done) {
    CommunityRequest request{QUrl(GXServiceURLs::snsDOVALogin()), RequestEffect::Change};
    request.fields = fields;
    request.checkSession = false;
    sendLogin(owner, request, std::move(done));
}

void AccountService::socialLogin(const QObject* owner, const Fields& fields, LoginDone done) {
    CommunityRequest request{QUrl(GXServiceURLs::snsAuthLogin()), RequestEffect::Change};
    request.fields = fields;
    request.checkSession = false;
    request.rule = EnvelopeRule::State;
    sendLogin(owner, request, std::move(done));
}

void AccountService::retrievePassword(const QObject* owner, const QString& mail, TextDone done) {
    CommunityRequest request{QUrl(GXServiceURLs::resetPassWordRetrieving()), RequestEffect::Change};
    request.field(QStringLiteral("mail"), mail);
    request.checkSession = false;
    // With Any, an envelope that reports an error still delivers its message. Without an envelope
    // the text is null and only the failure tells what happened.
    request.rule = EnvelopeRule::Any;
    CommunityCall::start(owner, request,
                         [done = std::move(done)](const WQJSON* envelope, const ServiceFailure& failure) {
                             done(envelope ? envelope->message() : QString(), failure);
                         });
}

void AccountService::socialUpdateUser(const QObject* owner, const Fields& fields,
                                      std::function<void(const ServiceFailure&)> done) {
    CommunityRequest request{QUrl(GXServiceURLs::snsAuthUpdateUser()), RequestEffect::Change};
    request.fields = fields;
    request.checkSession = false;
    request.rule = EnvelopeRule::Any;
    CommunityCall::start(
        owner, request,
        [done = std::move(done)](const WQJSON*, const ServiceFailure& failure) { done(failure); });
}

// Built by hand because the file part has to be added between building the request and starting
// it.
void AccountService::uploadAvatar(const QObject* owner, const QByteArray& data, const QString& fileName,
                                  const QString& contentType, TextDone done) {
    CommunityRequest request{QUrl(GXServiceURLs::fileUploadAuthUserHead()), RequestEffect::Change};
    request.checkSession = false;
    request.timeoutSeconds = 30;
    request.method = QStringLiteral("POST");
    request.rule = EnvelopeRule::State;
    auto http = CommunityCall::build(request);
    http->addData(data, fileName, contentType, QStringLiteral("photo"));
    auto shared = std::make_shared<TextDone>(std::move(done));
    http->setCompletionBlock([shared](GXHTTPRequest& finished) {
        std::unique_ptr<WQJSON> envelope;
        ServiceFailure failure = CommunityCall::judge(finished, EnvelopeRule::State, envelope);
        QString fileId;
        if (!failure && envelope) {
            const QVariantList list = envelope->data().toList();
            // Only the last entry counts: for two entries with the ids "1" and "2" the result is
            // "2".
            if (!list.isEmpty()) fileId = list.last().toMap().value(QStringLiteral("fileId")).toString();
            // Turns an accepted reply without an id into a failure, so a caller that sees no
            // failure can rely on a non-empty id.
            if (fileId.isEmpty()) failure = ServiceFailure::reply(QStringLiteral("no file id"));
        }
        (*shared)(fileId, failure);
    });
    http->setFailedBlock([shared](GXHTTPRequest& failed) {
        ServiceFailure failure = ServiceFailure::fromRequest(failed);
        if (!failure) failure = ServiceFailure::network(QStringLiteral("upload failed"));
        (*shared)(QString(), failure);
    });
    if (owner) http->setOwner(owner);
    http->startAsynchronous();
}

bool AccountService::isFetchableAvatarURL(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

void AccountService::downloadAvatar(const QObject* owner, const QUrl& url, double timeoutSeconds,
                                    std::function<void(QImage)> done) {
    if (!isFetchableAvatarURL(url)) {
        qCInfo(lcAccountService) << "avatar address refused (not http or https)";
        // A refused address completes before this method returns, so the caller must be ready for
        // the completion during the call.
        done(QImage());
        return;
    }
    // Into the avatar cache through the file manager, which keeps that folder within its limit.
    GXFileManager::download(url, GXFileManager::headFilePathForURL(url), timeoutSeconds, owner,
                            [done = std::move(done), url](const ServiceFailure& failure) {
                                // The picture is read back from the cache by the same URL that
                                // chose the file path; the two must stay in step.
                                done(failure ? QImage() : GXFileManager::headWithURL(url));
                            });
}

// Bypasses CommunityCall because the reply is bare JSON without the community envelope.
void AccountService::fetchProfile(
    const QObject* owner, const QUrl& url,
    std::function<void(std::optional<QVariantMap>, const ServiceFailure&)> done) {
    auto http = GXHTTPRequest::requestWithURL(url);
    http->setNeedSessionCheck(false);
    http->setEffect(RequestEffect::Read);
    auto shared = std::make_shared<decltype(done)>(std::move(done));
    http->setCompletionBlock([shared](GXHTTPRequest& finished) {
        const QJsonDocument document = QJsonDocument::fromJson(finished.responseData());
        // No profile and no failure together mean that an answer came but was not a JSON object,
        // for example "[1]". Callers must therefore test the map as well as the failure.
        if (!document.isObject()) return (*shared)(std::nullopt, ServiceFailure());
        (*shared)(document.object().toVariantMap(), ServiceFailure());
    });
    http->setFailedBlock([shared](GXHTTPRequest& failed) {
        ServiceFailure failure = ServiceFailure::fromRequest(failed);
        if (!failure) failure = ServiceFailure::network(QStringLiteral("profile request failed"));
        (*shared)(std::nullopt, failure);
    });
    if (owner) http->setOwner(owner);
    http->startAsynchronous();
}

void AccountService::platformLogin(const QObject* owner, const QString& account, const QString& password,
                                   TextDone done) {
    ServiceAPIManager::zulManager().login(account, password, thriftResult<QString>(owner, std::move(done)));
}

void AccountService::platformUser(
    const QObject* owner, std::function<void(std::shared_ptr<PlatformUser>, const ServiceFailure&)> done) {
    ServiceAPIManager::zulManager().getSimpleUser(thriftResult<std::shared_ptr<IdentityOUser>>(
        owner, [done = std::move(done)](std::shared_ptr<IdentityOUser> wire, const ServiceFailure& failure) {
            // The wire object is converted here so that callers see only PlatformUser. A null user
            // is passed on as null, so an absent failure does not promise a user.
            done(wire ? std::make_shared<PlatformUser>(PlatformUser::fromWire(*wire)) : nullptr, failure);
        }));
}

QString AccountService::platformAvatarURL(qint64 avatarId) {
    return ServiceAPIManager::zulManager().urlWithZuzOraService(kAvatarBusinessType, avatarId);
}

AccountService::Fields AccountService::campusProfileFields(const PlatformUser& user, const QString& email,
                                                           const QString& password) {
    // Null, not empty, decides: the default QString() selects the binding check, while a non-null
    // "" still counts as a creation and is sent as typed.
    const bool creation = !email.isNull();
    // A list rather than a map, because the fields keep the order in which they are added.
    Fields fields;
    const auto add = [&fields](const char* name, const QString& value) {
        fields.append({QString::fromLatin1(name), value});
    };
    add("uid", QString::number(user.id));
    add("nickname", user.nickname);
    add("idsNo", user.idsNo);
    add("zulToken", GXLoginState::platformToken());
    add("innerApp", QStringLiteral("01"));
    add("userSource", QStringLiteral("Kemu"));
    add("codeBoundsource", QStringLiteral("04"));
    add("codeSchool", GXBuildManager::schoolCode());
    // A fixed text, while communityLogin sends the bundle version under the same name.
    add("numVersion", QStringLiteral("1.0.0"));
    add("token", GXLoginState::autoLoginToken());
    // The entry timestamp is cut to its year; the birthday below keeps the full day.
    add("schoolYear", NSDateExtend::stringWithTimestamp(double(user.enterDate), QStringLiteral("yyyy")));
    add("specialty", user.specialtyName);
    add("realName", user.realname);
    add("codeDistrict", user.birthRegionCode);
    add("birthday", NSDateExtend::stringWithTimestamp(double(user.birthday), QStringLiteral("yyyy-MM-dd")));
    add("codeSex", QString::number(user.gender));
    add("qq", user.qq);
    if (creation) {
        add("email", email);
        add("password", password);
    } else {
        // The binding check sends the address from the campus profile and no password, so it has
        // 19 fields and the creation 20.
        add("email", user.email);
    }
    add("photoUrl", platformAvatarURL(user.avatar));
    return fields;
}
