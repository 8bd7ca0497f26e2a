#pragma once

#include "account/GXLoginFormController.h"

#include <memory>

struct PlatformUser;

// The campus unified-identity login: the platform login over Thrift, the campus user, then the
// community service's binding check. A bound account logs in at once; an unbound one goes on to
// the community-account screen.
class GXPlatformLoginController final : public GXLoginFormController {
    Q_OBJECT
public:
    explicit GXPlatformLoginController(QObject* parent = nullptr);
    ~GXPlatformLoginController() override;

    void loginButtonClicked() override;
    // The three stages of the login.
    void loginPlatform();
    void getPlatformUserInfo(bool showProgress);
    void checkBinding(const std::shared_ptr<PlatformUser>& user);
    void navigateToImprove();

    const QString& platformToken() const { return _platformToken; }
    const std::shared_ptr<PlatformUser>& platformUser() const { return _platformUser; }

protected:
    void viewDidLoad() override;
    QString namePlaceholder() const override { return QStringLiteral("统一身份认证账号"); }
    bool showsForgetLink() const override { return false; }

private:
    // Hides the progress indicator this screen showed (once per login attempt).
    void endProgress();

    QString _platformToken;
    std::shared_ptr<PlatformUser> _platformUser;
    bool _progressShown = false;
};
