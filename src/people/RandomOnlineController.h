#pragma once

#include "kit/GXController.h"
#include "people/FindPersonService.h"
#include "people/LaoxiangCell.h"
#include "platform/ActionSheet.h"
#include "platform/ActionSheetDelegate.h"
#include "platform/Button.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>

// A random batch of users online now ("当前在线"), three tiles a row. "换一批" under the list asks
// for another batch (shown once a batch has at least 12 people); the filter button restricts the
// batch to one sex. Every batch replaces the previous one.
class RandomOnlineController final : public GXController,
                                     public pf::TableViewDataSource,
                                     public pf::TableViewDelegate,
                                     public LaoxiangCellDelegate,
                                     public pf::ActionSheetDelegate {
    Q_OBJECT
public:
    using Persons = FindPersonService::Persons;
    // A batch smaller than this hides "换一批".
    static constexpr int kFullBatch = 12;

    explicit RandomOnlineController(QObject* parent = nullptr);
    ~RandomOnlineController() override;

    pf::TableView* dataTable() const { return _dataTable; }
    const Persons& userList() const { return _userList; }
    QString currentFilter() const { return _currentFilter; }
    pf::Button* switchButton() const { return _switchButton; }
    pf::ActionSheet* filterSheet() const { return _sheet; }

    void loadUserList();
    void filterButtonClick();
    void popout();

    void didClickPerson(const QString& codeUser) override;
    void clickedButtonAtIndex(pf::ActionSheet* sheet, int index) override;
    int numberOfSections(pf::TableView*) override { return 1; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<pf::TableView> _dataTable;
    QPointer<pf::Button> _switchButton;
    Persons _userList;
    QString _currentFilter;
    QPointer<pf::ActionSheet> _sheet;
    int _progressShown = 0;
};
