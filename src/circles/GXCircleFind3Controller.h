#pragma once

#include "circles/GXCircleClassification.h"
#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXSearchBar.h"

#include <QPointer>

// "发现圈子": a keyword bar over the circle categories with their counts. A search opens the
// results with the bar's text as typed; a category opens its circles.
class GXCircleFind3Controller final : public GXController,
                                      public GXPullRefreshTableViewDelegate,
                                      public GXSearchBarDelegate {
    Q_OBJECT
public:
    explicit GXCircleFind3Controller(QObject* parent = nullptr);
    ~GXCircleFind3Controller() override;

    const QList<GXCircleClassification>& arrClassify() const { return _arrClassify; }
    GXPullRefreshTableView* table() const { return _table; }
    GXSearchBar* searchBar() const { return _searchBar; }
    // "%@( %d )" of a category.
    static QString rowTitle(const GXCircleClassification& category);

    void downloadClassification();

    int numberOfSections(pf::TableView*) override { return 1; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) override {
        downloadClassification();
    }
    void searchBarSearchButtonClicked(GXSearchBar* bar) override;
    void textFieldDidBeginEditing(pf::TextField*) override;
    void textFieldDidEndEditing(pf::TextField*) override;
    bool textFieldShouldReturn(pf::TextField*) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QList<GXCircleClassification> _arrClassify;
    QPointer<GXPullRefreshTableView> _table;
    QPointer<GXSearchBar> _searchBar;
    int _progressShown = 0;
};
