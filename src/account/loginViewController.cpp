/*
 * Shows a logo and two buttons, and pushes the login screen that belongs to the tapped button.
 * loadView builds the views and connects the buttons to their handlers, then viewDidLoad hides the
 * navigation bar and sets the background. The handlers rely on an enclosing navigation controller
 * and do nothing when there is none.
 */
#include "account/loginViewController.h"

#include "account/AccountMetrics.h"
#include "account/GXCommunityLoginController.h"
#include "account/GXPlatformLoginController.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXThemeManager.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"

using namespace AccountMetrics;

loginViewController::loginViewController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("登录"));
}

void loginViewController::loadView() {
    GXController::loadView();
    // The width is read once, and nothing in this class sets the frames again later. Taking the
    // left margin off twice centres the logo, and the buttons below use the same scheme.
    const double w = contentRect().width();
    _ivLogo = new pf::ImageView(QRectF(kLogoX, kLogoY, w - 2 * kLogoX, kLogoHeight));
    _ivLogo->setImage(UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_logo")));
    _ivLogo->setContentMode(pf::ContentMode::AspectFit);
    view()->addSubview(_ivLogo);
    // Captures by reference, which holds because the lambda is called only while loadView is
    // running.
    const auto makeButton = [&](double y, const QString& title) {
        auto* button =
            new pf::Button(QRectF(kChooserButtonX, y, w - 2 * kChooserButtonX, kChooserButtonHeight));
        button->setBackgroundColor(Qt::white);
        button->setCornerRadius(3);
        button->setTitle(title);
        button->setTitleColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kChooserTitleColor)));
        button->titleLabel()->setFont(pf::Font::boldSystemFont(15));
        view()->addSubview(button);
        return button;
    };
    _btnPlatform = makeButton(kChooserPlatformY, QStringLiteral("统一身份认证登录"));
    // The action keeps a bare this, so the controller has to live as long as the button can fire.
    _btnPlatform->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { platformButtonClicked(); });
    _btnCommunity = makeButton(kChooserCommunityY, QStringLiteral("社区账号登录"));
    _btnCommunity->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { communityButtonClicked(); });
}

void loginViewController::viewDidLoad() {
    GXController::viewDidLoad();
    if (navbar()) {
        navbar()->setLeftView(nullptr);
        navbar()->setHidden(true);
    }
    view()->setBackgroundColor(GXThemeManager::themeColor());
}

void loginViewController::platformButtonClicked() {
    // The new controller is created inside the check, so none is left without an owner when there
    // is no navigation controller.
    if (auto* nav = navigationController()) nav->pushViewController(new GXPlatformLoginController(), true);
}

void loginViewController::communityButtonClicked() {
    if (auto* nav = navigationController()) nav->pushViewController(new GXCommunityLoginController(), true);
}

#include "moc_loginViewController.cpp"
