/*
 * Runs the grade login screen: it fills the fields from the stored account, fetches a captcha when
 * the service wants one, and sends the login. A captcha comes in two steps, first its address and
 * cookies into _captcha, then the picture into the view; a failure in either step empties the
 * picture through configCaptcha unless the expired-session retry takes over. A successful login
 * stores the account before it leaves the screen. Each request raises the progress count before it
 * starts and lowers it first thing in its answer.
 */
#include "campus/GXGradeLoginController.h"

#include "campus/CampusService.h"
#include "campus/GradeLoginView.h"
#include "campus/GradeNavigation.h"
#include "campus/GradeScreenLook.h"
#include "campus/GradeService.h"
#include "grades/GradeAccount.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"

#include <QMap>
#include <QUrl>

GXGradeLoginController::GXGradeLoginController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("成绩登录"));
}

// An answer may still be due when the screen goes. With _progressShown at 2, hideProgress runs
// twice, so no indicator of this screen stays behind.
GXGradeLoginController::~GXGradeLoginController() {
    while (_progressShown > 0) hideProgress();
}

void GXGradeLoginController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

// A call without a matching showProgress does nothing, so the count can't go below zero and the
// screen hides no more indicators than it has shown.
void GXGradeLoginController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void GXGradeLoginController::loadView() {
    GXController::loadView();
    GradeScreenLook::applyGradeColour(this);
    const QRectF content = contentRect();
    _loginView = new GradeLoginView(content);
    view()->addSubview(_loginView);
    _loginView->btnLogin()->addAction(pf::Control::TouchUpInside,
                                      [this](pf::Control*) { loginButtonClicked(); });
    _loginView->addGestureRecognizer(
        new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { cancelKeyboard(); }));
}

void GXGradeLoginController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitle(QStringLiteral("成绩查询"));
    if (navbar()) navbar()->setTitle(QStringLiteral("成绩查询"));
    // Settles the layout and whether the refresh controls get their handlers. loginButtonClicked
    // asks the service again instead of relying on this value.
    const bool needCaptcha = GradeService::shareInstance().needCaptcha();
    _loginView->configHasCode(needCaptcha);
    _loginView->txdName()->setText(GradeAccount::username());
    _loginView->txdPwd()->setText(GradeAccount::password());
    if (!needCaptcha) {
        configFirstResponder();
        return;
    }
    _loginView->btnRefreshCode()->addAction(pf::Control::TouchUpInside,
                                            [this](pf::Control*) { refreshCaptchaClicked(); });
    auto* tap = new pf::TapGestureRecognizer([this](pf::GestureRecognizer*) { refreshCaptchaClicked(); });
    _loginView->ivCode()->setUserInteractionEnabled(true);
    _loginView->ivCode()->addGestureRecognizer(tap);
    refreshCaptchaClicked();
}

// Puts the cursor in the first field that still needs input: a stored name without a password
// leads to the password field. The code field gets it only when both are filled and a captcha is
// wanted; otherwise the focus stays where it is.
void GXGradeLoginController::configFirstResponder() {
    if (!_loginView) return;
    if (_loginView->txdName()->text().isEmpty())
        _loginView->txdName()->becomeFirstResponder();
    else if (_loginView->txdPwd()->text().isEmpty())
        _loginView->txdPwd()->becomeFirstResponder();
    else if (GradeService::shareInstance().needCaptcha())
        _loginView->txdCode()->becomeFirstResponder();
}

void GXGradeLoginController::cancelKeyboard() {
    if (!_loginView) return;
    _loginView->txdName()->resignFirstResponder();
    _loginView->txdPwd()->resignFirstResponder();
    _loginView->txdCode()->resignFirstResponder();
}

// Checks name, password, code and picture in that order and stops at the first gap, so one tip
// shows at a time. Only a complete form reaches loginWithName.
void GXGradeLoginController::loginButtonClicked() {
    const QString name = _loginView->txdName()->text();
    const QString password = _loginView->txdPwd()->text();
    const QString code = _loginView->txdCode()->text();
    if (name.isEmpty()) {
        GXTipView::showWithTitle(QStringLiteral("请输入学号"));
        return configFirstResponder();
    }
    if (password.isEmpty()) {
        GXTipView::showWithTitle(QStringLiteral("请输入密码"));
        return configFirstResponder();
    }
    const bool needCaptcha = GradeService::shareInstance().needCaptcha();
    if (needCaptcha) {
        if (code.isEmpty()) {
            GXTipView::showWithTitle(QStringLiteral("请输入验证码"));
            return configFirstResponder();
        }
        // A typed code is of no use without the captcha it answers: _captcha is empty while a new
        // one is being fetched, and the picture is null after a failed download.
        if (!_captcha || _loginView->ivCode()->image().isNull()) {
            GXTipView::showWithTitle(QStringLiteral("验证码错误，请重新获取"));
            return;
        }
    }
    cancelKeyboard();
    loginWithName(name, password, needCaptcha ? code : QString());
}

void GXGradeLoginController::loginWithName(const QString& name, const QString& password,
                                           const QString& code) {
    login(name, password, code, false);
}

