/*
 * Lets a new user add an avatar, a gender and a nickname, or skip all of it. The next button
 * checks the nickname, uploads the picture if there is one, saves the data with the returned file
 * id, and opens the Thrift session before moving on to the recommendation screen. A busy flag
 * covers this whole chain, and each way out of it that stays on the screen must clear it. The
 * progress indicator is counted separately, so that the destructor can take down what is still
 * showing. Sheet and alert are held in members while open, which prevents a second one.
 */
#include "account/GXCompleteController.h"

#include "account/AccountChecks.h"
#include "account/AccountService.h"
#include "account/GXPostLoginSequence.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "kit/UIImageScale.h"
#include "kit/UITextFieldExtend.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "router/GXScreenRegistry.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcComplete, "campus.account.complete")

constexpr double kCompMargin = 10;
constexpr double kCompBoxHeight = 300;
constexpr double kCompSexLeft = 40;
constexpr double kCompSexTop = 90;
constexpr double kCompSexWidth = 41;
constexpr double kCompSexHeight = 36;
// Distance between the left edges of the two gender buttons: 40 + 181 puts the female one at 221.
// The avatar spans 106 to 196, so both gaps are 25 wide.
constexpr double kCompFemaleShift = 181;
constexpr double kCompHeadGap = 25;
constexpr double kCompHeadTop = 65;
constexpr double kCompHeadSize = 90;
constexpr double kCompCodeGap = 65;
constexpr double kCompCodeHeight = 14;
constexpr double kCompFieldWidth = 178;
constexpr double kCompFieldHeight = 27;
constexpr double kCompFieldGap = 15;
constexpr double kCompFieldInset = 15;
constexpr double kCompFieldRadius = 13;
constexpr double kCompButtonFromBottom = 60;
constexpr double kCompButtonHeight = 40;
// Extra scroll height while the keyboard is up. It must be at least `kCompKeyboardOffset`, or the
// scrolled position would lie beyond the content.
constexpr double kCompKeyboardExtra = 260;
constexpr double kCompKeyboardOffset = 200;
constexpr double kCompKeyboardSeconds = 0.3;
constexpr double kCompHairline = 0.5;
constexpr double kCompRadius = 4;

QColor compHex(const char* hex) { return UIColorHex::hexChangeFloat(QString::fromLatin1(hex)); }

// Sets the normal, pressed and selected pictures of a button. The gender buttons need the third
// one, because their selection is the visible sign of the choice.
void setStateImages(pf::Button* button, const char* normal, const char* pressed, const char* selected) {
    button->setImage(pf::Image::named(QString::fromLatin1(normal)));
    button->setImage(pf::Image::named(QString::fromLatin1(pressed)), pf::Control::Highlighted);
    button->setImage(pf::Image::named(QString::fromLatin1(selected)), pf::Control::Selected);
}

}  // namespace

GXCompleteController::GXCompleteController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("完善个人信息"));
}

// Cuts the ties of objects that may outlive the screen: alert and text field lose their delegate,
// and the sheet is deleted. The loop then hides the indicator once for each showing still open,
// such as that of an upload cut short.
GXCompleteController::~GXCompleteController() {
    if (_skipAlert) _skipAlert->setDelegate(nullptr);
    delete _headSheet.data();
    if (_txdNickname) _txdNickname->setDelegate(nullptr);
    while (_progressShown > 0) hideProgress(true);
}

// Counts this screen's own showings, so that it does not take down an indicator put up by another
// screen.
void GXCompleteController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void GXCompleteController::hideProgress(bool animated) {
    // Ignores a call without a matching `showProgress`, which keeps the count from going below
    // zero.
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(animated);
}

