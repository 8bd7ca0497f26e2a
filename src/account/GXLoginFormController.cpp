/*
 * Lays out a login form with a name field, a password field, a login button and a link for a
 * forgotten password, and handles its keyboard, taps and navigation. Signing in is left to
 * loginButtonClicked, reached from the button, from Done on the password field and from a tap that
 * lands on the button once the form has moved back. The keyboard observer shifts the scroll view
 * while a field is edited, and ending the edit through cancelKeyboard lets it return. tapBlank
 * depends on that movement, so the two have to be changed together.
 */
#include "account/GXLoginFormController.h"

#include "account/AccountMetrics.h"
#include "account/GXRegisterController.h"
#include "account/GXRetrievePwdController.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "kit/UITextFieldExtend.h"
#include "platform/Button.h"
#include "platform/Dispatcher.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"

using namespace AccountMetrics;

GXLoginFormController::GXLoginFormController(QObject* parent) : GXController(parent) {}

// The fields call back into this object as their delegate, so any that still exist are detached
// before it is gone.
GXLoginFormController::~GXLoginFormController() {
    if (_txdEmail) _txdEmail->setDelegate(nullptr);
    if (_txdPwd) _txdPwd->setDelegate(nullptr);
}

bool GXLoginFormController::acceptsPasswordEdit(int currentLength, pf::TextRange range,
                                                const QString& replacement) {
    // Deletions pass whatever the length, so a text already at the limit can still be shortened.
    if (replacement.isEmpty()) return true;
    // Computes the length after the edit, with the replaced range taken out, and it must stay
    // strictly below the limit. With 10 characters, 3 of them selected and 5 pasted, the result is
    // 12, which passes only if kPasswordTypingLimit is at least 13. A paste that is too long is
    // refused whole, not cut.
    return currentLength - range.length + int(replacement.size()) < kPasswordTypingLimit;
}

// Strips only spaces and tabs, and only at the ends; line breaks and inner blanks stay. For two
// spaces, "a b" and a tab, start stops at 2 and end at 5, which leaves "a b". In a text of blanks
// alone the two meet and the result is empty.
QString GXLoginFormController::trimmedBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text.at(start))) ++start;
    while (end > start && blank(text.at(end - 1))) --end;
    return text.mid(start, end - start);
}

