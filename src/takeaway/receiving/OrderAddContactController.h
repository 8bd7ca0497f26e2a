#pragma once

#include "commerce/Person.h"
#include "platform/Clock.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/TextFieldDelegate.h"
#include "takeaway/ZuzOraCommenController.h"

#include <memory>
#include <optional>

namespace pf {
class Button;
class Label;
class TableView;
class TextField;
}  // namespace pf

// The code row of the person form: caption, the code field and the send button.
class CodeCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit CodeCell(const QString& reuseIdentifier = QStringLiteral("codeCell"));
    pf::Label* label() const { return _label; }
    pf::TextField* txd() const { return _txd; }
    pf::Button* button() const { return _button; }

private:
    pf::Label* _label = nullptr;
    pf::TextField* _txd = nullptr;
    pf::Button* _button = nullptr;
};

// Adds a receiving person or edits one: name, mobile number and, for a new person or a changed
// number, the code the server sends by SMS (one request per 30 seconds). The checks run when a code
// is asked for and when the form is confirmed.
class OrderAddContactController final : public ZuzOraCommenController,
                                        public pf::TableViewDataSource,
                                        public pf::TableViewDelegate,
                                        public pf::TextFieldDelegate {
    Q_OBJECT
public:
    static constexpr int kWaitSeconds = 30;

    explicit OrderAddContactController(QObject* parent = nullptr);
    ~OrderAddContactController() override;

    bool isAdd() const { return _isAdd; }
    // Adding ("添加收货人", with the code row) or editing ("编辑收货人", the code row only for a
    // changed number).
    void setIsAdd(bool isAdd);
    const std::optional<commerce::Person>& personItem() const { return _personItem; }
    void setPersonItem(std::optional<commerce::Person> person);

    bool showVerifyCode() const { return _showVerifyCode; }
    int leftSeconds() const { return _leftSeconds; }
    QString currentResendButtonTitle() const { return _currentResendButtonTitle; }
    int codeIndex() const { return _showVerifyCode ? 2 : -1; }
    int okIndex() const { return _showVerifyCode ? 3 : 2; }
    pf::TextField* nameField() const { return _nameField; }
    pf::TextField* phoneField() const { return _phoneField; }
    CodeCell* cellCode() const { return _cellCode; }
    pf::Button* okButton() const { return _okButton; }
    pf::TableView* tableView() const { return _table; }

    void sendCodeClick();
    void okButtonClick();
    // The form's fields give up the keyboard.
    void closeKeyboard();

    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(pf::ScrollView* scrollView) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;
    void textFieldDidBeginEditing(pf::TextField* textField) override;
    void textFieldDidEndEditing(pf::TextField* textField) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void applyIsAdd();
    void phoneChanged();
    void tick();
    void moveTable(double y);
    pf::TableViewCell* fieldCell(const QString& identifier, const QString& caption, pf::TextField* field);

    bool _isAdd = false;
    std::optional<commerce::Person> _personItem;
    bool _showVerifyCode = false;
    bool _codeRowBuilt = false;
    int _leftSeconds = 0;
    QString _currentResendButtonTitle = QStringLiteral("发送验证码");
    pf::Clock::TimerId _timer = 0;
    pf::TableView* _table = nullptr;
    pf::TextField* _nameField = nullptr;
    pf::TextField* _phoneField = nullptr;
    pf::TableViewCell* _nameCell = nullptr;
    pf::TableViewCell* _phoneCell = nullptr;
    CodeCell* _cellCode = nullptr;
    pf::TableViewCell* _okCell = nullptr;
    pf::Button* _okButton = nullptr;
    int _progressShown = 0;
};
