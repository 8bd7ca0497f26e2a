#pragma once

#include "kit/GXController.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>

// "我的等级": the current user's points card, the medals held and three description rows, all
// from the shell's user-centre model as it is when each row is built. Nothing is requested.
class GXLevelController final : public GXController,
                                public pf::TableViewDataSource,
                                public pf::TableViewDelegate {
    Q_OBJECT
public:
    explicit GXLevelController(QObject* parent = nullptr);
    ~GXLevelController() override;

    pf::TableView* table() const { return _table; }

    // Pushes a web page with the title and the address.
    void jumpToDesc(const QString& title, const QString& url);
    void jumpToAuthDesc();
    void jumpToMedalDesc();
    // The current user's grade, with the progress indicator; nothing of the reply is used.
    void download();

    int numberOfSections(pf::TableView*) override { return 5; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView*, int section) override { return section == 0 ? 15 : 9; }
    pf::View* viewForHeader(pf::TableView*, int) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<pf::TableView> _table;
    int _progressShown = 0;
};
