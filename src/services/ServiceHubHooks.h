#pragma once

#include <QString>

// What the Thrift call hub asks of the rest of the application: the progress indicator, the toast,
// the automatic login, the device report after a login and push registration. The application sets
// one implementation on ServiceAPIManager; every method does nothing by default, so calls work
// before those parts exist. Every method is called on the main thread.
class ServiceHubHooks {
public:
    virtual ~ServiceHubHooks() = default;

    // Hides the progress indicator, animated.
    virtual void hideProgress() {}
    // Shows a toast with the text.
    virtual void showToast(const QString& text) {}
    // Starts the application's automatic login with the stored account.
    virtual void startAutoLogin() {}
    // Gathers the terminal environment and reports it (ServiceAPIManager::postDeviceInfo).
    virtual void postDeviceInfoZuzOra() {}
    // Registers the device for push.
    virtual void registerAPNS() {}
};
