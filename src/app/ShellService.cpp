/*
 * Builds the shell's requests and turns their replies into typed results. A call fills a
 * CommunityRequest, hands it to CommunityCall and, where an answer is wanted, passes a function
 * that reads the envelope's data; the result then reaches done. The reports go out without an
 * owner, and reportTerminal takes another road, through ServiceAPIManager. The functions keep no
 * state of their own between calls.
 */
#include "app/ShellService.h"

#include "interfaces/identity/Session.h"
#include "services/CommunityCall.h"
#include "services/GXServiceURLs.h"
#include "services/ServiceAPIManager.h"
#include "session/GXUserCenterModel.h"

namespace {

// "data" as an object; anything else reads as an empty one, as the shell always read it.
std::optional<QVariantMap> dataObject(const WQJSON& envelope) { return envelope.data().toMap(); }

// Data that is missing or null still counts as an answer: the returned optional holds a null
// pointer instead of being empty. Callers must test the pointer before using the user.
std::optional<ShellService::CurrentUser> currentUserFrom(const WQJSON& envelope) {
    const QVariant data = envelope.data();
    if (!data.isValid() || data.isNull()) return ShellService::CurrentUser();
    return GXUserCenterModel::modelFromData(data.toMap());
}

}  // namespace

PendingCall ShellService::login(const QObject* owner, const LoginForm& form, Done<Login> done) {
    CommunityRequest request{QUrl(GXServiceURLs::snsLogin()), RequestEffect::Change};
    request.method = QStringLiteral("POST");
    request.rule = EnvelopeRule::State;
    request.field(QStringLiteral("imei"), form.imei)
        .field(QStringLiteral("name"), form.name)
        .field(QStringLiteral("password"), form.password)
        .field(QStringLiteral("token"), form.token)
        .field(QStringLiteral("numVersion"), form.numVersion);
    // startWithReply is used instead of send because the callback needs the HTTP reply itself, for
    // its cookies and to see whether an envelope came at all.
    return CommunityCall::startWithReply(
        owner, request,
        [done = std::move(done)](const GXHTTPRequest& reply, const WQJSON* envelope,
                                 const ServiceFailure& failure) {
            // A body that is no envelope (a portal's page, a proxy's error) did not come from the
            // login service: only an envelope refuses the login.
            if (failure.layer() == ServiceFailure::Layer::Envelope && !reply.envelope()) {
                // The caller can then tell a refused login, which is an Envelope failure, from a
                // page that some other server put in the way.
                return done(Login(), ServiceFailure::reply(QStringLiteral("no envelope")));
            }
            if (failure || !envelope) return done(Login(), failure);
            // A cookie present on both sides appears twice, the reply's first, so the order
            // matters to a reader who takes the first match.
            done(Login{envelope->data().toMap(), reply.responseCookies() + reply.requestCookies()}, failure);
        });
}

PendingCall ShellService::currentUser(const QObject* owner, Done<CurrentUser> done) {
    CommunityRequest request{QUrl(GXServiceURLs::userCenterMain()), RequestEffect::Read};
    request.rule = EnvelopeRule::State;
    return CommunityCall::send<CurrentUser>(owner, request, &currentUserFrom, std::move(done));
}

// Reads through parseReply and not through currentUserFrom, so a rule changed in that function
// does not reach this one.
ServiceFailure ShellService::readCurrentUser(const QByteArray& body, CurrentUser& user) {
    return GXUserCenterModel::parseReply(body, user);
}

PendingCall ShellService::audioGrade(const QObject* owner, Done<QVariantMap> done) {
    CommunityRequest request{QUrl(GXServiceURLs::gradeAudioGrade()), RequestEffect::Read};
    request.rule = EnvelopeRule::State;
    // dataObject never returns an empty optional, so a reply without the expected object arrives
    // as an empty map that the caller has to check.
    return CommunityCall::send<QVariantMap>(owner, request, &dataObject, std::move(done));
}

PendingCall ShellService::latestSplash(const QObject* owner, double timeoutSeconds, Done<QString> done) {
    CommunityRequest request{QUrl(GXServiceURLs::snsSplashLatest()), RequestEffect::Read};
    request.checkSession = false;
    request.timeoutSeconds = timeoutSeconds;
    request.rule = EnvelopeRule::State;
    return CommunityCall::send<QString>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<QString> {
            // A missing "path" becomes an empty string inside a filled optional, which is how the
            // caller learns that there is no picture.
            return envelope.data().toMap().value(QStringLiteral("path")).toString();
        },
        std::move(done));
}

