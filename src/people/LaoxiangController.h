#pragma once

#include "kit/GXController.h"
#include "kit/GXPagedList.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXRefreshTable.h"
#include "people/FindPersonService.h"
#include "people/LaoxiangCell.h"
#include "platform/ActionSheet.h"
#include "platform/ActionSheetDelegate.h"
#include "platform/LocationManager.h"

#include <QPointer>

#include <memory>

class GXDistrict;

// One screen for five lists of people, by controllerType: 1 schoolmates, 2 fellow townsmen,
// 3 people one may know, 4 people nearby, 5 popular people. Three tiles a row; a tap opens the
// person; the filter button restricts the list to one sex. The lists page by the server's "more"
// path (all but kind 5). Fellow townsmen need a hometown: a user without one is taken to the
// hometown picker and the chosen district is saved before the list loads again. The screen lays
// out the table itself (three people a row, an empty row of its own): a paged list's, or for the
// ranking, which comes whole in one answer, a refresh table's.
class LaoxiangController final : public GXController,
                                 public GXPullRefreshTableViewDelegate,
                                 public LaoxiangCellDelegate,
                                 public pf::ActionSheetDelegate,
                                 public pf::LocationManagerDelegate {
    Q_OBJECT
    Q_PROPERTY(int controllerType READ controllerType WRITE setControllerType)
public:
    using Persons = FindPersonService::Persons;
    using Person = std::shared_ptr<GXUserCenterPersonModel>;
    using List = GXPagedList<Person>;
    using Ranking = GXRefreshTable<Person>;
    // The server message that means the user has no hometown yet.
    static constexpr char kNoHometown[] = "你还没有设置家乡";
    // A page shorter than this is the last.
    static constexpr int kPageSize = 15;

    explicit LaoxiangController(QObject* parent = nullptr);
    ~LaoxiangController() override;

    int controllerType() const { return _controllerType; }
    void setControllerType(int type) { _controllerType = type; }

    // What each kind shows; empty for kinds beyond 1 to 5.
    static QString listUrlForType(int type);
    static QString titleForType(int type);
    static double rowHeightForType(int type);
    // The empty row's text of the kind; null: the row's own text.
    static QString emptyTextForType(int type);
    static bool pagesForType(int type) { return type != 5; }

    // The paged list of the kinds that page; null for the ranking.
    List* list() const { return _list; }
    // The ranking's table; null for the kinds that page.
    Ranking* ranking() const { return _ranking; }
    GXPullRefreshTableView* table() const;
    const Persons& userList() const;
    QString nextPageURL() const { return _list ? _list->nextPath() : QString(); }
    QString currentFilter() const { return _currentFilter; }
    pf::Coordinate coordinate() const { return _coordinate; }
    pf::ActionSheet* filterSheet() const;

    // The first page again (a new filter, a location, a saved hometown).
    void loadFirstPage();
    void setHometown();
    void saveInfoToServer(const QString& value, const QString& key);
    void filterButtonClick();
    void startLocate();
    void configureTablePullability();

    void didClickPerson(const QString& codeUser) override;
    void clickedButtonAtIndex(pf::ActionSheet* sheet, int index) override;
    void didUpdateToLocation(pf::LocationManager* manager, const pf::Coordinate& newLocation,
                             const pf::Coordinate& oldLocation) override;
    void didFailWithError(pf::LocationManager* manager, const QString& error) override;

    // The list's table.
    int numberOfSections(pf::TableView*) override { return 1; }
    int numberOfRows(pf::TableView* tableView, int section) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    using PageDone = std::function<void(Persons persons, const ServiceFailure& failure, const QString& next)>;
    // The first page, or the page at `path`.
    void loadPage(bool first, const QString& path, PageDone done);
    void loaded(const ServiceFailure& failure);
    void showMessage(const QString& message);
    void setTitleText(const QString& title);
    QString titleText() const;
    void showProgress();
    void hideProgress();

    int _controllerType = 0;
    QPointer<List> _list;
    QPointer<Ranking> _ranking;
    QString _currentFilter;
    std::unique_ptr<pf::LocationManager> _locationManager;
    pf::Coordinate _coordinate;
    QPointer<pf::ActionSheet> _sheet;
    int _progressShown = 0;
};
