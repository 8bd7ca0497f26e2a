/*
 * Fetches the circles page by page through CircleTabService and shows them in a paged list where
 * one row carries the check mark. loadView installs the callbacks for loading, cell making and
 * taps before viewDidLoad asks for the first page. A tap moves the mark, reports the circle
 * through both the block and the signal, and then pops the screen. The initial circle id has to be
 * set before cells are made, since makeCell reads it.
 */
#include "circles/GXCircleListController.h"

#include "circles/CellCircleList.h"
#include "circles/CircleTabMetrics.h"
#include "kit/GXActivity.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "services/ServiceFailure.h"

namespace {
constexpr char kPickerCellId[] = "cell";
const QString kPickerTitle = QStringLiteral("选择%1").arg(QStringLiteral("圈子"));

}  // namespace

GXCircleListController::GXCircleListController(QObject* parent) : GXController(parent) {
    setStrPageName(QStringLiteral("%1列表").arg(QStringLiteral("圈子")));
}

GXCircleListController::~GXCircleListController() = default;

void GXCircleListController::loadView() {
    GXController::loadView();
    _list = new List(contentRect(), GXPageCursor::Shape::Path);
    _list->setPageSize(CircleTabService::kPageSize);
    _list->tableView()->setPullDownEnabled(false);
    _list->setBlankText(QStringLiteral("请先加入圈子才能发帖"));
    _list->setLoader([this](const GXPageCursor& at, List::Done done) {
        CircleTabService::postCircles(
            this, at.path,
            [done = std::move(done)](CircleTabService::PickerPage page, const ServiceFailure& failure) {
                // A lost connection is passed on as a failure, which keeps it apart from a refused
                // answer: that one is reported below as an empty page without a failure.
                if (failure.isTransport()) return done({}, failure);
                // A refused or unreadable page ends paging.
                if (failure) return done({}, {}, QString());
                // A count of zero passes an empty list whatever page.circles holds, while the next
                // path is still handed on.
                done(page.count > 0 ? page.circles : QList<GXCircle>(), {}, page.more);
            });
    });
    _list->setCellMaker([this](pf::TableView* table, const GXCircle& circle, int row) {
        return makeCell(table, circle, row);
    });
    _list->setRowHeight(CircleTabMetrics::kPickerRowHeight);
    _list->setTap([this](const GXCircle& circle, int row) { choose(circle, row); });
    _list->setOnLoaded([this](const GXPageCursor&, const ServiceFailure&) {
        // Failures included, the empty list says so.
        _list->labBlank()->setHidden(!_list->rows().isEmpty());
    });
    view()->addSubview(_list);
    setTitle(kPickerTitle);
    if (navbar()) navbar()->setTitle(kPickerTitle);
}

void GXCircleListController::viewDidLoad() {
    GXController::viewDidLoad();
    _list->loadFirstPage();
}

pf::TableViewCell* GXCircleListController::makeCell(pf::TableView* table, const GXCircle& circle, int row) {
    const QString identifier = QString::fromLatin1(kPickerCellId);
    auto* cell = qobject_cast<CellCircleList*>(table->dequeueReusableCell(identifier));
    if (!cell) cell = new CellCircleList(identifier);
    cell->textLabel()->setText(circle.name);
    cell->ivChecked()->setHidden(true);
    // Without an initial id the first row counts as chosen; with one, the row whose id matches. If
    // the id is on a later page, no row is marked until that page's cell is made.
    const bool chosen = _initCircleid.isEmpty() ? row == 0 : _initCircleid == circle.circleid;
    if (chosen) {
        cell->ivChecked()->setHidden(false);
        // Remembered so that choose() can find the row whose mark it has to hide.
        _lastSelected = pf::IndexPath{0, row};
    }
    return cell;
}

void GXCircleListController::choose(const GXCircle& chosenCircle, int row) {
    pf::TableView* tableView = _list->table();
    const pf::IndexPath indexPath{0, row};
    // The old row may have no cell at the moment; the cast then gives null and there is no mark to
    // hide.
    if (_lastSelected)
        if (auto* old = qobject_cast<CellCircleList*>(tableView->cellForRow(*_lastSelected)))
            old->ivChecked()->setHidden(true);
    _lastSelected = indexPath;
    if (auto* cell = qobject_cast<CellCircleList*>(tableView->cellForRow(indexPath)))
        cell->ivChecked()->setHidden(false);
    // The argument is a reference that may point into the list's rows, so a copy keeps the values
    // steady for the signal even if the block changes the list.
    const GXCircle circle = chosenCircle;
    if (_finishBlock) _finishBlock(circle);
    emit circleChosen({{QStringLiteral("idCircle"), circle.circleid},
                       {QStringLiteral("nameCircle"), circle.name},
                       {QStringLiteral("iconCircle"), circle.urlHead.toString()}});
    // Going back comes last, so the opener has received the circle before this screen leaves the
    // stack.
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

#include "moc_GXCircleListController.cpp"
