#include "account/GXLogoutSequence.h"

#include "account/AccountService.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXTipView.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "services/ApplicationContext.h"
#include "services/GXSessionState.h"
#include "session/GXSessionHooks.h"
#include "sharing/ShareManager.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

namespace {
Q_LOGGING_CATEGORY(lcLogout, "campus.account.logout")
}  // namespace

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
    // What features keep of the user beside the defaults (the campus feature's grade account).
    GXSessionHooks::runLogoutHooks();
    ShareManager& share = ShareManager::instance();
    for (const ShareCall& call : kShareCalls) {
        if (call.step == ShareStep::SignOut)
            share.loginout(call.platform, [](bool) {});
        else
            share.deleteThird(call.platform);
    }
    // The chooser says the student is logged out: by then the next start must find it so, whatever
    // happens to the program. Tied to the application, the shell looked up when the disk answers.
    GXActivity::show(true);
    pf::UserDefaults::standardUserDefaults().storeNow(QCoreApplication::instance(), [app](bool stored) {
        GXActivity::hide(true);
        GXAppContext* shell = GXAppContext::shared();
        if (!shell || shell != app) return;
        if (!stored) qCWarning(lcLogout) << "the logout did not reach the disk";
        shell->presentLoginChooser();
        if (!stored) GXTipView::showWithTitle(QString::fromUtf8(kLogoutNotStored));
    });
}
