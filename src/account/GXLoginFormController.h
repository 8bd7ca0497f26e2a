#pragma once

#include "kit/GXController.h"
#include "platform/TextField.h"
#include "platform/TextFieldDelegate.h"

#include <QPointer>

namespace pf {
class Button;
class ImageView;
class ScrollView;
class TextField;
class View;
}  // namespace pf

// The login form the community and campus logins share: a name and a password field in a white
// box, the login button and the forgotten-password link. The password field takes at most 15
// characters while typing; return in it logs in.
class GXLoginFormController : public GXController, public pf::TextFieldDelegate {
    Q_OBJECT
public:
    explicit GXLoginFormController(QObject* parent = nullptr);
    ~GXLoginFormController() override;

    // Whether an edit of a password field may happen: deletions always, anything else while the
    // resulting length stays under 16 UTF-16 units.
    static bool acceptsPasswordEdit(int currentLength, pf::TextRange range, const QString& replacement);
    // Leading and trailing spaces and tabs removed.
    static QString trimmedBlanks(const QString& text);

    pf::TextField* txdEmail() const { return _txdEmail; }
    pf::TextField* txdPwd() const { return _txdPwd; }
    pf::Button* btnLogin() const { return _btnLogin; }
    pf::Button* btnForgetPwd() const { return _btnForgetPwd; }
    pf::ScrollView* scroll() const { return _scroll; }

    virtual void loginButtonClicked() = 0;
    // Pushes the password retrieval screen.
    void forgetButtonClicked();
    // Puts the form back, ends the keyboard and pushes the registration screen.
    void registerButtonClicked();
    void cancelKeyboard();

    bool textFieldShouldChangeCharacters(pf::TextField* field, pf::TextRange range,
                                         const QString& replacement) override;
    bool textFieldShouldReturn(pf::TextField* field) override;

protected:
    void loadView() override;
    // The keyboard is observed while the screen is on: the form scrolls up above it.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The name field's placeholder and whether the forgotten-password link shows.
    virtual QString namePlaceholder() const = 0;
    virtual bool showsForgetLink() const = 0;
    // Puts the scroll view back.
    void resetScroll();

private:
    // A tap on the blank of the form: the keyboard goes and the form moves back down. Where that
    // brings the login button or the link under the finger (the band the raised form left), the
    // tap is theirs too: one tap ends the editing and presses what the student aimed at.
    void tapBlank(const QPointF& contentPoint);

    pf::ImageView* _ivBackground = nullptr;
    pf::ScrollView* _scroll = nullptr;
    pf::View* _container = nullptr;
    pf::View* _ivLine = nullptr;
    // The fields may go with the view before the screen: guarded.
    QPointer<pf::TextField> _txdEmail;
    QPointer<pf::TextField> _txdPwd;
    pf::Button* _btnLogin = nullptr;
    pf::Button* _btnForgetPwd = nullptr;
    pf::View* _viewLine = nullptr;
    int _keyboardObserver = 0;
};
