/*
 * Declares a form screen that is the delegate of its text fields, year picker and leave alert, and
 * both data source and delegate of its suggestion list. Taps and edits come in through the
 * handlers, which update _selectedAcademy, _arrMails and the views; registerButtonClicked later
 * reads the form back from them. The view getters return null until loadView has run.
 */
#pragma once

#include "kit/GXController.h"
#include "kit/GXYearPickView.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/TextFieldDelegate.h"
#include "session/GXAcademy.h"

#include <QPointer>
#include <QStringList>

#include "account/SingleRowView.h"

namespace pf {
class AlertView;
class Button;
class Label;
class TableView;
class TextField;
class View;
}  // namespace pf

// "注册": a community account from an e-mail address and a password, with the department and
// the year of entry and the accepted agreement. A created account is stored as the login, the chat
// session restarts under it, and the completion screen follows.
class GXRegisterController final : public GXController,
                                   public pf::TextFieldDelegate,
                                   public pf::TableViewDataSource,
                                   public pf::TableViewDelegate,
                                   public GXYearPickDelegate,
                                   public pf::AlertViewDelegate {
    Q_OBJECT
public:
    explicit GXRegisterController(QObject* parent = nullptr);
    ~GXRegisterController() override;

    const GXAcademy& selectedAcademy() const { return _selectedAcademy; }
    const QStringList& arrMails() const { return _arrMails; }
    pf::View* viewInput() const { return _viewInput; }
    pf::TextField* txdEmail() const { return _txdEmail; }
    pf::TextField* txdPassword() const { return _txdPassword; }
    SingleRowView* rowSchool() const { return _rowSchool; }
    SingleRowView* rowYear() const { return _rowYear; }
    pf::Button* btnCheckbox() const { return _btnCheckbox; }
    pf::Label* labAgreement() const { return _labAgreement; }
    pf::Button* btnProtocal() const { return _btnProtocal; }
    pf::Button* btnRegister() const { return _btnRegister; }
    pf::TableView* emailMatchView() const { return _emailMatchView; }
    GXYearPickView* yearPicker() const { return _yearPicker; }
    pf::AlertView* leaveAlert() const { return _leaveAlert; }

    void schoolButtonClicked();
    void yearButtonClicked();
    void checkboxButtonClicked();
    void protocalButtonClicked();
    void registerButtonClicked();
    void jumpToCompleteWithUserID(const QString& userCode);
    void cancelKeyboards();
    // A tap on the form's background.
    void backgroundTapped();
    // Asks before leaving when details have been entered. Code that must leave without the
    // question has to call GXController::back instead.
    void back(pf::Control* sender = nullptr) override;

    // The argument is the notification's object. It is only compared by address and never
    // dereferenced, so a field of any kind may be passed.
    void txtDidChanged(const void* field);
    void generateEmailListWith(const QString& text);

    void yearPickViewDidSelectYear(GXYearPickView* picker, const QString& year) override;
    void clickedButtonAtIndex(pf::AlertView* alert, int index) override;

    bool textFieldShouldChangeCharacters(pf::TextField* field, pf::TextRange range,
                                         const QString& replacement) override;
    void textFieldDidBeginEditing(pf::TextField* field) override;
    void textFieldDidEndEditing(pf::TextField* field) override;
    bool textFieldShouldReturn(pf::TextField* field) override;

    // Always the present size of _arrMails, so changing the list without a reload would leave the
    // table with an outdated count.
    int numberOfRows(pf::TableView*, int) override { return int(_arrMails.size()); }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView*, const pf::IndexPath&) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void setSuggestionsHeight(double height);
    void hideProgress();

    // Set by the department picker's block and read by the form check, the request and the leave
    // question. The row's text merely displays its name.
    GXAcademy _selectedAcademy;
    QStringList _arrMails;
    // The views are held weakly from here on: each pointer turns null when its view is deleted,
    // which the destructor depends on.
    QPointer<pf::View> _viewInput;
    QPointer<pf::Label> _labEmail;
    QPointer<pf::TextField> _txdEmail;
    QPointer<pf::View> _viewLine;
    QPointer<pf::Label> _labPassword;
    QPointer<pf::TextField> _txdPassword;
    QPointer<SingleRowView> _rowSchool;
    QPointer<SingleRowView> _rowYear;
    QPointer<pf::Button> _btnCheckbox;
    QPointer<pf::Label> _labAgreement;
    QPointer<pf::Button> _btnProtocal;
    QPointer<pf::Button> _btnRegister;
    QPointer<pf::TableView> _emailMatchView;
    // Can still point to a picker that is closing, so yearButtonClicked also asks isHiding().
    QPointer<GXYearPickView> _yearPicker;
    // Set while the leave question is open, which is how back knows not to ask twice.
    QPointer<pf::AlertView> _leaveAlert;
    // Progress displays put up by this screen and not yet taken down. It stays at 0 or 1, because
    // registerButtonClicked returns early above 0, and each increase must be matched by one
    // hideProgress.
    int _progressShown = 0;
};
