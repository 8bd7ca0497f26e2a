#pragma once

#include "platform/ApplicationDelegate.h"
#include "platform/PushService.h"
#include "platform/ViewController.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace pf {

class Window;

// The running application: its delegate, state, windows and icon badge. One per process.
//
// State moves active -> inactive -> background and back; each move calls the delegate in the
// order the phone does (willResignActive, didEnterBackground / willEnterForeground,
// didBecomeActive). On the desktop, hiding or minimising the key window moves to the background,
// showing or restoring it back to active, and quitting terminates.
class Application final : public QObject, private PushServiceDelegate {
    Q_OBJECT
public:
    enum class State { Active, Inactive, Background };
    // The remote-notification kinds of registerForRemoteNotifications (a mask).
    enum NotificationType {
        Badge = PushService::Badge,
        Sound = PushService::Sound,
        Alert = PushService::Alert
    };

    // The delegate is owned by the application.
    explicit Application(std::unique_ptr<ApplicationDelegate> delegate = {}, QObject* parent = nullptr);
    ~Application() override;

    // The one application (nullptr before applicationMain or a test made it).
    static Application* shared();

    ApplicationDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(std::unique_ptr<ApplicationDelegate> delegate);

    // Launches: didFinishLaunching with the options, then active (didBecomeActive). A delegate
    // that answers false leaves the application inactive and launch answers false.
    bool launch(const LaunchOptions& options = {});
    bool isLaunched() const { return _launched; }

    State applicationState() const { return _state; }

    int applicationIconBadgeNumber() const { return _badge; }
    void setApplicationIconBadgeNumber(int number);

    ViewController::StatusBarStyle statusBarStyle() const { return _statusBarStyle; }
    void setStatusBarStyle(ViewController::StatusBarStyle style) { _statusBarStyle = style; }

    // Windows in the order they were made; the first is where dialogs and toasts go, the key
    // window the one last made key.
    QList<Window*> windows() const;
    Window* keyWindow() const { return _keyWindow.data(); }

    // Opens an address outside the application (through URLOpener).
    bool openURL(const QUrl& url);
    bool canOpenURL(const QUrl& url) const;

    // Push registration goes to PushService, whose answers reach the delegate.
    void registerForRemoteNotifications(int types);

    // Entry points of the platform services (and of tests).
    void deliverDeviceToken(const QByteArray& token);
    void deliverRegistrationError(const QString& error);
    void deliverRemoteNotification(const QVariantMap& payload);
    bool deliverOpenURL(const QUrl& url, const QString& sourceApplication = {});

    // How the desktop knows the program: the name its windows are titled with, the installed
    // desktop entry (its id, without ".desktop") that groups them with their launcher, and their
    // icon (a file; empty: the icon theme's icon of the entry's id).
    static void describe(const QString& displayName, const QString& desktopEntry, const QString& iconFile);
    static QString displayName();
    // Restores the key window, raises it and gives it the focus (a click on one of the
    // application's desktop notifications).
    void bringToFront();

    // Whole moves between foreground and background (the desktop's minimise and restore).
    void moveToBackground();
    void moveToForeground();
    void terminate();

    // Single steps of the life cycle.
    void fireWillResignActiveForTesting();
    void fireDidEnterBackgroundForTesting();
    void fireWillEnterForegroundForTesting();
    void fireDidBecomeActiveForTesting();
    void fireWillTerminateForTesting() { terminate(); }

signals:
    void stateChanged(pf::Application::State state);
    void badgeNumberChanged(int number);

private:
    friend class Window;
    void addWindow(Window* window);
    void removeWindow(Window* window);
    void makeKey(Window* window);
    void resignActive();
    void enterBackground();
    void enterForeground();
    void becomeActive();
    // PushServiceDelegate
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token) override;
    void didFailToRegisterForRemoteNotificationsWithError(const QString& error) override;
    void didReceiveRemoteNotification(const QVariantMap& payload, bool applicationActive) override;

    std::unique_ptr<ApplicationDelegate> _delegate;
    State _state = State::Inactive;
    bool _launched = false;
    bool _terminated = false;
    int _badge = 0;
    ViewController::StatusBarStyle _statusBarStyle = ViewController::StatusBarStyle::Default;
    QList<QPointer<Window>> _windows;
    QPointer<Window> _keyWindow;
};

// Runs the application: makes the Qt application (offscreen when there is no display), the
// Application with the delegate from the factory, launches it and runs the event loop.
int applicationMain(int argc, char** argv,
                    const std::function<std::unique_ptr<ApplicationDelegate>()>& delegateFactory);

}  // namespace pf
