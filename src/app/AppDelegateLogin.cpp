// The automatic login with the stored account, the login screen, the current user and the
// voice-message rules.
#include "app/AppDelegate.h"

#include "account/GXLoginState.h"
#include "account/GXLogoutSequence.h"
#include "account/loginViewController.h"
#include "app/GXTabBarController.h"
#include "app/ShellDefaults.h"
#include "app/ShellService.h"
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "platform/DeviceInfo.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "services/GXBuildManager.h"
#include "services/GXCrypto.h"
#include "services/GXSessionRelogin.h"
#include "services/GXSessionState.h"
#include "services/GXUUIDManager.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceAccess.h"
#include "session/GXUserCenterModel.h"
#include "sharing/ShareManager.h"

#include <QLoggingCategory>
#include <QNetworkCookie>

#include <utility>

Q_LOGGING_CATEGORY(lcAppLogin, "campus.app.login")

namespace {
// The campus platform's guest session (ServiceAPIManager's), kept beside the login.
constexpr char kGuestSessionKey[] = "udSessionToken";
}  // namespace

// --- automatic login -------------------------------------------------------------------------------

void AppDelegate::autoLogin(bool animated) { autoLogin(animated, nullptr); }

bool AppDelegate::hasStoredLogin() {
    const auto& store = defaults();
    const QVariant token = store.objectForKey("autologinpassword");
    if (token.isValid() && !token.isNull() && !token.toString().isEmpty()) return true;
    return !store.stringForKey("loingName").isEmpty() && !store.stringForKey("password").isEmpty();
}

void AppDelegate::autoLogin(bool animated, std::function<void()> block) {
    // This attempt replaces a later one that was waiting.
    if (_autoLoginRetry) pf::Clock::shared().cancel(std::exchange(_autoLoginRetry, 0));
    runAutoLogin(animated, std::move(block), false);
}

void AppDelegate::runAutoLogin(bool animated, std::function<void()> block, bool retry) {
    // What waits for the session (a grade screen's repeat) waits through the retries too: it runs
    // once a login opens the session, and goes with a refusal or a logout.
    if (block) _afterAutoLogin.push_back(std::move(block));
    if (!hasStoredLogin()) {
        _afterAutoLogin.clear();
        if (!retry) showLoginViewController(animated);
        return;
    }
    auto& store = defaults();
    const QString name = store.stringForKey("loingName");
    const QString password = store.stringForKey("password");
    const QString token = store.objectForKey("autologinpassword").toString();

    const ShellService::LoginForm form{
        GXUUIDManager::sharedUUID(), name,
        password.isEmpty() ? QString("") : GXCrypto::aesDecrypt(password, GXBuildManager::passwordAESKey()),
        token.isEmpty() ? QString("") : token, pf::DeviceInfo::shared().bundleVersion()};
    ShellService::login(this, form, [this, retry](ShellService::Login login, const ServiceFailure& failure) {
        if (failure && failure.layer() != ServiceFailure::Layer::Envelope) {
            // The service did not answer the login (no reply, an HTTP error, a page that is no
            // envelope such as a network's sign-in portal): the stored login stays and goes again.
            // The home the splash uncovers says the login failed; the retries go quietly.
            qCInfo(lcAppLogin).noquote() << "automatic login without an answer:" << failure.description();
            scheduleAutoLoginRetry();
            if (!retry) {
                const bool noReply = failure.layer() == ServiceFailure::Layer::Network;
                after(noReply ? kSplashFadeAfterFailureMs : kSplashFadeAfterLoginMs, [this] {
                    disappearSplash();
                    GXTipView::tipNetworkFail();
                });
            }
            return;
        }
        _autoLoginBackoff.reset();
        std::vector<std::function<void()>> waiting = std::exchange(_afterAutoLogin, {});
        if (failure) {
            // The service refused the stored password and token: they go with every secret of that
            // login (its chat key, community session, Thrift session, the campus platform's token and
            // guest session, the social platforms' credentials), so no later request's session check
            // logs in with them in place of what the login form holds, and no start sends them
            // again. The name stays for the form. On the disk before the login screen.
            GXLoginState refused;
            refused.remove(GXLoginState::kPassword)
                .remove(GXLoginState::kAutoLoginToken)
                .remove(GXLoginState::kChatKey)
                .remove(GXLoginState::kPlatformToken)
                .remove(kGuestSessionKey);
            GXSessionState::endSession();
            GXSessionState::clearToken();
            // The credentials the logout deletes, as it deletes them.
            for (const GXLogoutSequence::ShareCall& call : GXLogoutSequence::kShareCalls)
                if (call.step == GXLogoutSequence::ShareStep::DeleteCredential)
                    ShareManager::instance().deleteThird(call.platform);
            refused.commit();
            GXActivity::show(true);
            defaults().storeNow(this, [this](bool stored) {
                GXActivity::hide(true);
                if (!stored) qCWarning(lcAppLogin) << "the refused login's removal did not reach the disk";
                showLoginViewController(true);
            });
        } else {
            const QVariantMap& data = login.data;
            queryAudioGrade();
            setRefreshTable(true);
            // Through the one writer of the login state: a value the reply lacks removes the
            // stored one.
            GXLoginState()
                .setUserCode(data.value(QStringLiteral("codeUser")))
                .setText(GXLoginState::kChatKey, data.value(QStringLiteral("key")))
                .commit();
            teardownStream();
            setupStream();
            connect();
            registerAPNS();
            loadMyLatestNotice();
            // The session cookie the login reply set, else the one the request carried.
            ServiceAccess::openThriftSession(login.cookies, [waiting = std::move(waiting)] {
                for (const auto& next : waiting) next();
            });
        }
        if (!retry) after(kSplashFadeAfterLoginMs, [this] { disappearSplash(); });
    });
}

