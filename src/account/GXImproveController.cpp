/*
 * Builds and drives the form on which a campus user picks an e-mail address and a password for a
 * community account. loadView stacks the views from top to bottom, and viewDidLoad fills in the
 * name and avatar from _platformUser, which therefore has to be set before the view loads. The
 * login button and the Done key of the password field both end in loginButtonClicked. It checks
 * the input, sends it with the campus profile and, on success, has GXPostLoginSequence store the
 * login before the recommended users are pushed. Between appearing and disappearing, a keyboard
 * observer shifts the scroll view.
 */
#include "account/GXImproveController.h"

#include "account/AccountChecks.h"
#include "account/AccountMetrics.h"
#include "account/AccountService.h"
#include "account/GXLoginFormController.h"
#include "account/GXLoginState.h"
#include "account/GXPostLoginSequence.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/NSBundleGXExtend.h"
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
#include "platform/TextField.h"
#include "router/GXScreenRegistry.h"
#include "services/GXFileManager.h"
#include "users/GXUser.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace AccountMetrics;

namespace {
Q_LOGGING_CATEGORY(lcImprove, "campus.account.improve")
}  // namespace

GXImproveController::GXImproveController(QObject* parent) : GXController(parent) {}

// The fields hold this object as their delegate and belong to the view tree, so they are detached
// here; a field that outlives this body would otherwise call into a controller that is partly
// destroyed. The guarded pointers are already null when the view went first.
GXImproveController::~GXImproveController() {
    if (_txdEmail) _txdEmail->setDelegate(nullptr);
    if (_txdPwd) _txdPwd->setDelegate(nullptr);
    // loginButtonClicked put the indicator up and its reply handler takes it down. When the screen
    // goes in the middle of a request, _requestRunning is still true and the indicator has to be
    // closed here, or it could stay over the next screen.
    if (_requestRunning) GXActivity::hide(true);
}

// A null user and an empty nickname both give the bare greeting, so no comma is left dangling; the
// nickname 小明 gives 你好，小明.
QString GXImproveController::greeting(const PlatformUser* user) {
    const QString hello = QStringLiteral("你好");
    if (!user || user->nickname.isEmpty()) return hello;
    return hello + QStringLiteral("，%1").arg(user->nickname);
}

