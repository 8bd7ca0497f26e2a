#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace pf {

class Application;

// Launch options handed to didFinishLaunching.
struct LaunchOptions {
    QVariantMap remoteNotification;  // payload of the push that started the process (empty if none)
    QUrl url;                        // the address the process was started to open (invalid if none)
    QString sourceApplication;
};

// The application's answers to the life cycle. Every method has a default body.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application* app, const LaunchOptions& options) { return true; }
    virtual void willResignActive(Application* app) {}
    virtual void didEnterBackground(Application* app) {}
    virtual void willEnterForeground(Application* app) {}
    virtual void didBecomeActive(Application* app) {}
    virtual void willTerminate(Application* app) {}
    virtual bool openURL(Application* app, const QUrl& url, const QString& sourceApplication) {
        return false;
    }
    virtual void didRegisterForRemoteNotifications(Application* app, const QByteArray& deviceToken) {}
    virtual void didFailToRegisterForRemoteNotifications(Application* app, const QString& error) {}
    virtual void didReceiveRemoteNotification(Application* app, const QVariantMap& payload) {}
};

}  // namespace pf
