// The identity and session calls of ServiceAPIManager: logins, the device report, the campus
// user's summary, credentials and the guest session.
#include "services/ServiceAPIManager.h"

#include "interfaces/identity/Identity.h"
#include "interfaces/identity/IdentityService.h"
#include "interfaces/identity/Session.h"
#include "platform/Dispatcher.h"
#include "platform/UserDefaults.h"
#include "services/GXSessionState.h"
#include "services/ServiceHubHooks.h"

#include <QLoggingCategory>

// Opens, checks and ends sessions. Plain requests go through call, while those whose outcome
// depends on the returned value use submit and build the ServiceObject themselves. The guest
// session ties several methods together: guestGetToken keeps a stored token that is still valid or
// has refreshGuestToken fetch a new one, which is saved under udSessionToken, and logout ends by
// running guestGetToken. Steps that change local session state or start a further request from
// inside a task go back to the main thread through mainSync.
Q_DECLARE_LOGGING_CATEGORY(lcServiceHub)

namespace {

// Credential types the platform knows the logins by.
constexpr std::int32_t kCredentialCampusAccount = 7;
constexpr std::int32_t kCredentialCommunitySession = 8;
constexpr std::int32_t kCredentialNamePassword = 16;

// Both ids are 0 and the last field is left unset; only the type, name and value differ between
// the logins.
std::shared_ptr<IdentityTCredential> credential(std::int32_t type, std::optional<std::string> name,
                                                std::optional<std::string> value) {
    return IdentityTCredential::initWithId0(0, 0, type, std::move(name), std::move(value), std::nullopt);
}

QString guestToken() {
    return pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("udSessionToken"));
}

}  // namespace

void ServiceAPIManager::login(const QString& name, const QString& pass, ServiceCompletion block) {
    login(name, pass, std::move(block), false);
}

void ServiceAPIManager::login(const QString& name, const QString& pass, ServiceCompletion block,
                              bool needCheckSession) {
    auto campus = credential(kCredentialCampusAccount, text(name), text(pass));
    call(
        identityClient(RequestEffect::Change),
        [campus](IdentityOIdentityServiceClient& client) { return client.login(campus, kSessionTimeToLive); },
        std::move(block), 1, needCheckSession);
}

void ServiceAPIManager::loginBlock(ServiceCompletion block, bool needCheckSession) {
    // A missing community session gives an empty string, and the request is still sent. The same
    // id serves as both name and value of the credential.
    const QString session = GXSessionState::sessionId().value_or(QString());
    auto community = credential(kCredentialCommunitySession, text(session), text(session));
    submit(
        [client = identityClient(RequestEffect::Change), community, block] {
            const std::string token = client->login(community, kSessionTimeToLive);
            // Success is a session token: an empty one opens no session.
            auto object = ServiceObject::objectWithState(1, QString::fromStdString(token), nullptr);
            // The state is 1 in either case, so the succeeded flag is what tells an empty token
            // from a real one.
            object->setSucceeded(!token.empty());
            deliver(block, std::move(object));
            pf::Dispatcher::mainSync([] { hooks().postDeviceInfoZuzOra(); });
        },
        block, needCheckSession);
}

void ServiceAPIManager::getSimpleUser(ServiceCompletion block) {
    call(
        identityClient(RequestEffect::Read),
        [](IdentityOIdentityServiceClient& client) { return client.getSimpleUser(); }, std::move(block), 1);
}

void ServiceAPIManager::postDeviceInfo(std::shared_ptr<SessionTTerminalEnvironment> environment) {
    submit([client = identityClient(RequestEffect::Change),
            environment = std::move(environment)] { client->logSessionTerminal(environment); },
           ServiceCompletion(), true);
}

void ServiceAPIManager::createCredentialWithName(const QString& name, const QString& password,
                                                 ServiceCompletion block) {
    auto named = credential(kCredentialNamePassword, text(name), text(password));
    call(
        identityClient(RequestEffect::Change),
        [named](IdentityOIdentityServiceClient& client) {
            return QString::number(client.createCredential(named));
        },
        std::move(block), 1);
}

void ServiceAPIManager::validSession(ServiceCompletion block) {
    // With no stored guest token there is nothing to check, so no request is sent and block is not
    // called.
    if (guestToken().isEmpty()) return;
    submit(
        [client = identityClient(RequestEffect::Read), block] {
            const std::int32_t validity = client->validateSession();
            // The service answers 0 for a valid session, while 1 is the success state here, so the
            // number is turned round: 0 becomes 1, and anything else, such as 3, becomes 0.
            auto object = ServiceObject::objectWithState(validity == 0 ? 1 : 0, std::any(), nullptr);
            object->setSucceeded(validity == 0);
            deliver(block, std::move(object));
        },
        block, true);
}

void ServiceAPIManager::guestGetToken(ServiceCompletion block) {
    auto client = identityClient(RequestEffect::Read);
    if (guestToken().isEmpty()) {
        refreshGuestToken(std::move(block));
        return;
    }
    submit(
        [this, client, block] {
            if (client->validateSession() == 0) {
                // The stored token still holds, so nothing is saved and the completion gets a null
                // object; a receiver has to allow for that.
                deliver(block, nullptr);
                return;
            }
            // Not valid any more: a new guest session, built from the main thread as every call is.
            pf::Dispatcher::mainSync([this, block] { refreshGuestToken(block); });
        },
        block, true);
}

void ServiceAPIManager::refreshGuestToken(ServiceCompletion block) {
    qCInfo(lcServiceHub) << "refreshGuestToken";
    submit(
        [client = identityClient(RequestEffect::Change), block] {
            const std::string token = client->createGuestSession(kSessionTimeToLive);
            if (token.empty()) {
                deliver(block, nullptr);
                return;
            }
            const QString value = QString::fromStdString(token);
            // The token is written and synchronised before registerAPNS runs, and the completion
            // is served after that, so both can find the new token in the defaults.
            pf::Dispatcher::mainSync([value] {
                auto& defaults = pf::UserDefaults::standardUserDefaults();
                defaults.setObject(value, QStringLiteral("udSessionToken"));
                defaults.synchronize();
                hooks().registerAPNS();
            });
            deliver(block, ServiceObject::objectWithState(1, value, nullptr));
        },
        block, true);
}

void ServiceAPIManager::logout(ServiceCompletion block) {
    submit(
        [this, client = identityClient(RequestEffect::Change), block] {
            // The server is told first. If this throws, the rest of the lambda is skipped and the
            // local session is not ended.
            client->logout();
            pf::Dispatcher::mainSync([this, block] {
                GXSessionState::endSession();
                // The completion is handed on, so it hears the result of the guest check and not
                // of the logout itself.
                guestGetToken(block);
            });
        },
        block, true);
}
