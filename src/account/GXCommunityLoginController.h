#pragma once

#include "account/GXLoginFormController.h"

#include <QVariantMap>

class GXSocialLogin;

// The community login by e-mail or nickname and password. The social-platform strip is built
// hidden; its roads run through GXSocialLogin.
class GXCommunityLoginController final : public GXLoginFormController {
    Q_OBJECT
public:
    explicit GXCommunityLoginController(QObject* parent = nullptr);
    ~GXCommunityLoginController() override;

    void loginButtonClicked() override;
    pf::View* viewThirdparty() const { return _viewThirdparty; }
    // The social-platform roads (QQ 3, Sina Weibo 5, Renren 0).
    GXSocialLogin* socialLogin() const { return _social; }
    // Pushes the recommended-users screen (the social roads end there).
    void jumpToRecommendController();

protected:
    void loadView() override;
    void viewDidLoad() override;
    QString namePlaceholder() const override { return QStringLiteral("邮箱或昵称"); }
    bool showsForgetLink() const override { return true; }

private:
    pf::View* _viewThirdparty = nullptr;
    GXSocialLogin* _social = nullptr;
    // The login request is on its way (its progress indicator is up).
    bool _loginRunning = false;
};
