/*
 * Shows a paged list of circles and connects its rows to the join button, the details page and
 * changes made on other screens. makeList must be called with a loader before anything is listed;
 * until then rows() is empty and the handlers do nothing. The list asks the loader for pages,
 * makeCell fills the cells, and a click on a cell's button goes to _join. Both _join and the edit
 * observer change the circle objects in place and then reload the rows.
 */
#include "circles/CircleRowsController.h"

#include "circlemodels/GXCircleEdited.h"
#include "circles/CellCircleSearch.h"
#include "circles/CircleTabMetrics.h"
#include "circles/GXCircleDetailsViewController.h"
#include "kit/GXChangeNotice.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "services/ServiceFailure.h"

namespace {
constexpr char kSearchCellId[] = "searchcell";
}

CircleRowsController::CircleRowsController(QObject* parent)
    : GXController(parent),
      _join(new CircleListJoin(this, [this]() -> const GXCircleList& { return rows(); })) {
    // A notice has already changed the circle object by now; only the visible cells are out of
    // date.
    _join->rowsChanged = [this] {
        if (_list) _list->reloadRows();
    };
    // A circle its owner edited on a page opened from these rows shows its new face here too.
    GXChangeNotice<GXCircleEdited>::observe(this, [this](const GXCircleEdited& change) {
        bool changed = false;
        // Goes through the whole list without stopping at the first match, so a circle listed
        // twice is updated in both places, with one reload at the end.
        for (const GXCirclePtr& circle : rows())
            if (circle && change.applyTo(*circle)) changed = true;
        if (changed && _list) _list->reloadRows();
    });
}

CircleRowsController::~CircleRowsController() = default;

const GXCircleList& CircleRowsController::rows() const {
    // rows() returns a reference, so the empty case needs a list that outlives the call.
    static const GXCircleList kNone;
    return _list ? _list->rows() : kNone;
}

void CircleRowsController::makeList(
    const QRectF& frame,
    std::function<void(const QString& path, CommunityCall::Done<CircleTabService::CirclePage>)> load) {
    _list = new List(frame, GXPageCursor::Shape::Path);
    _list->setPageSize(CircleTabService::kPageSize);
    _list->tableView()->setPullDownEnabled(false);
    _list->setLoader([load = std::move(load)](const GXPageCursor& at, List::Done done) {
        // A request for the newest rows passes an empty path, which the loader takes as the first
        // page; otherwise the path is the one the last reply named.
        load(at.isNewer() ? QString() : at.path,
             [done](CircleTabService::CirclePage page, const ServiceFailure& failure) {
                 // The next page's address goes back to the list, which hands it in again as
                 // at.path.
                 done(page.circles, failure, page.nextPage);
             });
    });
    _list->setCellMaker(
        [this](pf::TableView* table, const GXCirclePtr& circle, int) { return makeCell(table, circle); });
    _list->setRowHeight(CircleTabMetrics::kListRowHeight);
    _list->setTap([this](const GXCirclePtr& circle, int) {
        pf::NavigationController* nav = navigationController();
        // Without a navigation controller the tap is ignored, and no page is created.
        if (!nav) return;
        auto* page = new GXCircleDetailsViewController();
        page->setCircleId(circle->mdlId);
        nav->pushViewController(page, true);
    });
    view()->addSubview(_list);
}

pf::TableViewCell* CircleRowsController::makeCell(pf::TableView* tableView, const GXCirclePtr& circle) {
    const QString identifier = QString::fromLatin1(kSearchCellId);
    auto* cell = qobject_cast<CellCircleSearch*>(tableView->dequeueReusableCell(identifier));
    // Reached when the table has no cell to reuse, as the cast of a null pointer gives null.
    if (!cell) cell = new CellCircleSearch(identifier);
    // Cells are reused, so the action is added once per cell; adding it on every pass would send
    // several join requests for one click.
    if (!cell->isOperateWired()) {
        cell->setOperateWired();
        QPointer<CellCircleSearch> row(cell);
        cell->btnOperate()->addAction(pf::Control::TouchUpInside, [this, row](pf::Control*) {
            // The circle is read at the time of the click, because a reused cell may show another
            // one than when the action was added.
            if (row) _join->didOperateButtonClicked(row->circle());
        });
    }
    cell->setCircle(circle);
    return cell;
}

#include "moc_CircleRowsController.cpp"
