#include "circles/GXHotRoomView.h"

#include "circles/CircleTabCache.h"
#include "circles/CircleTabMetrics.h"
#include "circles/GXRecommendCell.h"
#include "kit/GXActivity.h"
#include "kit/GXCell.h"
#include "kit/GXTipView.h"
#include "kit/UIColorHex.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "services/ServiceFailure.h"

namespace {
namespace M = CircleTabMetrics;
constexpr char kHotRowId[] = "hotRoomCell";
constexpr char kRecommendRowId[] = "recommendCell";

pf::TableViewCell* hotTitleRow(const QString& identifier, const QString& text) {
    auto* cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, identifier);
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(Qt::transparent);
    cell->setBackgroundView(new pf::View());
    cell->textLabel()->setFont(pf::Font::systemFont(14));
    cell->textLabel()->setTextAlignment(pf::TextAlignment::Center);
    cell->textLabel()->setTextColor(UIColorHex::hexChangeFloat(QString::fromLatin1(M::kHotTitleColor)));
    cell->textLabel()->setText(text);
    return cell;
}
}  // namespace

GXHotRoomView::GXHotRoomView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    _table = new GXPullRefreshTableView(bounds());
    addSubview(_table);
    if (_table->viewLoadMore()) _table->viewLoadMore()->setHidden(true);
    _table->setLoadMoreEnabled(false);
    _table->setNeedLoadMore(false);
    // The header goes in before the sections are asked for.
    _table->table()->setTableHeaderView(new pf::View(QRectF(0, 0, frame.width(), 5)));
    _table->setDelegate(this);
}

GXHotRoomView::~GXHotRoomView() {
    if (_requestRunning) GXActivity::hide(true);
    if (_table) _table->setDelegate(nullptr);
}

void GXHotRoomView::didMoveToSuperview() {
    if (!superview()) return;
    _room24Array.clear();
    _recommondArray.clear();
    _headerTitle = kDefaultTitle;
}

void GXHotRoomView::loadData() {
    if (!_recommondArray.isEmpty()) return;
    loadLocalData();
    downloadHotroom();
}

void GXHotRoomView::downloadHotroom() {
    if (_requestRunning) return;
    _requestRunning = true;
    GXActivity::show(true);
    CircleTabService::hotCircles(this,
                                 [this](CircleTabService::HotLists lists, const ServiceFailure& failure) {
                                     _requestRunning = false;
                                     GXActivity::hide(true);
                                     if (failure) {
                                         // Failed, refused or unreadable: the lists stay and nothing is
                                         // stored.
                                         GXTipView::tipNetworkFail();
                                         return finishLoading();
                                     }
                                     _room24Array = lists.hot;
                                     _recommondArray = lists.recommended;
                                     if (!lists.title.isEmpty()) _headerTitle = lists.title;
                                     finishLoading();
                                     saveLocally();
                                 });
}

void GXHotRoomView::saveLocally() {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    if (!_room24Array.isEmpty())
        defaults.setObject(CircleTabCache::archiveCircles(_room24Array, CircleTabService::kPageSize),
                           kHotKey);
    if (!_recommondArray.isEmpty())
        defaults.setObject(CircleTabCache::archiveCircles(_recommondArray, CircleTabService::kPageSize),
                           kRecommendKey);
    defaults.synchronize();
}

void GXHotRoomView::loadLocalData() {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    _room24Array = CircleTabCache::unarchiveCircles(defaults.dataForKey(kHotKey));
    _recommondArray = CircleTabCache::unarchiveCircles(defaults.dataForKey(kRecommendKey));
    if (_table) _table->reloadTableViewData();
}

void GXHotRoomView::finishLoading() {
    if (_table) _table->pullRefreshTableViewDidFinishedLoading();
}

void GXHotRoomView::didTapOnRoom(const QString& circleId) {
    if (_delegate) _delegate->didTapOnRoom(circleId);
}

int GXHotRoomView::numberOfRows(pf::TableView*, int section) {
    if (section == 0) return 2;
    return _recommondArray.isEmpty() ? 0 : int(_recommondArray.size()) + 1;
}

pf::TableViewCell* GXHotRoomView::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    if (indexPath.row == 0)
        return indexPath.section == 0 ? hotTitleRow(QStringLiteral("hotTitle"), QStringLiteral("24小时热门"))
                                      : hotTitleRow(QStringLiteral("recommendTitle"), _headerTitle);
    if (indexPath.section == 0) {
        const QString identifier = QString::fromLatin1(kHotRowId);
        auto* cell = qobject_cast<GXHotRoomCell*>(tableView->dequeueReusableCell(identifier));
        if (!cell) {
            cell = new GXHotRoomCell(identifier);
            cell->setBackgroundColor(Qt::transparent);
            cell->setBackgroundView(GXCell::cellBGForType(0, false));
            cell->setSelectedBackgroundView(GXCell::cellBGForType(0, true));
        }
        cell->setDelegate(this);
        cell->setRoomArray(_room24Array);
        return cell;
    }
    const QString identifier = QString::fromLatin1(kRecommendRowId);
    auto* cell = qobject_cast<GXRecommendCell*>(tableView->dequeueReusableCell(identifier));
    if (!cell) {
        cell = new GXRecommendCell(identifier);
        cell->setBackgroundColor(Qt::transparent);
    }
    const int count = numberOfRows(tableView, 1);
    cell->setBackgroundView(GXCell::cellBGForCount(count, indexPath.row, false));
    cell->setSelectedBackgroundView(GXCell::cellBGForCount(count, indexPath.row, true));
    if (indexPath.row - 1 < _recommondArray.size())
        cell->setCircleModel(_recommondArray.at(indexPath.row - 1));
    return cell;
}

double GXHotRoomView::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    if (indexPath.row == 0) return M::kHotTitleRowHeight;
    return indexPath.section == 0 ? M::kHotRowHeight : M::kRootRowHeight;
}

void GXHotRoomView::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (indexPath.section != 1 || indexPath.row < 1 || indexPath.row > _recommondArray.size()) return;
    didTapOnRoom(_recommondArray.at(indexPath.row - 1)->mdlId);
}
