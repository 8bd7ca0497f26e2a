#pragma once

#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXSearchBar.h"
#include "people/FindPersonService.h"

#include <QPointer>

// A second form of finding friends ("搜索好友"): two entries (schoolmates, fellow townsmen) above the
// followed users, page by page; typing filters the followed users' names; the search key or button
// searches all users by nickname. Rows open their person; their button starts a chat.
class FriendSearchController final : public GXController,
                                     public GXPullRefreshTableViewDelegate,
                                     public GXSearchBarDelegate {
    Q_OBJECT
public:
    using Persons = FindPersonService::Persons;
    using FollowedName = FindPersonService::FollowedName;
    // 1 followed users, 2 matching names, 3 search results.
    enum SearchState { Followed = 1, Names = 2, Results = 3 };

    explicit FriendSearchController(QObject* parent = nullptr);
    ~FriendSearchController() override;

    GXPullRefreshTableView* table() const { return _table; }
    GXSearchBar* tfdSearch() const { return _tfdSearch; }
    int searchState() const { return _searchState; }
    const QList<FollowedName>& nameList() const { return _nameList; }
    const QList<FollowedName>& filteredNameList() const { return _filteredNameList; }
    const Persons& attentionList() const { return _attentionList; }
    const Persons& searchResultArray() const { return _searchResultArray; }
    bool hasGetNilList() const { return _hasGetNilList; }
    QString searchNextPageURL() const { return _searchNextPageURL; }
    QString searchString() const { return _searchString; }

    void loadAttentionNameList();
    // A page of followed users: "pre" (first, timestamp "0") or "more" (older than timestamp).
    void loadAttentionList(const QString& pageType, const QString& timestamp);
    void loadSearchResult(const QString& text, const QString& path);
    void searchButtonClick();
    void xiaoyouButtonClick();
    void laoxiangdButtonClick();
    void chatWithPerson(const std::shared_ptr<GXUserCenterPersonModel>& person);
    void configureTablePullability();
    void finishLoading();
    void reloadTableviewBegin();
    void reloadMore();

    void searchBarTextDidChange(GXSearchBar* searchBar) override;
    void searchBarSearchButtonClicked(GXSearchBar* searchBar) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;

    void pullRefreshTableViewDidScroll(pf::TableView* table) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) override;
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    const Persons& shownPersons() const;
    pf::TableViewCell* entriesCell();
    void showProgress();
    void hideProgress();

    QPointer<GXSearchBar> _tfdSearch;
    QPointer<GXPullRefreshTableView> _table;
    QList<FollowedName> _nameList;
    QList<FollowedName> _filteredNameList;
    Persons _attentionList;
    Persons _searchResultArray;
    int _searchState = Followed;
    bool _hasGetNilList = false;
    QString _searchNextPageURL;
    QString _searchString;
    int _progressShown = 0;
};
