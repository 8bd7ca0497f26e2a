// The launch, the splash screen and its downloadable picture, cache trimming, the terminal
// registration and the device reports.
#include "app/AppDelegate.h"

#include "app/GXFeatureScreens.h"
#include "app/GXServiceHooks.h"
#include "app/GXSplashController.h"
#include "app/GXSysNotice.h"
#include "app/GXTabBar.h"
#include "app/GXTabBarController.h"
#include "app/GXUpgrade.h"
#include "app/ShellDefaults.h"
#include "app/ShellService.h"
#include "campus/GradeService.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatMediaSender.h"
#include "chat/GXChatOutbox.h"
#include "chat/GXChatServices.h"
#include "chat/GXChatStore.h"
#include "chat/GXXMPPChatSession.h"
#include "home/MainManager.h"
#include "kit/GXThemeManager.h"
#include "kit/ScreenMetrics.h"
#include "kit/ViewFading.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Bundle.h"
#include "platform/DeviceInfo.h"
#include "platform/ImageView.h"
#include "platform/LocalNotification.h"
#include "platform/PushService.h"
#include "platform/Reachability.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "platform/WindowCapture.h"
#include "services/ApplicationContext.h"
#include "services/DatabaseManager.h"
#include "services/GXBuildManager.h"
#include "services/GXCrypto.h"
#include "services/GXFileManager.h"
#include "services/GXServiceURLs.h"
#include "services/GXUUIDManager.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceAccess.h"
#include "session/GXUserCenterModel.h"
#include "sharing/ShareHandler.h"
#include "sharing/ShareManager.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cstdio>
#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcAppShell, "campus.app.shell")

const char AppDelegate::kMissingPasswordKeyMessage[] =
    "Cannot start: the setting \"passwordaeskey\" of the build configuration is missing or malformed "
    "(it must be one text of 1 to 32 bytes, not blank).";

namespace {

// The cached splash picture of an address: documents folder + "/" + its cache name; empty when the
// address gives no usable name.
QString flashFilePath(const QUrl& url) {
    const QString name = GXFileManager::fileNameFromURL(url);
    return name.isEmpty() ? QString() : GXFileManager::documentPath() + QLatin1Char('/') + name;
}

bool isUsableText(const QVariant& value) {
    return value.isValid() && !value.isNull() && !value.toString().isEmpty();
}

// How the desktop knows the program: the display name its window is titled with and its
// notifications are signed with, the installed desktop entry that groups the window with its
// launcher, and the program's icon (installed beside it or the build's, else the icon theme's by
// the entry's id).
void describeApplication() {
    const QString id = QStringLiteral(CAMPUS_APP_ID);
    const QString icon = pf::Bundle::iconFile(id, 128);
    const QString name = QString::fromUtf8(AppDelegate::kDisplayName);
    pf::Application::describe(name, id, icon);
    pf::LocalNotificationCenter::shared().setApplication(name, icon.isEmpty() ? id : icon, id);
}

}  // namespace

AppDelegate::AppDelegate()
    : _hooks(std::make_unique<GXServiceHooks>(this)),
      _chatSession(std::make_unique<GXXMPPChatSession>(this)) {}

AppDelegate::~AppDelegate() {
    // Its delayed calls, timers and requests are tied to it and end with it; so does the hold on
    // the defaults' writes of its launch.
    if (_holdsDefaultsWrites) defaults().releaseWrites();
    if (&ServiceAccess::reloginHooks() == _hooks.get()) ServiceAccess::setReloginHooks(nullptr);
    if (&ServiceAPIManager::hooks() == _hooks.get()) ServiceAPIManager::setHooks(nullptr);
    if (GradeService::shareInstance().delegate() == this) GradeService::shareInstance().setDelegate(nullptr);
    TARVELPush::sharedPush().setDelegate(nullptr);
    if (GXAppContext::shared() == this) GXAppContext::setShared(nullptr);
    GXUserCenterModel::setCurrentSource(nullptr);
    GXShortCutView::setDefaultDelegate(nullptr);
    if (_chatStore) DatabaseManager::setChatStore(nullptr);
    if (ApplicationContext* context = ApplicationContext::installed();
        context && context->chatSession() == _chatSession.get()) {
        context->setChatSession(nullptr);
    }
    if (GXChatServices::shared().store == _chatStore.get()) GXChatServices::shared() = GXChatServices{};
    pf::Reachability::shared().stopNotifier();
    // The controllers go while their views still stand in the window: their destructors let go of
    // delegates and observers on those views (the tab bar controller takes its view along).
    delete _tabBarCtrl.data();
    _window.reset();
}

