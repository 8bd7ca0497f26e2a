// The automatic login with the stored account, the login screen, the current user and the
// voice-message rules.
#include "app/AppDelegate.h"

#include "account/GXLoginState.h"
#include "account/loginViewController.h"
#include "app/GXTabBarController.h"
#include "app/ShellDefaults.h"
#include "campus/GradeManager.h"
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "platform/DeviceInfo.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "services/GXBuildManager.h"
#include "services/GXCrypto.h"
#include "services/GXHTTPRequest.h"
#include "services/GXServiceURLs.h"
#include "services/GXSessionState.h"
#include "services/GXUUIDManager.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceAccess.h"
#include "services/ServiceObject.h"
#include "services/WQJSON.h"
#include "usercenter/GXUserCenterModel.h"

#include <QLoggingCategory>
#include <QNetworkCookie>

Q_LOGGING_CATEGORY(lcAppLogin, "campus.app.login")

namespace {}  // namespace

// --- automatic login -------------------------------------------------------------------------------

void AppDelegate::autoLogin(bool animated) { autoLogin(animated, nullptr); }

bool AppDelegate::hasStoredLogin() {
    const auto& store = defaults();
    const QVariant token = store.objectForKey("autologinpassword");
    if (token.isValid() && !token.isNull() && !token.toString().isEmpty()) return true;
    return !store.stringForKey("loingName").isEmpty() && !store.stringForKey("password").isEmpty();
}

void AppDelegate::autoLogin(bool animated, std::function<void()> block) {
    if (!hasStoredLogin()) {
        showLoginViewController(animated);
        return;
    }
    auto& store = defaults();
    const QString name = store.stringForKey("loingName");
    const QString password = store.stringForKey("password");
    const QString token = store.objectForKey("autologinpassword").toString();

    auto request = GXHTTPRequest::requestWithURL(QUrl(GXServiceURLs::snsLogin()));
    request->setRequestMethod(QStringLiteral("POST"));
    request->setPostValue(GXUUIDManager::sharedUUID(), QStringLiteral("imei"));
    request->setPostValue(name, QStringLiteral("name"));
    request->setPostValue(
        password.isEmpty() ? QString("") : GXCrypto::aesDecrypt(password, GXBuildManager::passwordAESKey()),
        QStringLiteral("password"));
    request->setPostValue(token.isEmpty() ? QString("") : token, QStringLiteral("token"));
    request->setPostValue(pf::DeviceInfo::shared().bundleVersion(), QStringLiteral("numVersion"));
    request->setOwner(this);
    request->setCompletionBlock([this, block](GXHTTPRequest& reply) {
        const auto envelope = reply.envelope();
        if (!envelope || !envelope->state()) {
            showLoginViewController(true);
        } else {
            const QVariantMap data = envelope->data().toMap();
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
            ServiceAccess::openThriftSession(reply.responseCookies() + reply.requestCookies(), block);
        }
        after(kSplashFadeAfterLoginMs, [this] { disappearSplash(); });
    });
    request->setFailedBlock(
        [this](GXHTTPRequest&) { after(kSplashFadeAfterFailureMs, [this] { disappearSplash(); }); });
    request->startAsynchronous();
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
        _userRequest->clearDelegatesAndCancel();
        // The cancelled request's indicator goes with it: every show is matched by one hide.
        if (_userRequestShowsProgress) GXActivity::hide(true);
    }
    _userRequest.reset();
    _userRequestShowsProgress = showProgress;

    auto request = GXHTTPRequest::requestWithURL(QUrl(GXServiceURLs::userCenterMain()));
    _userRequest = request;
    request->setOwner(this);
    request->setCompletionBlock([this, showProgress](GXHTTPRequest& reply) {
        parseCurrentUser(reply.responseData());
        _userRequest.reset();
        _userRequestShowsProgress = false;
        if (showProgress) GXActivity::hide(true);
    });
    request->setFailedBlock([this, showProgress](GXHTTPRequest&) {
        _userRequest.reset();
        _userRequestShowsProgress = false;
        postUserDetailsFailedNotification();
        if (showProgress) {
            GXActivity::hide(true);
            GXTipView::tipNetworkFail();
        }
    });
    if (showProgress) GXActivity::show(true);
    request->startAsynchronous();
}

void AppDelegate::parseCurrentUser(const QByteArray& replyData) {
    const auto envelope = WQJSON::wqjsonFromData(replyData);
    if (!envelope || !envelope->state()) {
        postUserDetailsFailedNotification();
        return;
    }
    if (!envelope->data().isValid() || envelope->data().isNull()) return;
    const QVariantMap data = envelope->data().toMap();

    setModelUser(GXUserCenterModel::modelFromData(data));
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
    auto request = GXHTTPRequest::requestWithURL(QUrl(GXServiceURLs::gradeAudioGrade()));
    request->setOwner(this);
    request->setCompletionBlock([](GXHTTPRequest& reply) {
        const auto envelope = reply.envelope();
        if (!envelope || !envelope->state()) return;
        const QVariantMap data = envelope->data().toMap();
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
    request->startAsynchronous();
}
