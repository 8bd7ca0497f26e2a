#include "circles/GXCircleMineView.h"

#include "circles/CircleTabCache.h"
#include "circles/CircleTabMetrics.h"
#include "circles/GXCircleRootCell.h"
#include "kit/GXActivity.h"
#include "kit/GXAppContext.h"
#include "kit/GXCell.h"
#include "kit/GXTipView.h"
#include "kit/NSBundleGXExtend.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "services/ServiceFailure.h"

namespace {
namespace M = CircleTabMetrics;
constexpr char kRootCellId[] = "circleRootCell";
constexpr double kBlankLabelTop = 150;

pf::TableViewCell* titleRow(const QString& text) {
    auto* cell = new pf::TableViewCell(pf::TableViewCell::Style::Default, QString());
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(Qt::transparent);
    cell->textLabel()->setText(text);
    cell->textLabel()->setFont(pf::Font::systemFont(14));
    cell->textLabel()->setTextColor(Qt::gray);
    cell->setIndentationLevel(1);
    return cell;
}
}  // namespace

GXCircleMineView::GXCircleMineView(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {
    _blankLabel = new pf::Label(QRectF(0, kBlankLabelTop, frame.width(), 20), this);
    _blankLabel->setText(QStringLiteral("还没有加入任何圈子"));
    _blankLabel->setFont(pf::Font::systemFont(16));
    _blankLabel->setTextColor(Qt::lightGray);
    _blankLabel->setTextAlignment(pf::TextAlignment::Center);
    _blankLabel->setHidden(true);
    _blankImage = new pf::ImageView(pf::Image::namedWithoutCache(QStringLiteral("blank_screen_bg")));
    insertSubviewBelow(_blankImage, _blankLabel);
    _blankImage->setCenter(_blankLabel->center());
    _blankImage->setHidden(true);
    _table = new GXPullRefreshTableView(bounds());
    addSubview(_table);
    // The footer goes in before the sections are asked for.
    _table->table()->setTableFooterView(new pf::View(QRectF(0, 0, M::kMineFooter[0], M::kMineFooter[1])));
    _table->setNeedLoadMore(false);
    _table->setLoadMoreEnabled(false);
    _table->setDelegate(this);
    pf::NotificationCenter::defaultCenter().addObserver(
        this, kChatroomNotice,
        [this](const pf::Notification& notice) { circleNotification(notice.userInfo); });
}

GXCircleMineView::~GXCircleMineView() {
    while (_running > 0) {
        --_running;
        GXActivity::hide(true);
    }
    if (_table) _table->setDelegate(nullptr);
}

bool GXCircleMineView::isManaged(const GXCircleModel& circle) {
    return circle.typeCircle == 1 || circle.typeCircle == 3;
}

void GXCircleMineView::didMoveToSuperview() {
    if (!superview()) return;
    loadLocalData();
    loadCircleFromServer();
}

void GXCircleMineView::loadCircleFromServer() {
    if (!pf::Reachability::shared().isReachable()) {
        GXTipView::showWithTitle(QStringLiteral("无网络请稍后再试"));
        return;
    }
    GXAppContext* shell = GXAppContext::shared();
    if (!shell || !shell->isRefreshTable()) return;
    ++_running;
    GXActivity::show(true);
    CircleTabService::mineCircles(this, [this](GXCircleList circles, const ServiceFailure& failure) {
        --_running;
        GXActivity::hide(true);
        if (failure.isTransport()) {
            GXTipView::tipNetworkFail();
        } else if (failure) {
            GXTipView::showWithTitle(failure.message());
        } else {
            takeReply(circles);
        }
        finishLoading();
        if (!failure) saveLocally();
    });
}

void GXCircleMineView::takeReply(const GXCircleList& circles) {
    _arrManager.clear();
    _arrJoin.clear();
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    QVariantMap flags = defaults.dictionaryForKey(kReadFlagKey);
    for (const GXCirclePtr& circle : circles) {
        if (!circle->mdlId.isEmpty()) {
            if (flags.contains(circle->mdlId)) {
                if (flags.value(circle->mdlId).toBool()) circle->hasNewFeed = true;
            } else {
                flags.insert(circle->mdlId, false);
            }
        }
        (isManaged(*circle) ? _arrManager : _arrJoin).append(circle);
    }
    defaults.setObject(flags, kReadFlagKey);
    defaults.synchronize();
    if (_table) _table->reloadTableViewData();
}

void GXCircleMineView::saveLocally() {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(CircleTabCache::archiveCircles(_arrManager + _arrJoin, CircleTabService::kPageSize),
                       kCacheKey);
    defaults.setObject(NSBundleGXExtend::appVersion(), kCacheVersionKey);
    defaults.synchronize();
}

void GXCircleMineView::loadLocalData() {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    if (defaults.stringForKey(kCacheVersionKey) == NSBundleGXExtend::appVersion() &&
        defaults.objectForKey(kCacheKey).isValid()) {
        _arrManager.clear();
        _arrJoin.clear();
        for (const GXCirclePtr& circle : CircleTabCache::unarchiveCircles(defaults.dataForKey(kCacheKey)))
            (isManaged(*circle) ? _arrManager : _arrJoin).append(circle);
    } else {
        defaults.removeObjectForKey(kCacheKey);
        defaults.synchronize();
    }
    if (_table) _table->reloadTableViewData();
}

void GXCircleMineView::finishLoading() {
    const bool empty = _arrManager.isEmpty() && _arrJoin.isEmpty();
    _blankLabel->setHidden(!empty);
    _blankImage->setHidden(!empty);
    if (_table) _table->pullRefreshTableViewDidFinishedLoading();
}

void GXCircleMineView::circleNotification(const QVariantMap& userInfo) {
    const QString id = userInfo.value(QStringLiteral("circleId")).toString();
    if (id.isEmpty()) return;
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    QVariantMap flags = defaults.dictionaryForKey(kReadFlagKey);
    flags.insert(id, true);
    defaults.setObject(flags, kReadFlagKey);
    defaults.synchronize();
    for (const GXCircleList* list : {&_arrManager, &_arrJoin})
        for (const GXCirclePtr& circle : *list)
            if (circle->mdlId == id) circle->hasNewFeed = true;
    if (_table) _table->reloadTableViewData();
}

int GXCircleMineView::numberOfRows(pf::TableView*, int section) {
    if (section == 0) return _arrManager.isEmpty() ? 0 : int(_arrManager.size()) + 1;
    if (section == 1) return _arrJoin.isEmpty() ? 0 : int(_arrJoin.size()) + 1;
    return _arrManager.isEmpty() && _arrJoin.isEmpty() ? 1 : 0;
}

GXCirclePtr GXCircleMineView::circleAt(const pf::IndexPath& indexPath) const {
    const GXCircleList& list = indexPath.section == 0 ? _arrManager : _arrJoin;
    if (indexPath.section > 1 || indexPath.row < 1 || indexPath.row > list.size()) return nullptr;
    return list.at(indexPath.row - 1);
}

pf::TableViewCell* GXCircleMineView::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    if (indexPath.section == 2) {
        pf::TableViewCell* blank = GXCell::blankCell();
        blank->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        return blank;
    }
    if (indexPath.row == 0)
        return titleRow(indexPath.section == 0 ? QStringLiteral("我管理的") : QStringLiteral("我加入的"));
    const QString identifier = QString::fromLatin1(kRootCellId);
    auto* cell = qobject_cast<GXCircleRootCell*>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new GXCircleRootCell(identifier);
    cell->setCircleModel(circleAt(indexPath));
    return cell;
}

double GXCircleMineView::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    if (indexPath.section == 2) return std::max(0.0, bounds().height() - M::kMineFooter[1]);
    return indexPath.row == 0 ? M::kRootTitleRowHeight : M::kRootRowHeight;
}

void GXCircleMineView::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    const GXCirclePtr circle = circleAt(indexPath);
    if (!circle) return;
    circle->hasNewFeed = false;
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    QVariantMap flags = defaults.dictionaryForKey(kReadFlagKey);
    flags.insert(circle->mdlId, false);
    defaults.setObject(flags, kReadFlagKey);
    defaults.synchronize();
    if (_delegate) _delegate->didClickCircle2(circle->mdlId);
}