void AppDelegate::scheduleAutoLoginRetry() {
    if (_autoLoginRetry) pf::Clock::shared().cancel(std::exchange(_autoLoginRetry, 0));
    const qint64 wait = _autoLoginBackoff.failed();
    _renewalsAtLoginFailure = GXSessionRelogin::shared().renewals();
    qCInfo(lcAppLogin) << "the stored login is kept; next automatic login in" << wait / 1000 << "s";
    _autoLoginRetry = after(wait, [this] {
        _autoLoginRetry = 0;
        // Logged in meanwhile (the login screen, the HTTP layer's re-login) or logged out: the
        // attempts are over.
        const bool loggedIn =
            isRefreshTable() || GXSessionRelogin::shared().renewals() != _renewalsAtLoginFailure;
        if (loggedIn || !hasStoredLogin()) {
            _autoLoginBackoff.reset();
            // Logged in by another road, the session is there for what waited; logged out, it goes.
            std::vector<std::function<void()>> waiting = std::exchange(_afterAutoLogin, {});
            if (loggedIn)
                for (const auto& next : waiting) next();
            return;
        }
        runAutoLogin(true, nullptr, true);
    });
}

void AppDelegate::gradeRequestEncountError(int, std::function<void()> block) {
    autoLogin(true, std::move(block));
}

bool AppDelegate::isInLogProcess() const {
    if (!_tabBarCtrl) return false;
    auto* nav = qobject_cast<pf::NavigationController*>(_tabBarCtrl->presentedViewController());
    pf::ViewController* first = nav ? nav->viewControllers().value(0) : nullptr;
    return first && first->inherits("loginViewController");
}

void AppDelegate::showLoginViewController(bool animated) {
    if (!_tabBarCtrl || isInLogProcess()) return;
    auto* nav = new pf::NavigationController(new loginViewController());
    nav->setNavigationBarHidden(true);
    nav->setModalTransitionStyle(pf::ViewController::ModalTransitionStyle::CrossDissolve);
    _tabBarCtrl->presentViewController(nav, animated);
}

// --- the current user ------------------------------------------------------------------------------

void AppDelegate::acquireCurrentUser(bool showProgress, bool force) {
    if (!force && (_userRequest || _modelUser)) return;
    if (_userRequest) {
        _userRequest.cancel();
        // The cancelled request's indicator goes with it: every show is matched by one hide.
        if (_userRequestShowsProgress) GXActivity::hide(true);
    }
    _userRequest.reset();
    _userRequestShowsProgress = showProgress;

    const quint64 serial = ++_userRequestSerial;
    _userRequest = ShellService::currentUser(
        this, [this, showProgress, serial](ShellService::CurrentUser user, const ServiceFailure& failure) {
            const bool current = _userRequestSerial == serial;
            if (current) _userRequestShowsProgress = false;
            if (failure.layer() == ServiceFailure::Layer::Network) {
                if (current) _userRequest.reset();
                postUserDetailsFailedNotification();
                if (showProgress) {
                    GXActivity::hide(true);
                    GXTipView::tipNetworkFail();
                }
                return;
            }
            applyCurrentUser(std::move(user), failure);
            if (current) _userRequest.reset();
            if (showProgress) GXActivity::hide(true);
        });
    if (showProgress) GXActivity::show(true);
}

void AppDelegate::parseCurrentUser(const QByteArray& replyData) {
    ShellService::CurrentUser user;
    const ServiceFailure failure = ShellService::readCurrentUser(replyData, user);
    applyCurrentUser(std::move(user), failure);
}

void AppDelegate::applyCurrentUser(std::unique_ptr<GXUserCenterModel> user, const ServiceFailure& failure) {
    if (failure) {
        postUserDetailsFailedNotification();
        return;
    }
    // A reply without data leaves the user as it is.
    if (!user) return;
    setModelUser(std::move(user));
    postUserDetailsSuccessfulNotification();
}

void AppDelegate::setModelUser(std::unique_ptr<GXUserCenterModel> model) { _modelUser = std::move(model); }

void AppDelegate::postUserDetailsSuccessfulNotification() {
    pf::NotificationCenter::defaultCenter().postNotificationName(
        QStringLiteral("userDetailsAcquireSuccessful"));
}

void AppDelegate::postUserDetailsFailedNotification() {
    pf::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("userDetailsAcquireFailed"));
}

void AppDelegate::queryAudioGrade() {
    ShellService::audioGrade(this, [](QVariantMap data, const ServiceFailure& failure) {
        if (failure) return;
        auto& store = defaults();
        const QPair<const char*, const char*> rules[] = {{"grade", "audioGrade"},
                                                         {"prompt", "audioAlert"},
                                                         {"instructions", "audioIntro"},
                                                         {"seconds", "audioSeconds"}};
        for (const auto& rule : rules) {
            const QVariant value = data.value(QString::fromLatin1(rule.first));
            if (value.isValid() && !value.isNull()) {
                store.setObject(value, QString::fromLatin1(rule.second));
            } else {
                store.removeObjectForKey(QString::fromLatin1(rule.second));
            }
        }
        store.synchronize();
    });
}
