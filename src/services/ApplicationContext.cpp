#include "services/ApplicationContext.h"

#include "platform/DataFolder.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "services/DatabaseManager.h"
#include "services/GXBuildManager.h"
#include "services/GXHTTPQueue.h"
#include "services/GXHTTPRequest.h"
#include "services/GXServiceURLs.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceResources.h"
#include "services/TARVELPush.h"

#include <QDir>

#include <atomic>
#include <mutex>

namespace {

std::atomic<ApplicationContext*> g_currentContext{nullptr};
std::mutex g_processContextMutex;

// The user defaults and the keychain are read again from the data folder now in place; the names
// of the secret defaults carry over.
void reopenPlatformStores() {
    const QStringList secureKeys = pf::UserDefaults::standardUserDefaults().secureKeys();
    pf::UserDefaults::resetStandardForTesting();
    pf::Keychain::resetSharedForTesting();
    pf::UserDefaults::standardUserDefaults().setSecureKeys(secureKeys);
}

// A hub on the configuration's addresses and keys; its session token is read from the session
// state at each call.
std::unique_ptr<ServiceAPIManager> makeHub(const QString& serviceIP, const QString& fileServerIP,
                                           ServiceAPIManager::Config::Token token) {
    ServiceAPIManager::Config config;
    config.serviceIP = serviceIP;
    config.fileServerIP = fileServerIP;
    config.zul_at = GXBuildManager::ZULATKey();
    config.zul_dm = GXBuildManager::tarvelProductCode();
    config.token = token;
    config.replyLimit = std::int32_t(GXBuildManager::thriftReplyMaxBytes());
    return std::make_unique<ServiceAPIManager>(std::move(config));
}

}  // namespace

ApplicationContext::ApplicationContext() : ApplicationContext(Settings{}) {}

ApplicationContext::ApplicationContext(Settings settings)
    : _dataFolder(std::move(settings.dataFolder)),
      _configuration(std::move(settings.configuration)),
      _serviceURLs(new GXServiceURLs()),
      _httpDefaultTimeOutSeconds(GXHTTPRequest::kDefaultTimeOutSeconds),
      _httpQueue(new GXHTTPQueue()),
      _push(new TARVELPush()) {
    if (!_dataFolder.isEmpty()) {
        _ownDataFolder = true;
        _previousDataFolder = pf::DataFolder::overridePath();
        pf::DataFolder::setOverridePath(_dataFolder);
        reopenPlatformStores();
    }
    _previous = g_currentContext.exchange(this);
}

ApplicationContext::~ApplicationContext() {
    // The layers' parts and what they lent first: nothing below may reach the layers above while
    // it ends.
    _parts.clear();
    _chatSession = nullptr;
    _chatStore = nullptr;
    _reloginHooks = nullptr;
    _hubHooks = nullptr;
    // Then the owned objects, bottom up.
    _push.reset();
    _database.reset();
    _zulHub.reset();
    _shareHub.reset();
    // Requests end (without their blocks) while the queue is still the context's.
    _httpQueue->cancelAll();
    _httpQueue.reset();
    _serviceURLs.reset();
    _configuration.reset();
    if (unlink() && _ownDataFolder) {
        pf::DataFolder::setOverridePath(_previousDataFolder);
        reopenPlatformStores();
    }
}

bool ApplicationContext::unlink() {
    ApplicationContext* expected = this;
    if (g_currentContext.compare_exchange_strong(expected, _previous)) return true;
    // Ended while a later context is still in place: that one falls back past this one, and to
    // the data folder before this one when it has a folder of its own.
    for (ApplicationContext* later = g_currentContext.load(); later; later = later->_previous) {
        if (later->_previous != this) continue;
        later->_previous = _previous;
        if (later->_ownDataFolder) {
            if (_ownDataFolder) later->_previousDataFolder = _previousDataFolder;
            return false;
        }
        return true;
    }
    return true;
}

ApplicationContext& ApplicationContext::current() {
    if (ApplicationContext* context = g_currentContext.load()) return *context;
    std::lock_guard lock(g_processContextMutex);
    if (ApplicationContext* context = g_currentContext.load()) return *context;
    // The process's own context: it installs itself and, like the objects it holds, is never ended.
    return *new ApplicationContext();
}

ApplicationContext* ApplicationContext::installed() { return g_currentContext.load(); }

GXBuildManager& ApplicationContext::configuration() {
    if (!_configuration)
        _configuration =
            GXBuildManager::fromFile(ServiceResources::pathForResource("configurations", "json"));
    return *_configuration;
}

void ApplicationContext::setConfiguration(std::unique_ptr<GXBuildManager> configuration) {
    _configuration = std::move(configuration);
}

QString ApplicationContext::dataFolder() const {
    return _dataFolder.isEmpty() ? pf::DataFolder::path() : _dataFolder;
}

QString ApplicationContext::documentPath() const {
    const QString base = dataFolder();
    const QString path = (base.isEmpty() ? QDir::tempPath() : base) + "/Documents";
    QDir().mkpath(path);
    return path;
}

GXHTTPQueue& ApplicationContext::httpQueue() { return *_httpQueue; }

QNetworkCookieJar& ApplicationContext::cookieStore() { return _httpQueue->cookieStore(); }

void ApplicationContext::resetHTTPQueue() {
    // The push registration's running post belongs to the old network access.
    _push->cancel();
    _httpQueue->cancelAll();
    _httpQueue.reset(new GXHTTPQueue());
}

ServiceAPIManager& ApplicationContext::shareHub() {
    if (!_shareHub) {
        _shareHub = makeHub(GXBuildManager::ecomServiceIP(), GXBuildManager::ecomFileServerIP(),
                            ServiceAPIManager::Config::Token::Session);
    }
    return *_shareHub;
}

ServiceAPIManager& ApplicationContext::zulHub() {
    if (!_zulHub) {
        _zulHub = makeHub(GXBuildManager::ZULServiceIP(), GXBuildManager::ZULFileServerIP(),
                          ServiceAPIManager::Config::Token::Platform);
    }
    return *_zulHub;
}

void ApplicationContext::resetHubs() {
    _shareHub.reset();
    _zulHub.reset();
}

void ApplicationContext::beginSession(const QString& userCode) {
    if (std::shared_ptr<SessionTicket> ended = _session.begin(userCode)) _httpQueue->cancelSession(*ended);
}

void ApplicationContext::endSession() {
    const std::shared_ptr<SessionTicket> ended = _session.end();
    _httpQueue->cancelSession(*ended);
}

DatabaseManager& ApplicationContext::database() {
    if (!_database)
        _database = std::make_unique<DatabaseManager>(ServiceResources::pathForResource("citys", "sqlite"));
    return *_database;
}

TARVELPush& ApplicationContext::push() { return *_push; }
