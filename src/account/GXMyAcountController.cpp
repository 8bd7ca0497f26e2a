/*
 * Shows the account settings as a table of two sections and sends each edit to the account
 * service. Loading the view downloads the account into _myAccount, and the cells are filled from
 * it. The end of a text edit validates the text and saves it; a switch starts a binding or removes
 * one. The service's answers come back to lambdas that first take down the progress indicator,
 * then deal with a transport failure, then update _myAccount and reload the table. The switches
 * therefore follow the stored flags rather than the student's last tap.
 */
#include "account/GXMyAcountController.h"

#include "account/AccountService.h"
#include "account/GXLoginState.h"
#include "account/PwdView.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Switch.h"
#include "platform/TextField.h"
#include "platform/UserDefaults.h"
#include "session/GXUserCenterModel.h"
#include "sharing/ShareManager.h"
#include "userrows/UserProfileService.h"

namespace {
// The pause between turning a switch back and opening the platform's login, in milliseconds.
constexpr qint64 kAuthDelayMs = 100;
}  // namespace

// The position is the row in section 1, so the order here is the order on screen. The source codes
// must match those boundFlag() compares with, or a row finds no flag and its switch stays off.
const GXMyAcountController::Platform GXMyAcountController::kPlatforms[3] = {
    {"微博", "com_ic_sina_normal", 5, "01", "已取消微博授权", "微博授权失败"},
    {"人人网", "com_ic_renren_normal", 0, "03", "已取消人人网授权", "人人网授权失败"},
    {"QQ", "com_ic_tencent_normal", 3, "07", "已取消QQ授权", "QQ授权失败"},
};

GXMyAcountController::GXMyAcountController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("账号设置"));
}