AppDelegate* AppDelegate::app() {
    pf::Application* application = pf::Application::shared();
    return application ? dynamic_cast<AppDelegate*>(application->delegate()) : nullptr;
}

pf::Clock::TimerId AppDelegate::after(qint64 ms, std::function<void()> fn) {
    return pf::Clock::shared().schedule(ms, std::move(fn), this);
}

// --- launch ----------------------------------------------------------------------------------------

bool AppDelegate::didFinishLaunching(pf::Application* application, const pf::LaunchOptions& options) {
    // The application context owns the service layer's objects; a test may have put its own in
    // place already. The chat session is the shell's and is lent to it.
    if (!ApplicationContext::installed()) _context = std::make_unique<ApplicationContext>();
    ApplicationContext::current().setChatSession(_chatSession.get());
    // The stored password is encrypted with the configured key: without a usable one the
    // application does not start, rather than store the password under a zero or cut key.
    if (!GXBuildManager::isPasswordAESKeyValid(GXBuildManager::passwordAESKey())) {
        qCCritical(lcAppShell).noquote() << kMissingPasswordKeyMessage;
        std::fprintf(stderr, "%s\n", kMissingPasswordKeyMessage);
        return false;
    }
    // Nothing the launch changes in the defaults is written to disk before the first frame is
    // painted: a first start of a version writes its flags, and a home from before the secure
    // names moves their values to the keychain, each write a sync to the disk that waits for the
    // disk's other writers. The changes take effect at once; they are written shortly after the
    // first paint (or after a short wait should no paint come), and at the latest when the
    // application quits.
    defaults().holdWrites();
    _holdsDefaultsWrites = true;
    // The secret defaults live in the keychain before anything reads them; the service layers
    // reach the shell through its hooks; the link router knows every folder's screens.
    ServiceAccess::setUp();
    ServiceAccess::setReloginHooks(_hooks.get());
    ServiceAPIManager::setHooks(_hooks.get());
    GXAppContext::setShared(this);
    // Screens of the user centre change counts of the current user's model in place.
    GXUserCenterModel::setCurrentSource([this] { return _modelUser.get(); });
    GXShortCutView::setDefaultDelegate(this);
    GXFeatureScreens::registerAll();

    clearLastUserAfterUpgrade();

    if (!options.remoteNotification.isEmpty()) _launchDictionary = options.remoteNotification;
    if (options.url.isValid()) _lanuchFromPlatform = true;

    MainManager::checkDataVersion();
    ShareManager::registerShareServiceWithDelegate(&ShareHandler::sharedInstance());
    clearPlaneData();

    _canTip = true;
    clearCacheFile();
    GXFileManager::createAllPath();
    // What a download cut short by the end of the last run left goes, off the window's thread.
    GXFileManager::removeCutDownloadsSoon();

    auto& store = defaults();
    if (!store.objectForKey("IsTermReg").isValid()) store.setObject(QStringLiteral("0"), "IsTermReg");
    if (!store.objectForKey("voiceMode").isValid()) store.setBool(true, "voiceMode");
    if (!store.objectForKey("vibratingMode").isValid()) store.setBool(false, "vibratingMode");
    if (!store.objectForKey("sharetodynamic").isValid())
        store.setObject(QStringLiteral("1"), "sharetodynamic");

    _modelUser.reset();
    if (hasStoredLogin() && !_lanuchFromPlatform) _isAutoLoging = true;

    pf::Analytics::shared().startWithAppKey(GXBuildManager::umengAppID(), 0,
                                            GXBuildManager::umengChannelID());

    describeApplication();
    // A click on a chat message's desktop notification opens its conversation.
    pf::LocalNotificationCenter::shared().setActivationHandler(
        [self = QPointer<AppDelegate>(this)](const QString& thread) {
            if (self) self->openConversationFromNotification(thread);
        });
    _window = std::make_unique<pf::Window>(pf::Screen::mainScreen().bounds());
    _window->setWindowTitle(pf::Application::displayName());
    _window->setBackgroundColor(GXThemeManager::themeColor());
    auto* splash = new GXSplashController();
    splash->setDelegate(this);
    _window->setRootViewController(splash);
    _window->makeKeyAndVisible();

    _tabBarCtrl = new GXTabBarController(this);
    if (application) application->setStatusBarStyle(pf::ViewController::StatusBarStyle::BlackOpaque);

    // The splash request goes out once the first frame is painted (or after a short wait should no
    // paint come): the frame waits for no peer, nor for the network stack's threads and a reply
    // handled before it.
    afterFirstPaint(0, [this] { checkSplash(); });

    if (store.dataForKey("pushtoken").isEmpty() && !_isAutoLoging) registerAPNS();

    if (application) application->setApplicationIconBadgeNumber(0);
    // The system's network backend (GLib and D-Bus modules) is not needed for the splash: it is
    // loaded shortly after the first frame is painted, or after a short wait should no paint come.
    pf::Reachability::shared().startNotifier(pf::Reachability::SystemBackend::Later);
    // The held defaults are written at the same moment, once the frame is out.
    afterFirstPaint(kSystemNetworkBackendAfterPaintMs, [this] {
        pf::Reachability::shared().loadSystemBackend();
        releaseDefaultsWrites();
    });
    // What the clearing left is brought within the picture caches' limit once the frame is out, so
    // that the limit holds from one run to the next: a second scan of both folders that the first
    // frame does not wait for. A download into them before then scans its folder itself.
    afterFirstPaint(kSystemNetworkBackendAfterPaintMs, [] { GXFileManager::keepCachesWithinLimit(); });

    after(kTerminalRegistrationDelayMs, [this] { registerTerminal(); });

    GradeService::shareInstance().setDelegate(this);
    return true;
}