PendingCall ShellService::systemNotices(const QObject* owner, const QString& timestamp,
                                        Done<QList<SysNotice>> done) {
    CommunityRequest request{QUrl(GXServiceURLs::systemNotice() + timestamp), RequestEffect::Read};
    request.form = true;  // a POST with an empty form
    request.checkSession = false;
    request.rule = EnvelopeRule::State;
    return CommunityCall::send<QList<SysNotice>>(owner, request, &SysNotice::noticesFromEnvelope,
                                                 std::move(done));
}

PendingCall ShellService::checkVersion(const QObject* owner, const QString& version, double timeoutSeconds,
                                       Done<std::optional<GXVersion>> done) {
    CommunityRequest request{QUrl(GXServiceURLs::versionChecking() + version), RequestEffect::Read};
    request.checkSession = false;
    request.timeoutSeconds = timeoutSeconds;
    request.rule = EnvelopeRule::State;
    return CommunityCall::send<std::optional<GXVersion>>(
        owner, request,
        [](const WQJSON& envelope) {
            // The outer optional says that the envelope was read, the inner one whether it names a
            // version. With null data the outer is filled and the inner empty, so GXUpgrade gets
            // no version and no failure and forgets the postponed one; a single optional would
            // merge the two cases.
            return std::optional<std::optional<GXVersion>>(
                GXVersion::gxVersionFromDictionary(envelope.data()));
        },
        std::move(done));
}

PendingCall ShellService::registerTerminal(const QObject* owner, const Device& device,
                                           Done<QVariantMap> done) {
    CommunityRequest request{QUrl(GXServiceURLs::statisticRegistering()), RequestEffect::Change};
    request.method = QStringLiteral("POST");
    request.checkSession = false;
    request.rule = EnvelopeRule::State;
    request.field(QStringLiteral("device"), device.device)
        .field(QStringLiteral("numVersion"), device.numVersion)
        .field(QStringLiteral("brand"), QString(""))
        .field(QStringLiteral("os"), device.os)
        .field(QStringLiteral("imei"), device.imei);
    return CommunityCall::send<QVariantMap>(owner, request, &dataObject, std::move(done));
}

void ShellService::reportDevice(const DeviceReport& report) {
    CommunityRequest request{QUrl(GXServiceURLs::statisticUploadDeviceInfo()), RequestEffect::Change};
    request.method = QStringLiteral("POST");
    request.checkSession = false;
    request.field(QStringLiteral("operator"), report.mobileOperator)
        .field(QStringLiteral("net"), report.net)
        .field(QStringLiteral("resolution"), report.resolution)
        .field(QStringLiteral("device"), report.device)
        .field(QStringLiteral("mobileId"), QString(""))
        .field(QStringLiteral("os"), report.os)
        .field(QStringLiteral("numVersion"), report.numVersion);
    // With no owner, no object's end cancels the request, and the empty callback drops the
    // outcome, failures included.
    CommunityCall::start(nullptr, request, [](const WQJSON*, const ServiceFailure&) {});
}

void ShellService::reportTerminal(const TerminalEnvironment& environment) {
    // Phone terminal, on the platform's channel 2.
    auto terminal =
        std::make_shared<SessionTTerminal>(0, environment.deviceType, environment.model.toStdString(),
                                           environment.screenWidth, environment.screenHeight, 2);
    // The terminal is nested in this record, so it is built first. The std::nullopt arguments
    // leave optional fields unset, and the connection argument is 0 on a cellular network and 1
    // otherwise.
    auto wire = std::make_shared<SessionTTerminalEnvironment>(
        0, terminal, std::nullopt, environment.os.toStdString(), environment.clientVersion.toStdString(),
        environment.cellular ? 0 : 1, 0, std::nullopt, environment.deviceId.toStdString(),
        environment.pushToken.toStdString(), 0.0, 0.0);
    ServiceAPIManager::shareManager().postDeviceInfo(wire);
}

void ShellService::bindPush(const QString& token, const QString& userCode) {
    CommunityRequest request{QUrl(GXServiceURLs::pushBinding()), RequestEffect::Change};
    request.method = QStringLiteral("POST");
    request.checkSession = false;
    // Nothing here stops an empty token or user code, so the caller decides when there is
    // something to bind.
    request.field(QStringLiteral("token"), token).field(QStringLiteral("codeUser"), userCode);
    CommunityCall::start(nullptr, request, [](const WQJSON*, const ServiceFailure&) {});
}
