#pragma once

#include "kit/GXController.h"
#include "kit/GXYearPickView.h"
#include "kit/WQDatePicker.h"
#include "platform/ActionSheetDelegate.h"
#include "platform/Keyboard.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/TextField.h"
#include "platform/TextFieldDelegate.h"
#include "userrows/GXUserInfo.h"

#include <QPointer>

class CellForUserCenterEdit;
class GXAcademy;
class GXDistrict;
namespace pf {
class TapGestureRecognizer;
}

// "资料编辑": the current user's own profile, edited field by field. Every change that passes its
// checks is saved at once with one request; there is no save button. The rows show the working
// copy; the saved copy is what the server last took.
class GXUserCenterEditViewController final : public GXController,
                                             public pf::TableViewDataSource,
                                             public pf::TableViewDelegate,
                                             public pf::TextFieldDelegate,
                                             public pf::ActionSheetDelegate,
                                             public WQDPDelegate,
                                             public GXYearPickDelegate {
    Q_OBJECT
public:
    enum Section { NameSection = 0, SignSection = 1, SchoolSection = 2, QQSection = 3 };

    explicit GXUserCenterEditViewController(QObject* parent = nullptr);
    ~GXUserCenterEditViewController() override;

    pf::TableView* table() const { return _table; }
    const GXUserInfo& userInfo() const { return _userInfo; }
    const GXUserInfo& userInfoEditing() const { return _userInfoEditing; }
    pf::TextField* currentTextField() const { return _currentTextField; }
    // Ends the current field's editing for a touch outside the table.
    pf::TapGestureRecognizer* outsideTap() const { return _outsideTap; }

    void loadDataFormServer();
    // Saves one field: key and its value (text or number); the saved birthday goes along.
    void saveInfoToServerWith(const QVariant& value, const QString& key);
    void refreshUI();
    void showSchool();
    void editSignature();
    // The text field of a row, when the row is on screen.
    pf::TextField* fieldAt(const pf::IndexPath& indexPath) const;

    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    // The answers of the department and hometown choosers.
    void academyChosen(const GXAcademy& academy);
    void districtChosen(const GXDistrict& district);

    bool textFieldShouldChangeCharacters(pf::TextField* textField, pf::TextRange range,
                                         const QString& replacement) override;
    void textFieldDidBeginEditing(pf::TextField* textField) override;
    bool textFieldShouldEndEditing(pf::TextField* textField) override;
    void textFieldDidEndEditing(pf::TextField* textField) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;

    void yearPickViewDidSelectYear(GXYearPickView* picker, const QString& year) override;
    void didFinishPicking(WQDatePicker* picker) override;
    void clickedButtonAtIndex(pf::ActionSheet* sheet, int index) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // The title of the row a field belongs to ("" for a field of no row).
    QString titleOfField(const pf::TextField* field) const;
    std::optional<pf::IndexPath> indexPathOfField(const pf::TextField* field) const;
    void fieldChanged(pf::TextField* field);
    void keyboardMoved(pf::Keyboard::Event event, const pf::Keyboard::Info& info);
    void signatureFinished(const QString& text);
    // Copies the field of key from `sent` (the working copy as its save sent it) into the saved copy.
    void markSaved(const QString& key, const GXUserInfo& sent);
    // A choice of key (a picker's or the sex sheet's) whose save failed: the row shows the saved
    // value again, unless a later choice replaced `sent` meanwhile. Typed text stays as typed (a
    // change that leaving its field again sends). Whether a row changed.
    bool restoreUnsavedChoice(const QString& key, const GXUserInfo& sent);
    void showProgress();
    void hideProgress();

    QPointer<pf::TableView> _table;
    GXUserInfo _userInfo;
    GXUserInfo _userInfoEditing;
    QPointer<pf::TextField> _currentTextField;
    pf::TapGestureRecognizer* _outsideTap = nullptr;
    unsigned _flag = 0;
    QSizeF _contentSizePrimary;
    pf::Keyboard::ObserverId _keyboardObserver = 0;
    int _progressShown = 0;
};
