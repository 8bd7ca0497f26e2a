#include "account/GXLogoutSequence.h"

#include "account/AccountService.h"
#include "campus/GradeManager.h"
#include "kit/GXAppContext.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "services/GXSessionState.h"
#include "sharing/ShareManager.h"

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
    if (app) app->clearConversationsForLogout();
    if (nav) nav->popToRootViewController(false);
    if (app) {
        app->endUserSession();
        app->clearOfflineCache();
    }
    applyDefaultsChanges();
    AccountService::clearAllCookies();
    GXSessionState::endSession();
    GXSessionState::clearToken();
    GradeManager::saveHasUser(false);
    GradeManager::saveUsername(QString());
    GradeManager::savePassword(QString());
    ShareManager& share = ShareManager::instance();
    for (const ShareCall& call : kShareCalls) {
        if (call.step == ShareStep::SignOut)
            share.loginout(call.platform, [](bool) {});
        else
            share.deleteThird(call.platform);
    }
    if (app) app->presentLoginChooser();
}
