/*
 * Builds a sign-up form, checks it, sends it and carries an accepted account on to the next
 * screen. loadView lays out the fields, two picker rows, the agreement line and a list of address
 * suggestions above them. Typed text arrives through a notification and delegate calls, the
 * department through a block given to its picker, and the year through a delegate call.
 * registerButtonClicked gathers all of these; its reply is stored before the chat restarts and the
 * completion screen opens. _progressShown links the request, the progress display and the
 * destructor.
 */
#include "account/GXRegisterController.h"

#include "account/AccountChecks.h"
#include "account/AccountService.h"
#include "account/GXCompleteController.h"
#include "account/GXLoginState.h"
#include "account/GXPostLoginSequence.h"
#include "account/GXProtocalController.h"
#include "account/SingleRowView.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXTipView.h"
#include "kit/NSBundleGXExtend.h"
#include "kit/UIColorHex.h"
#include "kit/UIImageExtend.h"
#include "kit/UITextFieldExtend.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextField.h"
#include "router/GXScreenRegistry.h"
#include "services/GXBuildManager.h"
#include "services/GXUUIDManager.h"
#include "session/GXAcademy.h"

#include <QLoggingCategory>
#include <QPointer>

namespace {
Q_LOGGING_CATEGORY(lcRegister, "campus.account.register")

constexpr double kRegMargin = 10;
// Two lines of kRegLineHeight, e-mail above password. The password field gets what the first line
// leaves, 100 - 50 = 50.
constexpr double kRegInputHeight = 100;
constexpr double kRegLineHeight = 50;
constexpr double kRegCaptionWidth = 67;
constexpr double kRegFont = 16;
constexpr double kRegHairline = 0.5;
constexpr double kRegRadius = 4;
// Runs from the top of one picker row to the top of the next, not from edge to edge: with rows 50
// high, 60 - 50 = 10 stays free between them.
constexpr double kRegRowGap = 60;
constexpr double kRegCheckboxLeft = 35;
// Counted from the bottom of the year row, while kRegCheckboxLeft counts from the left edge of the
// view.
constexpr double kRegCheckboxTop = 30;
constexpr double kRegCheckboxSize = 18;
constexpr double kRegAgreementGap = 7;
constexpr double kRegAgreementFont = 14;
constexpr double kRegProtocalWidth = 140;
// Measured from the bottom of the content up to the top of the button. With a button 40 high, 60 -
// 40 = 20 stays free beneath it.
constexpr double kRegButtonFromBottom = 60;
constexpr double kRegButtonHeight = 40;
constexpr double kRegSuggestionWidth = 230;
constexpr double kRegSuggestionHeight = 210;
constexpr double kRegSuggestionEditingHeight = 114;
constexpr double kRegSuggestionRowHeight = 30;
constexpr double kRegSuggestionFont = 14;
constexpr char kRegBorderColor[] = "dddddd";
constexpr char kRegLinkColor[] = "0191d8";
constexpr char kRegSuggestionCell[] = "Cell";

QColor regHex(const char* hex) { return UIColorHex::hexChangeFloat(QString::fromLatin1(hex)); }
}  // namespace

GXRegisterController::GXRegisterController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("注册"));
    // The observer hears text changes from any field, so txtDidChanged has to pick out the e-mail
    // field itself. The lambda holds a bare this, which is why the destructor must remove the
    // observer.
    pf::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(pf::TextField::kTextDidChangeNotification),
        [this](const pf::Notification& note) { txtDidChanged(note.object); });
}

// Cuts every link through which a surviving object could call back into this one: the observer,
// the picker, the alert, the fields and the suggestion list. The QPointers are null for those
// already deleted. The closing loop takes down a progress display whose request has not been
// answered yet, as it would otherwise stay on the screen.
GXRegisterController::~GXRegisterController() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    if (_yearPicker) _yearPicker->setDelegate(nullptr);
    if (_leaveAlert) _leaveAlert->setDelegate(nullptr);
    if (_txdEmail) _txdEmail->setDelegate(nullptr);
    if (_txdPassword) _txdPassword->setDelegate(nullptr);
    if (_emailMatchView) {
        _emailMatchView->setDataSource(nullptr);
        _emailMatchView->setDelegate(nullptr);
    }
    while (_progressShown > 0) hideProgress();
}