// Requests still running have each raised the indicator once, and it is shown through static calls
// that outlast this screen. The loop gives back every show still counted.
GXMyAcountController::~GXMyAcountController() {
    while (_progressShown > 0) hideProgress();
    // The table holds this object as its data source and delegate, so both are cleared before the
    // object goes.
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

void GXMyAcountController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

// At zero nothing is hidden, so this screen does not take down an indicator it did not raise.
void GXMyAcountController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

// True means the failure has been told to the student and the caller must stop. Any other failure
// gives false, and its wording is left to the caller.
bool GXMyAcountController::transportFailed(const ServiceFailure& failure) {
    if (!failure.isTransport()) return false;
    GXTipView::tipNetworkFail();
    return true;
}

void GXMyAcountController::reload() {
    if (_table) _table->reloadData();
}

void GXMyAcountController::loadView() {
    GXController::loadView();
    setTitle(QStringLiteral("账号设置"));
    if (navbar()) navbar()->setTitle(QStringLiteral("账号设置"));
    _table = new pf::TableView(contentRect(), pf::TableView::Style::Plain);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setBackgroundColor(Qt::transparent);
    _table->setDataSource(this);
    _table->setDelegate(this);
    view()->addSubview(_table);
}

void GXMyAcountController::viewDidLoad() {
    GXController::viewDidLoad();
    downloadAccountinfo();
}

void GXMyAcountController::viewWillAppear(bool animated) {
    GXController::viewWillAppear(animated);
    reload();
}

// A failure leaves the account already held in place. The table is reloaded after a refusal as
// well as after a success, but not after a transport failure.
void GXMyAcountController::downloadAccountinfo() {
    showProgress();
    AccountService::accountInfo(this,
                                [this](std::shared_ptr<Account> account, const ServiceFailure& failure) {
                                    hideProgress();
                                    if (transportFailed(failure)) return;
                                    if (failure)
                                        GXTipView::showWithTitle(QString());
                                    else
                                        _myAccount = std::move(account);
                                    reload();
                                });
}

// Null, not empty, marks the text to leave out: an empty but non-null string counts as a new
// value. The local copies change only after the service has accepted the edit.
void GXMyAcountController::modifyAccountName(const QString& name, const QString& email) {
    showProgress();
    AccountService::saveAccountInfo(this, name, email, [this, name, email](const ServiceFailure& failure) {
        hideProgress();
        if (transportFailed(failure)) return;
        if (failure) {
            GXTipView::showWithTitle(UserProfileService::refusalText(failure));
            // Filling the cells again from _myAccount puts the old value back in place of the
            // refused one.
            reload();
            return;
        }
        auto& defaults = pf::UserDefaults::standardUserDefaults();
        const QString loginNameKey = QString::fromLatin1(GXLoginState::kLoginName);
        if (!name.isNull()) {
            if (_myAccount) _myAccount->name = name;
            if (GXUserCenterModel* me = GXUserCenterModel::current()) me->mdlNameUser = name;
            // The login name follows the nickname only when a token for the automatic login is
            // stored.
            if (!GXLoginState::autoLoginToken().isEmpty()) defaults.setObject(name, loginNameKey);
        }
        if (!email.isNull()) {
            if (_myAccount) _myAccount->mail = email;
            // An "@" in the stored login name means it is an e-mail address, so the new one
            // replaces it. A stored name without "@" stays as it is.
            if (defaults.stringForKey(loginNameKey).contains(QLatin1Char('@')))
                defaults.setObject(email, loginNameKey);
        }
        defaults.synchronize();
        if (GXAppContext* app = GXAppContext::shared()) app->acquireCurrentUser(false, true);
        reload();
    });
}

// The result points into the current account and is null without an account or for an unknown
// source. Use it at once and do not keep it: the next download may replace the account it points
// into.
bool* GXMyAcountController::boundFlag(const QString& source) {
    if (!_myAccount) return nullptr;
    if (source == QLatin1String("01")) return &_myAccount->sinaBound;
    if (source == QLatin1String("03")) return &_myAccount->renrenBound;
    if (source == QLatin1String("07")) return &_myAccount->qqBound;
    return nullptr;
}

// Success sets the flag, and the reload then turns the switch on. The title shown is the service's
// own message on success and the refusal's text otherwise.
void GXMyAcountController::addBound(const QString& source, const QString& accountId, const QString& token,
                                    const QString& expire) {
    showProgress();
    AccountService::addBound(
        this, source, accountId, token, expire,
        [this, source](const QString& message, const ServiceFailure& failure) {
            hideProgress();
            if (transportFailed(failure)) return;
            if (!failure) {
                if (bool* flag = boundFlag(source)) *flag = true;
            } else if (source == QLatin1String("03")) {
                // A refused Renren binding also ends the Renren authorisation.
                ShareManager::instance().loginout(0, nullptr);
            }
            GXTipView::showWithTitle(failure ? UserProfileService::refusalText(failure) : message);
            reload();
        });
}

void GXMyAcountController::removeBound(const QString& source) {
    if (source.isEmpty()) return;
    showProgress();
    AccountService::removeBound(
        this, source, [this, source](const QString& message, const ServiceFailure& failure) {
            hideProgress();
            if (transportFailed(failure)) return;
            if (!failure) {
                // Only an accepted removal clears the flag. After a refusal it is still set, so
                // the reload below turns the switch on again.
                if (bool* flag = boundFlag(source)) *flag = false;
                // The service knows a platform by its source code and the share module by its
                // type; the table translates. For "07" the loop reaches the third entry and signs
                // out type 3.
                for (const Platform& p : kPlatforms)
                    if (source == QLatin1String(p.source))
                        ShareManager::instance().loginout(p.shareType, [](bool) {});
            }
            GXTipView::showWithTitle(failure ? UserProfileService::refusalText(failure) : message);
            reload();
        });
}

// The cell does not know its platform, so its place in the table decides: row 1 of section 1 is
// kPlatforms[1]. A cell the table cannot place, or one outside that section, is ignored.
void GXMyAcountController::accountCellSwitchChanged(AccountCell* cell) {
    const auto path = _table ? _table->indexPathForCell(cell) : std::nullopt;
    if (!path || path->section != 1 || path->row < 0 || path->row > 2) return;
    const Platform& platform = kPlatforms[path->row];
    if (!cell->swtch()->isOn()) return removeBound(QString::fromLatin1(platform.source));
    // The switch goes back to off because nothing is bound yet. It comes on again through the
    // reload in addBound(), once the service has accepted the credential.
    cell->swtch()->setOn(false, true);
    // The lambdas may keep a reference to the platform because kPlatforms is static and outlives
    // them.
    pf::Clock::shared().schedule(
        kAuthDelayMs,
        [this, &platform] {
            // The platform's login is given no owner and may answer after this screen has gone, so
            // its callback holds a guarded pointer and checks it first.
            QPointer<GXMyAcountController> self(this);
            ShareManager::instance().loginTo(
                platform.shareType, [self, &platform](const CredentialObj& credential) {
                    if (!self) return;
                    // Error code 0 is told as a cancelled authorisation, any other code as a
                    // failed one. In both cases nothing is sent to the service and the switch
                    // stays off.
                    if (credential.err) {
                        GXTipView::showWithTitle(QString::fromUtf8(
                            credential.err->code == 0 ? platform.cancelled : platform.failed));
                        return;
                    }
                    // The expiry travels as text, in whole seconds since 1970.
                    self->addBound(QString::fromLatin1(platform.source), credential.userID,
                                   credential.accessToken,
                                   QString::number(credential.expirationDate.toSecsSinceEpoch()));
                });
        },
        this);
}

// A reused cell may have served the other section, so both branches set the image, the label and
// the visibility of the field, the switch and the accessory. A property set in one branch alone
// would show through in the other's rows.
pf::TableViewCell* GXMyAcountController::cellForRow(pf::TableView* tableView,
                                                    const pf::IndexPath& indexPath) {
    auto* cell = qobject_cast<AccountCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(AccountCell::kReuseIdentifier)));
    if (!cell) cell = new AccountCell();
    cell->setDelegate(this);
    cell->tfText()->setDelegate(this);
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    cell->ivVIP()->setHidden(true);
    // Rows 0 to 2 become background types 1 to 3.
    cell->setBgtype(indexPath.row + 1);
    if (indexPath.section == 0) {
        static const char* const labels[3] = {"邮箱", "昵称", "密码设置"};
        cell->imgview()->setImage(pf::Image());
        cell->labText()->setText(QString::fromUtf8(labels[indexPath.row]));
        cell->swtch()->setHidden(true);
        // Rows 0 and 1 are edited in place and show the text field; row 2 opens a dialog and shows
        // the accessory instead.
        cell->tfText()->setHidden(indexPath.row == 2);
        cell->ivAccessory()->setHidden(indexPath.row != 2);
        if (indexPath.row == 0) cell->tfText()->setText(_myAccount ? _myAccount->mail : QString());
        if (indexPath.row == 1) cell->tfText()->setText(_myAccount ? _myAccount->name : QString());
    } else {
        const Platform& platform = kPlatforms[indexPath.row];
        cell->imgview()->setImage(pf::Image::named(QString::fromLatin1(platform.icon)));
        cell->labText()->setText(QString::fromUtf8(platform.label));
        cell->tfText()->setHidden(true);
        cell->ivAccessory()->setHidden(true);
        cell->swtch()->setHidden(false);
        // Without an account the pointer is null and the switch shows off.
        const bool* bound = boundFlag(QString::fromLatin1(platform.source));
        cell->swtch()->setOn(bound && *bound);
    }
    cell->setNeedsLayout();
    return cell;
}

