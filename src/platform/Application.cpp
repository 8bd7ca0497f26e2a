#include "platform/Application.h"
#include "platform/Bundle.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/Dispatcher.h"
#include "platform/DurableWriter.h"
#include "platform/EndOfRun.h"
#include "platform/EndSignals.h"
#include "platform/Screen.h"
#include "platform/SingleInstance.h"
#include "platform/StartFailure.h"
#include "platform/URLOpener.h"
#include "platform/Window.h"
#include "platform/WindowCapture.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPixmap>

#include <cstdio>

Q_LOGGING_CATEGORY(lcApplication, "campus.platform.application")

namespace pf {

namespace {
Application* g_shared = nullptr;
}

Application::Application(std::unique_ptr<ApplicationDelegate> delegate, QObject* parent)
    : QObject(parent), _delegate(std::move(delegate)) {
    if (g_shared) qCWarning(lcApplication) << "a second application object replaces the first";
    g_shared = this;
    PushService::shared().setDelegate(this);
}

Application::~Application() {
    if (PushService::shared().delegate() == this) PushService::shared().setDelegate(nullptr);
    if (g_shared == this) g_shared = nullptr;
}

Application* Application::shared() { return g_shared; }

void Application::setDelegate(std::unique_ptr<ApplicationDelegate> delegate) {
    _delegate = std::move(delegate);
}

bool Application::launch(const LaunchOptions& options) {
    if (_launched) return true;
    _launched = true;
    _state = State::Inactive;
    const bool ok = _delegate ? _delegate->didFinishLaunching(this, options) : true;
    // A delegate that refuses the launch leaves the application inactive.
    if (!ok) return false;
    becomeActive();
    return true;
}

void Application::setApplicationIconBadgeNumber(int number) {
    number = qMax(0, number);
    if (number == _badge) return;
    _badge = number;
    emit badgeNumberChanged(number);
}

QList<Window*> Application::windows() const {
    QList<Window*> out;
    for (const auto& w : _windows)
        if (w) out.append(w.data());
    return out;
}

void Application::addWindow(Window* window) {
    if (!_windows.contains(window)) _windows.append(window);
}

void Application::removeWindow(Window* window) {
    _windows.removeAll(QPointer<Window>(window));
    _windows.removeAll(QPointer<Window>());
}

void Application::makeKey(Window* window) {
    addWindow(window);
    _keyWindow = window;
}

bool Application::canOpenURL(const QUrl& url) const { return URLOpener::shared().canOpenURL(url); }

bool Application::openURL(const QUrl& url) { return URLOpener::shared().openURL(url); }

void Application::registerForRemoteNotifications(int types) {
    PushService::shared().setDelegate(this);
    PushService::shared().registerForRemoteNotificationTypes(types);
}

void Application::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token) {
    deliverDeviceToken(token);
}

void Application::didFailToRegisterForRemoteNotificationsWithError(const QString& error) {
    deliverRegistrationError(error);
}

void Application::didReceiveRemoteNotification(const QVariantMap& payload, bool) {
    // The delegate tells an opened notification from one arriving in use by applicationState().
    deliverRemoteNotification(payload);
}

void Application::deliverDeviceToken(const QByteArray& token) {
    if (_delegate) _delegate->didRegisterForRemoteNotifications(this, token);
}

void Application::deliverRegistrationError(const QString& error) {
    if (_delegate) _delegate->didFailToRegisterForRemoteNotifications(this, error);
}

void Application::deliverRemoteNotification(const QVariantMap& payload) {
    if (_delegate) _delegate->didReceiveRemoteNotification(this, payload);
}

bool Application::deliverOpenURL(const QUrl& url, const QString& sourceApplication) {
    return _delegate ? _delegate->openURL(this, url, sourceApplication) : false;
}

void Application::resignActive() {
    if (_state != State::Active || _terminated) return;
    if (_delegate) _delegate->willResignActive(this);
    _state = State::Inactive;
    emit stateChanged(_state);
}

