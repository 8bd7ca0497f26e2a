/*
 * Declares the two levels of the school picker and the callback type that carries the choice out.
 * The opener sets the callback and the initial school code on the first level, which copies both
 * to the second when a province is tapped. Each controller is its own table's data source and
 * delegate, and the first is the search bar's delegate as well. The setters only store values, so
 * they belong before the screen is shown: nothing already drawn is refreshed by them.
 */
#pragma once

#include "kit/GXController.h"
#include "kit/GXSearchBar.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "services/GXUserCenterProvinceModel.h"
#include "services/GXUserCenterSchoolModel.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

using SelectSchoolBlock = std::function<void(const GXUserCenterSchoolModel&)>;

// "选择学校", first level: the provinces of the school database, and a search over every school
// name whose results cover the list while searching. A province opens its schools; a school found
// goes to the opener and the picker closes.
class GXUserCenterProvinceController final : public GXController,
                                             public pf::TableViewDataSource,
                                             public pf::TableViewDelegate,
                                             public GXSearchBarDelegate {
    Q_OBJECT
    Q_PROPERTY(QString initSchoolid READ initSchoolid WRITE setInitSchoolid)
public:
    explicit GXUserCenterProvinceController(QObject* parent = nullptr);
    ~GXUserCenterProvinceController() override;

    void setSelectSchoolBlock(SelectSchoolBlock block) { _selectSchoolBlock = std::move(block); }
    QString initSchoolid() const { return _initSchoolid; }
    // Decides which school row is drawn with a tick; it does not select or report anything by
    // itself.
    void setInitSchoolid(const QString& code) { _initSchoolid = code; }

    // Null until loadView has run, and again once the table is destroyed; the same holds for the
    // three getters below.
    pf::TableView* table() const { return _table; }
    pf::TableView* resultsTable() const { return _resultsTable; }
    GXSearchBar* searchbar() const { return _searchbar; }
    pf::Label* labNoResults() const { return _labNoResults; }
    const QList<GXUserCenterProvinceModel>& arrProvince() const { return _arrProvince; }
    const QList<GXUserCenterSchoolModel>& arrSearchResult() const { return _arrSearchResult; }

    // Needs the view to be loaded, as it reloads the table.
    void loadProvince();
    // Runs the search for the bar's text: nothing for an empty text or one of the words every
    // school name has.
    void search();
    // Runs the query for the text exactly as given, without the trimming and word filter of
    // search(), and does not switch to the results table.
    void searchResultWithString(const QString& text);

    int numberOfSections(pf::TableView*) override { return 1; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView*, const pf::IndexPath&) override { return 50; }
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

    void searchBarSearchButtonClicked(GXSearchBar* searchBar) override;
    void searchBarTextDidChange(GXSearchBar* searchBar) override;
    void textFieldDidBeginEditing(pf::TextField* textField) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // Swaps the province table and the results table; the data of both is left alone.
    void setSearching(bool searching);

    // May be empty: it is tested before each call, and the picker then just closes.
    SelectSchoolBlock _selectSchoolBlock;
    QString _initSchoolid;
    // The view pointers are QPointers because the views can be destroyed apart from this
    // controller; the destructor depends on them turning null.
    QPointer<pf::TableView> _table;
    QPointer<pf::TableView> _resultsTable;
    QPointer<GXSearchBar> _searchbar;
    QPointer<pf::Label> _labNoResults;
    QList<GXUserCenterProvinceModel> _arrProvince;
    // Rows of the results table by index, so each change has to be followed by a reload of that
    // table.
    QList<GXUserCenterSchoolModel> _arrSearchResult;
    // The ticked row of the results table, empty when no tick has been drawn or set since the last
    // search.
    std::optional<pf::IndexPath> _lastSelected;
};

// "选择学校", second level: the schools of one province by code. Choosing one hands it to the
// opener and closes both pickers.
class GXUserCenterSchoolListViewController final : public GXController,
                                                   public pf::TableViewDataSource,
                                                   public pf::TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString provinceid READ provinceid WRITE setProvinceid)
    Q_PROPERTY(QString initSchoolid READ initSchoolid WRITE setInitSchoolid)
public:
    explicit GXUserCenterSchoolListViewController(QObject* parent = nullptr);
    ~GXUserCenterSchoolListViewController() override;

    void setSelectSchoolBlock(SelectSchoolBlock block) { _selectSchoolBlock = std::move(block); }
    QString provinceid() const { return _provinceid; }
    // Must be set before viewDidLoad, which reads it once; a later change does not reload the
    // schools.
    void setProvinceid(const QString& code) { _provinceid = code; }
    QString initSchoolid() const { return _initSchoolid; }
    void setInitSchoolid(const QString& code) { _initSchoolid = code; }
    pf::TableView* table() const { return _table; }
    const QList<GXUserCenterSchoolModel>& arrSchools() const { return _arrSchools; }

    // Closes this screen and the province list in one step, or only this screen when the stack is
    // too short for that.
    void backToControllerBeforePrevious();

    int numberOfSections(pf::TableView*) override { return 1; }
    int numberOfRows(pf::TableView*, int) override { return int(_arrSchools.size()); }
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView*, const pf::IndexPath&) override { return 50; }
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    SelectSchoolBlock _selectSchoolBlock;
    QString _provinceid;
    QString _initSchoolid;
    QPointer<pf::TableView> _table;
    QList<GXUserCenterSchoolModel> _arrSchools;
    // The ticked row, set when the initial school's row is drawn or when a row is tapped.
    std::optional<pf::IndexPath> _lastSelected;
};
