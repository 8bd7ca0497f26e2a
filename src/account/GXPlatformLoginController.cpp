/*
 * Runs a campus login as a chain of requests, each started from the answer to the one before. The
 * name and password give a token, then the campus user is fetched, and that user's profile fields
 * are sent to ask whether an account is bound. A bound account hands its login state to
 * GXPostLoginSequence, and an unbound one opens GXImproveController with the token and user
 * collected so far. One progress indicator spans the whole chain, so each way out of it must call
 * endProgress().
 */
#include "account/GXPlatformLoginController.h"

#include "account/AccountService.h"
#include "account/GXImproveController.h"
#include "account/GXLoginState.h"
#include "account/GXPostLoginSequence.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/NavigationController.h"
#include "platform/Reachability.h"
#include "platform/TextField.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcPlatformLogin, "campus.account.platformlogin")
}  // namespace

GXPlatformLoginController::GXPlatformLoginController(QObject* parent) : GXLoginFormController(parent) {
    setStrPageName(QStringLiteral("统一身份认证登录"));
}

GXPlatformLoginController::~GXPlatformLoginController() {
    // Requests still on their way go with the screen; so does their indicator.
    endProgress();
}

void GXPlatformLoginController::viewDidLoad() {
    GXLoginFormController::viewDidLoad();
    if (navbar()) navbar()->setTitle(QStringLiteral("统一身份认证登录"));
    const QString stored = GXLoginState::loginName();
    // The name is filled in only if the last stored login was a campus one; a name from another
    // kind of login would not fit this form.
    if (GXLoginState::loginType() == QLatin1String(GXLoginState::kCampusLogin) && !stored.isEmpty()) {
        txdEmail()->setText(stored);
    }
}

void GXPlatformLoginController::endProgress() {
    // The flag makes repeated calls harmless: the destructor calls this even when the chain has
    // already ended.
    if (!_progressShown) return;
    _progressShown = false;
    GXActivity::hide(true);
}

// Both fields must hold text before a request starts; the name is checked first, so two empty
// fields give only the message about the name.
void GXPlatformLoginController::loginButtonClicked() {
    if (txdEmail()->text().isEmpty()) {
        GXTipView::showWithTitle(QStringLiteral("请输入IDS帐号"));
        return;
    }
    if (txdPwd()->text().isEmpty()) {
        GXTipView::showWithTitle(QStringLiteral("请输入密码"));
        return;
    }
    resetScroll();
    cancelKeyboard();
    loginPlatform();
}

void GXPlatformLoginController::loginPlatform() {
    if (!pf::Reachability::shared().isReachable()) {
        GXTipView::tipNetworkFail();
        return;
    }
    // Shown only if this screen does not show it already, because endProgress() hides it just
    // once.
    if (!_progressShown) {
        _progressShown = true;
        GXActivity::show(true);
    }
    AccountService::platformLogin(this, txdEmail()->text(), txdPwd()->text(),
                                  [this](QString token, const ServiceFailure& failure) {
                                      // An empty token counts as a failure too, since the later
                                      // stages depend on it.
                                      if (failure || token.isEmpty()) {
                                          endProgress();
                                          GXTipView::showWithTitle(QStringLiteral("对不起，帐号或密码错误!"));
                                          return;
                                      }
                                      _platformToken = token;
                                      // Stored before the user is requested; that call is given no
                                      // token by this class.
                                      GXLoginState::storePlatformToken(token);
                                      // Passes false because the indicator from loginPlatform() is
                                      // still up and covers this stage.
                                      getPlatformUserInfo(false);
                                  });
}

// Pass true when it is called outside the running chain; the flag test still prevents a second
// show.
void GXPlatformLoginController::getPlatformUserInfo(bool showProgress) {
    if (showProgress && !_progressShown) {
        _progressShown = true;
        GXActivity::show(true);
    }
    AccountService::platformUser(this,
                                 [this](std::shared_ptr<PlatformUser> user, const ServiceFailure& failure) {
                                     if (failure || !user) {
                                         endProgress();
                                         GXTipView::showWithTitle(QStringLiteral("登录失败"));
                                         return;
                                     }
                                     // Kept because checkBinding() reads idsNo from it once its
                                     // answer arrives, and navigateToImprove() passes it on.
                                     _platformUser = user;
                                     checkBinding(user);
                                 });
}

void GXPlatformLoginController::checkBinding(const std::shared_ptr<PlatformUser>& user) {
    if (!user) return;
    AccountService::checkBound(
        this, AccountService::campusProfileFields(*user),
        [this](GXLoginReply reply, const ServiceFailure& failure) {
            if (failure) {
                // Only a failure in the network layer gives the connection message; any other
                // gives the general login failure.
                if (failure.layer() == ServiceFailure::Layer::Network) {
                    GXTipView::tipNetworkFail();
                } else {
                    GXTipView::showWithTitle(QStringLiteral("登录失败"));
                }
                endProgress();
                return;
            }
            const QVariantMap data = reply.data;
            const QString typedName = txdEmail()->text();
            // A missing or unreadable isBound converts to 0 and so counts as not bound; the number
            // 1 and the text "1" both count as bound.
            if (data.value(QStringLiteral("isBound")).toInt() != 1) {
                qCInfo(lcPlatformLogin) << "campus account not bound yet";
                // Only the login name is stored for an unbound account. The token, user code and
                // login type are written in the bound case below.
                GXLoginState().setText(GXLoginState::kLoginName, typedName).commit();
                navigateToImprove();
                endProgress();
                return;
            }
            const QString idsNo = _platformUser ? _platformUser->idsNo : QString();
            // The indicator goes before the sequence: closing the presentation may take this screen.
            endProgress();
            // The store callback holds references to locals of this lambda. That works because
            // runCampus() calls it before returning; if it were ever put off, the values would
            // have to be captured by copy.
            GXPostLoginSequence::runCampus(
                [&data, &typedName, &idsNo] {
                    GXLoginState()
                        .setAutoLoginToken(data.value(QStringLiteral("token")))
                        .setText(GXLoginState::kChatKey, data.value(QStringLiteral("key")))
                        .setText(GXLoginState::kLoginName, typedName)
                        .setText(GXLoginState::kCampusAccount, idsNo)
                        .setUserCode(data.value(QStringLiteral("codeUser")))
                        .setText(GXLoginState::kLoginType, QString::fromLatin1(GXLoginState::kCampusLogin))
                        .commit();
                },
                reply.sessionId);
        });
}

// Hands over what the chain has gathered before the push, so the next screen has the token and
// user when it appears.
void GXPlatformLoginController::navigateToImprove() {
    auto* improve = new GXImproveController();
    improve->setPlatformToken(_platformToken);
    improve->setPlatformUser(_platformUser);
    if (auto* nav = navigationController()) nav->pushViewController(improve, true);
}

#include "moc_GXPlatformLoginController.cpp"
