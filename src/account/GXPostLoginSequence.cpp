/*
 * Carries a finished login through its remaining steps, in an order that depends on the kind of
 * login. Each road passes through afterStored(), which waits for the store to finish and then
 * continues whether or not it succeeded. A failed store leaves one message in a shared text, which
 * is shown once when the road reaches its next screen. The app steps look up the shell at the
 * moment they run, and the Thrift session opens through ServiceAccess. Continuations capture
 * values by copy, because they run after the starting call may have returned.
 */
#include "account/GXPostLoginSequence.h"

#include "account/GXLoginState.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXTipView.h"
#include "platform/UserDefaults.h"
#include "services/ServiceAccess.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <utility>

namespace {
Q_LOGGING_CATEGORY(lcPostLogin, "campus.account.postlogin")

template <class F>
void withShell(F f) {
    // Looked up anew for each step rather than kept, as the shell may differ by the time an answer
    // arrives. Without a shell the step is skipped.
    if (GXAppContext* shell = GXAppContext::shared()) f(*shell);
}

// What the road tells on the screen that follows it (a login the disk did not take): shown there,
// not under the login's progress indicator, for as long as it takes to read.
QString& toldOnTheNextScreen() {
    // One text for all roads; an empty one means there is nothing to tell.
    static QString text;
    return text;
}

void tellOnTheNextScreen() {
    // Taken out and cleared in one go, so a second call, such as a repeated closeLogin(), shows
    // nothing.
    const QString text = std::exchange(toldOnTheNextScreen(), QString());
    if (!text.isEmpty()) GXTipView::showWithTitle(text, GXTipView::readingSeconds(text), 0);
}
}  // namespace

void GXPostLoginSequence::restartChat() {
    withShell([](GXAppContext& shell) { shell.restartChatSession(); });
}

void GXPostLoginSequence::rebuildTabs() {
    withShell([](GXAppContext& shell) { shell.configTabViewControllers(); });
}

void GXPostLoginSequence::markTabsForReload() {
    withShell([](GXAppContext& shell) { shell.setRefreshTable(true); });
}

void GXPostLoginSequence::registerPush() {
    withShell([](GXAppContext& shell) { shell.registerAPNS(); });
}

void GXPostLoginSequence::showHomeTab() {
    withShell([](GXAppContext& shell) { shell.showTabBarAtHome(); });
}

void GXPostLoginSequence::startChecks() {
    withShell([](GXAppContext& shell) { shell.startNoticeAndVersionChecks(); });
}

// Dismisses first and tells second, so the message appears on the screen left after the login has
// closed.
void GXPostLoginSequence::closeLogin() {
    withShell([](GXAppContext& shell) { shell.dismissLoginPresentation(true); });
    tellOnTheNextScreen();
}

void GXPostLoginSequence::openThriftSession(const std::optional<QString>& sessionId,
                                            const std::function<void(bool)>& done) {
    ServiceAccess::openThriftSession(sessionId, [done](ServiceAccess::ThriftSessionOutcome outcome) {
        if (outcome == ServiceAccess::ThriftSessionOutcome::NoCookie) {
            qCInfo(lcPostLogin) << "login without a community session: no Thrift session";
        }
        // An empty callback is allowed. It gets true only for Opened; a missing cookie, like any
        // other outcome, gives false.
        if (done) done(outcome == ServiceAccess::ThriftSessionOutcome::Opened);
    });
}

QString GXPostLoginSequence::notStoredText() {
    // As AppDelegate::hasStoredLogin() reads them at the next start.
    const auto& defaults = pf::UserDefaults::standardUserDefaults();
    // Reads storedValue(), and turns a missing or null value into empty text so the tests below
    // need only isEmpty().
    const auto text = [&defaults](const char* key) {
        const QVariant value = defaults.storedValue(QString::fromLatin1(key));
        return value.isValid() && !value.isNull() ? value.toString() : QString();
    };
    const QString name = text(GXLoginState::kLoginName);
    // A token alone is enough, otherwise name and password are both needed. A stored name without
    // password or token therefore gives kLoginNotStored.
    const bool loggedIn = !text(GXLoginState::kAutoLoginToken).isEmpty() ||
                          (!name.isEmpty() && !text(GXLoginState::kPassword).isEmpty());
    if (!loggedIn) return QString::fromUtf8(kLoginNotStored);
    return QString::fromUtf8(kEarlierLoginStays).arg(name);
}

