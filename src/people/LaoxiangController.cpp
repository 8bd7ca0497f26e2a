/*
 * Shows a list of people in rows of three; the controller type selects the address, the title, the
 * row height and the empty text. Loading the view creates either a paged list or a one-page
 * ranking, and both fetch through the same page loader and finish in the same step, which reveals
 * the table. The type must therefore be set before the view loads. Type 4 waits for a position
 * before its first request, the others load at once. A hometown message on type 2 leads to the
 * picker, and a saved choice reloads the list.
 */
#include "people/LaoxiangController.h"

#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "kit/SearchResultEmptyCell.h"
#include "people/PeopleMetrics.h"
#include "platform/ActionSheet.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "router/GXScreenRegistry.h"
#include "services/GXDistrict.h"
#include "services/GXServiceURLs.h"
#include "services/ServiceFailure.h"
#include "session/GXUserCenterModel.h"
#include "userrows/HometownController.h"
#include "userrows/UserPageOpener.h"
#include "userrows/UserProfileService.h"

namespace {

namespace M = PeopleMetrics;

// The hometown picker opens this long after the message.
constexpr qint64 kHometownDelayMs = 1000;

}  // namespace

LaoxiangController::LaoxiangController(QObject* parent) : GXController(parent) {}

// Ends each progress display still open, then cuts the links by which the table and the location
// manager would call back into this object.
LaoxiangController::~LaoxiangController() {
    while (_progressShown > 0) hideProgress();
    if (_list) _list->setTableLayout(nullptr);
    if (_ranking) _ranking->setSections({});
    if (_locationManager) _locationManager->setDelegate(nullptr);
    // The sheet lies over the window and names this screen as its delegate: it goes first.
    delete _sheet.data();
}

// An unknown type gives a null address.
QString LaoxiangController::listUrlForType(int type) {
    switch (type) {
        case 1:
            return GXServiceURLs::findPersonSchoolmate();
        case 2:
            return GXServiceURLs::findPersonLaoXiang();
        case 3:
            return GXServiceURLs::findPersonMayKnow();
        case 4:
            return GXServiceURLs::findPersonNearby();
        case 5:
            return GXServiceURLs::findPersonHot();
        default:
            return {};
    }
}

// Type 2 falls to the default and starts without a title; loadPage then takes one from the first
// page that names a district. Type 1 shows the current user's school, or nothing when there is no
// current user.
QString LaoxiangController::titleForType(int type) {
    switch (type) {
        case 1: {
            const GXUserCenterModel* me = GXUserCenterModel::current();
            return me ? me->mdlNameSchool : QString();
        }
        case 3:
            return QStringLiteral("可能认识");
        case 4:
            return QStringLiteral("附近的人");
        case 5:
            return QStringLiteral("达人榜");
        default:
            return {};
    }
}

double LaoxiangController::rowHeightForType(int type) {
    return type == 3 || type == 4 ? M::kTileRowHeightWithCaption : M::kTileRowHeight;
}

// Types 4 and 5 have no text of their own; the null result tells cellForRow to leave the empty
// cell's title alone.
QString LaoxiangController::emptyTextForType(int type) {
    switch (type) {
        case 1:
            return QStringLiteral("圈子里还没有你的校友哦，\n快拉同学进来入住吧！");
        case 2:
            return QStringLiteral("圈子里还没有你的老乡哦，\n快拉几个老乡进来入住吧！");
        case 3:
            return QStringLiteral("暂时没有可能认识的人，快去\n人气推荐结识好友");
        default:
            return {};
    }
}

pf::ActionSheet* LaoxiangController::filterSheet() const { return _sheet; }

const LaoxiangController::Persons& LaoxiangController::userList() const {
    // A lasting empty list, so that a reference can be returned before loadView has created a list
    // or a ranking.
    static const Persons kNone;
    if (_ranking) return _ranking->rows();
    return _list ? _list->rows() : kNone;
}