// Takes down one display for each one counted and does nothing at zero. The reply and the
// destructor can both rely on it without hiding a display that other code has put up.
void GXRegisterController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

// Most frames are derived from a view placed before them, so the order of creation matters. With
// content 320 wide starting at 0, w is 300 and the input box spans 10 to 110. The school row then
// starts at 120, the year row at 180 and ends at 230, and the checkbox sits at 260.
void GXRegisterController::loadView() {
    GXController::loadView();
    if (navbar()) navbar()->setTitle(QStringLiteral("注册"));
    const QRectF content = contentRect();
    const double w = content.width() - 2 * kRegMargin;
    auto* background = new pf::View(content);
    background->setBackgroundColor(Qt::transparent);
    // The background goes in before the controls, so they lie above it and only taps on the bare
    // parts of the form reach this recognizer.
    background->addGestureRecognizer(new pf::TapGestureRecognizer([this](auto*) { backgroundTapped(); }));
    view()->addSubview(background);

    _viewInput = new pf::View(QRectF(kRegMargin, content.top() + kRegMargin, w, kRegInputHeight));
    _viewInput->setBackgroundColor(Qt::white);
    _viewInput->setBorder(kRegHairline, regHex(kRegBorderColor));
    _viewInput->setCornerRadius(kRegRadius);
    view()->addSubview(_viewInput);
    // These labels are children of _viewInput, so top counts from the top of the box: 0 for the
    // first line, 50 for the second.
    const auto caption = [this](double top, const QString& text) {
        auto* label = new pf::Label(QRectF(0, top, kRegCaptionWidth, kRegLineHeight), _viewInput);
        label->setText(text);
        label->setFont(pf::Font::systemFont(kRegFont));
        label->setTextAlignment(pf::TextAlignment::Center);
        label->setBackgroundColor(Qt::transparent);
        return label;
    };
    _labEmail = caption(0, QStringLiteral("邮箱"));
    _txdEmail = UITextFieldExtend::textFieldWithFrame(
        QRectF(kRegCaptionWidth, 0, w - kRegCaptionWidth, kRegLineHeight), pf::Font::systemFont(kRegFont),
        QStringLiteral("注册邮箱"), this);
    _txdEmail->setKeyboardType(pf::TextField::KeyboardType::ASCIICapable);
    _viewInput->addSubview(_txdEmail);
    _viewLine = new pf::View(QRectF(0, kRegLineHeight, w, kRegHairline), _viewInput);
    _viewLine->setBackgroundColor(regHex(kRegBorderColor));
    _labPassword = caption(kRegLineHeight, QStringLiteral("密码"));
    _txdPassword = UITextFieldExtend::textFieldWithFrame(
        QRectF(kRegCaptionWidth, kRegLineHeight, w - kRegCaptionWidth, kRegInputHeight - kRegLineHeight),
        pf::Font::systemFont(kRegFont), QStringLiteral("6-12位"), this);
    _txdPassword->setSecureTextEntry(true);
    _viewInput->addSubview(_txdPassword);

    // Unlike the captions, the rows are added to the controller's view, so their frames include
    // the content's top and the margin.
    const auto row = [this](const QRectF& frame, const QString& title, const QString& placeholder) {
        auto* r = new SingleRowView(frame);
        r->label()->setText(title);
        r->txfield()->setPlaceholder(placeholder);
        view()->addSubview(r);
        return r;
    };
    _rowSchool = row(QRectF(kRegMargin, _viewInput->frame().bottom() + kRegMargin, w, kRegLineHeight),
                     QStringLiteral("学院"), QStringLiteral("请选择你的学院"));
    _rowSchool->button()->addAction(pf::Control::TouchUpInside,
                                    [this](pf::Control*) { schoolButtonClicked(); });
    _rowYear = row(_rowSchool->frame().translated(0, kRegRowGap), QStringLiteral("入学"),
                   QStringLiteral("请选择你的入学年份"));
    _rowYear->button()->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { yearButtonClicked(); });

    const double agreementTop = _rowYear->frame().bottom() + kRegCheckboxTop;
    _btnCheckbox = new pf::Button(QRectF(kRegCheckboxLeft, agreementTop, kRegCheckboxSize, kRegCheckboxSize));
    _btnCheckbox->setImage(pf::Image::named(QStringLiteral("com_checkbox_normal")));
    _btnCheckbox->setImage(pf::Image::named(QStringLiteral("com_checkbox_selected")), pf::Control::Selected);
    _btnCheckbox->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { checkboxButtonClicked(); });
    view()->addSubview(_btnCheckbox);
    // The width starts at 0 because it depends on the text and font. sizeToFit finds it, then the
    // frame is set again to keep that width but restore the checkbox's height. This has to happen
    // before _btnProtocal is made, whose left edge is the label's right edge.
    _labAgreement = new pf::Label(
        QRectF(_btnCheckbox->frame().right() + kRegAgreementGap, agreementTop, 0, kRegCheckboxSize));
    _labAgreement->setFont(pf::Font::systemFont(kRegAgreementFont));
    _labAgreement->setBackgroundColor(Qt::transparent);
    _labAgreement->setText(QStringLiteral("我已阅读并同意"));
    _labAgreement->sizeToFit();
    _labAgreement->setFrame(
        QRectF(_labAgreement->frame().topLeft(), QSizeF(_labAgreement->frame().width(), kRegCheckboxSize)));
    view()->addSubview(_labAgreement);
    _btnProtocal = new pf::Button(
        QRectF(_labAgreement->frame().right(), agreementTop + 1, kRegProtocalWidth, kRegCheckboxSize));
    _btnProtocal->setTitle(QStringLiteral("《%1注册协议》").arg(NSBundleGXExtend::appName()));
    _btnProtocal->titleLabel()->setFont(pf::Font::systemFont(kRegAgreementFont));
    _btnProtocal->setTitleColor(regHex(kRegLinkColor));
    _btnProtocal->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { protocalButtonClicked(); });
    view()->addSubview(_btnProtocal);

    // Placed from the bottom of the content while the rest of the form is placed from the top, so
    // a change in height only alters the gap between them.
    _btnRegister =
        new pf::Button(QRectF(kRegMargin, content.bottom() - kRegButtonFromBottom, w, kRegButtonHeight));
    _btnRegister->setTitle(QStringLiteral("注册"));
    _btnRegister->setTitleColor(Qt::white);
    _btnRegister->titleLabel()->setFont(pf::Font::systemFont(kRegFont));
    const pf::EdgeInsets caps(11, 10, 11, 10);
    _btnRegister->setBackgroundImage(
        UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_bt_a1_normal")).resizable(caps));
    _btnRegister->setBackgroundImage(
        UIImageExtend::imageNamedWithNoCache(QStringLiteral("com_bt_a1_pressed")).resizable(caps),
        pf::Control::Highlighted);
    _btnRegister->addAction(pf::Control::TouchUpInside, [this](pf::Control*) { registerButtonClicked(); });
    view()->addSubview(_btnRegister);

    // The field's frame is relative to the box, but the list is added to the controller's view, so
    // the box's origin is added. With content at 0, the field's (67, 0) becomes (77, 10) and its
    // bottom 60, which puts the list at (76, 50).
    const QRectF emailInView = _txdEmail->frame().translated(_viewInput->frame().topLeft());
    _emailMatchView = new pf::TableView(
        QRectF(emailInView.left() - 1, emailInView.bottom() - 10, kRegSuggestionWidth, kRegSuggestionHeight));
    _emailMatchView->setBounces(false);
    _emailMatchView->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _emailMatchView->setDataSource(this);
    _emailMatchView->setDelegate(this);
    _emailMatchView->setHidden(true);
    // Added last so that the open list lies over the picker rows and the checkbox.
    view()->addSubview(_emailMatchView);
}

