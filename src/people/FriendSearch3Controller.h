#pragma once

#include "kit/GXController.h"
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
// users with the search key. Result rows open their person; their button starts a chat.
class FriendSearch3Controller final : public GXController,
                                      public GXPullRefreshTableViewDelegate,
                                      public GXSearchBarDelegate {
    Q_OBJECT
public:
    using Persons = FindPersonService::Persons;
    using FollowedName = FindPersonService::FollowedName;
    // 1 entries, 2 followed names, 3 search results.
    enum SearchState { Entries = 1, Names = 2, Results = 3 };

    struct MenuEntry {
        QString title;
        QString icon;
    };

    explicit FriendSearch3Controller(QObject* parent = nullptr);
    ~FriendSearch3Controller() override;

    GXPullRefreshTableView* dataTable() const { return _dataTable; }
    GXSearchBar* searchBar() const { return _searchBar; }
    pf::Button* cancelButton() const { return _cancelButton; }
    const QList<MenuEntry>& menuArray() const { return _menuArray; }
    int searchState() const { return _searchState; }
    const QList<FollowedName>& attentionList() const { return _attentionList; }
    const QList<FollowedName>& filteredAttList() const { return _filteredAttList; }
    const Persons& searchResultArray() const { return _searchResultArray; }
    QString searchNextPageURL() const { return _searchNextPageURL; }
    QString searchString() const { return _searchString; }

    void loadAttentionNameList();
    // A result page: the first for text (path empty) or the page at path.
    void loadSearchResult(const QString& text, const QString& path);
    void configureTablePullability();
    void finishLoading();
    void reloadMore();
    void chatButtonClick(pf::Button* button);
    // Cancel of the bar: back to the entries.
    void searchBarCancelButtonClicked();

    // The bar.
    void textFieldDidBeginEditing(pf::TextField* textField) override;
    void searchBarTextDidChange(GXSearchBar* searchBar) override;
    void searchBarSearchButtonClicked(GXSearchBar* searchBar) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;

    // The list.
    void pullRefreshTableViewWillEndDragging(pf::TableView* table) override;
    void pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView* view) override;
    bool pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView* view) override;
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
    void searchArrived(bool firstPage, const FindPersonService::PathPage& page,
                       const ServiceFailure& failure);

    QPointer<GXPullRefreshTableView> _dataTable;
    QPointer<GXSearchBar> _searchBar;
    QPointer<pf::Button> _cancelButton;
    QList<MenuEntry> _menuArray;
    int _searchState = Entries;
    QList<FollowedName> _attentionList;
    QList<FollowedName> _filteredAttList;
    Persons _searchResultArray;
    QString _searchNextPageURL;
    QString _searchString;
    int _progressShown = 0;
};
