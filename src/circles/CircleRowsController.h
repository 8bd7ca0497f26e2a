#pragma once

#include "circles/CircleListJoin.h"
#include "circles/CircleTabService.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"

#include <QPointer>

// The common part of the screens that list circles with an operate button (search results and a
// category's circles): the rows, their join road, the progress counting and the tap that opens
// a circle's page.
class CircleRowsController : public GXController, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
public:
    explicit CircleRowsController(QObject* parent = nullptr);
    ~CircleRowsController() override;

    const GXCircleList& rows() const { return _rows; }
    GXPullRefreshTableView* table() const { return _table; }
    CircleListJoin* join() const { return _join; }
    QString nextPage() const { return _nextPage; }

    int numberOfSections(pf::TableView*) override { return 1; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView*, int) override { return 0; }
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    // The list over `frame`, pull-down off.
    void makeTable(const QRectF& frame);
    void showProgress();
    void hideProgress();

    GXCircleList _rows;
    QString _nextPage;
    QPointer<GXPullRefreshTableView> _table;
    CircleListJoin* _join;
    int _progressShown = 0;
};
