#pragma once

#include "circles/CircleRowsController.h"
#include "kit/GXSearchBar.h"

// "发现圈子" results: circles found by name, a page of 20 at a time, each row with its operate
// button. The opener's text is searched as given (untrimmed, empty too); the bar's own searches
// are trimmed and a blank one sends nothing.
class GXCircleFindResultController final : public CircleRowsController, public GXSearchBarDelegate {
    Q_OBJECT
    Q_PROPERTY(QString initSearchString READ initSearchString WRITE setInitSearchString)
public:
    explicit GXCircleFindResultController(QObject* parent = nullptr);

    QString initSearchString() const { return _initSearchString; }
    void setInitSearchString(const QString& text) { _initSearchString = text; }
    bool hasGetNilList() const { return _hasGetNilList; }
    GXSearchBar* searchBar() const { return _searchBar; }

    void downloadCircleWithSearchString(const QString& text);
    void downloadMore();
    void finishLoading();
    void searchButtonClicked();

    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) override;
    void searchBarSearchButtonClicked(GXSearchBar* bar) override { searchButtonClicked(); }
    void textFieldDidBeginEditing(pf::TextField*) override;
    void textFieldDidEndEditing(pf::TextField*) override;
    bool textFieldShouldReturn(pf::TextField*) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // type 0 a new search, 1 a next page.
    void pageArrived(int type, const CircleTabService::CirclePage& page, const ServiceFailure& failure);

    QString _initSearchString;
    bool _hasGetNilList = false;
    QPointer<GXSearchBar> _searchBar;
};