GXPullRefreshTableView* LaoxiangController::table() const {
    if (_ranking) return _ranking->tableView();
    return _list ? _list->tableView() : nullptr;
}

void LaoxiangController::loadView() {
    GXController::loadView();
    view()->setBackgroundColor(Qt::white);
    if (navbar())
        navbar()->setRighView(
            GXNavigationBar::filterButtonTarget([this](pf::Control*) { filterButtonClick(); }));
    const QRectF content = contentRect();
    const QRectF frame(0, content.top() + M::kListInset, 320, content.height() - 2 * M::kListInset);
    // An empty page leaves the rows shown.
    auto merge = [](Persons& rows, Persons page, bool replaces) {
        if (page.isEmpty()) return;
        if (replaces)
            rows = std::move(page);
        else
            rows.append(page);
    };
    pf::View* shown = nullptr;
    if (pagesForType(_controllerType)) {
        _list = new List(frame, GXPageCursor::Shape::Path);
        _list->setTableLayout(this);
        _list->setPageSize(kPageSize);
        _list->setLoader([this](const GXPageCursor& at, List::Done done) {
            // A request for newer rows counts as a first page, for which loadPage drops the path.
            // Any other request continues from the path the previous page handed to done.
            loadPage(at.isNewer(), at.path,
                     [done](Persons persons, const ServiceFailure& failure, const QString& next) {
                         done(std::move(persons), failure, next);
                     });
        });
        _list->setMerge([merge](Persons& rows, Persons page, const GXPageCursor& at) {
            merge(rows, std::move(page), at.replaces);
        });
        _list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure& failure) { loaded(failure); });
        shown = _list;
    } else {
        // The ranking is one page, never paged.
        _ranking = new Ranking(frame);
        // This controller answers the row questions for the ranking's single section, just as it
        // does for the paged list through setTableLayout.
        _ranking->setSections(_ranking->sectionsAnsweredBy(this, 1));
        _ranking->setLoader([this](Ranking::Done done) {
            loadPage(true, QString(), [done](Persons persons, const ServiceFailure& failure, const QString&) {
                done(std::move(persons), failure);
            });
        });
        // The ranking always replaces: with only one page, appending would show the same people
        // again after a reload.
        _ranking->setMerge([merge](Persons& rows, Persons page) { merge(rows, std::move(page), true); });
        _ranking->setOnLoaded([this](const ServiceFailure& failure) { loaded(failure); });
        shown = _ranking;
    }
    // The table shows once a first page answered.
    table()->setHidden(true);
    view()->addSubview(shown);
}

// Both kinds of list end here, after success and failure alike, so the table appears even when the
// first request failed. A transport failure gets no message at this point.
void LaoxiangController::loaded(const ServiceFailure& failure) {
    if (GXPullRefreshTableView* list = table()) list->setHidden(false);
    // A refusal (or a reply that does not read): its message, when it has one.
    if (failure && !failure.isTransport() && !failure.message().isEmpty()) showMessage(failure.message());
    configureTablePullability();
}

void LaoxiangController::viewDidLoad() {
    GXController::viewDidLoad();
    setTitleText(titleForType(_controllerType));
    configureTablePullability();
    // Type 4 sends coordinates with its request, so loading is left to didUpdateToLocation.
    if (_controllerType == 4) {
        startLocate();
        return;
    }
    loadFirstPage();
}

// Writes the title to the controller as well as the bar, because titleText falls back to the
// controller's when there is no bar.
void LaoxiangController::setTitleText(const QString& title) {
    setTitle(title);
    if (navbar()) navbar()->setTitle(title);
}

QString LaoxiangController::titleText() const { return navbar() ? navbar()->title() : title(); }

