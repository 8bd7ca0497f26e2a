#pragma once

#include "kit/GXController.h"
#include "platform/TextField.h"
#include "platform/TextFieldDelegate.h"

#include <QPointer>

#include <memory>

struct PlatformUser;

namespace pf {
class Button;
class ImageView;
class Label;
class ScrollView;
class TextField;
class View;
}  // namespace pf

// The community account for a campus login: the student chooses an e-mail address and a
// password, sent with the campus profile; the service creates or binds the account and answers
// with the community login. The road then ends on the recommended-users screen.
class GXImproveController final : public GXController, public pf::TextFieldDelegate {
    Q_OBJECT
public:
    explicit GXImproveController(QObject* parent = nullptr);
    ~GXImproveController() override;

    const QString& platformToken() const { return _platformToken; }
    void setPlatformToken(const QString& token) { _platformToken = token; }
    const std::shared_ptr<PlatformUser>& platformUser() const { return _platformUser; }
    void setPlatformUser(std::shared_ptr<PlatformUser> user) { _platformUser = std::move(user); }

    // "你好" and the campus user's nickname when there is one.
    static QString greeting(const PlatformUser* user);

    pf::Label* labName() const { return _labName; }
    pf::ImageView* ivHead() const { return _ivHead; }
    pf::TextField* txdEmail() const { return _txdEmail; }
    pf::TextField* txdPwd() const { return _txdPwd; }
    pf::Button* btnLogin() const { return _btnLogin; }
    pf::ScrollView* scroll() const { return _scroll; }

    void loginButtonClicked();
    void hideKeyboards();
    void back(pf::Control* sender = nullptr) override;

    bool textFieldShouldChangeCharacters(pf::TextField* field, pf::TextRange range,
                                         const QString& replacement) override;
    bool textFieldShouldReturn(pf::TextField* field) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    // The keyboard is observed while the screen is on: the form scrolls up above it.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void showAvatar();

    pf::ScrollView* _scroll = nullptr;
    pf::Label* _labName = nullptr;
    pf::ImageView* _ivHead = nullptr;
    pf::Label* _labDesc = nullptr;
    pf::View* _container = nullptr;
    // The fields may go with the view before the screen: guarded.
    QPointer<pf::TextField> _txdEmail;
    QPointer<pf::TextField> _txdPwd;
    pf::Button* _btnLogin = nullptr;
    QString _platformToken;
    std::shared_ptr<PlatformUser> _platformUser;
    bool _requestRunning = false;
    int _keyboardObserver = 0;
};
