#include "circles/CircleRowsController.h"

#include "circles/CellCircleSearch.h"
#include "circles/CircleTabMetrics.h"
#include "circles/GXCircleDetailsViewController.h"
#include "kit/GXActivity.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"

namespace {
constexpr char kSearchCellId[] = "searchcell";
}

CircleRowsController::CircleRowsController(QObject* parent)
    : GXController(parent),
      _join(new CircleListJoin(this, [this]() -> const GXCircleList& { return _rows; })) {
    _join->rowsChanged = [this] {
        if (_table) _table->reloadTableViewData();
    };
}

CircleRowsController::~CircleRowsController() {
    while (_progressShown > 0) hideProgress();
    if (_table) _table->setDelegate(nullptr);
}

void CircleRowsController::makeTable(const QRectF& frame) {
    _table = new GXPullRefreshTableView(frame);
    _table->setDelegate(this);
    _table->setPullDownEnabled(false);
    view()->addSubview(_table);
}

void CircleRowsController::showProgress() {
    ++_progressShown;
    GXActivity::show(true);
}

void CircleRowsController::hideProgress() {
    if (_progressShown <= 0) return;
    --_progressShown;
    GXActivity::hide(true);
}

int CircleRowsController::numberOfRows(pf::TableView*, int) { return int(_rows.size()); }

pf::TableViewCell* CircleRowsController::cellForRow(pf::TableView* tableView,
                                                    const pf::IndexPath& indexPath) {
    const QString identifier = QString::fromLatin1(kSearchCellId);
    auto* cell = qobject_cast<CellCircleSearch*>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new CellCircleSearch(identifier);
    if (!cell->isOperateWired()) {
        cell->setOperateWired();
        QPointer<CellCircleSearch> row(cell);
        cell->btnOperate()->addAction(pf::Control::TouchUpInside, [this, row](pf::Control*) {
            if (row) _join->didOperateButtonClicked(row->circle());
        });
    }
    if (indexPath.row >= 0 && indexPath.row < _rows.size()) cell->setCircle(_rows.at(indexPath.row));
    return cell;
}

double CircleRowsController::heightForRow(pf::TableView*, const pf::IndexPath&) {
    return CircleTabMetrics::kListRowHeight;
}

void CircleRowsController::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _rows.size()) return;
    pf::NavigationController* nav = navigationController();
    if (!nav) return;
    auto* page = new GXCircleDetailsViewController();
    page->setCircleId(_rows.at(indexPath.row)->mdlId);
    nav->pushViewController(page, true);
}
