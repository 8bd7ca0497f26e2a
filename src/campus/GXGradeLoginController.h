/*
 * Declares the screen that takes the grade credentials, with a captcha if needed, and then leads
 * on to the grades. Set pushInfo or the block before the login succeeds, because its answer reads
 * them at that moment.
 */
#pragma once

#include "grades/GradeCaptcha.h"
#include "kit/GXController.h"

#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

#include "campus/GradeLoginView.h"
namespace pf {
class Image;
}

// The grade account's login ("成绩查询"), reached after a grade logout. A successful login runs
// `block` when one is set, else opens the new grades (pushInfo set) or all grades.
class GXGradeLoginController final : public GXController {
    Q_OBJECT
public:
    explicit GXGradeLoginController(QObject* parent = nullptr);
    ~GXGradeLoginController() override;

    const std::optional<QVariantMap>& pushInfo() const { return _pushInfo; }
    void setPushInfo(std::optional<QVariantMap> pushInfo) { _pushInfo = std::move(pushInfo); }
    void setBlock(std::function<void()> block) { _block = std::move(block); }
    const std::optional<GradeCaptcha>& captcha() const { return _captcha; }

    GradeLoginView* loginView() const { return _loginView; }

    void loginButtonClicked();
    void loginWithName(const QString& name, const QString& password, const QString& code);
    void refreshCaptchaClicked();
    void downloadCaptcha();
    void configCaptcha(const pf::Image* image);
    void configFirstResponder();
    void clear();
    void cancelKeyboard();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // Serves both the first attempt and its repeat after an expired session; retried tells them
    // apart.
    void login(const QString& name, const QString& password, const QString& code, bool retried);
    void captchaFor(bool retried);
    void showProgress();
    void hideProgress();

    // Turns null when the view is deleted, which is why several methods test it first.
    QPointer<GradeLoginView> _loginView;
    std::optional<QVariantMap> _pushInfo;
    // Empty from the start of a fetch until it succeeds; a login that needs a code is refused
    // meanwhile.
    std::optional<GradeCaptcha> _captcha;
    std::function<void()> _block;
    // Indicators this screen has shown and not yet hidden.
    int _progressShown = 0;
};
