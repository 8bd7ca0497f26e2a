/*
 * Drives a paged list of campus activities with an optional poster carousel as the table's header.
 * The list asks for rows through one loader, load(), which sends the type, the path and the last
 * row's timestamp to the service, then passes posters to showPosters() and rows back to the list.
 * loadView() must have run before rows exist, so the accessors and load calls tolerate a missing
 * list. The carousel changes owner when it enters the table, and both the destructor and
 * showPosters() depend on that.
 */
#include "activities/GXActivityListController.h"

#include "activities/ActivitiesMetrics.h"
#include "activities/ActivitiesService.h"
#include "activityrows/CellForActivityList.h"
#include "activityrows/GXActivityJoinChanged.h"
#include "kit/GXActivity.h"
#include "kit/GXChangeNotice.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "posters/MainAdCell.h"
#include "posters/MainAdView.h"
#include "router/GXScreenRegistry.h"
#include "services/ServiceFailure.h"

namespace {

constexpr char kActivityCellId[] = "activityListCell";

}  // namespace

GXActivityListController::GXActivityListController(QObject* parent) : GXObjectJumpController(parent) {
    // An activity joined or left on its page counts its participants on its row here too.
    GXChangeNotice<GXActivityJoinChanged>::observe(this, [this](const GXActivityJoinChanged& change) {
        // A notice can arrive before loadView() has built the list; there is no row to update
        // then.
        if (!_list) return;
        bool changed = false;
        for (GXActivityListModel& row : _list->mutableRows())
            if (change.applyTo(row)) changed = true;
        // One reload after the loop covers several changed rows, and a notice that matches no row
        // costs no redraw.
        if (changed) _list->reloadRows();
    });
}

GXActivityListController::~GXActivityListController() {
    if (!_cellAd) return;
    // The table may still hold the carousel after this destructor body has run, so the carousel
    // must stop pointing at this controller first.
    _cellAd->setDelegate(nullptr);
    // The table owns the carousel only while it shows it as its header; until then it is ours.
    if (!_cellAd->parent()) delete _cellAd.data();
}

const QList<GXActivityListModel>& GXActivityListController::arrActivities() const {
    // A reference has to be returned even before the list exists, so a shared empty list stands in
    // for it.
    static const QList<GXActivityListModel> none;
    return _list ? _list->rows() : none;
}

QString GXActivityListController::nextPageURL() const { return _list ? _list->nextPath() : QString(); }

QString GXActivityListController::listTitle() const {
    return _currentAcType.isEmpty() ? QStringLiteral("校园活动") : _currentAcTypeName;
}

void GXActivityListController::loadView() {
    GXObjectJumpController::loadView();
    const QRectF content = contentRect();
    // The cursor pages by timestamp, which is why setStamp() below has to tell the list where a
    // row keeps its stamp.
    _list = new List(content, GXPageCursor::Shape::TimeStamp);
    _list->setBackgroundColor(Qt::white);
    // A pull-down asks for the first page again, which replaces the rows.
    _list->setRefreshFromStart(true);
    // Paging goes on while a reply names its next page, whatever the page's size.
    _list->setEndsWithoutNextPath(true);
    // This screen's words for a lost page.
    _list->setTransportFailureText(QStringLiteral("服务器连接失败"));
    _list->setStamp([](const GXActivityListModel& activity) { return activity.mdlTimestamp; });
    _list->setLoader([this](const GXPageCursor& cursor, List::Done done) { load(cursor, std::move(done)); });
    _list->setCellMaker([](pf::TableView* table, const GXActivityListModel& activity, int) {
        const QString identifier = QString::fromLatin1(kActivityCellId);
        // The dequeue gives null when no cell is free for reuse; a new cell then gets the same
        // identifier so that it can be reused later.
        auto* cell = qobject_cast<CellForActivityList*>(table->dequeueReusableCell(identifier));
        if (!cell) cell = new CellForActivityList(identifier);
        cell->loadActivityListData(activity);
        return cell;
    });
    _list->setRowHeight(ActivitiesMetrics::kListRowHeight);
    _list->setTap([this](const GXActivityListModel& activity, int) { openActivity(activity); });
    view()->addSubview(_list);
    // The carousel is built here but stays outside the table until showPosters() has posters for
    // it.
    _cellAd = makePosterCell();
}