void GXPostLoginSequence::storeThen(std::function<void()> next) {
    // The message is told after next, so it lands on the screen that next opens.
    afterStored([next = std::move(next)] {
        if (next) next();
        tellOnTheNextScreen();
    });
}

// Expects the login state to be set already; it only waits for the store. A failed store does not
// stop the road: next runs in both cases.
void GXPostLoginSequence::afterStored(std::function<void()> next) {
    GXActivity::show(true);
    // Tied to the application: the road goes on whatever screen started it, and finds the shell
    // that is there then.
    pf::UserDefaults::standardUserDefaults().storeNow(
        QCoreApplication::instance(), [next = std::move(next)](bool stored) {
            GXActivity::hide(true);
            if (!stored) qCWarning(lcPostLogin) << "the login did not reach the disk";
            // A later store the disk took says nothing more of an earlier one it did not.
            toldOnTheNextScreen() = stored ? QString() : notStoredText();
            if (next) next();
        });
}

void GXPostLoginSequence::runCommunity(const StoreState& store, const std::optional<QString>& sessionId) {
    withShell([](GXAppContext& shell) { shell.queryAudioGrade(); });
    // Called directly, before anything is put off, so callers may let it refer to their locals.
    if (store) store();
    afterStored([sessionId] {
        restartChat();
        rebuildTabs();
        markTabsForReload();
        registerPush();
        startChecks();
        if (!sessionId) {
            // The road would otherwise stay on the login screen for good: it closes without a
            // Thrift session.
            openThriftSession(sessionId, {});
            closeLogin();
            return;
        }
        // afterStored() has hidden its own indicator by now, so the wait for the Thrift answer
        // needs a new one, hidden again in the callback.
        GXActivity::show(true);
        // The result is ignored: the login closes even if no Thrift session was opened.
        openThriftSession(sessionId, [](bool) {
            GXActivity::hide(true);
            closeLogin();
        });
    });
}

void GXPostLoginSequence::runCampus(const StoreState& store, const std::optional<QString>& sessionId) {
    if (store) store();
    afterStored([sessionId] {
        restartChat();
        rebuildTabs();
        markTabsForReload();
        registerPush();
        showHomeTab();
        startChecks();
        // The presentation closes at once; a late Thrift answer closes it again (nothing when gone).
        openThriftSession(sessionId, [](bool) { closeLogin(); });
        // Whichever closeLogin() comes first tells a pending message; the other finds the text
        // empty.
        closeLogin();
    });
}

void GXPostLoginSequence::runBeforeRecommended(const StoreState& store,
                                               const std::optional<QString>& sessionId,
                                               const std::function<void()>& next) {
    if (store) store();
    afterStored([sessionId, next] {
        // Started without a callback, as next does not depend on the result.
        openThriftSession(sessionId, {});
        if (next) next();
        tellOnTheNextScreen();
    });
}

void GXPostLoginSequence::runSocial(const StoreState& store, const std::optional<QString>& sessionId,
                                    bool chatAndTabsLater, const std::function<void(bool)>& next) {
    if (store) store();
    afterStored([sessionId, chatAndTabsLater, next] {
        // When this is skipped, finishSocial() must later get the same value; otherwise chat and
        // tabs are restarted twice or not at all.
        if (!chatAndTabsLater) {
            restartChat();
            rebuildTabs();
        }
        openThriftSession(sessionId, [next](bool opened) {
            // If next itself closes the login, the message is told there and the call below does
            // nothing.
            if (next) next(opened);
            tellOnTheNextScreen();
        });
    });
}

// Does not store anything itself; runSocial() has done that before its next runs.
void GXPostLoginSequence::finishSocial(bool chatAndTabsLater) {
    if (chatAndTabsLater) {
        restartChat();
        rebuildTabs();
    }
    markTabsForReload();
    registerPush();
    closeLogin();
}

// There is no store callback here: the wait covers what was set since the login. The tabs are not
// rebuilt on this road, only marked for reload.
void GXPostLoginSequence::finishFromRecommended() {
    afterStored([] {
        // Cleared before the tabs are marked and the home tab is shown.
        withShell([](GXAppContext& shell) { shell.clearOfflineCache(); });
        restartChat();
        markTabsForReload();
        registerPush();
        showHomeTab();
        startChecks();
        closeLogin();
    });
}
