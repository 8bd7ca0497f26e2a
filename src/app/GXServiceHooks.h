#pragma once

#include "services/ReloginHooks.h"
#include "services/ServiceHubHooks.h"

class AppDelegate;

// What the HTTP layer's re-login and the Thrift hub ask of the shell, answered by the application
// delegate.
class GXServiceHooks final : public ReloginHooks, public ServiceHubHooks {
public:
    explicit GXServiceHooks(AppDelegate* app) : _app(app) {}

    // ReloginHooks
    void renewChatSession(const QString& chatKey) override;
    void setRefreshTable(bool refresh) override;
    void registerAPNS() override;
    void thriftLogin(std::function<void(int state, const QString& sessionToken)> done) override;
    void showLoginController() override;

    // ServiceHubHooks
    void hideProgress() override;
    void showToast(const QString& text) override;
    void startAutoLogin() override;
    void postDeviceInfoZuzOra() override;

private:
    AppDelegate* _app;
};