void GXRegisterController::viewDidLoad() {
    GXController::viewDidLoad();
    // Toggles the freshly made checkbox once, so the form opens with the agreement ticked. A
    // second call from here would untick it again.
    checkboxButtonClicked();
}

void GXRegisterController::schoolButtonClicked() {
    cancelKeyboards();
    // The department picker is the user centre's: it answers through the block among its values.
    pf::NavigationController* nav = navigationController();
    // Either the picker or the navigation controller may be missing. A picker that can't be pushed
    // has no owner yet, so it is deleted here; deleting null does nothing.
    pf::ViewController* picker = GXScreenRegistry::createScreen(
        QStringLiteral("GXAcademyController"), {{QStringLiteral("schoolid"), GXBuildManager::schoolCode()}});
    if (!nav || !picker) {
        delete picker;
        return;
    }
    // The block is stored with the picker and runs later, so it holds guarded pointers and does
    // nothing once either screen is gone.
    QPointer<GXRegisterController> self(this);
    QPointer<pf::ViewController> chosen(picker);
    const GXScreenBlock block = [self, chosen] {
        if (!self || !chosen) return;
        GXAcademy academy;
        // The choice is read from the picker's properties when the block runs, not when it is
        // built, so it is the value the user has just picked.
        academy.code = chosen->property("chosenCode");
        academy.name = chosen->property("chosenName");
        self->_selectedAcademy = academy;
        if (self->_rowSchool) self->_rowSchool->txfield()->setText(academy.name.toString());
    };
    // The block needs the picker's pointer, so it can only be handed over after creation, and it
    // must be in place before the push shows the screen.
    GXScreenRegistry::applyValues(picker, {{QStringLiteral("chosenBlock"), QVariant::fromValue(block)}});
    nav->pushViewController(picker, true);
}

