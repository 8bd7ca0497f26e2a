/*
 * Builds and runs a modal password dialog: a dimmed view over the whole window with a centred
 * panel of fields and buttons. Confirming goes from done() through the checks in Account to
 * AccountService, and an accepted save is written to GXLoginState before the dialog closes. The
 * panel's place follows from two pieces of state, whether an old password is asked for and whether
 * the keyboard has raised it; panelFrame() turns them into a rectangle for both layout and
 * animation. The dialog deletes itself after hide(), so nobody should keep a plain pointer to it.
 */
#include "account/PwdView.h"

#include "account/Account.h"
#include "account/AccountService.h"
#include "account/GXLoginState.h"
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "kit/ViewFading.h"
#include "platform/Application.h"
#include "platform/EdgeInsets.h"
#include "platform/Font.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "session/GXUserCenterModel.h"
#include "userrows/UserProfileService.h"

namespace {
constexpr double kPanelWidth = 250;
constexpr double kPanelHeightWithOld = 249;
// 39 less than with the old password: one field of 29 and its gap of 10.
constexpr double kPanelHeight = 210;
constexpr double kTitleHeight = 39;
constexpr double kFieldLeft = 10;
constexpr double kFieldWidth = 230;
constexpr double kFieldHeight = 29;
constexpr double kGap = 10;
constexpr double kDescHeight = 20;
constexpr double kButtonWidth = 92;
constexpr double kButtonHeight = 33;
// Centres the button pair: 28 + 92 + 10 + 92 + 28 = 250, the panel's width.
constexpr double kDoneLeft = 28;
constexpr double kFieldFont = 13;
constexpr double kDescFont = 11;
constexpr char kDescColor[] = "9c9c9c";
// The dialog fades in from nearly transparent and back to it before it goes.
constexpr double kPwdFadeFrom = 0.1;
constexpr double kPwdFadeInSeconds = 0.2;
constexpr double kPwdFadeOutSeconds = 0.3;

pf::Image pwdButtonBackground(const char* name) {
    return pf::Image::named(QString::fromLatin1(name)).resizable(pf::EdgeInsets(11, 10, 11, 10));
}
}  // namespace

PwdView::PwdView() : pf::View(QRectF()) {
    setBackgroundColor(QColor::fromRgbF(0.2, 0.2, 0.2, 0.5));
    _container = new pf::View(QRectF(0, 0, kPanelWidth, kPanelHeightWithOld), this);
    _bgview = new GXAlertBackgroundView(_container->bounds(), _container);
    _labTitle = new pf::Label(QRectF(0, 0, kPanelWidth, kTitleHeight), _container);
    _labTitle->setText(QStringLiteral("密码设置"));
    _labTitle->setTextColor(Qt::black);
    _labTitle->setTextAlignment(pf::TextAlignment::Center);
    // Holds the addresses of the members, so the loop fills all three. The old-password field
    // exists even when it is not wanted and is merely hidden, which lets the other methods use the
    // fields without null checks.
    const struct {
        QPointer<pf::TextField>* field;
        const char* placeholder;
    } fields[] = {{&_tfOld, "原密码"}, {&_tfNew, "密码"}, {&_tfNewConfirm, "确认密码"}};
    for (const auto& f : fields) {
        auto* field = new pf::TextField(QRectF(), _container);
        field->setPlaceholder(QString::fromUtf8(f.placeholder));
        field->setFont(pf::Font::systemFont(kFieldFont));
        field->setSecureTextEntry(true);
        field->setDelegate(this);
        *f.field = field;
    }
    _labDesc = new pf::Label(QRectF(), _container);
    _labDesc->setText(QStringLiteral("密码长度为6~12个字符"));
    _labDesc->setTextAlignment(pf::TextAlignment::Center);
    _labDesc->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kDescColor)));
    _labDesc->setFont(pf::Font::systemFont(kDescFont));
    _btnDone = new pf::Button(QRectF(), _container);
    _btnDone->setTitle(QStringLiteral("确定"));
    _btnDone->setBackgroundImage(pwdButtonBackground("com_bt_a1_normal"));
    _btnDone->setBackgroundImage(pwdButtonBackground("com_bt_a1_pressed"), pf::Control::Highlighted);
    _btnDone->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { done(); });
    _btnCancel = new pf::Button(QRectF(), _container);
    _btnCancel->setTitle(QStringLiteral("取消"));
    _btnCancel->setBackgroundImage(pwdButtonBackground("com_bt_a2_normal"));
    _btnCancel->setBackgroundImage(pwdButtonBackground("com_bt_a2_pressed"), pf::Control::Highlighted);
    _btnCancel->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { cancel(); });
    // The panel moves above the keyboard while one of its fields has it, and back when it goes.
    pf::Keyboard::shared().addObserver(
        [this](pf::Keyboard::Event event, const pf::Keyboard::Info& info) {
            // The keyboard may come up for a field outside the dialog, so showing is tied to the
            // focus. Hiding needs no such test, as raisePanel ignores a panel that is already
            // down.
            if (event == pf::Keyboard::Event::WillShow && ownsFirstResponder())
                raisePanel(true, info.endFrame.height(), info.duration);
            else if (event == pf::Keyboard::Event::WillHide)
                raisePanel(false, 0, info.duration);
        },
        this);
    // Gives the fields, label and buttons made with empty rectangles their places. The view itself
    // has no size yet, so show() lays out again.
    layoutSubviews();
}