void GXCompleteController::loadView() {
    GXController::loadView();
    if (navbar()) {
        navbar()->setTitle(QStringLiteral("完善个人信息"));
        // Takes away the left view of the bar, leaving the skip button on the right as the bar's
        // own way out.
        navbar()->setLeftView(nullptr);
        _btnSkip = GXNavigationBar::skipButtonTarget([this](pf::Control*) { skipButtonClicked(); });
        navbar()->setRighView(_btnSkip);
    }
    const QRectF content = contentRect();
    _scroll = new pf::ScrollView(content);
    // The content is exactly as large as the frame, so there is nothing to scroll until editing
    // enlarges it.
    _scroll->setContentSize(content.size());
    // A tap on the free area closes the keyboard by ending the editing.
    _scroll->addGestureRecognizer(new pf::TapGestureRecognizer([this](auto*) {
        if (_txdNickname) _txdNickname->resignFirstResponder();
    }));
    view()->addSubview(_scroll);
    const double w = content.width() - 2 * kCompMargin;

    _viewContain = new pf::View(QRectF(kCompMargin, kCompMargin, w, kCompBoxHeight));
    _viewContain->setBackgroundColor(Qt::white);
    _viewContain->setBorder(kCompHairline, compHex("dddddd"));
    _viewContain->setCornerRadius(kCompRadius);
    _scroll->addSubview(_viewContain);

    _btnMale = new pf::Button(QRectF(kCompSexLeft, kCompSexTop, kCompSexWidth, kCompSexHeight), _viewContain);
    setStateImages(_btnMale, "login_bt_man_normal", "login_bt_man_pressed", "login_bt_man_select");
    _btnMale->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { maleButtonClicked(); });
    _btnFemale = new pf::Button(_btnMale->frame().translated(kCompFemaleShift, 0), _viewContain);
    setStateImages(_btnFemale, "login_bt_woman_normal", "login_bt_woman_pressed", "login_bt_woman_select");
    _btnFemale->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { femaleButtonClicked(); });
    // Placed from the male button's right edge: 40 + 41 + 25 gives x 106.
    _btnHead = new pf::Button(
        QRectF(_btnMale->frame().right() + kCompHeadGap, kCompHeadTop, kCompHeadSize, kCompHeadSize),
        _viewContain);
    _btnHead->setImage(pf::Image::named(QStringLiteral("logon_ic_defaultavatar")));
    _btnHead->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { headButtonClicked(); });

    // Placed from the avatar's lower edge: 65 + 90 + 65 gives y 220. The field box follows at 220
    // + 14 + 15 = 249 and ends at 276, inside the box height of 300.
    _labCode =
        new pf::Label(QRectF(0, _btnHead->frame().bottom() + kCompCodeGap, w, kCompCodeHeight), _viewContain);
    _labCode->setTextAlignment(pf::TextAlignment::Center);
    _labCode->setFont(pf::Font::systemFont(14));
    _labCode->setTextColor(compHex("6c7a83"));
    _labCode->setBackgroundColor(Qt::transparent);

    // Centres the field in the box. For a content width of 320 the box is 300 wide, so the field
    // starts at (300 - 178) / 2 = 61. The text field is inset by 15 on both sides, which leaves
    // 148 for the text.
    const QRectF fieldBox((w - kCompFieldWidth) / 2, _labCode->frame().bottom() + kCompFieldGap,
                          kCompFieldWidth, kCompFieldHeight);
    _ivbgtxd = new pf::View(fieldBox, _viewContain);
    _ivbgtxd->setBackgroundColor(compHex("f1f1f1"));
    _ivbgtxd->setBorder(kCompHairline, compHex("e1e1e1"));
    _ivbgtxd->setCornerRadius(kCompFieldRadius);
    _txdNickname =
        UITextFieldExtend::textFieldWithFrame(fieldBox.adjusted(kCompFieldInset, 0, -kCompFieldInset, 0),
                                              pf::Font::systemFont(16), QStringLiteral("昵称2-5个字"), this);
    _viewContain->addSubview(_txdNickname);

    // Measured from the lower edge of the content: it starts 60 above it and is 40 high, which
    // leaves 20 free below.
    _btnNext =
        new pf::Button(QRectF(kCompMargin, content.height() - kCompButtonFromBottom, w, kCompButtonHeight));
    _btnNext->setTitle(QStringLiteral("下一步"));
    _btnNext->setTitleColor(Qt::white);
    _btnNext->titleLabel()->setFont(pf::Font::systemFont(16));
    // Fixed borders for the background picture, so that its corners keep their shape when it is
    // stretched to the button's width.
    const pf::EdgeInsets caps(11, 10, 11, 10);
    _btnNext->setBackgroundImage(
        UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_bt_a1_normal")).resizable(caps));
    _btnNext->setBackgroundImage(
        UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_bt_a1_pressed")).resizable(caps),
        pf::Control::Highlighted);
    _btnNext->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { nextButtonClicked(); });
    _scroll->addSubview(_btnNext);
}

void GXCompleteController::viewDidLoad() {
    GXController::viewDidLoad();
    // The id is read at this moment, so it has to be set before the view loads.
    _labCode->setText(QStringLiteral("NO:%1").arg(_userid));
}

// A second tap on the selected button takes the choice back. The other button is always
// deselected, so at most one of the two is selected, and `_gender` is derived from the state after
// the toggle.
void GXCompleteController::maleButtonClicked() {
    _btnMale->setSelected(!_btnMale->isSelected());
    _btnFemale->setSelected(false);
    // Taking the choice back leaves an empty string in the optional, not an unset one.
    // `commitSuplementInfo` sends both as an empty value.
    _gender = _btnMale->isSelected() ? QStringLiteral("1") : QString(QLatin1String(""));
}

// The mirror image of the male button, with "2" as its code.
void GXCompleteController::femaleButtonClicked() {
    _btnFemale->setSelected(!_btnFemale->isSelected());
    _btnMale->setSelected(false);
    _gender = _btnFemale->isSelected() ? QStringLiteral("2") : QString(QLatin1String(""));
}

