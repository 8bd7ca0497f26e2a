#include "account/GXLogoutSequence.h"

#include "account/AccountService.h"
#include "grades/GradeAccount.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "services/ApplicationContext.h"
#include "services/GXSessionState.h"
#include "sharing/ShareManager.h"

#include <QPointer>

void GXLogoutSequence::applyDefaultsChanges() {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    for (const DefaultsChange& change : kDefaultsChanges) {
        const QString key = QString::fromLatin1(change.key);
        switch (change.change) {
            case Change::Remove:
                defaults.removeObjectForKey(key);
                break;
            case Change::SetNo:
                defaults.setBool(false, key);
                break;
            case Change::SetYes:
                defaults.setBool(true, key);
                break;
        }
    }
    defaults.synchronize();
}

void GXLogoutSequence::run(pf::NavigationController* nav) {
    GXAppContext* app = GXAppContext::shared();
    const QPointer<pf::NavigationController> stack(nav);
    // Before anything else: the user's session ends, so no call of it still running (a profile, a
    // Thrift login, a page, a download) sends again or answers into what follows.
    ApplicationContext::current().endSession();
    // Their progress indicators go with them.
    GXActivity::hideAll(true);
    AccountService::clearAllCookies();
    GXSessionState::endSession();
    GXSessionState::clearToken();
    if (app) {
        app->clearConversationsForLogout();
        app->endUserSession();
    }
    // The old stack is cut back only now: its root finds nobody logged in and loads nothing.
    if (stack) stack->popToRootViewController(false);
    if (app) app->clearOfflineCache();
    applyDefaultsChanges();
    GradeAccount::forget();
    ShareManager& share = ShareManager::instance();
    for (const ShareCall& call : kShareCalls) {
        if (call.step == ShareStep::SignOut)
            share.loginout(call.platform, [](bool) {});
        else
            share.deleteThird(call.platform);
    }
    if (app) app->presentLoginChooser();
}