void GXRegisterController::yearButtonClicked() {
    // A picker that is still open blocks a second one, but one that is already on its way out does
    // not, so a quick new tap works.
    if (_yearPicker && !_yearPicker->isHiding()) return;
    auto* picker = new GXYearPickView();
    picker->setDelegate(this);
    _yearPicker = picker;
    picker->show();
    // If show() found nothing to attach the picker to, no view owns it, so it is deleted here.
    // _yearPicker then turns null by itself and the next tap can try again.
    if (!picker->superview()) delete picker;
}

void GXRegisterController::yearPickViewDidSelectYear(GXYearPickView*, const QString& year) {
    if (_rowYear) _rowYear->txfield()->setText(year);
}

void GXRegisterController::checkboxButtonClicked() { _btnCheckbox->setSelected(!_btnCheckbox->isSelected()); }

void GXRegisterController::protocalButtonClicked() {
    cancelKeyboards();
    if (navigationController()) navigationController()->pushViewController(new GXProtocalController(), true);
}

void GXRegisterController::cancelKeyboards() {
    if (_txdEmail) _txdEmail->resignFirstResponder();
    if (_txdPassword) _txdPassword->resignFirstResponder();
}

void GXRegisterController::backgroundTapped() {
    cancelKeyboards();
    if (_emailMatchView) _emailMatchView->setHidden(true);
}

// Leaves at once when the fields don't exist yet or when AccountChecks sees nothing worth asking
// about. That decision looks at the e-mail, the password and the department; the year and the
// checkbox play no part. Otherwise the alert is shown and clickedButtonAtIndex finishes the job.
void GXRegisterController::back(pf::Control* sender) {
    if (!_txdEmail || !_txdPassword ||
        !AccountChecks::registrationLeaveAsks(_txdEmail->text(), _txdPassword->text(),
                                              _selectedAcademy.code)) {
        GXController::back(sender);
        return;
    }
    // A question that is already open stays the only one, however often back is pressed.
    if (_leaveAlert) return;
    _leaveAlert =
        new pf::AlertView(QStringLiteral("温馨提示"), QStringLiteral("您确定放弃已经填写的注册信息么?"), this,
                          QStringLiteral("取消"), {QStringLiteral("确定")});
    _leaveAlert->show();
}