void GXCompleteController::headButtonClicked() {
    // The member is cleared when the sheet reports a button, so further taps are ignored while a
    // sheet is open.
    if (_headSheet) return;
    _headSheet = new pf::ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                     {QStringLiteral("拍照"), QStringLiteral("从相册上传")});
    pf::Window* window = pf::Application::shared() ? pf::Application::shared()->keyWindow() : nullptr;
    _headSheet->showInView(window);
}

void GXCompleteController::clickedButtonAtIndex(pf::ActionSheet* sheet, int index) {
    // Answers of a sheet other than the current one are ignored. The member is cleared before the
    // choice is acted on, so a new sheet can be opened afterwards. Index 0 is the camera and 1 the
    // album, in the order given at creation; other indexes, such as that of cancel, just close it.
    if (sheet != _headSheet) return;
    _headSheet = nullptr;
    if (index == 0)
        cameraButtonClicked();
    else if (index == 1)
        albumButtonClicked();
}

void GXCompleteController::cameraButtonClicked() {
    // A missing camera is reported to the user, whereas a missing photo library ends the request
    // silently.
    if (!pf::ImagePicker::shared().isSourceTypeAvailable(pf::ImageSourceType::Camera)) {
        GXTipView::showWithTitle(QStringLiteral("该设备无法拍照"));
        return;
    }
    pick(pf::ImageSourceType::Camera);
}

void GXCompleteController::albumButtonClicked() {
    if (!pf::ImagePicker::shared().isSourceTypeAvailable(pf::ImageSourceType::PhotoLibrary)) return;
    pick(pf::ImageSourceType::PhotoLibrary);
}

// Common end of both sources. The picker gets this controller along with the callback that uses
// it.
void GXCompleteController::pick(pf::ImageSourceType type) {
    pf::ImagePicker::shared().pickImage(
        type, [this](std::optional<pf::PickedImage> picked) { imagePicked(picked); }, this);
}

void GXCompleteController::imagePicked(const std::optional<pf::PickedImage>& picked) {
    // Without a usable picture the method stops here, so an avatar chosen earlier stays in place.
    if (!picked || picked->image.isNull()) return;
    // The file's size when the source knows it; 0 measures the picture's PNG data.
    _headImage = UIImageScale::scaledImageInNSSS(pf::Image(picked->image), picked->byteSize);
    // Shows the scaled picture, the same one that is uploaded later.
    if (_btnHead) _btnHead->setImage(_headImage);
}

void GXCompleteController::skipButtonClicked() {
    // One entry of the three is enough to ask before leaving. The nickname counts as soon as it is
    // not empty, whether or not it would pass the check.
    const bool entered =
        (_txdNickname && !_txdNickname->text().isEmpty()) || !_headImage.isNull() || hasGender();
    if (!entered) {
        navigateToRecommend();
        return;
    }
    // Keeps a second tap from opening another alert while one is waiting for its answer.
    if (_skipAlert) return;
    _skipAlert =
        new pf::AlertView(QStringLiteral("温馨提示"), QStringLiteral("您确定放弃已填写的个人信息吗?"), this,
                          QString(), {QStringLiteral("确定"), QStringLiteral("取消")});
    _skipAlert->show();
}

void GXCompleteController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    if (alert != _skipAlert) return;
    _skipAlert = nullptr;
    // Index 0 is the confirming button. With the other one the user stays, and the entries are
    // kept.
    if (index == 0) navigateToRecommend();
}

void GXCompleteController::nextButtonClicked() {
    // Ends the editing even if the tap is then ignored because a request is running.
    if (_txdNickname) _txdNickname->resignFirstResponder();
    // One road at a time: a second tap while the upload or the save runs is not a second road.
    if (_busy) return;
    const QString nickname = _txdNickname ? _txdNickname->text() : QString();
    // With nothing entered, the button acts like skip: no request is sent, and no question is
    // asked.
    if (nickname.isEmpty() && _headImage.isNull() && !hasGender()) {
        navigateToRecommend();
        return;
    }
    // An empty result means that the nickname is accepted; otherwise it is the text to show.
    const QString problem = AccountChecks::completionNickname(nickname);
    if (!problem.isEmpty()) {
        GXTipView::showWithTitle(problem);
        return;
    }
    // The upload comes first because the save needs the file id it returns. A picture is uploaded
    // anew at each attempt, even if an earlier one had already succeeded.
    if (!_headImage.isNull())
        uploadIcon();
    else
        commitSuplementInfo();
}

