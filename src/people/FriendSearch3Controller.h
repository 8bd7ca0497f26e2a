#pragma once

#include "kit/GXController.h"
#include "kit/GXPagedList.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXSearchBar.h"
#include "people/FindPersonService.h"

#include <QPointer>

namespace pf {
class Button;
}

// Finding friends ("找朋友"): three entries (online now, fellow townsmen, people one may know), a
// bar that filters the names of the followed users while typing, and a nickname search of all
// users with the search key. Result rows open their person; their button starts a chat. The results
// page through a paged list whose table the screen lays out in every state.
class FriendSearch3Controller final : public GXController,
                                      public GXPullRefreshTableViewDelegate,
                                      public GXSearchBarDelegate {
    Q_OBJECT
public:
    using Persons = FindPersonService::Persons;
    using Person = std::shared_ptr<GXUserCenterPersonModel>;
    using List = GXPagedList<Person>;
    using FollowedName = FindPersonService::FollowedName;
    // 1 entries, 2 followed names, 3 search results.
    enum SearchState { Entries = 1, Names = 2, Results = 3 };

    struct MenuEntry {
        QString title;
        QString icon;
    };

    explicit FriendSearch3Controller(QObject* parent = nullptr);
    ~FriendSearch3Controller() override;

    // The search results' list; its table shows every state.
    List* list() const { return _list; }
    GXPullRefreshTableView* dataTable() const { return _list ? _list->tableView() : nullptr; }
    GXSearchBar* searchBar() const { return _searchBar; }
    pf::Button* cancelButton() const { return _cancelButton; }
    const QList<MenuEntry>& menuArray() const { return _menuArray; }
    int searchState() const { return _searchState; }
    const QList<FollowedName>& attentionList() const { return _attentionList; }
    const QList<FollowedName>& filteredAttList() const { return _filteredAttList; }
    const Persons& searchResultArray() const;
    QString searchNextPageURL() const { return _list ? _list->nextPath() : QString(); }
    QString searchString() const { return _searchString; }

    void loadAttentionNameList();
    // The first result page for text.
    void loadSearchResult(const QString& text);
    void configureTablePullability();
    void chatButtonClick(pf::Button* button);
    // Cancel of the bar: back to the entries.
    void searchBarCancelButtonClicked();

    // The bar.
    void textFieldDidBeginEditing(pf::TextField* textField) override;
    void searchBarTextDidChange(GXSearchBar* searchBar) override;
    void searchBarSearchButtonClicked(GXSearchBar* searchBar) override;

    // The list.
    void pullRefreshTableViewWillEndDragging(pf::TableView* table) override;
    int numberOfSections(pf::TableView*) override { return 1; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void filterNames(const QString& text);
    // The cancel button beside the bar, the bar narrowing or widening with it.
    void setCancelShown(bool shown, bool animated);
    void dismissKeyboard();
    void loadPage(const GXPageCursor& at, List::Done done);
    void reloadTable();

    QPointer<List> _list;
    QPointer<GXSearchBar> _searchBar;
    QPointer<pf::Button> _cancelButton;
    QList<MenuEntry> _menuArray;
    int _searchState = Entries;
    QList<FollowedName> _attentionList;
    QList<FollowedName> _filteredAttList;
    QString _searchString;
};
