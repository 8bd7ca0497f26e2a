#pragma once

#include "kit/GXController.h"
#include "kit/GXPagedList.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXSearchBar.h"
#include "people/FindPersonService.h"

#include <QPointer>

// One page of the people search for a list on the path cursor: a pull-down searches the given text
// again, a next page carries none; a first page without entries says so.
void loadPeopleSearchPage(const QObject* owner, const QString& text, const GXPageCursor& at,
                          GXPagedList<std::shared_ptr<GXUserCenterPersonModel>>::Done done);

// A second form of finding friends ("搜索好友"): two entries (schoolmates, fellow townsmen) above the
// followed users, page by page; typing filters the followed users' names; the search key or button
// searches all users by nickname. Rows open their person; their button starts a chat. The followed
// users and the search results page through a paged list each, one shown at a time; the screen lays
// out their tables (the entries above the followed users, the matching names in the followed list's
// table while typing, an empty row for no results).
class FriendSearchController final : public GXController,
                                     public GXPullRefreshTableViewDelegate,
                                     public GXSearchBarDelegate {
    Q_OBJECT
public:
    using Persons = FindPersonService::Persons;
    using Person = std::shared_ptr<GXUserCenterPersonModel>;
    using List = GXPagedList<Person>;
    using FollowedName = FindPersonService::FollowedName;
    // 1 followed users, 2 matching names, 3 search results.
    enum SearchState { Followed = 1, Names = 2, Results = 3 };

    explicit FriendSearchController(QObject* parent = nullptr);
    ~FriendSearchController() override;

    // The list shown: the search results' in that state, else the followed users'.
    List* list() const;
    List* followedList() const { return _followed; }
    List* searchList() const { return _search; }
    GXPullRefreshTableView* table() const;
    GXSearchBar* tfdSearch() const { return _tfdSearch; }
    int searchState() const { return _searchState; }
    const QList<FollowedName>& nameList() const { return _nameList; }
    const QList<FollowedName>& filteredNameList() const { return _filteredNameList; }
    const Persons& attentionList() const;
    const Persons& searchResultArray() const;
    QString searchNextPageURL() const { return _search ? _search->nextPath() : QString(); }
    QString searchString() const { return _searchString; }

    void loadAttentionNameList();
    // The first search result page for text.
    void loadSearchResult(const QString& text);
    void searchButtonClick();
    void xiaoyouButtonClick();
    void laoxiangdButtonClick();
    void chatWithPerson(const std::shared_ptr<GXUserCenterPersonModel>& person);
    void configureTablePullability();
    // The followed users' first page again.
    void reloadTableviewBegin();

    void searchBarTextDidChange(GXSearchBar* searchBar) override;
    void searchBarSearchButtonClicked(GXSearchBar* searchBar) override;

    // The lists' tables.
    void pullRefreshTableViewDidScroll(pf::TableView* table) override;
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // Whether a table is the search results' (else the followed users').
    bool isSearchTable(const pf::TableView* table) const;
    // The state a table shows.
    int stateOf(const pf::TableView* table) const;
    const Persons& personsOf(const pf::TableView* table) const;
    pf::TableViewCell* entriesCell();
    // Shows the list of the state and its rows.
    void showState();

    QPointer<GXSearchBar> _tfdSearch;
    QPointer<List> _followed;
    QPointer<List> _search;
    QList<FollowedName> _nameList;
    QList<FollowedName> _filteredNameList;
    int _searchState = Followed;
    QString _searchString;
};