void GXCompleteController::uploadIcon() {
    // Set before the request goes out, so a tap during the upload returns early in
    // `nextButtonClicked`.
    _busy = true;
    showProgress();
    // PNG bytes under the JPEG name and type, as the file service takes them.
    AccountService::uploadUserHead(this, _headImage.pngData(),
                                   [this](QString fileId, const ServiceFailure& failure) {
                                       // Cleared first for the failure exits below. On success
                                       // `commitSuplementInfo` sets it again within the same call,
                                       // so no tap can come in between.
                                       _busy = false;
                                       hideProgress(true);
                                       if (failure.isTransport()) {
                                           GXTipView::tipNetworkFail();
                                           return;
                                       }
                                       if (failure) {
                                           // No file id from this upload: the avatar shown is not on the
                                           // server, so nothing is saved (an earlier upload's id would save
                                           // another picture than the one shown).
                                           GXTipView::showWithTitle(failure.message());
                                           return;
                                       }
                                       // Kept in a member, because the save takes no parameters
                                       // and reads it from there.
                                       _filedId = fileId;
                                       commitSuplementInfo();
                                   });
}

void GXCompleteController::commitSuplementInfo() {
    AccountService::Fields fields;
    const QString nickname = _txdNickname ? _txdNickname->text() : QString();
    // A nickname below two characters is left out of the request; an empty one thus does not
    // overwrite anything with an empty value.
    if (nickname.size() >= 2) fields.append({QStringLiteral("nameUser"), nickname.trimmed()});
    // Without an uploaded picture the field is missing altogether.
    if (!_filedId.isEmpty()) fields.append({QStringLiteral("fileId"), _filedId});
    // Unlike the other two, the gender is sent each time: "1", "2" or empty.
    fields.append({QStringLiteral("codeSex"), _gender.value_or(QString())});
    _busy = true;
    showProgress();
    AccountService::saveUserInfo(
        this, fields, [this](std::optional<QString> sessionId, const ServiceFailure& failure) {
            // Done before the outcome is looked at, so each path below starts with the indicator
            // down.
            hideProgress(false);
            if (failure) {
                _busy = false;
                if (failure.isTransport())
                    GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                else
                    GXTipView::showWithTitle(failure.message());
                return;
            }
            // The save itself succeeded here, but without a session id the Thrift session is not
            // opened. The user stays on the screen and can tap the next button again.
            if (!sessionId) {
                _busy = false;
                qCInfo(lcComplete) << "profile saved without a community session: staying";
                return;
            }
            // The session id itself is never logged; the service layer stores it as a secret.
            qCInfo(lcComplete) << "profile saved; opening the Thrift session";
            // This call is not given an owner as the save was, so its callback may come after the
            // screen is gone. The guarded pointer is null then, and the callback returns.
            QPointer<GXCompleteController> self(this);
            GXPostLoginSequence::openThriftSession(sessionId, [self](bool opened) {
                if (!self) return;
                // Until this point the flag has stayed set since the save began, so the next
                // button does nothing during the session step as well.
                self->_busy = false;
                // If the session was not opened, the user stays here without a message and can try
                // again.
                if (!opened) return;
                qCInfo(lcComplete) << "注册后 外卖登录成功";
                self->navigateToRecommend();
            });
        });
}

// Common end of skipping and of a completed save; the target is opened by its registered name.
void GXCompleteController::navigateToRecommend() {
    GXScreenRegistry::pushScreen(navigationController(), QStringLiteral("GXRecommendController"));
}

void GXCompleteController::textFieldDidBeginEditing(pf::TextField*) {
    // A keyboard that covers nothing (the desktop's) needs no room.
    if (pf::Keyboard::shared().height() <= 0) return;
    // The animation holds a guarded pointer and not the controller, so a block that runs late does
    // not touch a deleted scroll view.
    QPointer<pf::ScrollView> scroll = _scroll;
    pf::View::animate(kCompKeyboardSeconds, [scroll] {
        if (!scroll) return;
        // The content has to grow before it is moved. With a frame 400 high it becomes 660, which
        // allows offsets up to 260, so the offset of 200 fits.
        scroll->setContentSize(
            QSizeF(scroll->frame().width(), scroll->frame().height() + kCompKeyboardExtra));
        scroll->setContentOffset(QPointF(0, kCompKeyboardOffset));
    });
}

// Restores the size and position from `loadView`. It needs no keyboard test, because setting them
// again changes nothing if the view was never moved.
void GXCompleteController::textFieldDidEndEditing(pf::TextField*) {
    QPointer<pf::ScrollView> scroll = _scroll;
    pf::View::animate(kCompKeyboardSeconds, [scroll] {
        if (!scroll) return;
        scroll->setContentSize(scroll->frame().size());
        scroll->setContentOffset(QPointF(0, 0));
    });
}

bool GXCompleteController::textFieldShouldReturn(pf::TextField* field) {
    // The return key closes the keyboard and does not submit; that is left to the next button.
    field->resignFirstResponder();
    return true;
}

#include "moc_GXCompleteController.cpp"
