#include "people/GXDarenView.h"

#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "people/GXDarenCell.h"
#include "people/PeopleMetrics.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "services/ServiceFailure.h"
#include "usercenter/GXUserDarenModel.h"

namespace M = PeopleMetrics;

namespace {
constexpr char kDarenCellId[] = "darenCell";
}

GXDarenView::GXDarenView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    _dataTable = new GXPullRefreshTableView(bounds(), pf::TableView::Style::Plain, this);
    _dataTable->setLoadMoreEnabled(false);
    _dataTable->setNeedLoadMore(false);
    _dataTable->setDelegate(this);
}

GXDarenView::~GXDarenView() {
    if (_dataTable) _dataTable->setDelegate(nullptr);
    _request.cancel();
    if (_progressShown) GXActivity::hide(true);
}

void GXDarenView::layoutSubviews() {
    pf::View::layoutSubviews();
    if (_dataTable) _dataTable->setFrame(bounds());
}

void GXDarenView::didMoveToSuperview() {
    pf::View::didMoveToSuperview();
    // Moved in or out: the next loadData() shows the cache and asks again.
    _darenArray.clear();
}

void GXDarenView::loadData() {
    if (!_darenArray.isEmpty()) return;
    loadLocalData();
    downloadDaren();
}

void GXDarenView::loadLocalData() {
    const QByteArray cached =
        pf::UserDefaults::standardUserDefaults().dataForKey(QString::fromLatin1(kCacheKey));
    if (!cached.isEmpty()) _darenArray.append(GXUserDarenModel::unarchiveRows(cached));
    if (_dataTable) _dataTable->reloadTableViewData();
}

void GXDarenView::downloadDaren() {
    if (_request.isRunning()) return;
    _progressShown = true;
    GXActivity::show(true);
    _request = FindPersonService::hotPersons(
        this, [this](Rows rows, const ServiceFailure& failure) { rankingArrived(rows, failure); });
}

void GXDarenView::rankingArrived(const Rows& rows, const ServiceFailure& failure) {
    if (_progressShown) {
        _progressShown = false;
        GXActivity::hide(true);
    }
    _request.reset();
    if (failure) {
        // Transport failures and refusals alike: the rows shown stay, the cache is not rewritten.
        GXTipView::tipNetworkFail();
        finishLoading();
        return;
    }
    _darenArray = rows;
    finishLoading();
    saveLocally();
}

void GXDarenView::saveLocally() {
    if (_darenArray.isEmpty()) return;
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(GXUserDarenModel::archiveRows(_darenArray.mid(0, kCachedRows)),
                       QString::fromLatin1(kCacheKey));
    defaults.synchronize();
}

void GXDarenView::finishLoading() {
    if (_dataTable) _dataTable->pullRefreshTableViewDidFinishedLoading();
}

void GXDarenView::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) { downloadDaren(); }

int GXDarenView::numberOfRows(pf::TableView*, int) { return static_cast<int>(_darenArray.size()); }

double GXDarenView::heightForRow(pf::TableView*, const pf::IndexPath&) { return M::kDarenRowHeight; }

pf::TableViewCell* GXDarenView::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    auto* cell =
        qobject_cast<GXDarenCell*>(tableView->dequeueReusableCell(QString::fromLatin1(kDarenCellId)));
    if (!cell) {
        cell = new GXDarenCell(QString::fromLatin1(kDarenCellId));
        cell->setBackgroundColor(Qt::transparent);
    }
    cell->setIndex(indexPath.row);
    if (indexPath.row >= 0 && indexPath.row < _darenArray.size())
        cell->setPersonModel(_darenArray.at(indexPath.row));
    return cell;
}

void GXDarenView::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _darenArray.size()) return;
    if (_delegate) _delegate->didClickDarenCell(_darenArray.at(indexPath.row)->mdlCodeUser);
}