void GXRegisterController::clickedButtonAtIndex(pf::AlertView* alert, int index) {
    if (alert != _leaveAlert) return;
    // Cleared before leaving, so that a later back can ask again after a cancel.
    _leaveAlert = nullptr;
    // Index 1 is the confirming button. The base version is called directly, because this class's
    // own back would ask the same question again.
    if (index == 1) GXController::back();
}

// Shows the list as long as the address has no @ and hides it from then on: "ab" refreshes and
// shows it, "ab@" hides it. Empty text also has no @, so it takes the showing path too. The sender
// is compared by address, which drops changes from other fields.
void GXRegisterController::txtDidChanged(const void* field) {
    if (!_txdEmail || field != static_cast<const void*>(_txdEmail.data())) return;
    const QString text = _txdEmail->text();
    const bool hide = text.contains(u'@');
    _emailMatchView->setHidden(hide);
    if (!hide) generateEmailListWith(text);
}

// The table takes its row count and texts straight from _arrMails, so the reload must follow each
// change of the list.
void GXRegisterController::generateEmailListWith(const QString& text) {
    _arrMails = AccountChecks::emailSuggestions(text);
    _emailMatchView->reloadData();
}

pf::TableViewCell* GXRegisterController::cellForRow(pf::TableView* tableView,
                                                    const pf::IndexPath& indexPath) {
    const QString identifier = QString::fromLatin1(kRegSuggestionCell);
    pf::TableViewCell* cell = tableView->dequeueReusableCell(identifier);
    // Colours, font and backgrounds are set once, when a cell is created. Only the text differs
    // between rows, so a reused cell needs nothing else.
    if (!cell) {
        cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, identifier);
        cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::Gray);
        cell->textLabel()->setFont(pf::Font::systemFont(kRegSuggestionFont));
        cell->textLabel()->setTextColor(Qt::white);
        cell->textLabel()->setBackgroundColor(Qt::transparent);
        auto* normal = new pf::View(QRectF());
        normal->setBackgroundColor(QColor(30, 160, 220));
        cell->setBackgroundView(normal);
        auto* selected = new pf::View(QRectF());
        selected->setBackgroundColor(QColor(91, 191, 230));
        cell->setSelectedBackgroundView(selected);
    }
    // value() gives an empty string for an index outside the list instead of failing.
    cell->textLabel()->setText(_arrMails.value(indexPath.row));
    return cell;
}

double GXRegisterController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return kRegSuggestionRowHeight;
}

void GXRegisterController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    // The suggestion replaces the whole text of the field, not just the part after what was typed.
    _txdEmail->setText(_arrMails.value(indexPath.row));
    _emailMatchView->setHidden(true);
}

// Changes only the height and keeps the list's place and width. Does nothing before loadView has
// made the list.
void GXRegisterController::setSuggestionsHeight(double height) {
    if (!_emailMatchView) return;
    QRectF frame = _emailMatchView->frame();
    frame.setHeight(height);
    _emailMatchView->setFrame(frame);
}

// Sorts the field into a kind and leaves the decision to AccountChecks. It passes the present
// length, the number of characters to be replaced and the new text, from which the resulting
// length follows: 6 present, 1 replaced by 2 new ones makes 6 - 1 + 2 = 7.
bool GXRegisterController::textFieldShouldChangeCharacters(pf::TextField* field, pf::TextRange range,
                                                           const QString& replacement) {
    using AccountChecks::RegistrationField;
    const RegistrationField kind = field == _txdEmail      ? RegistrationField::Email
                                   : field == _txdPassword ? RegistrationField::Password
                                                           : RegistrationField::Other;
    return AccountChecks::registrationEditAllowed(kind, int(field->text().size()), range.length, replacement);
}

void GXRegisterController::textFieldDidBeginEditing(pf::TextField*) {
    // Shortened to stay above a keyboard drawn on the screen; the desktop's covers nothing.
    setSuggestionsHeight(pf::Keyboard::shared().height() > 0 ? kRegSuggestionEditingHeight
                                                             : kRegSuggestionHeight);
}