void GXImproveController::loadView() {
    GXController::loadView();
    const QRectF bounds = view()->bounds();
    // Without a navigation bar the form starts at the top edge and fills the whole view.
    const double top = navbar() ? navbar()->frame().bottom() : 0;
    _scroll = new pf::ScrollView(QRectF(0, top, bounds.width(), bounds.height() - top));
    _scroll->setBackgroundColor(UIColorHex::hexChangeFloat(QStringLiteral("f3f3f3")));
    _scroll->setBounces(false);
    // Content as large as the frame leaves nothing to scroll at rest. The keyboard observer
    // enlarges it and later returns to exactly this size.
    _scroll->setContentSize(_scroll->frame().size());
    view()->addSubview(_scroll);
    const double s = _scroll->frame().width();
    const QColor text = UIColorHex::hexChangeFloat(QString::fromLatin1(kImproveTextColor));

    // From here on each block takes its y from the bottom of the one above, so the creation order
    // matters and a change of one height moves everything below it.
    _labName = new pf::Label(QRectF(0, 20, s, pf::Font::lineHeight(pf::Font::systemFont(16))));
    _labName->setFont(pf::Font::systemFont(16));
    _labName->setTextColor(text);
    _labName->setTextAlignment(pf::TextAlignment::Center);
    _scroll->addSubview(_labName);

    _ivHead = new pf::ImageView(QRectF((s - kImproveHeadSize) / 2, _labName->frame().bottom() + 15,
                                       kImproveHeadSize, kImproveHeadSize));
    // A radius of 42 is half of an 84 point square; a change of kImproveHeadSize needs a matching
    // radius to keep the same roundness. Clipping is what cuts the picture itself to the rounded
    // corners.
    _ivHead->setCornerRadius(42);
    _ivHead->setClipsToBounds(true);
    _ivHead->setBorder(3, Qt::white);
    _scroll->addSubview(_ivHead);

    // The height is two lines of the 12 point font, matching the line break in the text and the
    // limit of two lines; a longer text needs all three changed.
    _labDesc = new pf::Label(
        QRectF(0, _ivHead->frame().bottom() + 15, s, 2 * pf::Font::lineHeight(pf::Font::systemFont(12))));
    _labDesc->setFont(pf::Font::systemFont(12));
    _labDesc->setTextColor(text);
    _labDesc->setTextAlignment(pf::TextAlignment::Center);
    _labDesc->setNumberOfLines(2);
    _labDesc->setText(QStringLiteral("请设置你的社区邮箱和密码\n用于直接登录和密码找回"));
    _scroll->addSubview(_labDesc);

    // The box has a fixed x and a constant width, so it does not stretch with the screen. The
    // login button below uses the same two values to stay aligned with it.
    _container =
        new pf::View(QRectF(40, _labDesc->frame().bottom() + 20, kImproveBoxWidth, kImproveBoxHeight));
    _container->setBackgroundColor(Qt::transparent);
    _scroll->addSubview(_container);
    auto* ivbg = new pf::ImageView(QRectF(0, 0, kImproveBoxWidth, kImproveBoxHeight));
    // The 17 point edges keep their size and only the middle is stretched, so the rounded border
    // is not distorted.
    ivbg->setImage(UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_loginbox"))
                       .resizable(pf::EdgeInsets(17, 17, 17, 17)));
    ivbg->setBackgroundColor(Qt::white);
    _container->addSubview(ivbg);
    // The divider at y 40 lies between the two fields added below: the e-mail field covers 6 to 37
    // and the password field 45 to 76.
    auto* line = new pf::View(QRectF(0, 40, kImproveBoxWidth, 1));
    line->setBackgroundColor(UIColorHex::hexChangeFloat(QString::fromLatin1(kImproveLineColor)));
    _container->addSubview(line);
    auto* nameIcon = new pf::ImageView(QRectF(12, 13, 14, 17));
    nameIcon->setImage(pf::Image::named(QStringLiteral("login_ic_name")));
    _container->addSubview(nameIcon);
    auto* pwdIcon = new pf::ImageView(QRectF(12, 52, 14, 18));
    pwdIcon->setImage(pf::Image::named(QStringLiteral("login_ic_code")));
    _container->addSubview(pwdIcon);

    // Passing this makes the controller the delegate of both fields, which is how the edit check
    // and the Done key reach it.
    const auto makeField = [this](const QRectF& frame, const QString& placeholder) {
        auto* field =
            UITextFieldExtend::textFieldWithFrame(frame, pf::Font::systemFont(15), placeholder, this);
        field->setClearButtonMode(pf::TextField::ViewMode::WhileEditing);
        field->setReturnKeyType(pf::TextField::ReturnKeyType::Done);
        _container->addSubview(field);
        return field;
    };
    _txdEmail = makeField(QRectF(33, 6, 200, 31), QStringLiteral("邮箱"));
    _txdEmail->setKeyboardType(pf::TextField::KeyboardType::EmailAddress);
    _txdPwd = makeField(QRectF(33, 45, 200, 31), QStringLiteral("密码 6-12位"));
    _txdPwd->setSecureTextEntry(true);

    _btnLogin = new pf::Button(QRectF(40, _container->frame().bottom() + 15, kImproveBoxWidth, 40));
    _btnLogin->setTitle(QStringLiteral("进入%1").arg(NSBundleGXExtend::appName()));
    _btnLogin->setTitleColor(Qt::white);
    _btnLogin->titleLabel()->setFont(pf::Font::boldSystemFont(16));
    const pf::EdgeInsets caps(11, 10, 11, 10);
    _btnLogin->setBackgroundImage(
        UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_bt_a1_normal")).resizable(caps));
    _btnLogin->setBackgroundImage(
        UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_bt_a1_pressed")).resizable(caps),
        pf::Control::Highlighted);
    _btnLogin->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { loginButtonClicked(); });
    _scroll->addSubview(_btnLogin);
}

