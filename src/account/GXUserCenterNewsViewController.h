/*
 * Declares a table page that is its own data source, its own delegate and the listener for the
 * switches in its cells. The rows live in _arrSettings as a title with a yes/no value, grouped by
 * section, and the section count is read straight from that list. A cell reports a changed switch
 * by passing itself to newsCellSwitchDidChanged, with no row or new value beside it.
 */
#pragma once

#include "account/AccountService.h"
#include "account/CellForUserCenterNews.h"
#include "kit/GXController.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QString>

// "消息设置": how a new chat message is announced (sound, vibration: kept on the device) and who
// may send the user private messages (kept by the community service, saved at each change).
class GXUserCenterNewsViewController final : public GXController,
                                             public pf::TableViewDataSource,
                                             public pf::TableViewDelegate,
                                             public NewsCellDelegate {
    Q_OBJECT
public:
    struct Row {
        QString key;  // the row title
        bool value = false;
    };
    static constexpr char kVoiceModeKey[] = "voiceMode";
    static constexpr char kVibratingModeKey[] = "vibratingMode";

    explicit GXUserCenterNewsViewController(QObject* parent = nullptr);
    ~GXUserCenterNewsViewController() override;

    pf::TableView* table() const { return _table; }
    const QList<QList<Row>>& arrSettings() const { return _arrSettings; }

    void configureComponent();
    void loadDataFromServer();
    void sendRequestSave();
    void newsCellSwitchDidChanged(CellForUserCenterNews* cell) override;

    int numberOfSections(pf::TableView*) override { return int(_arrSettings.size()); }
    int numberOfRows(pf::TableView*, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView*, const pf::IndexPath&) override;
    double heightForHeader(pf::TableView*, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showProgress();
    void hideProgress();

    // Null until a table is assigned and again once that table is destroyed, so table() can return
    // null.
    QPointer<pf::TableView> _table;
    // The outer index is the section, the inner one the row. While the list is empty,
    // numberOfSections answers 0 and the table shows nothing.
    QList<QList<Row>> _arrSettings;
    int _progressShown = 0;
};
