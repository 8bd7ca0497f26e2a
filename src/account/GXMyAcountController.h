/*
 * Declares the account settings screen, which is at once the table's data source and delegate, the
 * delegate of the text fields and the receiver of the cells' switch changes. The table asks it for
 * cells built from the downloaded account; edits and switches come back through the delegate
 * methods and lead to the public request methods. Those requests share one progress count and one
 * account object.
 */
#pragma once

#include "account/Account.h"
#include "account/AccountCell.h"
#include "kit/GXController.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/TextFieldDelegate.h"

#include <QPointer>

#include <memory>

#include "account/PwdView.h"
class ServiceFailure;

// "账号设置": the signed-in user's e-mail address and nickname (edited in place), the password
// dialog, and the Sina Weibo, Renren and QQ accounts bound for login and sharing.
class GXMyAcountController final : public GXController,
                                   public pf::TableViewDataSource,
                                   public pf::TableViewDelegate,
                                   public pf::TextFieldDelegate,
                                   public ACDelegate {
    Q_OBJECT
public:
    // The share module's platform type and the community service's source code of a binding row.
    struct Platform {
        // The label and the two messages are read as UTF-8, the icon name and the source code as
        // Latin-1.
        const char* label;
        const char* icon;
        // The type goes to the share module to log in and out; the source below goes to the
        // account service and selects the bound flag.
        int shareType;
        const char* source;
        // Shown when the platform's login ends with error code 0; the text below serves the other
        // codes.
        const char* cancelled;
        const char* failed;
    };
    static const Platform kPlatforms[3];

    explicit GXMyAcountController(QObject* parent = nullptr);
    ~GXMyAcountController() override;

    pf::TableView* table() const { return _table; }
    // Null until a download has succeeded. The pointer is borrowed and may not outlast the next
    // download, which can replace the account.
    const Account* myAccount() const { return _myAccount.get(); }
    PwdView* passwordDialog() const { return _pwdView; }

    void downloadAccountinfo();
    // A null text leaves the field out.
    void modifyAccountName(const QString& name, const QString& email);
    // The expiry is passed on as text; the switch's road gives it in seconds since 1970.
    void addBound(const QString& source, const QString& accountId, const QString& token,
                  const QString& expire);
    void removeBound(const QString& source);
    void accountCellSwitchChanged(AccountCell* cell) override;

    int numberOfSections(pf::TableView*) override { return 2; }
    // Both sections have three rows: address, nickname and password in the first, one for each
    // entry of kPlatforms in the second. A new platform needs this count, the table's size and the
    // row check in accountCellSwitchChanged() changed together.
    int numberOfRows(pf::TableView*, int) override { return 3; }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView*, const pf::IndexPath&) override { return 50; }
    double heightForHeader(pf::TableView*, int section) override { return section == 0 ? 8 : 25; }
    double heightForFooter(pf::TableView*, int section) override { return section == 0 ? 4 : 0; }
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

    bool textFieldShouldChangeCharacters(pf::TextField* textField, pf::TextRange range,
                                         const QString& replacement) override;
    void textFieldDidBeginEditing(pf::TextField* textField) override { _tfEditing = textField; }
    void textFieldDidEndEditing(pf::TextField* textField) override;
    bool textFieldShouldReturn(pf::TextField*) override { return true; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    bool isMailField(const pf::TextField* field) const;
    void reload();
    void showProgress();
    void hideProgress();
    bool transportFailed(const ServiceFailure& failure);
    bool* boundFlag(const QString& source);

    // Guarded pointers turn null when the view, field or dialog is destroyed, so the methods test
    // them before use.
    QPointer<pf::TableView> _table;
    QPointer<pf::TextField> _tfEditing;
    QPointer<PwdView> _pwdView;
    std::shared_ptr<Account> _myAccount;
    // Shows not yet matched by a hide. Each request adds one and its answer takes one away; the
    // destructor returns the rest.
    int _progressShown = 0;
};