void GXLoginFormController::loadView() {
    GXController::loadView();
    const QRectF content = contentRect();
    const double w = content.width();

    // The background spans the whole view, not just the content area, and is lowered so that it
    // also lies behind whatever the base class has already added.
    _ivBackground = new pf::ImageView(QRectF(QPointF(0, 0), view()->bounds().size()));
    _ivBackground->setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kFormBackground)));
    view()->addSubview(_ivBackground);
    _ivBackground->lower();

    _scroll = new pf::ScrollView(content);
    _scroll->setBounces(true);
    _scroll->setContentSize(content.size());
    // The point is taken in the scroll view's coordinates, which include the current scroll
    // offset; tapBlank subtracts that again.
    _scroll->addGestureRecognizer(new pf::TapGestureRecognizer(
        [this](pf::GestureRecognizer* tap) { tapBlank(tap->locationInView(_scroll)); }));
    view()->addSubview(_scroll);

    _container = new pf::View(QRectF(kFormBoxX, kFormBoxY, w - 2 * kFormBoxX, kFormBoxHeight));
    _container->setBackgroundColor(Qt::white);
    _container->setCornerRadius(4);
    _container->setBorder(0.5, UIColorHex::hexChangeFloat(QString::fromLatin1(kFormBorder)));
    _scroll->addSubview(_container);
    // The divider sits where the first field ends and the second begins, so it follows
    // kFormFieldHeight along with them.
    _ivLine = new pf::View(QRectF(0, kFormFieldHeight, _container->frame().width(), 0.5));
    _ivLine->setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kFormBorder)));
    _container->addSubview(_ivLine);

    // Capturing by reference is fine here because the lambda is used only while loadView runs.
    const auto makeField = [&](double y, const QString& placeholder) {
        auto* field =
            UITextFieldExtend::textFieldWithFrame(QRectF(kFormFieldInset, y, w - 100, kFormFieldHeight),
                                                  pf::Font::systemFont(16), placeholder, this);
        field->setClearButtonMode(pf::TextField::ViewMode::WhileEditing);
        field->setReturnKeyType(pf::TextField::ReturnKeyType::Done);
        _container->addSubview(field);
        return field;
    };
    _txdEmail = makeField(0, namePlaceholder());
    _txdPwd = makeField(kFormFieldHeight, QStringLiteral("密码"));
    _txdPwd->setSecureTextEntry(true);

    _btnLogin = new pf::Button(QRectF(kFormBoxX, _container->frame().bottom() + kFormButtonGap,
                                      w - 2 * kFormBoxX, kFormButtonHeight));
    _btnLogin->setTitle(QStringLiteral("登 录"));
    _btnLogin->setTitleColor(Qt::white);
    _btnLogin->titleLabel()->setFont(pf::Font::boldSystemFont(15));
    // The caps keep the button's edges unscaled in both states while the middle stretches to the
    // button's width.
    const pf::EdgeInsets caps(11, 10, 11, 10);
    _btnLogin->setBackgroundImage(
        UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_bt_a1_normal")).resizable(caps));
    _btnLogin->setBackgroundImage(
        UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_bt_a1_pressed")).resizable(caps),
        pf::Control::Highlighted);
    _btnLogin->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { loginButtonClicked(); });
    _scroll->addSubview(_btnLogin);

    _btnForgetPwd = new pf::Button(QRectF(kForgetX, _btnLogin->frame().bottom() + kForgetGap, 90, 20));
    _btnForgetPwd->setTitle(QStringLiteral("忘记密码?"));
    _btnForgetPwd->setTitleColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kForgetColor)));
    _btnForgetPwd->titleLabel()->setFont(pf::Font::boldSystemFont(12));
    _btnForgetPwd->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { forgetButtonClicked(); });
    _scroll->addSubview(_btnForgetPwd);
    // Acts as the underline of the link: 60 points wide with 15 left free on either side of the 90
    // point button, and 2 points above its bottom edge.
    _viewLine = new pf::View(QRectF(kForgetX + 15, _btnForgetPwd->frame().bottom() - 2, 60, 0.5));
    _viewLine->setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kForgetUnderline)));
    _scroll->addSubview(_viewLine);
    // Button and underline are separate views, so both must be hidden together or a stray line
    // remains.
    _btnForgetPwd->setHidden(!showsForgetLink());
    _viewLine->setHidden(!showsForgetLink());
}

void GXLoginFormController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    // A nonzero id means the observer is already in place; registering again would lose the id
    // needed to remove it.
    if (_keyboardObserver) return;
    _keyboardObserver = pf::Keyboard::shared().addObserver(
        [this](pf::Keyboard::Event event, const pf::Keyboard::Info& info) {
            if (!_scroll) return;
            if (event == pf::Keyboard::Event::WillShow) {
                // Keyboard events are shared, so one raised for a field elsewhere must not move
                // this form.
                const bool editing =
                    (_txdEmail && _txdEmail->isEditing()) || (_txdPwd && _txdPwd->isEditing());
                // A keyboard that covers nothing (the desktop's) needs no room.
                if (!editing || info.endFrame.height() <= 0) return;
                QPointer<pf::ScrollView> scroll = _scroll;
                pf::View::animate(kKeyboardSlideSeconds, [scroll] {
                    if (!scroll) return;
                    // The content is enlarged first to make the offset reachable. Its height is a
                    // constant and does not follow the frame, so the full shift needs
                    // kKeyboardContentHeight to be at least the frame height plus
                    // kKeyboardContentOffset.
                    scroll->setContentSize(QSizeF(scroll->frame().width(), kKeyboardContentHeight));
                    scroll->setContentOffset(QPointF(0, kKeyboardContentOffset));
                });
            } else if (event == pf::Keyboard::Event::WillHide) {
                // A field going away with its view hides the keyboard too: the form moves back
                // from the loop, when a view on its way out is gone.
                QPointer<pf::ScrollView> later = _scroll;
                pf::Dispatcher::main(
                    [later] {
                        // Checked when the loop gets here and once more inside the animation, as
                        // the view can go away before either.
                        if (!later) return;
                        pf::View::animate(kKeyboardSlideSeconds, [later] {
                            if (!later) return;
                            later->setContentSize(later->frame().size());
                            later->setContentOffset(QPointF(0, 0));
                        });
                    },
                    this);
            }
        },
        this);
}

