#pragma once

#include "kit/GXController.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXSearchBar.h"
#include "people/SelectChatterModel.h"

#include <QPointer>

#include <memory>

#include "platform/Label.h"

// The picker of a new chat's partner ("选择聊天对象"): the followed users page by page, filtered
// while typing; a nickname search of all users with the search button or the return key. A tapped
// row starts or resumes the chat with its person (never with oneself).
class GXSelectChatterController final : public GXController,
                                        public GXPullRefreshTableViewDelegate,
                                        public GXSearchBarDelegate {
    Q_OBJECT
public:
    explicit GXSelectChatterController(QObject* parent = nullptr);
    ~GXSelectChatterController() override;

    const SelectChatterModel& model() const { return _model; }
    GXSearchBar* searchbar() const { return _searchbar; }
    GXPullRefreshTableView* table() const { return _table; }
    pf::Label* labNoSearched() const { return _labNoSearched; }
    pf::Label* labBlank() const { return _labBlank; }

    void downloadAttentionFirst();
    void downloadMoreAttention();
    void downloadAttentionWithTimestamp(const QString& timestamp, const QString& action);
    void loadSearchWithString(const QString& text, const QString& path);
    void configNoSearchedTip();
    void configureTablePullability();
    void finishLoading();

    void searchBarSearchButtonClicked(GXSearchBar* searchBar) override;
    void searchBarTextDidChange(GXSearchBar* searchBar) override;
    void textFieldDidBeginEditing(pf::TextField* textField) override;
    void textFieldDidEndEditing(pf::TextField* textField) override;
    bool textFieldShouldReturn(pf::TextField* textField) override;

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
    void search();
    void showProgress();
    void hideProgress();
    QString fieldText() const;

    SelectChatterModel _model;
    QPointer<GXSearchBar> _searchbar;
    QPointer<GXPullRefreshTableView> _table;
    QPointer<pf::Label> _labNoSearched;
    QPointer<pf::Label> _labBlank;
    int _progressShown = 0;
};