// retried goes to the expired-session helper and tells the first attempt (false) from the repeat
// (true). The lambda holds its own copies of name, password and code, so later edits in the fields
// don't change what is repeated or stored.
void GXGradeLoginController::login(const QString& name, const QString& password, const QString& code,
                                   bool retried) {
    showProgress();
    GradeService::shareInstance().login(
        name, password, code, this,
        [this, name, password, code, retried](ThriftVoid, const ServiceFailure& failure) {
            hideProgress();
            if (!failure) {
                // Stored only once the login has succeeded, so a mistyped password doesn't replace
                // the stored one, and before the block or the navigation runs.
                GradeAccount::saveUsername(name);
                GradeAccount::savePassword(password);
                // A block replaces the navigation altogether. Without one the presence of
                // _pushInfo decides, not its content: an empty map still opens the new grades.
                if (_block) return _block();
                if (_pushInfo)
                    GradeNavigation::navigateToNewGradeWithScore(this, nullptr);
                else
                    GradeNavigation::navigateToGradeDetailWithScore(this, nullptr);
                return;
            }
            const bool needCaptcha = GradeService::shareInstance().needCaptcha();
            // The repeat is the login itself, asked once more after the re-login.
            if (GradeScreenLook::retryOnExpiredSession(failure, retried, this,
                                                       [this, name, password, code, needCaptcha] {
                                                           // When a captcha is wanted the old code is not sent
                                                           // again: a new picture is fetched and the user types
                                                           // its code. Otherwise the login is repeated with
                                                           // retried set.
                                                           if (needCaptcha)
                                                               refreshCaptchaClicked();
                                                           else
                                                               login(name, password, code, true);
                                                       }))
                return;
            if (needCaptcha)
                refreshCaptchaClicked();
            else
                configFirstResponder();
            if (GradeService::isInvalidCredential(failure))
                GradeScreenLook::showWithGradeLoginErrorCode(failure.code());
            else
                GXTipView::showWithTitle(QStringLiteral("登录失败"));
        });
}

void GXGradeLoginController::refreshCaptchaClicked() { captchaFor(false); }

void GXGradeLoginController::captchaFor(bool retried) {
    // Dropped before the request, so loginButtonClicked refuses the old picture's code until a new
    // captcha has arrived.
    _captcha.reset();
    showProgress();
    GradeService::shareInstance().getCaptcha(
        this, [this, retried](GradeCaptcha captcha, const ServiceFailure& failure) {
            hideProgress();
            if (!failure) {
                _captcha = std::move(captcha);
                downloadCaptcha();
                return;
            }
            // Only the expired-session code may lead to another attempt; other failures go
            // straight to the empty picture and the tip.
            if (failure.code() == GradeService::kCodeSessionExpired &&
                GradeScreenLook::retryOnExpiredSession(failure, retried, this, [this] { captchaFor(true); }))
                return;
            configCaptcha(nullptr);
            GXTipView::showWithTitle(QStringLiteral("获取验证码失败!"));
        });
}

void GXGradeLoginController::downloadCaptcha() {
    const QString address = _captcha ? _captcha->url : QString();
    const QUrl url(address);
    // Without a captcha the address is empty, which QUrl reports as invalid. A relative address
    // such as img/1.png is valid but has no scheme, hence the second test.
    if (!url.isValid() || url.scheme().isEmpty()) {
        configFirstResponder();
        configCaptcha(nullptr);
        return;
    }
    // The picture is requested with the cookies that came with its address. Reading _captcha is
    // fine here, as a missing one has already returned above.
    const QMap<QString, QString> cookies = _captcha->cookies;
    showProgress();
    CampusService::captchaImage(this, address, cookies,
                                [this](const QByteArray& body, const ServiceFailure& failure) {
                                    hideProgress();
                                    configFirstResponder();
                                    if (failure) return configCaptcha(nullptr);
                                    const pf::Image image = pf::Image::fromData(body);
                                    configCaptcha(&image);
                                });
}

// Takes nullptr for "no picture" and treats a null image the same way. The typed code is cleared
// each time because it belonged to the previous picture. The refresh button shows only while there
// is no usable picture.
void GXGradeLoginController::configCaptcha(const pf::Image* image) {
    if (!_loginView) return;
    _loginView->txdCode()->setText(QString());
    _loginView->ivCode()->setImage(image ? *image : pf::Image());
    _loginView->btnRefreshCode()->setHidden(image != nullptr && !image->isNull());
}

// Starts the form over with the stored account, as viewDidLoad does. Dropping _pushInfo means that
// the next login opens all grades, unless a block is set; the block itself is kept.
void GXGradeLoginController::clear() {
    if (!_loginView) return;
    _loginView->txdName()->setText(QString());
    _loginView->txdPwd()->setText(QString());
    _loginView->txdCode()->setText(QString());
    _loginView->ivCode()->setImage(pf::Image());
    _pushInfo.reset();
    _captcha.reset();
    _loginView->txdName()->setText(GradeAccount::username());
    _loginView->txdPwd()->setText(GradeAccount::password());
    if (GradeService::shareInstance().needCaptcha())
        refreshCaptchaClicked();
    else
        configFirstResponder();
}

#include "moc_GXGradeLoginController.cpp"