void Application::enterBackground() {
    if (_state != State::Inactive || _terminated) return;
    _state = State::Background;
    if (_delegate) _delegate->didEnterBackground(this);
    emit stateChanged(_state);
}

void Application::enterForeground() {
    if (_state != State::Background || _terminated) return;
    if (_delegate) _delegate->willEnterForeground(this);
    _state = State::Inactive;
    emit stateChanged(_state);
}

void Application::becomeActive() {
    if (_state != State::Inactive || _terminated) return;
    _state = State::Active;
    if (_delegate) _delegate->didBecomeActive(this);
    emit stateChanged(_state);
}

void Application::moveToBackground() {
    resignActive();
    enterBackground();
}

void Application::moveToForeground() {
    enterForeground();
    becomeActive();
}

void Application::terminate() {
    if (_terminated) return;
    if (_delegate) _delegate->willTerminate(this);
    _terminated = true;
}

namespace {

// The icon of a file, read by the reader of its own format (a .png by Qt's own PNG reader): an icon
// made from the file name asks every image format plugin whether it reads the file, which loads
// them all (GIF, ICO, JPEG and the JPEG library) before the first frame. A file its own reader
// cannot read is left to Qt's detection.
QIcon iconOfFile(const QString& file) {
    QImageReader reader(file, QFileInfo(file).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QImage pixels = reader.read();
    return pixels.isNull() ? QIcon(file) : QIcon(QPixmap::fromImage(pixels));
}

}  // namespace

void Application::describe(const QString& displayName, const QString& desktopEntry, const QString& iconFile) {
    QGuiApplication::setApplicationDisplayName(displayName);
    QGuiApplication::setDesktopFileName(desktopEntry);
    QGuiApplication::setWindowIcon(iconFile.isEmpty() ? QIcon::fromTheme(desktopEntry)
                                                      : iconOfFile(iconFile));
}

QString Application::displayName() { return QGuiApplication::applicationDisplayName(); }

void Application::bringToFront() {
    Window* window = keyWindow();
    if (!window) return;
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

void Application::fireWillResignActiveForTesting() { resignActive(); }

void Application::fireDidEnterBackgroundForTesting() { enterBackground(); }

void Application::fireWillEnterForegroundForTesting() { enterForeground(); }

void Application::fireDidBecomeActiveForTesting() { becomeActive(); }

namespace {

// The window draws at the phone's scale, 2 pixels a point, so half points are whole pixels (a
// half-point line at a view's edge is a pixel row of that view): Qt doubles the desktop's own
// scale. A scale the user or the desktop set (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, GDK_SCALE)
// is kept, and the offscreen platform keeps 1 (pictures of the window are drawn at scale 2 anyway).
// Answers whether it set the scale.
bool useDeviceScale() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal")) return false;
    for (const char* set : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "GDK_SCALE"})
        if (!qEnvironmentVariableIsEmpty(set)) return false;
    return qputenv("QT_SCALE_FACTOR", QByteArray::number(Screen::kScale));
}

}  // namespace

namespace {

// When no frame is painted (no display answers), the modules are checked this long after the launch.
constexpr int kModuleCheckLatestMs = 1000;

// The modules the start loads are checked once its first frame is out, two turns of the loop later
// (a start measured at its first frame has ended by then), at the latest kModuleCheckLatestMs after
// the launch: the frame waits for none of them. Both roads to a password come after the check: the
// login screen follows the splash, and the automatic login follows the answer to the splash's
// request, which goes out at the first paint; should a password be encrypted or decrypted first
// all the same, that use runs the check (Bundle::resolveInModule). A module that does not load
// ends the loop.
void checkModulesOnceTheFrameIsOut(Application& app) {
    Bundle::setModulesFailedHandler([] { QCoreApplication::exit(StartFailure::kExitCode); });
    const auto check = [] {
        if (!Bundle::modulesChecked()) Bundle::modulesThatDoNotLoad();
    };
    if (Window* window = app.keyWindow()) {
        WindowCapture::afterFirstPaint(window, 0, [check, &app] {
            Dispatcher::main([check, &app] { Clock::shared().schedule(0, check, &app); }, &app);
        });
    }
    Clock::shared().schedule(kModuleCheckLatestMs, check, &app);
}

}  // namespace