PwdView::~PwdView() {
    while (_progressShown > 0) hideProgress();
}

void PwdView::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void PwdView::hideProgress() {
    // The dialog never takes back more than it has shown, so it cannot hide the indicator of other
    // code.
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

void PwdView::setHasOldPwd(bool hasOld) {
    _hasOldPwd = hasOld;
    // The panel's height, the visible fields and every position below them depend on the flag.
    layoutSubviews();
}

bool PwdView::ownsFirstResponder() const {
    pf::View* responder = pf::Keyboard::shared().firstResponder();
    // The null test keeps "nobody has the focus" from matching a field pointer that is null.
    return responder && (responder == _tfOld || responder == _tfNew || responder == _tfNewConfirm);
}

// For a view 480 high and a panel of 249, the centred top is (480 - 249) / 2 = 115.5; raised over
// a keyboard of 216 it is 480 - 216 - 249 = 15.
QRectF PwdView::panelFrame() const {
    const double height = _hasOldPwd ? kPanelHeightWithOld : kPanelHeight;
    const double x = (bounds().width() - kPanelWidth) / 2;
    // Raised: the panel's bottom on the keyboard's top edge.
    if (_raised) return QRectF(x, bounds().height() - _keyboardHeight - height, kPanelWidth, height);
    return QRectF(x, (bounds().height() - height) / 2, kPanelWidth, height);
}

void PwdView::raisePanel(bool raised, double keyboardHeight, double seconds) {
    // A keyboard that covers nothing (the desktop's) leaves the panel where it is.
    if (keyboardHeight <= 0) raised = false;
    // Repeated calls are normal, since both hideKeyBoard and the keyboard's own event lower the
    // panel. Only a real change, or a new height while raised, starts an animation.
    if (raised == _raised && (!raised || keyboardHeight == _keyboardHeight)) return;
    // Both values are stored before the animation, because panelFrame() reads them.
    _raised = raised;
    _keyboardHeight = raised ? keyboardHeight : 0;
    // The animation may outlive the dialog; the guarded pointer turns the step into a no-op then.
    QPointer<PwdView> self(this);
    pf::View::animate(seconds, [self] {
        if (self) self->_container->setFrame(self->panelFrame());
    });
}

void PwdView::layoutSubviews() {
    pf::View::layoutSubviews();
    const double height = _hasOldPwd ? kPanelHeightWithOld : kPanelHeight;
    // Goes through panelFrame(), so a layout pass while the keyboard is up leaves the panel
    // raised.
    _container->setFrame(panelFrame());
    _bgview->setFrame(QRectF(0, 0, kPanelWidth, height));
    _tfOld->setHidden(!_hasOldPwd);
    double y = kTitleHeight + kGap;
    for (pf::TextField* field : {_tfOld.data(), _tfNew.data(), _tfNewConfirm.data()}) {
        // Skipped without moving y, so the later fields close up. With the old password the fields
        // start at 49, 88 and 127 and the hint at 166; without it the fields start at 49 and 88
        // and the hint at 127.
        if (field == _tfOld && !_hasOldPwd) continue;
        field->setFrame(QRectF(kFieldLeft, y, kFieldWidth, kFieldHeight));
        y += kFieldHeight + kGap;
    }
    _labDesc->setFrame(QRectF(kFieldLeft, y, kFieldWidth, kDescHeight));
    // Measured from the bottom: 206 or 167, which in both forms leaves 20 points below the hint.
    const double buttonTop = height - kGap - kButtonHeight;
    _btnDone->setFrame(QRectF(kDoneLeft, buttonTop, kButtonWidth, kButtonHeight));
    _btnCancel->setFrame(QRectF(kDoneLeft + kButtonWidth + kGap, buttonTop, kButtonWidth, kButtonHeight));
}

void PwdView::show() {
    pf::Window* window = pf::Application::shared() ? pf::Application::shared()->keyWindow() : nullptr;
    if (!window) return;
    // The size is set before the layout, which centres the panel in the view's bounds.
    setFrame(window->bounds());
    window->addSubview(this);
    layoutSubviews();
    ViewFading::fadeIn(this, kPwdFadeFrom, kPwdFadeInSeconds);
}

void PwdView::hide() {
    // A save that succeeds while a cancel is fading out calls this again; the flag keeps a second
    // fade and deletion from starting.
    if (_hiding) return;
    _hiding = true;
    // A dialog that was never added to a window has nothing to fade. Deletion is deferred because
    // this may run inside an action of one of its own buttons.
    if (!superview()) {
        deleteLater();
        return;
    }
    ViewFading::fadeOutAndDelete(this, kPwdFadeOutSeconds, kPwdFadeFrom);
}

bool PwdView::canCommit(bool showTip) {
    // Account returns the text of the first objection, or an empty string when the input may be
    // sent. With showTip false the check is silent.
    const QString error =
        Account::passwordCommitError(_hasOldPwd, _tfOld->text(), _tfNew->text(), _tfNewConfirm->text());
    if (!error.isEmpty() && showTip) GXTipView::showWithTitle(error);
    return error.isEmpty();
}

void PwdView::hideKeyBoard() {
    for (pf::TextField* field : {_tfOld.data(), _tfNew.data(), _tfNewConfirm.data()})
        field->resignFirstResponder();
    // Lowers the panel at once instead of waiting for the keyboard's event, which then finds
    // nothing to change.
    raisePanel(false, 0, pf::Keyboard::kDuration);
}

void PwdView::textFieldDidBeginEditing(pf::TextField*) {
    // The keyboard may already be up for another field of the dialog (no new keyboard event).
    if (pf::Keyboard::shared().isVisible() && !_raised)
        raisePanel(true, pf::Keyboard::shared().height(), pf::Keyboard::kDuration);
}

void PwdView::done() {
    if (_hiding) return;  // fading out after a save or a cancel
    if (!canCommit(true)) return;
    hideKeyBoard();
    delete _request;  // cancels a save still running from an earlier tap
    // A child of the dialog, so it goes when the dialog goes, and the request's callback, which
    // uses this, is dropped with it.
    _request = new QObject(this);
    // Copied now, because the field can still be edited while the save runs and the password
    // stored afterwards must be the one that was sent.
    const QString typed = _tfNew->text();
    showProgress();
    AccountService::savePassword(_request, _hasOldPwd, _tfOld->text(), typed,
                                 [this, typed](QString token, const ServiceFailure& failure) {
                                     hideProgress();
                                     // After a failed or refused save the dialog stays open with
                                     // its input, so the user can try again.
                                     if (failure.isTransport()) {
                                         GXTipView::tipNetworkFail();
                                         return;
                                     }
                                     if (failure) {
                                         GXTipView::showWithTitle(UserProfileService::refusalText(failure));
                                         return;
                                     }
                                     // Reached only once the service has accepted the new
                                     // password, so the stored login never gets ahead of the
                                     // account. The login name is written only when the current
                                     // user has one.
                                     GXLoginState state;
                                     state.setPassword(typed);
                                     state.setAutoLoginToken(token);
                                     const GXUserCenterModel* me = GXUserCenterModel::current();
                                     if (me && !me->mdlNameUser.isEmpty())
                                         state.setText(GXLoginState::kLoginName, me->mdlNameUser);
                                     state.commit();
                                     hide();
                                 });
}

void PwdView::cancel() {
    hideKeyBoard();
    hide();
}

bool PwdView::textFieldShouldChangeCharacters(pf::TextField* textField, pf::TextRange range,
                                              const QString& replacement) {
    // Asked before the edit is applied: the field still holds the old text, and range and
    // replacement describe the change.
    return Account::passwordChangeAllowed(textField->text(), range, replacement);
}

bool PwdView::textFieldShouldReturn(pf::TextField*) {
    // The Return key just closes the keyboard; saving takes a tap on the confirm button.
    hideKeyBoard();
    return true;
}

#include "moc_PwdView.cpp"