void AppDelegate::releaseDefaultsWrites() {
    if (!_holdsDefaultsWrites) return;
    _holdsDefaultsWrites = false;
    if (!defaults().releaseWrites()) qCWarning(lcAppShell) << "the launch's defaults could not be written";
}

void AppDelegate::clearLastUserAfterUpgrade() {
    auto& store = defaults();
    if (store.boolForKey("clearlastuser")) return;
    store.setBool(false, "upgradeskipped");
    for (const char* key : {"lastversion", "username", "loingName", "logintype", "zulusername", "password",
                            "hexdrumquiltmarble", "autologinpassword", "chatkey", "tokenfromplatform"}) {
        store.removeObjectForKey(QString::fromLatin1(key));
    }
    store.setBool(true, "clearlastuser");
    store.synchronize();
}

void AppDelegate::clearPlaneData() {
    auto& store = defaults();
    store.removeObjectForKey("planes");
    store.removeObjectForKey("isrecvplane");
    store.synchronize();
}

void AppDelegate::clearCacheFile() {
    auto& store = defaults();
    const quint64 size = folderSize(GXFileManager::pathForFileCache());
    const double now = pf::Clock::shared().wallSeconds();
    const double last = store.doubleForKey("lastclearfilecache");
    if (size > kFileCacheLimit) {
        GXFileManager::clearFileCache();
        store.setDouble(now, "lastclearfilecache");
    } else if (last <= 0) {
        store.setDouble(now, "lastclearfilecache");
    } else if (now - last > kFileCacheMaxAgeSeconds) {
        GXFileManager::clearFileCache();
        store.setDouble(now, "lastclearfilecache");
    }
    if (folderSize(GXFileManager::pathForHead()) > kHeadCacheLimit) GXFileManager::clearHeadCache();
}

quint64 AppDelegate::folderSize(const QString& path) {
    quint64 total = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += static_cast<quint64>(it.fileInfo().size());
    }
    return total;
}

QString AppDelegate::applicationDocumentsDirectory() { return GXFileManager::documentPath(); }

