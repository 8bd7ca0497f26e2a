/*
 * Runs the community login: it checks the two inputs, sends them, and on success stores the login
 * data and hands over to the post-login sequence. The base class supplies the form, and this class
 * adds the title, the remembered name and a hidden strip of social buttons. The buttons start
 * `GXSocialLogin`, which comes back through a callback to open the recommendation screen. A flag
 * ties the progress indicator to the running request, so that the callback or the destructor takes
 * it down.
 */
#include "account/GXCommunityLoginController.h"

#include "account/AccountService.h"
#include "account/GXLoginState.h"
#include "account/GXPostLoginSequence.h"
#include "account/GXSocialLogin.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/TextField.h"
#include "router/GXScreenRegistry.h"

#include <QPointer>

GXCommunityLoginController::GXCommunityLoginController(QObject* parent) : GXLoginFormController(parent) {
    setStrPageName(QStringLiteral("社区登录"));
    // The helper is a child of this controller, so it is deleted along with it and the captured
    // `this` is not left behind in it.
    _social = new GXSocialLogin(this);
    _social->setJumpToRecommend([this] { jumpToRecommendController(); });
}

GXCommunityLoginController::~GXCommunityLoginController() {
    // A login request still on its way is cancelled with the screen: its indicator goes too.
    if (_loginRunning) GXActivity::hide(true);
}

void GXCommunityLoginController::loadView() {
    GXLoginFormController::loadView();
    // The social-platform strip: built, never shown.
    const QRectF bounds = view()->bounds();
    // The strip takes the bottom 54 points: in a view 480 high it starts at 426.
    _viewThirdparty = new pf::View(QRectF(0, bounds.height() - 54, bounds.width(), 54));
    _viewThirdparty->setBackgroundColor(UIColorHex::hexChangeFloat(QStringLiteral("b9b9b9")));
    auto* label = new pf::Label(QRectF(30, 0, 100, 54));
    label->setText(QStringLiteral("用其他方式登录"));
    label->setFont(pf::Font::systemFont(12));
    label->setTextColor(Qt::white);
    label->setTextAlignment(pf::TextAlignment::Center);
    _viewThirdparty->addSubview(label);
    const struct {
        double x;
        const char* image;
        int type;
    } buttons[] = {{134, "com_ic_sina_normal", GXSocialLogin::kSina},
                   {186, "com_ic_tencent_normal", GXSocialLogin::kQQ},
                   {238, "com_ic_renren_normal", GXSocialLogin::kRenren}};
    for (const auto& b : buttons) {
        auto* button = new pf::Button(QRectF(b.x, 6, 52, 42));
        button->setImage(pf::Image::named(QString::fromLatin1(b.image)));
        // Copies the type because the button's action outlives `loadView`, while the table and the
        // loop reference do not.
        const int type = b.type;
        button->addAction(pf::Control::TouchUpInside, [this, type](pf::Control*) { _social->start(type); });
        _viewThirdparty->addSubview(button);
    }
    _viewThirdparty->setHidden(true);
    view()->addSubview(_viewThirdparty);
}

void GXCommunityLoginController::viewDidLoad() {
    GXLoginFormController::viewDidLoad();
    if (navbar()) navbar()->setTitle(QStringLiteral("社区登录"));
    const QString stored = GXLoginState::loginName();
    // The name is filled in only if the last stored login was a community one; a name stored by
    // another login type would not belong in this field.
    if (GXLoginState::loginType() == QLatin1String(GXLoginState::kCommunityLogin) && !stored.isEmpty()) {
        txdEmail()->setText(stored);
    }
}

void GXCommunityLoginController::loginButtonClicked() {
    const QString name = txdEmail()->text();
    const QString password = txdPwd()->text();
    // Tests the text as typed, before blanks are trimmed.
    if (name.isEmpty()) {
        GXTipView::showWithTitle(QStringLiteral("请输入邮箱或昵称"));
        return;
    }
    if (password.isEmpty()) {
        GXTipView::showWithTitle(QStringLiteral("请输入密码"));
        return;
    }
    resetScroll();
    cancelKeyboard();
    // The server gets the trimmed name and password, while the callback keeps the typed forms and
    // stores those.
    AccountService::communityLogin(
        this, trimmedBlanks(name), trimmedBlanks(password),
        [this, name, password](GXLoginReply reply, const ServiceFailure& failure) {
            // Cleared together with hiding the indicator, so the destructor does not hide it a
            // second time.
            _loginRunning = false;
            GXActivity::hide(true);
            if (failure) {
                // A transport failure has no text from the server, so a fixed one is shown;
                // otherwise the failure brings its own message.
                if (failure.isTransport()) {
                    GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                } else {
                    GXTipView::showWithTitle(failure.message());
                }
                return;
            }
            const QVariantMap data = reply.data;
            // The storing step is handed over as a function, so the sequence decides when it runs.
            // It captures locals by reference and must therefore be called before `runCommunity`
            // returns.
            GXPostLoginSequence::runCommunity(
                [&data, &name, &password] {
                    // The setters are chained on one temporary object and end in a single
                    // `commit`, which has to stay last.
                    GXLoginState()
                        .setUserCode(data.value(QStringLiteral("codeUser")))
                        .setText(GXLoginState::kLoginName, name)
                        .setText(GXLoginState::kLoginType, QString::fromLatin1(GXLoginState::kCommunityLogin))
                        .setPassword(password)
                        .setAutoLoginToken(data.value(QStringLiteral("token")))
                        .setValue(GXLoginState::kHasIMEI, data.value(QStringLiteral("isUserReg")))
                        .setText(GXLoginState::kChatKey, data.value(QStringLiteral("key")))
                        .commit();
                },
                reply.sessionId);
        });
    // Set after the request has been issued, so this counts on the callback coming later. If it
    // ran inside the call above, the indicator would stay up.
    _loginRunning = true;
    GXActivity::show(true);
}

void GXCommunityLoginController::jumpToRecommendController() {
    // Opens the screen by its registered name, which spares this class a dependency on that
    // controller.
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXRecommendController"));
}

#include "moc_GXCommunityLoginController.cpp"
