/*
 * Passes requests from the service layer on to the application delegate or to the kit's tip and
 * activity views. It keeps no state besides the delegate pointer, which it does not own and which
 * must stay valid as long as the hooks are in use.
 */
#include "app/GXServiceHooks.h"

#include "app/AppDelegate.h"
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "services/ServiceAPIManager.h"
#include "services/ThriftResult.h"

void GXServiceHooks::renewChatSession(const QString&) {
    // The new chat key is stored already; the session reads it when it connects.
    _app->teardownStream();
    // The old stream is torn down before this, and the new one must be set up before connect uses
    // it.
    _app->setupStream();
    _app->connect();
}

void GXServiceHooks::setRefreshTable(bool refresh) { _app->setRefreshTable(refresh); }

void GXServiceHooks::registerAPNS() { _app->registerAPNS(); }

void GXServiceHooks::thriftLogin(std::function<void(int, const QString&)> done) {
    // The hooks outlive every call: no owner.
    ServiceAPIManager::shareManager().loginBlock(
        thriftResult<QString>(nullptr,
                              [done = std::move(done)](const QString& token, const ServiceFailure& failure) {
                                  // Success reports state 1 with the token, a failure state 0 with
                                  // an empty string.
                                  if (done) done(failure ? 0 : 1, failure ? QString() : token);
                              }),
        false);
}

void GXServiceHooks::showLoginController() {
    GXTipView::showWithTitle(QStringLiteral("账号失效，请重新登录"));
    _app->setRefreshTable(false);
    _app->showLoginViewController(true);
}

void GXServiceHooks::hideProgress() { GXActivity::hide(true); }

void GXServiceHooks::showToast(const QString& text) { GXTipView::showWithTitle(text); }

void GXServiceHooks::startAutoLogin() { _app->autoLogin(true); }

void GXServiceHooks::postDeviceInfoZuzOra() { _app->postDeviceInfoZuzOra(); }
