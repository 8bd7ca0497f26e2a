#include "circles/GXCircleMineView.h"

#include "circlemodels/GXCircleApplicationsDecided.h"
#include "circlemodels/GXCircleCodes.h"
#include "circlemodels/GXCircleEdited.h"
#include "circlemodels/GXCircleJoinRoad.h"
#include "circlemodels/GXCircleMemberBlacklisted.h"
#include "circlemodels/GXCircleValues.h"
#include "circles/CircleTabCache.h"
#include "circles/CircleTabMetrics.h"
#include "circles/GXCircleRootCell.h"
#include "kit/GXAppContext.h"
#include "kit/GXCell.h"
#include "kit/GXChangeNotice.h"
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
    _list = new List(bounds());
    _list->setSections(_list->sectionsAnsweredBy(this, 3));
    // Offline says so and loads nothing; signed out loads nothing.
    _list->setCanLoad([] {
        if (!pf::Reachability::shared().isReachable()) {
            GXTipView::showWithTitle(QStringLiteral("无网络请稍后再试"));
            return false;
        }
        GXAppContext* shell = GXAppContext::shared();
        return shell && shell->isRefreshTable();
    });
    _list->setLoader([this](List::Done done) {
        CircleTabService::mineCircles(
            this, [done](GXCircleList circles, const ServiceFailure& failure) { done(circles, failure); });
    });
    _list->setMerge([this](GXCircleList& rows, GXCircleList page) { rows = takeReply(page); });
    _list->setOnLoaded([this](const ServiceFailure& failure) {
        // A refusal shows its message (the network text when it has none).
        if (failure && !failure.isTransport()) GXTipView::showWithTitle(failure.message());
        showBlank();
        if (!failure) saveLocally();
    });
    addSubview(_list);
    // The footer goes in before the sections are asked for.
    _list->table()->setTableFooterView(new pf::View(QRectF(0, 0, M::kMineFooter[0], M::kMineFooter[1])));
    pf::NotificationCenter::defaultCenter().addObserver(
        this, kChatroomNotice,
        [this](const pf::Notification& notice) { circleNotification(notice.userInfo); });
    // A circle left or joined anywhere in the application leaves or joins these lists.
    pf::NotificationCenter::defaultCenter().addObserver(
        this, GXCircleJoinRoad::kParticipationNotice,
        [this](const pf::Notification& notice) { participationChanged(notice.userInfo); });
    // Applications answered and members blacklisted or taken off the blacklist on a circle's
    // managing screens move its row's member count; its owner's edit gives the row its new face.
    GXChangeNotice<GXCircleApplicationsDecided>::observe(
        this, [this](const GXCircleApplicationsDecided& change) { rowChanged(change); });
    GXChangeNotice<GXCircleMemberBlacklisted>::observe(
        this, [this](const GXCircleMemberBlacklisted& change) { rowChanged(change); });
    GXChangeNotice<GXCircleEdited>::observe(this,
                                            [this](const GXCircleEdited& change) { rowChanged(change); });
}

template <typename Change>
void GXCircleMineView::rowChanged(const Change& change) {
    bool changed = false;
    for (const GXCirclePtr& circle : _list->rows())
        if (circle && change.applyTo(*circle)) changed = true;
    if (!changed) return;
    _list->reloadRows();
    saveLocally();
}

GXCircleMineView::~GXCircleMineView() {
    if (_list) _list->setSections({});
}

bool GXCircleMineView::isManaged(const GXCircleModel& circle) {
    return circle.typeCircle == 1 || circle.typeCircle == 3;
}

void GXCircleMineView::didMoveToSuperview() {
    if (!superview()) return;
    loadLocalData();
    loadCircleFromServer();
}

void GXCircleMineView::loadCircleFromServer() { _list->refresh(); }

GXCircleList GXCircleMineView::takeReply(const GXCircleList& circles) {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    QVariantMap flags = defaults.dictionaryForKey(kReadFlagKey);
    for (const GXCirclePtr& circle : circles) {
        if (circle->mdlId.isEmpty()) continue;
        if (flags.contains(circle->mdlId)) {
            if (flags.value(circle->mdlId).toBool()) circle->hasNewFeed = true;
        } else {
            flags.insert(circle->mdlId, false);
        }
    }
    defaults.setObject(flags, kReadFlagKey);
    defaults.synchronize();
    split(circles);
    return _arrManager + _arrJoin;
}

void GXCircleMineView::split(const GXCircleList& circles) {
    _arrManager.clear();
    _arrJoin.clear();
    for (const GXCirclePtr& circle : circles) (isManaged(*circle) ? _arrManager : _arrJoin).append(circle);
}

void GXCircleMineView::saveLocally() {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObject(CircleTabCache::archiveCircles(_list->rows(), CircleTabService::kPageSize), kCacheKey);
    defaults.setObject(NSBundleGXExtend::appVersion(), kCacheVersionKey);
    defaults.synchronize();
}

void GXCircleMineView::loadLocalData() {
    pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    if (defaults.stringForKey(kCacheVersionKey) == NSBundleGXExtend::appVersion() &&
        defaults.objectForKey(kCacheKey).isValid()) {
        split(CircleTabCache::unarchiveCircles(defaults.dataForKey(kCacheKey)));
        _list->setRows(_arrManager + _arrJoin);
    } else {
        defaults.removeObjectForKey(kCacheKey);
        defaults.synchronize();
        _list->reloadRows();
    }
}

void GXCircleMineView::showBlank() {
    const bool empty = _list->rows().isEmpty();
    _blankLabel->setHidden(!empty);
    _blankImage->setHidden(!empty);
}

void GXCircleMineView::participationChanged(const QVariantMap& userInfo) {
    const QString id = userInfo.value(QStringLiteral("circleid")).toString();
    if (id.isEmpty()) return;
    const int relation = GXCircleValues::intValue(userInfo.value(QStringLiteral("relation")));
    if (relation == int(GXCircleRelation::Member) || relation == int(GXCircleRelation::Owner)) {
        // A circle joined: its row comes with the lists from the server.
        _list->load();
        return;
    }
    // Left, or only applied for: the row goes at once, and from the cache.
    const qsizetype before = _list->rows().size();
    _list->mutableRows().removeIf([&](const GXCirclePtr& circle) { return circle && circle->mdlId == id; });
    if (_list->rows().size() == before) return;
    split(_list->rows());
    _list->reloadRows();
    showBlank();
    saveLocally();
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
    _list->reloadRows();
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

#include "moc_GXCircleMineView.cpp"