// The displays are counted so that the destructor can close exactly those this screen opened.
void LaoxiangController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void LaoxiangController::hideProgress() {
    // Keeps a surplus call from ending a progress display that this screen did not open.
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

// loadView creates just one of the two, so a single request goes out.
void LaoxiangController::loadFirstPage() {
    if (_list) _list->loadFirstPage();
    if (_ranking) _ranking->load();
}

void LaoxiangController::loadPage(bool first, const QString& path, PageDone done) {
    QList<QPair<QString, QString>> fields;
    // The filter is null until one is picked, and the field is then left out altogether; "0" is a
    // picked filter and is sent.
    if (!_currentFilter.isNull()) fields.append({QStringLiteral("action"), _currentFilter});
    if (_controllerType == 4) {
        // The format writes six decimals, so 31.5 is sent as "31.500000".
        fields.append({QStringLiteral("latitude"), QString::asprintf("%f", _coordinate.latitude)});
        fields.append({QStringLiteral("longitude"), QString::asprintf("%f", _coordinate.longitude)});
    }
    FindPersonService::listPage(
        this, listUrlForType(_controllerType), first ? QString() : path, fields,
        [this, done](FindPersonService::PathPage page, const ServiceFailure& failure) {
            // Each way out of this reply calls done once; the null path given here and for an
            // empty page names no further page.
            if (failure) return done({}, failure, QString());
            // A page without entries ends paging and leaves the rows; its message, unless "success".
            if (page.entries == 0) {
                if (!page.message.isEmpty() && page.message != QLatin1String("success"))
                    showMessage(page.message);
                // The failure passed on is not set here, so loaded adds no second message to the
                // one just shown.
                return done({}, failure, QString());
            }
            // The list is titled after the first entry that names a district, while it has no title.
            if (titleText().isEmpty() && !page.nameDistrict.isEmpty()) setTitleText(page.nameDistrict);
            // A page that names no next one (or one off the main host) is the last.
            done(std::move(page.persons), failure, page.more ? *page.more : QString());
        });
}

void LaoxiangController::showMessage(const QString& message) {
    GXTipView::showWithTitle(message);
    // Both a refusal and an empty page can bring this text, as loaded and loadPage both report
    // through here. Only type 2 goes on to the picker.
    if (_controllerType == 2 && message.contains(QString::fromUtf8(kNoHometown)))
        pf::Clock::shared().schedule(
            kHometownDelayMs, [this] { setHometown(); }, this);
}

void LaoxiangController::configureTablePullability() {
    // Types without pages, such as the ranking, cannot be pulled down.
    if (GXPullRefreshTableView* list = table()) list->setPullDownEnabled(pagesForType(_controllerType));
}

int LaoxiangController::numberOfRows(pf::TableView*, int) {
    // An empty list still has one row, which holds the empty text.
    if (userList().isEmpty()) return 1;
    // Rounds up to whole rows of three: 6 people give 8 / 3 = 2 rows, 7 give 9 / 3 = 3.
    return static_cast<int>((userList().size() + 2) / 3);
}

double LaoxiangController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    if (userList().isEmpty()) return M::kEmptyRowHeight;
    return rowHeightForType(_controllerType);
}

pf::TableViewCell* LaoxiangController::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    // The same test as in numberOfRows and heightForRow; the three have to agree, or the single
    // row of an empty list would be built or measured as a row of tiles.
    if (userList().isEmpty()) {
        auto* empty = qobject_cast<SearchResultEmptyCell*>(
            tableView->dequeueReusableCell(QString::fromLatin1(M::kEmptyCellId)));
        if (!empty) empty = new SearchResultEmptyCell(QString::fromLatin1(M::kEmptyCellId));
        const QString text = emptyTextForType(_controllerType);
        if (!text.isNull()) empty->setTitle(text);
        return empty;
    }
    auto* cell =
        qobject_cast<LaoxiangCell*>(tableView->dequeueReusableCell(QString::fromLatin1(M::kLaoxiangCellId)));
    if (!cell) {
        cell = new LaoxiangCell(QString::fromLatin1(M::kLaoxiangCellId));
        // Needed only on creation: a dequeued cell comes from this controller's own table and
        // keeps its delegate and type.
        cell->setDelegate(this);
        cell->setControllerType(_controllerType);
    }
    // Must come before setUserArray, which reads the setting while filling the tiles. It is set
    // for every row because a reused cell may have been the ranking's first row before.
    cell->setShowColorView(_controllerType == 5 && indexPath.row == 0);
    // Row 2 of 7 people starts at position 6 and gets the one person left; the cell hides its
    // other tiles.
    cell->setUserArray(userList().mid(indexPath.row * 3, 3));
    return cell;
}

