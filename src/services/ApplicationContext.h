#pragma once

#include "services/SessionGeneration.h"

#include <QString>

#include <map>
#include <memory>
#include <typeindex>

class ChatSessionAccess;
class ChatStoreAccess;
class DatabaseManager;
class GXBuildManager;
class GXHTTPQueue;
class GXServiceURLs;
class QNetworkCookieJar;
class ReloginHooks;
class ServiceAPIManager;
class ServiceHubHooks;
class TARVELPush;

// The one application context: it owns the service layer's shared objects, in the order they
// depend on each other, and ends them in the reverse order. The named accessors
// (GXBuildManager::sharedManager, GXHTTPQueue::shared, ServiceAPIManager::shareManager and
// zulManager, DatabaseManager::sharedDataManagerInstance, TARVELPush::sharedPush,
// GXServiceURLs::sharedServiceURL, GXFileManager's folders, the hooks of ServiceAccess and
// ServiceAPIManager) are thin forwards to current().
//
// A context installs itself as the current one when it is made and puts the one before it back
// when it ends, so a test builds its own context (test configuration, a temporary data folder,
// loopback addresses) and leaves nothing behind. When nobody made one, current() makes the
// process's own context on first use (with the resource configuration and the platform's data
// folder); like the objects it holds, that one lives until the process ends.
//
// The session state (GXSessionState) keeps its values in the user defaults and the keychain of
// the data folder and in this context's cookie store; a context with a data folder of its own
// therefore starts with an empty session. The chat store and the chat session live above this
// layer: the shell builds them and registers them here through ChatStoreAccess and
// ChatSessionAccess; the context does not own them and forgets them before its own objects end.
//
// Main thread only, except current() and the hooks, which the Thrift hub's worker also reads.
class ApplicationContext final {
public:
    struct Settings {
        // The build configuration; nullptr reads the resource "configurations" on first use.
        std::unique_ptr<GXBuildManager> configuration;
        // The private data folder (user defaults, keychain file, documents with the file cache);
        // empty: the platform's application data folder. A folder of its own also gives the
        // context fresh user defaults and keychain read from it; the ones before come back when
        // the context ends.
        QString dataFolder;
    };

    ApplicationContext();
    explicit ApplicationContext(Settings settings);
    ~ApplicationContext();
    ApplicationContext(const ApplicationContext&) = delete;
    ApplicationContext& operator=(const ApplicationContext&) = delete;

    // The current context; makes the process's own when there is none.
    static ApplicationContext& current();
    // The current context, or nullptr when none was made yet (never makes one).
    static ApplicationContext* installed();

    // The build configuration; read from the resource when none was given or it was dropped.
    GXBuildManager& configuration();
    // Replaces the configuration; nullptr makes the next configuration() read the resource again.
    // The hubs already made keep the addresses they were made with.
    void setConfiguration(std::unique_ptr<GXBuildManager> configuration);

    // The data folder: the one given, else the platform's.
    QString dataFolder() const;
    // "Documents" in the data folder (the temporary folder's when there is no data folder);
    // created when missing.
    QString documentPath() const;

    // The HTTP queue with its network access and cookie store.
    GXHTTPQueue& httpQueue();
    QNetworkCookieJar& cookieStore();
    // Cancels every request and starts a new queue with an empty cookie store.
    void resetHTTPQueue();
    // The time-out a new HTTP request starts with, in seconds.
    double httpDefaultTimeOutSeconds() const { return _httpDefaultTimeOutSeconds; }
    void setHTTPDefaultTimeOutSeconds(double seconds) { _httpDefaultTimeOutSeconds = seconds; }

    GXServiceURLs& serviceURLs() { return *_serviceURLs; }

    // The Thrift hubs, made on first use from the configuration (see ServiceAPIManager).
    ServiceAPIManager& shareHub();
    ServiceAPIManager& zulHub();
    // Drops both hubs; the next access makes them again from the configuration.
    void resetHubs();

    // The signed-in user's generations of work (see SessionGeneration).
    SessionGeneration& session() { return _session; }
    // A login as userCode: a login as another user than the running generation's first ends that
    // generation (as endSession does).
    void beginSession(const QString& userCode);
    // A logout, before anything else of it: the running generation ends, its HTTP requests and
    // Thrift calls are stopped on the wire and no answer of theirs reaches a callback.
    void endSession();

    // The district and school database, opened on first use.
    DatabaseManager& database();

    // The push registration.
    TARVELPush& push();

    // What the layers above lend the services (not owned; nullptr when none).
    ServiceHubHooks* hubHooks() const { return _hubHooks; }
    void setHubHooks(ServiceHubHooks* hooks) { _hubHooks = hooks; }
    ReloginHooks* reloginHooks() const { return _reloginHooks; }
    void setReloginHooks(ReloginHooks* hooks) { _reloginHooks = hooks; }
    ChatStoreAccess* chatStore() const { return _chatStore; }
    void setChatStore(ChatStoreAccess* store) { _chatStore = store; }
    ChatSessionAccess* chatSession() const { return _chatSession; }
    void setChatSession(ChatSessionAccess* session) { _chatSession = session; }

    // A part of a layer above that belongs to the context (the chat layer's table of the parts the
    // shell lends the chat screens, for one): made empty on first use, ended before the context's
    // own objects. T is default-constructible.
    template <class T>
    T& part() {
        std::unique_ptr<PartBase>& slot = _parts[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Part<T>>();
        return static_cast<Part<T>&>(*slot).value;
    }

private:
    struct PartBase {
        virtual ~PartBase() = default;
    };
    template <class T>
    struct Part final : PartBase {
        T value{};
    };

    // Takes this context out of the chain of current ones; false when a later context keeps the
    // data folder in place.
    bool unlink();

    ApplicationContext* _previous = nullptr;
    // The data folder binding comes first and ends last: the user defaults, the keychain and the
    // file cache of everything below live in it.
    QString _dataFolder;
    QString _previousDataFolder;
    bool _ownDataFolder = false;

    SessionGeneration _session;

    // Owned, in dependency order (each may use the ones above it; they end bottom up).
    std::unique_ptr<GXBuildManager> _configuration;
    std::unique_ptr<GXServiceURLs> _serviceURLs;
    double _httpDefaultTimeOutSeconds;
    // The network access and the cookie store; requests, push and the session state use it.
    std::unique_ptr<GXHTTPQueue> _httpQueue;
    // Made on first use from the configuration.
    std::unique_ptr<ServiceAPIManager> _shareHub;
    std::unique_ptr<ServiceAPIManager> _zulHub;
    std::unique_ptr<DatabaseManager> _database;
    // Posts through the queue's network access, so it ends before the queue.
    std::unique_ptr<TARVELPush> _push;

    // Lent by the layers above; forgotten first.
    ServiceHubHooks* _hubHooks = nullptr;
    ReloginHooks* _reloginHooks = nullptr;
    ChatStoreAccess* _chatStore = nullptr;
    ChatSessionAccess* _chatSession = nullptr;
    std::map<std::type_index, std::unique_ptr<PartBase>> _parts;
};
