/*
 * Declares a controller that is its own table's data source and delegate and also the delegate of
 * the cells. The table asks it for rows, the cells report their switches to it, and both sides
 * meet in one set of flags.
 */
#pragma once

#include "account/AccountService.h"
#include "account/CellForUserCenterNews.h"
#include "kit/GXController.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>
#include <QStringList>

// "提醒设置": which reminders the community service sends the user. Every change saves the whole
// set at once.
class GXNoticeSettingController final : public GXController,
                                        public pf::TableViewDataSource,
                                        public pf::TableViewDelegate,
                                        public NewsCellDelegate {
    Q_OBJECT
public:
    explicit GXNoticeSettingController(QObject* parent = nullptr);
    ~GXNoticeSettingController() override;

    pf::TableView* table() const { return _table; }
    const QList<QStringList>& arrData() const { return _arrData; }
    const AccountService::Reminders& flags() const { return _flags; }

    // Replaces the flags only when the request succeeds.
    void downloadSettings();
    void save();
    void newsCellSwitchDidChanged(CellForUserCenterNews* cell) override;

    int numberOfSections(pf::TableView*) override { return int(_arrData.size()); }
    int numberOfRows(pf::TableView*, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView*, const pf::IndexPath&) override;
    double heightForHeader(pf::TableView*, int) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // The pointer leads into _flags and is valid only as long as this controller.
    bool* flagAt(const pf::IndexPath& indexPath);
    void showProgress();
    void hideProgress();

    // Turns null by itself when the table is destroyed, so late answers test it before a reload.
    QPointer<pf::TableView> _table;
    // One list of titles for each section, in the order flagAt() expects.
    QList<QStringList> _arrData;
    AccountService::Reminders _flags;
    // How many times the indicator was shown and not yet hidden; a fetch and a save may overlap,
    // so a plain bool would not do.
    int _progressShown = 0;
};
