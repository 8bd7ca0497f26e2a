#pragma once

#include "circles/CircleTabService.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/Label.h"

#include <QPointer>

// A user's circles ("我的圈子" for the current user, "Ta的圈子" for anybody else), page by page,
// each with its picture and pending-applications badge; a tap opens the circle's page.
class GXCircleMineViewController final : public GXController, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString codeUser READ codeUser WRITE setCodeUser)
public:
    explicit GXCircleMineViewController(QObject* parent = nullptr);
    ~GXCircleMineViewController() override;

    QString codeUser() const { return _codeUser; }
    void setCodeUser(const QString& code) { _codeUser = code; }
    const GXCircleList& mineDataSourceArray() const { return _rows; }
    QString mineNextPageAction() const { return _next; }
    GXPullRefreshTableView* table() const { return _table; }
    pf::Label* labBlank() const { return _labBlank; }
    QString titleText() const;
    QString blankText() const;

    void loadMineCircleFromServer();
    void downloadMore();
    void reloadTableView();
    void finishLoading();

    int numberOfSections(pf::TableView*) override { return 1; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView*, int section) override { return section == 0 ? 6 : 0; }
    pf::View* viewForHeader(pf::TableView*, int) override { return new pf::View(); }
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void load(const QString& url, bool more);

    QString _codeUser;
    GXCircleList _rows;
    QString _next;
    int _progressShown = 0;
    QPointer<GXPullRefreshTableView> _table;
    QPointer<pf::Label> _labBlank;
};