void LaoxiangController::didClickPerson(const QString& codeUser) {
    openUserPage(navigationController(), codeUser);
}

void LaoxiangController::filterButtonClick() {
    // Ignores further taps while a filter sheet still exists.
    if (_sheet) return;
    _sheet =
        new pf::ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                            {QStringLiteral("全部"), QStringLiteral("只看帅哥"), QStringLiteral("只看美女")});
    _sheet->showInView(view());
}

void LaoxiangController::clickedButtonAtIndex(pf::ActionSheet*, int index) {
    // The three filter titles have the indexes 0 to 2; anything else keeps the present filter and
    // the rows.
    if (index < 0 || index > 2) return;
    // The index itself is the value sent as "action": the second title gives "1". Loading restarts
    // from the first page, because the stored next path belongs to the earlier filter.
    _currentFilter = QString::number(index);
    loadFirstPage();
}

void LaoxiangController::startLocate() {
    // Kept as a member because the answer arrives after this method has returned.
    _locationManager = std::make_unique<pf::LocationManager>();
    _locationManager->setDelegate(this);
    _locationManager->startUpdatingLocation();
}

void LaoxiangController::didUpdateToLocation(pf::LocationManager* manager, const pf::Coordinate& newLocation,
                                             const pf::Coordinate&) {
    // One position is enough; further updates would each reload the list.
    if (manager) manager->stopUpdatingLocation();
    // An invalid position is replaced by a default coordinate, and the page is still requested.
    _coordinate = newLocation.isValid() ? newLocation : pf::Coordinate{};
    loadFirstPage();
}

void LaoxiangController::didFailWithError(pf::LocationManager*, const QString&) {
    GXTipView::showWithTitle(QStringLiteral("定位失败"));
}

void LaoxiangController::setHometown() {
    pf::NavigationController* nav = navigationController();
    // The picker needs a navigation controller to be pushed on; without one nothing is created.
    if (!nav) return;
    auto* picker = new HometownController();
    // The picker's block may run after this screen is gone, so it holds a guarded pointer and
    // checks it first.
    QPointer<LaoxiangController> self(this);
    picker->setCompletionBlock([self](const GXDistrict& district) {
        if (!self) return;
        // The title changes as soon as a district is chosen, before the save is answered.
        self->setTitleText(district.name);
        self->saveInfoToServer(district.code, QStringLiteral("districtCode"));
    });
    nav->pushViewController(picker, true);
}

void LaoxiangController::saveInfoToServer(const QString& value, const QString& key) {
    showProgress();
    UserProfileService::saveUserInfo(this, {{key, value}}, [this](bool, const ServiceFailure& failure) {
        // Runs before the outcomes are told apart, so each early return leaves the progress count
        // balanced.
        hideProgress();
        if (failure.isTransport()) {
            GXTipView::tipNetworkFail();
            return;
        }
        if (failure) {
            const QString message = failure.message();
            // A refusal without a text of its own falls back to the general network message.
            GXTipView::showWithTitle(message.isEmpty() ? QString::fromUtf8(M::kNetworkFail) : message);
            return;
        }
        if (GXAppContext* shell = GXAppContext::shared()) shell->acquireCurrentUser(false, true);
        GXTipView::showWithTitle(QStringLiteral("修改成功"));
        // Reloads only after a successful save, so the request goes out once the server has
        // accepted the new value.
        loadFirstPage();
    });
}

#include "moc_LaoxiangController.cpp"