// --- splash and hand-over ----------------------------------------------------------------------------

void AppDelegate::splashWillFinish(GXSplashController*) {
    _window->setRootViewController(_tabBarCtrl);
    showLastFlash();

    const QRectF bounds = _window->bounds();
    auto* bar = new GXTabBar(QRectF(0, bounds.height() - ScreenMetrics::kTabBarHeight, bounds.width(),
                                    ScreenMetrics::kTabBarHeight));
    _tabbar = bar;
    bar->setDelegate(this);
    _tabBarCtrl->view()->addSubview(bar);
    bar->itemMain()->didButtonClicked();
    configTabViewControllers();
}

void AppDelegate::showLastFlash() {
    const QString stored = defaults().stringForKey("flashimageurl");
    pf::Image image;
    const QUrl url(stored);
    // A picture kept from a web address, plain or secure.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        const QString path = flashFilePath(url);
        if (!path.isEmpty()) image = pf::Image::fromFile(path);
        if (image.isNull() && url.isValid()) after(kFlashRetryDelayMs, [this, url] { downloadFlash(url); });
    }
    showFlashImage(image);
}

void AppDelegate::showFlashImage(const pf::Image& image) {
    if (!image.isNull()) {
        auto* view = new pf::ImageView(_window->bounds());
        view->setImage(image);
        view->setTag(kFlashImageTag);
        _window->addSubview(view);
    }
    if (_lanuchFromPlatform) {
        after(kSplashFadeAfterFailureMs, [this] { disappearSplash(); });
    } else {
        autoLogin(false);
    }
    if (!_isAutoLoging) after(kSplashFadeWithoutLoginMs, [this] { disappearSplash(); });
}

void AppDelegate::disappearSplash(pf::View* view) {
    if (!view && _window) view = _window->viewWithTag(kFlashImageTag);
    if (!view) {
        finishSplash();
        return;
    }
    QPointer<AppDelegate> self(this);
    ViewFading::fadeOutAndDelete(view, kSplashFadeSeconds, 0, [self] {
        if (self) self->finishSplash();
    });
}

void AppDelegate::finishSplash() {
    GXSysNotice::start();
    GXUpgrade::check();
    // The tabs stand: what the chat store found at the hand-over can be read now.
    _tabsStand = true;
    showChatStoreWords();
}

void AppDelegate::afterFirstPaint(int delayMs, std::function<void()> work) {
    auto once = std::make_shared<std::function<void()>>(std::move(work));
    const auto run = [once] {
        if (*once) std::exchange(*once, nullptr)();
    };
    pf::WindowCapture::afterFirstPaint(_window.get(), delayMs, run);
    after(kSystemNetworkBackendLatestMs, run);
}

void AppDelegate::checkSplash() {
    ShellService::latestSplash(
        this, kSplashRequestTimeOut, [this](QString path, const ServiceFailure& failure) {
            if (failure) return;
            auto& store = defaults();
            const QString stored = store.stringForKey("flashimageurl");
            if (path.isEmpty()) {
                // The server has no splash picture any more.
                store.removeObjectForKey("flashimageurl");
                const QString cached = stored.isEmpty() ? QString() : flashFilePath(QUrl(stored));
                if (!cached.isEmpty() && QFile::exists(cached)) QFile::remove(cached);
                return;
            }
            if (path == stored) return;
            const QUrl url(path);
            const QString destination = flashFilePath(url);
            if (!url.isValid() || url.scheme().isEmpty() || destination.isEmpty()) return;
            GXFileManager::download(url, destination, kSplashDownloadTimeOut, this,
                                    [path](const ServiceFailure& downloaded) {
                                        if (downloaded) return;
                                        defaults().setObject(path, "flashimageurl");
                                        defaults().synchronize();
                                    });
        });
}

void AppDelegate::downloadFlash(const QUrl& url) {
    const QString destination = flashFilePath(url);
    if (destination.isEmpty()) return;
    GXFileManager::download(url, destination, GXFileManager::timeoutSeconds(), nullptr, nullptr);
}

// --- terminal registration and device reports --------------------------------------------------------

