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
    GXSearchBar* searchBar() const { return _searchBar; }

    // A new search: its first page replaces the rows.
    void downloadCircleWithSearchString(const QString& text);
    void searchButtonClicked();

    void searchBarSearchButtonClicked(GXSearchBar* bar) override { searchButtonClicked(); }
    void textFieldDidBeginEditing(pf::TextField*) override;
    void textFieldDidEndEditing(pf::TextField*) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QString _initSearchString;
    // The name the list's first page searches for.
    QString _searchText;
    QPointer<GXSearchBar> _searchBar;
};