void GXLoginFormController::viewWillDisappear(bool animated) {
    GXController::viewWillDisappear(animated);
    if (_keyboardObserver) pf::Keyboard::shared().removeObserver(_keyboardObserver);
    // Back to zero, so that the next appearance registers a new observer.
    _keyboardObserver = 0;
}

void GXLoginFormController::forgetButtonClicked() {
    if (auto* nav = navigationController()) nav->pushViewController(new GXRetrievePwdController(), true);
}

void GXLoginFormController::registerButtonClicked() {
    // Brings the form to rest directly instead of leaving it to the keyboard observer, which works
    // from the loop and is removed when this screen disappears.
    resetScroll();
    cancelKeyboard();
    if (auto* nav = navigationController()) nav->pushViewController(new GXRegisterController(), true);
}

// With the keyboard up the form is shifted, and closing it slides the buttons under the finger.
// The tap is therefore matched against where they will lie at rest. At offset 60, a tap at content
// y 260 is at 200 on the screen, and 200 is compared with the button frames.
void GXLoginFormController::tapBlank(const QPointF& contentPoint) {
    // Where the point lies once the form is back at rest, as the finger stays.
    const QPointF resting = contentPoint - _scroll->contentOffset();
    // Has to be worked out before cancelKeyboard, which ends the editing it tests. If the form is
    // not shifted or no field is edited, the tap does no more than close the keyboard.
    const bool moves = !_scroll->contentOffset().isNull() &&
                       ((_txdEmail && _txdEmail->isEditing()) || (_txdPwd && _txdPwd->isEditing()));
    cancelKeyboard();
    if (!moves) return;
    // Hidden or disabled buttons do not count, so a tap where the forgotten password link would be
    // does nothing when that link is not shown.
    const auto lands = [&resting](pf::Button* button) {
        return button && !button->isHidden() && button->isEnabled() && button->frame().contains(resting);
    };
    if (lands(_btnLogin)) {
        loginButtonClicked();
    } else if (lands(_btnForgetPwd)) {
        forgetButtonClicked();
    }
}

void GXLoginFormController::cancelKeyboard() {
    if (_txdEmail) _txdEmail->resignFirstResponder();
    if (_txdPwd) _txdPwd->resignFirstResponder();
}

// Content size equal to the frame and a zero offset are the resting state that loadView sets up.
void GXLoginFormController::resetScroll() {
    if (!_scroll) return;
    _scroll->setContentSize(_scroll->frame().size());
    _scroll->setContentOffset(QPointF(0, 0), true);
}

bool GXLoginFormController::textFieldShouldChangeCharacters(pf::TextField* field, pf::TextRange range,
                                                            const QString& replacement) {
    // The name field takes any edit; only the password is held to the typing limit.
    if (field != _txdPwd) return true;
    return acceptsPasswordEdit(int(field->text().size()), range, replacement);
}

bool GXLoginFormController::textFieldShouldReturn(pf::TextField* field) {
    // Closes the keyboard for either field, but only the password field goes on to log in.
    cancelKeyboard();
    if (field == _txdPwd) loginButtonClicked();
    return true;
}

#include "moc_GXLoginFormController.cpp"