int applicationMain(int argc, char** argv,
                    const std::function<std::unique_ptr<ApplicationDelegate>()>& delegateFactory) {
    const bool noDisplay =
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (noDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool scaled = useDeviceScale();
    // Asked by the web engine of remote pages before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qtApp(argc, argv);
    // The quit begins the end (first of all that its signal runs): what the end waits for, the
    // stores' flushes and the chat server's answer, shares one deadline.
    QObject::connect(&qtApp, &QCoreApplication::aboutToQuit, [] { EndOfRun::begin(); });
    // Read by Qt as the application started; programs this one starts (a browser) keep their own.
    if (scaled) qunsetenv("QT_SCALE_FACTOR");
    // An installation without its resources, pictures or modules says so in its window and ends,
    // instead of showing blank pictures or running without a part.
    const QString missing = Bundle::missingResources();
    if (!missing.isEmpty()) return StartFailure::report(missing);
    // One process per home: a second launch brings the running window to the front and ends.
    SingleInstance instance(DataFolder::path());
    if (instance.claim() == SingleInstance::Claim::Running) {
        const bool shown = instance.activateRunning(5000);
        std::fprintf(shown ? stdout : stderr,
                     shown ? "Already running on this home: its window was brought to the front\n"
                           : "Already running on this home, but it did not answer\n");
        return shown ? 0 : 1;
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stdout, "No display: running on the offscreen platform\n");
        std::fflush(stdout);
    }

    int result = 0;
    {
        Application app(delegateFactory ? delegateFactory() : nullptr);
        LaunchOptions options;
        // An address among the arguments is the one the process was started to open.
        const QStringList args = QCoreApplication::arguments();
        for (int i = 1; i < args.size(); ++i) {
            const QUrl url(args.at(i));
            if (args.at(i).contains(QLatin1String("://")) && url.isValid()) {
                options.url = url;
                break;
            }
        }
        QObject::connect(&qtApp, &QCoreApplication::aboutToQuit, &app, [&app] { app.terminate(); });
        // A logout or shutdown of the desktop, Ctrl-C or a closed terminal end the program through the
        // same quit as its window's close: the chat stream is closed, not cut, and the stores flushed.
        // The end's one deadline runs from the signal.
        EndSignals endSignals([](int) {
            EndOfRun::begin();
            QCoreApplication::quit();
        });
        QObject::connect(&instance, &SingleInstance::activationRequested, &app, [&app] {
            Window* window = app.keyWindow();
            if (!window) return;
            window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            window->show();
            window->raise();
            window->activateWindow();
        });
        // A refused launch ends the process: the delegate has said why.
        if (!app.launch(options)) return 1;
        checkModulesOnceTheFrameIsOut(app);
        result = qtApp.exec();
        // The student's files written off the window's thread reach the disk before the end, within
        // the end's one deadline (a disk that does not answer does not keep the program).
        DurableWriter::flushAllForTheEnd();
        Dispatcher::drainBackground();
    }
    // A module the start loads that does not load, found once the first frame was out: said in a
    // window of its own once the application's has gone, as a missing module is.
    Bundle::setModulesFailedHandler({});
    if (Bundle::modulesChecked() && !Bundle::modulesThatDoNotLoad().isEmpty())
        return StartFailure::report(Bundle::modulesThatDoNotLoad());
    return result;
}

}  // namespace pf

#include "moc_Application.cpp"
