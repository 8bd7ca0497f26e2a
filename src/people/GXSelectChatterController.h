#pragma once

#include "kit/GXController.h"
#include "kit/GXPagedList.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXSearchBar.h"
#include "kit/GXSectionedTable.h"
#include "people/SelectChatterModel.h"

#include <QPointer>

#include <memory>

#include "platform/Label.h"

// The picker of a new chat's partner ("选择聊天对象"): the followed users page by page, filtered
// while typing (a plain table of the followed users that match, which never loads); a nickname
// search of all users with the search button or the return key. A tapped row starts or resumes the
// chat with its person (never with oneself).
class GXSelectChatterController final : public GXController, public GXSearchBarDelegate {
    Q_OBJECT
public:
    explicit GXSelectChatterController(QObject* parent = nullptr);
    ~GXSelectChatterController() override;

    const SelectChatterModel& model() const { return _model; }
    GXSearchBar* searchbar() const { return _searchbar; }
    using Person = std::shared_ptr<GXUserCenterPersonModel>;
    using List = GXPagedList<Person>;

    // The paged list of the state shown: the followed users or the search results; none while the
    // filtered followed users show (filterTable()).
    List* list() const;
    List* attentionList() const { return _attention; }
    List* searchList() const { return _search; }
    GXSectionedTable* filterTable() const { return _filter; }
    // The pull list of the paged list shown; none while filtering.
    GXPullRefreshTableView* table() const;
    pf::Label* labNoSearched() const { return _labNoSearched; }
    pf::Label* labBlank() const { return _labBlank; }

    void downloadAttentionFirst();
    void downloadMoreAttention();
    void loadSearchWithString(const QString& text, const QString& path);
    void configNoSearchedTip();
    void configureTablePullability();
    void finishLoading();

    void searchBarSearchButtonClicked(GXSearchBar* searchBar) override;
    void searchBarTextDidChange(GXSearchBar* searchBar) override;
    void textFieldDidBeginEditing(pf::TextField* textField) override;
    void textFieldDidEndEditing(pf::TextField* textField) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    List* makeList(GXPageCursor::Shape shape, const QRectF& frame);
    void makeFilterTable(const QRectF& frame);
    // A tapped row: the chat with its person.
    void choose(const Person& person);
    void showState();
    void search();
    void showProgress();
    void hideProgress();
    QString fieldText() const;

    SelectChatterModel _model;
    QPointer<GXSearchBar> _searchbar;
    QPointer<List> _attention;
    QPointer<GXSectionedTable> _filter;
    QPointer<List> _search;
    QPointer<pf::Label> _labNoSearched;
    QPointer<pf::Label> _labBlank;
    int _progressShown = 0;
};