void GXRegisterController::textFieldDidEndEditing(pf::TextField*) {
    setSuggestionsHeight(kRegSuggestionHeight);
}

bool GXRegisterController::textFieldShouldReturn(pf::TextField* field) {
    if (_emailMatchView) _emailMatchView->setHidden(true);
    field->resignFirstResponder();
    return true;
}

// Runs in four steps: close the keyboards, stop if a request is running, check the form, send it.
// Nothing is sent or counted until the form has passed, so a rejected form can be corrected and
// sent again straight away.
void GXRegisterController::registerButtonClicked() {
    cancelKeyboards();
    // One registration at a time: a second tap while one runs would ask for the account twice.
    if (_progressShown > 0) return;
    const QString email = _txdEmail->text();
    const QString password = _txdPassword->text();
    const QString year = _rowYear->txfield()->text();
    // An empty string means the form is in order; any other result is the text shown to the user.
    // The department is judged by the stored code, not by the text in its row.
    const QString problem =
        AccountChecks::registrationForm(email, password, _selectedAcademy.code, year,
                                        _btnCheckbox->isSelected(), NSBundleGXExtend::appName());
    if (!problem.isEmpty()) {
        GXTipView::showWithTitle(problem);
        return;
    }
    // The school and the source come from the build, so the user chooses only the department and
    // the year.
    const AccountService::Fields fields{
        {QStringLiteral("imei"), GXUUIDManager::sharedUUID()},
        {QStringLiteral("mail"), email.trimmed()},
        {QStringLiteral("password"), password.trimmed()},
        {QStringLiteral("userSource"), GXBuildManager::umengChannelID()},
        {QStringLiteral("codeSchool"), GXBuildManager::schoolCode()},
        {QStringLiteral("schoolYear"), year},
        {QStringLiteral("codeDepartment"), _selectedAcademy.code.toString()},
    };
    // Counted and shown before the request starts, so hideProgress finds something to take down
    // however soon the reply comes.
    ++_progressShown;
    GXActivity::show(true);
    AccountService::registerAccount(
        this, fields, [this, email, password](GXLoginReply reply, const ServiceFailure& failure) {
            // Comes before any branch, so every outcome removes the display and lets the button
            // work again.
            hideProgress();
            // Tested before the general case because a failed connection gets a fixed text, while
            // other failures bring their own message.
            if (failure.isTransport()) {
                GXTipView::showWithTitle(QStringLiteral("服务器连接失败"));
                return;
            }
            if (failure) {
                GXTipView::showWithTitle(failure.message());
                return;
            }
            // The reply holds the new account's login token and chat key: never logged.
            qCInfo(lcRegister) << "registration accepted";
            const QVariantMap& data = reply.data;
            if (GXAppContext* shell = GXAppContext::shared()) shell->configTabViewControllers();
            GXLoginState()
                .setUserCode(data.value(QStringLiteral("codeUser")))
                .setText(GXLoginState::kLoginName, email)
                .setPassword(password)
                .setText(GXLoginState::kAutoLoginToken, data.value(QStringLiteral("token")))
                .setValue(GXLoginState::kHasIMEI, data.value(QStringLiteral("isUserReg")))
                .setText(GXLoginState::kChatKey, data.value(QStringLiteral("key")))
                .commit();
            // The new account is on the disk before the next screen says it is made.
            const QPointer<GXRegisterController> self(this);
            const QString userCode = data.value(QStringLiteral("codeUser")).toString();
            GXPostLoginSequence::storeThen([self, userCode] {
                GXPostLoginSequence::restartChat();
                if (self) self->jumpToCompleteWithUserID(userCode);
            });
        });
}

void GXRegisterController::jumpToCompleteWithUserID(const QString& userCode) {
    auto* complete = new GXCompleteController();
    complete->setUserid(userCode);
    if (navigationController())
        navigationController()->pushViewController(complete, true);
    else
        delete complete;
}

#include "moc_GXRegisterController.cpp"