void AppDelegate::registerTerminal() {
    if (defaults().stringForKey("IsTermReg") != QLatin1String("0")) return;
    const auto& device = pf::DeviceInfo::shared();
    const ShellService::Device terminal{platformString(), device.bundleVersion(), device.systemVersion(),
                                        GXUUIDManager::sharedUUID()};
    ShellService::registerTerminal(this, terminal, [](QVariantMap data, const ServiceFailure& failure) {
        if (failure) return;
        auto& store = defaults();
        const QVariant isUserReg = data.value(QStringLiteral("isUserReg"));
        if (isUsableText(isUserReg)) store.setObject(isUserReg.toString(), "hasIMEI");
        const QVariant isTermReg = data.value(QStringLiteral("isTermReg"));
        if (isUsableText(isTermReg)) store.setObject(isTermReg.toString(), "IsTermReg");
        store.synchronize();
    });
}

void AppDelegate::postDeviceInfo() {
    const auto& device = pf::DeviceInfo::shared();
    ShellService::DeviceReport report;
    report.mobileOperator = mobileOperator();
    const auto status = pf::Reachability::shared().statusForHostName(
        QString::fromLatin1(ScreenMetrics::kReachabilityProbeHost));
    report.net = QString("");
    if (status == pf::Reachability::NetworkStatus::ReachableViaWiFi) report.net = QStringLiteral("WIFI");
    if (status == pf::Reachability::NetworkStatus::ReachableViaWWAN) report.net = QStringLiteral("3G");
    const QSizeF screen = device.screenSize();
    const int scale = static_cast<int>(device.screenScale());
    report.resolution = QStringLiteral("%1x%2")
                            .arg(static_cast<int>(screen.width() * scale))
                            .arg(static_cast<int>(screen.height() * scale));
    report.device = platformString();
    report.os = device.systemVersion();
    report.numVersion = device.bundleVersion();
    ShellService::reportDevice(report);
}

void AppDelegate::postDeviceInfoZuzOra() {
    const auto& device = pf::DeviceInfo::shared();
    const QString model = platformString();
    const QSizeF screen = device.screenSize();
    ShellService::TerminalEnvironment environment;
    environment.deviceType = (model.isNull() || model.contains(QLatin1String("iPad"))) ? 2 : 3;
    environment.model = model;
    environment.screenWidth =
        static_cast<qint32>(static_cast<quint32>(screen.width() * device.screenScale()));
    environment.screenHeight =
        static_cast<qint32>(static_cast<quint32>(screen.height() * device.screenScale()));
    environment.os = device.systemVersion();
    environment.clientVersion = device.bundleVersion();
    environment.cellular = pf::Reachability::shared().currentReachabilityStatus() ==
                           pf::Reachability::NetworkStatus::ReachableViaWWAN;
    environment.deviceId = GXCrypto::md5(GXCrypto::macaddress());
    environment.pushToken = QString::fromLatin1(defaults().dataForKey("pushtoken").toHex());
    ShellService::reportTerminal(environment);
}

QString AppDelegate::platform() { return pf::DeviceInfo::shared().machineName(); }

QString AppDelegate::platformString() {
    static const QHash<QString, QString> kNames{
        {"iPhone1,1", "iPhone 1G"},   {"iPhone1,2", "iPhone 3G"},   {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},    {"iPod1,1", "iPod Touch 1G"}, {"iPod2,1", "iPod Touch 2G"},
        {"iPod3,1", "iPod Touch 3G"}, {"iPod4,1", "iPod Touch 4G"}, {"iPad1,1", "iPad"},
        {"i386", "Simulator"},
    };
    const QString machine = platform();
    return kNames.value(machine, machine);
}

QString AppDelegate::mobileOperator() {
    const QString carrier = pf::DeviceInfo::shared().carrierName();
    if (carrier.contains(QStringLiteral("联通"))) return QStringLiteral("中国联通");
    if (carrier.contains(QStringLiteral("移动"))) return QStringLiteral("中国移动");
    if (carrier.contains(QStringLiteral("电信"))) return QStringLiteral("中国电信");
    return QString("");
}

#include "moc_AppDelegate.cpp"