MainAdCell* GXActivityListController::makePosterCell() {
    // One test picks both the height and the default picture, so the two match. A screen exactly
    // kTallScreen high counts as short.
    const bool tall = pf::Screen::mainScreen().bounds().height() > ActivitiesMetrics::kTallScreen;
    auto* cell = new MainAdCell(
        QRectF(0, 0, contentRect().width(),
               tall ? ActivitiesMetrics::kPosterHeightTall : ActivitiesMetrics::kPosterHeightShort));
    cell->ivDefault()->setImage(pf::Image::named(tall ? QStringLiteral("choiceness_ic_defaultposetr_homepage")
                                                      : QStringLiteral("choiceness_ic_defaultposetr")));
    cell->setDelegate(this);
    return cell;
}

void GXActivityListController::viewDidLoad() {
    GXObjectJumpController::viewDidLoad();
    setStrPageName(QStringLiteral("校园活动"));
    // The title is read once, here. Setting the type later changes what the next request asks for,
    // but not the title on show.
    const QString title = listTitle();
    setTitle(title);
    if (navbar()) navbar()->setTitle(title);
    loadFirstPage();
    // The types are kept for a type menu; a failure says nothing.
    ActivitiesService::typeList(this,
                                [this](QList<QPair<QString, QString>> types, const ServiceFailure& failure) {
                                    if (!failure) _types = types;
                                });
}

void GXActivityListController::loadFirstPage() {
    if (_list) _list->loadFirstPage();
}

void GXActivityListController::loadNextPage() {
    if (_list) _list->loadOlder();
}

// Serves both directions of the list: a newer cursor sends an empty path and stamp, while an older
// one sends the cursor's path and the last row's stamp.
void GXActivityListController::load(const GXPageCursor& cursor, List::Done done) {
    const bool more = !cursor.isNewer();
    // The last activity's stamp as the reply gave it; none on an empty list.
    const QList<GXActivityListModel>& rows = arrActivities();
    const QString timestamp = more && !rows.isEmpty() ? rows.last().mdlTimestamp : QString();
    ActivitiesService::activityPage(this, more ? cursor.path : QString(), _currentAcType, timestamp,
                                    [this, more, done = std::move(done)](ActivitiesService::ActivityPage page,
                                                                         const ServiceFailure& failure) {
                                        // Posters are taken from a successful first page that
                                        // carries them. A later page, a failure or a reply without
                                        // posters leaves the earlier ones in place.
                                        if (!failure && page.posters && !more) _arrAd = *page.posters;
                                        showPosters();
                                        done(page.activities, failure, page.nextPage);
                                    });
}

// Brings the table's header in line with _arrAd; it runs after each reply, failed ones included,
// so repeated calls with the same posters must do no harm.
void GXActivityListController::showPosters() {
    if (!_list || !_cellAd) return;
    pf::TableView* table = _list->table();
    _cellAd->setArrItems(_arrAd);
    if (!_arrAd.isEmpty()) {
        table->setTableHeaderView(_cellAd);
        return;
    }
    // No posters, no header at all. The table lets go of its header by deleting it: posters that
    // come later go into a new carousel.
    const bool shown = table->tableHeaderView() == _cellAd.data();
    table->setTableHeaderView(nullptr);
    // A carousel that was not the header is still ours and can be used for later posters.
    if (!shown) return;
    _cellAd->setDelegate(nullptr);
    _cellAd = makePosterCell();
}

void GXActivityListController::openActivity(const GXActivityListModel& activity) {
    pf::ViewController* detail = GXScreenRegistry::createScreen(
        QStringLiteral("GXActivityDetailsViewController"),
        {{"activityId", activity.mdlId}, {"imgurlForShare", activity.mdlImageUrlPoster}});
    // Without a navigation controller the new screen has no owner and is deleted below; deleting
    // null, when no screen was created, does nothing.
    if (detail && navigationController()) {
        detail->setHidesBottomBarWhenPushed(true);
        navigationController()->pushViewController(detail, true);
    } else {
        delete detail;
    }
    // The view is counted whether or not the detail screen could be pushed.
    ActivitiesService::countView(activity.mdlId);
}

void GXActivityListController::adSquareViewDidClicked(MainAdView* view) {
    if (!view) return;
    // The poster's data is copied, so the jump below does not depend on the view keeping it.
    const MainAd item = view->item();
    ActivitiesService::hitPoster(item.code);
    jumpWithURL(item.url, QStringLiteral("1"));
}

#include "moc_GXActivityListController.cpp"