void GXImproveController::viewDidLoad() {
    GXController::viewDidLoad();
    if (navbar()) navbar()->setTitle(QStringLiteral("完善账号资料"));
    // The greeting and avatar are read once at load; a user set after this point does not change
    // what is shown.
    _labName->setText(greeting(_platformUser.get()));
    showAvatar();
}

void GXImproveController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    // Zero means that no observer is registered. The check keeps a second appearance without a
    // disappearance in between from registering twice and losing the first id.
    if (_keyboardObserver) return;
    _keyboardObserver = pf::Keyboard::shared().addObserver(
        [this](pf::Keyboard::Event event, const pf::Keyboard::Info& info) {
            if (!_scroll || !_labDesc) return;
            QPointer<pf::ScrollView> scroll = _scroll;
            if (event == pf::Keyboard::Event::WillShow) {
                // The observer hears of the keyboard whichever field raised it, so the form moves
                // only when one of its own fields is being edited.
                const bool editing =
                    (_txdEmail && _txdEmail->isEditing()) || (_txdPwd && _txdPwd->isEditing());
                // A keyboard that covers nothing (the desktop's) needs no room.
                if (!editing || info.endFrame.height() <= 0) return;
                // Scrolls until the description sits 5 points below the top edge, which pushes the
                // greeting and avatar out of view. With the label at y 160, the offset is 155.
                const double offset = _labDesc->frame().top() - 5;
                pf::View::animate(kKeyboardSlideSeconds, [scroll, offset] {
                    if (!scroll) return;
                    // The size has to grow before the offset is set, since content no taller than
                    // the frame has no scroll range. kImproveKeyboardExtra is that range, so it
                    // should be at least as large as the offset.
                    scroll->setContentSize(
                        QSizeF(scroll->frame().width(), scroll->frame().height() + kImproveKeyboardExtra));
                    scroll->setContentOffset(QPointF(0, offset));
                });
            } else if (event == pf::Keyboard::Event::WillHide) {
                // A field going away with its view hides the keyboard too: the form moves back
                // from the loop, when a view on its way out is gone.
                QPointer<pf::ScrollView> later = _scroll;
                pf::Dispatcher::main(
                    [later] {
                        // The view may vanish while this waits in the loop and again before the
                        // animation body runs, so the guarded pointer is tested at both points.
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

void GXImproveController::viewWillDisappear(bool animated) {
    GXController::viewWillDisappear(animated);
    if (_keyboardObserver) pf::Keyboard::shared().removeObserver(_keyboardObserver);
    // Resetting the id lets the next viewWillAppear register again.
    _keyboardObserver = 0;
}

// Tries the sources from cheapest to dearest: the default picture for the gender when there is no
// avatar number, then the picture on hand for the address, then a download. Without a user the
// image view stays empty.
void GXImproveController::showAvatar() {
    if (!_platformUser) return;
    if (_platformUser->avatar <= 0) {
        _ivHead->setImage(pf::Image::named(GXUser::defaultHeadForSex(_platformUser->gender)));
        return;
    }
    const QUrl url(AccountService::platformAvatarURL(_platformUser->avatar));
    const QImage cached = GXFileManager::headWithURL(url);
    if (!cached.isNull()) {
        _ivHead->setImage(pf::Image(cached));
        return;
    }
    AccountService::downloadAvatar(this, url, GXFileManager::timeoutSeconds(), [this](QImage image) {
        // A null image is ignored, so a failed download leaves the view as it was.
        if (!image.isNull()) _ivHead->setImage(pf::Image(image));
    });
}

void GXImproveController::hideKeyboards() {
    if (_txdEmail) _txdEmail->resignFirstResponder();
    if (_txdPwd) _txdPwd->resignFirstResponder();
}

void GXImproveController::back(pf::Control* sender) {
    auto* nav = navigationController();
    // With fewer than two controllers on the stack there is nothing to pop to, so the screen is
    // dismissed instead. Otherwise the base class handles the step back.
    if (!nav || nav->viewControllers().size() < 2) {
        dismissViewController(true);
        return;
    }
    GXController::back(sender);
}

bool GXImproveController::textFieldShouldChangeCharacters(pf::TextField* field, pf::TextRange range,
                                                          const QString& replacement) {
    // Only the password is limited while typing. The rule is shared with the login form, and the
    // length passed is the one before the edit.
    if (field != _txdPwd) return true;
    return GXLoginFormController::acceptsPasswordEdit(int(field->text().size()), range, replacement);
}

bool GXImproveController::textFieldShouldReturn(pf::TextField* field) {
    hideKeyboards();
    // Done on the e-mail field just closes the keyboard; on the password field it also submits.
    if (field == _txdPwd) loginButtonClicked();
    return true;
}

void GXImproveController::loginButtonClicked() {
    const QString email = _txdEmail->text();
    const QString password = _txdPwd->text();
    // An empty string means the form passed. This runs before the user check, so input errors are
    // reported even when no campus user is set; a valid form without a user then ends silently.
    const QString problem = AccountChecks::improveForm(email, password);
    if (!problem.isEmpty()) {
        GXTipView::showWithTitle(problem);
        return;
    }
    if (!_platformUser) return;
    hideKeyboards();
    GXActivity::show(true);
    _requestRunning = true;
    // Copied now because the reply comes later, when setPlatformUser may have put another user in
    // place.
    const QString idsNo = _platformUser->idsNo;
    AccountService::campusAccountLogin(
        this, AccountService::campusProfileFields(*_platformUser, email, password),
        [this, password, idsNo](GXLoginReply reply, const ServiceFailure& failure) {
            // Cleared before either outcome is handled, since both paths below hide the indicator
            // themselves and the destructor must not do it again.
            _requestRunning = false;
            if (failure) {
                // A network failure gets the general tip, while other layers show the message that
                // came with the failure. Either way nothing is stored and the form stays for
                // another try.
                if (failure.layer() == ServiceFailure::Layer::Network) {
                    GXTipView::tipNetworkFail();
                } else {
                    GXTipView::showWithTitle(failure.message());
                }
                GXActivity::hide(true);
                return;
            }
            const QVariantMap data = reply.data;
            // The first callback captures locals of this handler by reference, so it must run
            // before runBeforeRecommended returns. The last one may run later and therefore holds
            // only a guarded pointer. Making the first step asynchronous would require captures by
            // value.
            GXPostLoginSequence::runBeforeRecommended(
                [&data, &password, &idsNo] {
                    // The setters are chained on one temporary object and commit closes the chain;
                    // a new value has to be added before it.
                    GXLoginState()
                        .setAutoLoginToken(data.value(QStringLiteral("token")))
                        .setText(GXLoginState::kChatKey, data.value(QStringLiteral("key")))
                        .setText(GXLoginState::kCampusAccount, idsNo)
                        .setUserCode(data.value(QStringLiteral("codeUser")))
                        .setText(GXLoginState::kLoginType, QString::fromLatin1(GXLoginState::kCampusLogin))
                        .setPassword(password)
                        .commit();
                },
                reply.sessionId,
                // Once the account is on the disk: the form may have gone by then.
                [self = QPointer<GXImproveController>(this)] {
                    if (!self) return;
                    qCInfo(lcImprove) << "community account ready; on to the recommended users";
                    GXScreenRegistry::pushScreen(self->navigationController(),
                                                 QStringLiteral("GXRecommendController"));
                });
            GXActivity::hide(true);
        });
}

#include "moc_GXImproveController.cpp"
