#pragma once

#include "feed/GXDynamic.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/View.h"

#include <QHash>
#include <QList>

class DynamicAllViewDelegate;
class GXDCell;
class GXPullRefreshTableView;

// A feed list: a pull-refresh table of feed items, one section per item, each row the cell its
// kind selects; gestures and taps go to the owner. The friends' list and the list of events that
// concern the current user are two of these.
class DynamicFeedView : public pf::View, public GXPullRefreshTableViewDelegate {
    Q_OBJECT
public:
    explicit DynamicFeedView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~DynamicFeedView() override;

    GXPullRefreshTableView* dataTable() const { return _table; }
    DynamicAllViewDelegate* delegate() const { return _delegate; }
    void setDelegate(DynamicAllViewDelegate* delegate) { _delegate = delegate; }

    const QList<GXDynamicPtr>& items() const { return _items; }
    void setItems(const QList<GXDynamicPtr>& items);
    void appendItems(const QList<GXDynamicPtr>& items);
    // The row height of an item, computed once per item while it is in the list.
    double rowHeight(const GXDynamicPtr& item);
    // Drops the computed height of an item (its picture arrived and may change it).
    void forgetHeight(const GXDynamic& item) { _heights.remove(&item); }
    // A new cell of the class the item's kind selects (a blank cell for the blank row).
    static pf::TableViewCell* makeCell(const GXDynamic& item);

    void reloadTableViewDataSource();
    void reloadMore();

    // The table's questions.
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) override;
    void layoutSubviews() override;

protected:
    // Moving into or out of a superview starts an empty list: fill it after adding the view.
    void didMoveToSuperview() override;

private:
    GXPullRefreshTableView* _table;
    QList<GXDynamicPtr> _items;
    QHash<const GXDynamic*, double> _heights;
    DynamicAllViewDelegate* _delegate = nullptr;
};