// Both sections get a transparent view of the height heightForHeader() gives; only the second
// carries a caption.
pf::View* GXMyAcountController::viewForHeader(pf::TableView* tableView, int section) {
    auto* head = new pf::View(QRectF(0, 0, tableView->bounds().width(), heightForHeader(tableView, section)));
    head->setBackgroundColor(Qt::transparent);
    if (section == 1) {
        auto* label = new pf::Label(QRectF(6, 0, 272, 25), head);
        label->setText(QStringLiteral("关联账号设置(用于登录和分享)"));
        label->setFont(pf::Font::systemFont(12));
        label->setTextColor(UIColorHex::hexChangeFloat(QStringLiteral("4d575b")));
        label->setBackgroundColor(Qt::transparent);
    }
    return head;
}

void GXMyAcountController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    // A tap on any row ends a running edit, and the end of an edit is what checks and saves the
    // text.
    if (_tfEditing) _tfEditing->resignFirstResponder();
    if (indexPath.section != 0 || indexPath.row != 2) return;
    auto* dialog = new PwdView();
    // Without a downloaded account the dialog is told there is no old password.
    dialog->setHasOldPwd(_myAccount && _myAccount->hasPassword);
    _pwdView = dialog;
    dialog->show();
}

// The fields carry no mark of their own, so the mail field is recognised as the one in the first
// cell of section 0. The answer is false while the table or that cell is not there.
bool GXMyAcountController::isMailField(const pf::TextField* field) const {
    const auto* cell = _table ? qobject_cast<AccountCell*>(_table->cellForRow({0, 0})) : nullptr;
    return cell && cell->tfText() == field;
}

// Only the address is checked while typing. The nickname may take any edit here and is checked
// when editing ends.
bool GXMyAcountController::textFieldShouldChangeCharacters(pf::TextField* textField, pf::TextRange range,
                                                           const QString& replacement) {
    if (!isMailField(textField)) return true;
    return Account::mailChangeAllowed(textField->text(), range, replacement);
}

void GXMyAcountController::textFieldDidEndEditing(pf::TextField* textField) {
    // When another field has already begun editing, _tfEditing names that one and must not be
    // cleared.
    if (_tfEditing == textField) _tfEditing = nullptr;
    const QString text = textField->text();
    if (isMailField(textField)) {
        const QString error = Account::mailError(text);
        // Text that does not pass is not sent; the student sees the reason and the field keeps
        // what was typed.
        if (!error.isEmpty()) return void(GXTipView::showWithTitle(error));
        return modifyAccountName(QString(), text);
    }
    const QString error = Account::nicknameError(text);
    if (!error.isEmpty()) return void(GXTipView::showWithTitle(error));
    modifyAccountName(text, QString());
}

#include "moc_GXMyAcountController.cpp"
