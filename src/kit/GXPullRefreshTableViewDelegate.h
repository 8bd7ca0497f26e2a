#pragma once

#include "kit/GXCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

class GXPullRefreshTableView;

namespace pf {
class ScrollView;
class TableView;
}  // namespace pf

// What a paged list implements for its list view: it is the table's data source and delegate (the
// table's rows and looks) and is told when to load.
//
// A question it does not answer gets the default: no rows, a blank cell, rows, headers and footers
// of height 0, and editable rows without an editing control (nothing offers deletion). The table's
// scroll events go to the list view that holds the table (its pull-down and load beyond the end),
// which passes them on as the pullRefreshTableView… calls below.
class GXPullRefreshTableViewDelegate : public pf::TableViewDataSource, public pf::TableViewDelegate {
public:
    // Load the first page again (the user pulled the list down).
    virtual void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) {}
    // Load the next page: the list was scrolled beyond its end, or the footer was tapped. Answer
    // true when a load starts; the default loads nothing and leaves the list as it was.
    virtual bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) { return false; }
    virtual bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) { return false; }
    // The table's own scroll events.
    virtual void pullRefreshTableViewDidScroll(pf::TableView* table) {}
    virtual void pullRefreshTableViewWillEndDragging(pf::TableView* table) {}
    virtual void pullRefreshTableViewDidEndDragging(pf::TableView* table, bool willDecelerate) {}
    virtual void pullRefreshTableViewDidEndScrollingAnimation(pf::ScrollView* scrollView) {}

    // Table defaults of the list view.
    int numberOfRows(pf::TableView* tableView, int section) override { return 0; }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override {
        return GXCell::blankCell();
    }
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override { return 0; }
    double heightForHeader(pf::TableView* tableView, int section) override { return 0; }
    double heightForFooter(pf::TableView* tableView, int section) override { return 0; }
    // Rows count as editable but get no editing control unless the screen asks for one.
    bool canEditRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override { return true; }
    EditingStyle editingStyleForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override {
        return EditingStyle::None;
    }
    int sectionForSectionIndexTitle(pf::TableView* tableView, const QString& title, int index) override {
        return 0;
    }

    // The table's scroll events, for the list view around it.
    void scrollViewDidScroll(pf::ScrollView* scrollView) final;
    void scrollViewWillEndDragging(pf::ScrollView* scrollView, QPointF velocity,
                                   QPointF* targetContentOffset) final;
    void scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) final;
    void scrollViewDidEndScrollingAnimation(pf::ScrollView* scrollView) final;
};
