#include "feed/DynamicFeedView.h"

#include "feed/DynamicAllViewDelegate.h"
#include "feed/GXDCellAT.h"
#include "feed/GXDCellActivity.h"
#include "feed/GXDCellActivityATMe.h"
#include "feed/GXDCellCircle.h"
#include "feed/GXDCellCircleMerged.h"
#include "feed/GXDCellCmtActivity.h"
#include "feed/GXDCellCmtSubject.h"
#include "feed/GXDCellDirector.h"
#include "feed/GXDCellFollow.h"
#include "feed/GXDCellFollowMerged.h"
#include "feed/GXDCellHeights.h"
#include "feed/GXDCellPost.h"
#include "feed/GXDCellSubjectATMe.h"
#include "feed/GXDCellVote.h"
#include "feed/GXDCellZuzOraComment.h"
#include "feed/GXDynamicKinds.h"
#include "kit/GXCell.h"
#include "kit/GXManualLoadMoreView.h"
#include "kit/GXPullRefreshTableView.h"
#include "platform/TableView.h"

#include <functional>
#include <map>

DynamicFeedView::DynamicFeedView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent), _table(new GXPullRefreshTableView(QRectF(QPointF(), frame.size()))) {
    _table->setDelegate(this);
    _table->viewLoadMore()->setHidden(true);
    addSubview(_table);
}

DynamicFeedView::~DynamicFeedView() { _table->setDelegate(nullptr); }

void DynamicFeedView::didMoveToSuperview() {
    _items.clear();
    _heights.clear();
}

void DynamicFeedView::setItems(const QList<GXDynamicPtr>& items) {
    _items = items;
    _heights.clear();
}

void DynamicFeedView::appendItems(const QList<GXDynamicPtr>& items) { _items.append(items); }

double DynamicFeedView::rowHeight(const GXDynamicPtr& item) {
    if (!item) return 0;
    auto found = _heights.constFind(item.get());
    if (found != _heights.constEnd()) return found.value();
    const double height = GXDCellHeights::heightForDynamic(*item);
    _heights.insert(item.get(), height);
    return height;
}

pf::TableViewCell* DynamicFeedView::makeCell(const GXDynamic& item) {
    const auto& entry = GXDynamicKinds::entryForDynamic(item);
    using Maker = std::function<GXDCell*(const QString&)>;
    static const std::map<QString, Maker> makers = {
        {"GXDCellCircle", [](const QString& id) { return new GXDCellCircle(id); }},
        {"GXDCellFollow", [](const QString& id) { return new GXDCellFollow(id); }},
        {"GXDCellPost", [](const QString& id) { return new GXDCellPost(id); }},
        {"GXDCellVote", [](const QString& id) { return new GXDCellVote(id); }},
        {"GXDCellActivity", [](const QString& id) { return new GXDCellActivity(id); }},
        {"GXDCellAT", [](const QString& id) { return new GXDCellAT(id); }},
        {"GXDCellCircleMerged", [](const QString& id) { return new GXDCellCircleMerged(id); }},
        {"GXDCellFollowMerged", [](const QString& id) { return new GXDCellFollowMerged(id); }},
        {"GXDCellCmtActivity", [](const QString& id) { return new GXDCellCmtActivity(id); }},
        {"GXDCellCmtSubject", [](const QString& id) { return new GXDCellCmtSubject(id); }},
        {"GXDCellDirector", [](const QString& id) { return new GXDCellDirector(id); }},
        {"GXDCellActivityATMe", [](const QString& id) { return new GXDCellActivityATMe(id); }},
        {"GXDCellSubjectATMe", [](const QString& id) { return new GXDCellSubjectATMe(id); }},
        {"GXDCellZuzOraComment", [](const QString& id) { return new GXDCellZuzOraComment(id); }},
    };
    const auto found = makers.find(entry.cellClass);
    if (found == makers.end()) return GXCell::blankCell();
    return found->second(entry.reuseIdentifier);
}

void DynamicFeedView::reloadTableViewDataSource() {
    if (_delegate) _delegate->downloadListWithType(0, QStringLiteral("refresh"), QStringLiteral("0"), false);
}

void DynamicFeedView::reloadMore() {
    QString timestamp = QStringLiteral("0");
    if (!_items.isEmpty() && _items.last()->timestamp.isValid()) {
        const QVariant& value = _items.last()->timestamp;
        timestamp = value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'f', 0)
                                                        : value.toString();
    }
    if (_delegate) _delegate->downloadListWithType(0, QStringLiteral("more"), timestamp, false);
}

int DynamicFeedView::numberOfSections(pf::TableView*) { return int(_items.size()); }
int DynamicFeedView::numberOfRows(pf::TableView*, int) { return 1; }

pf::TableViewCell* DynamicFeedView::cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    const GXDynamicPtr& item = _items.value(indexPath.section);
    if (!item) return GXCell::blankCell();
    const auto& entry = GXDynamicKinds::entryForDynamic(*item);
    pf::TableViewCell* cell = tableView->dequeueReusableCell(entry.reuseIdentifier);
    if (!cell) cell = makeCell(*item);
    if (auto* feedCell = qobject_cast<GXDCell*>(cell)) {
        feedCell->setDelegate(_delegate);
        feedCell->setDynamic(item);
    }
    return cell;
}

double DynamicFeedView::heightForRow(pf::TableView*, const pf::IndexPath& indexPath) {
    return rowHeight(_items.value(indexPath.section));
}

double DynamicFeedView::heightForHeader(pf::TableView*, int) { return 5; }

pf::View* DynamicFeedView::viewForHeader(pf::TableView*, int) { return new pf::View(); }

void DynamicFeedView::didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    if (_items.isEmpty() || !_delegate) return;
    const GXDynamicPtr item = _items.value(indexPath.section);
    if (item) _delegate->navigateToDynamicDetail(item);
}

void DynamicFeedView::pullRefreshTableViewDidTriggerDownRefresh(GXPullRefreshTableView*) {
    reloadTableViewDataSource();
}

bool DynamicFeedView::pullRefreshTableViewDidTriggerUpRefresh(GXPullRefreshTableView*) {
    reloadMore();
    return true;
}

bool DynamicFeedView::pullRefreshTableViewDidManualLoadClicked(GXPullRefreshTableView*) {
    reloadMore();
    return true;
}

void DynamicFeedView::layoutSubviews() { _table->setFrame(QRectF(QPointF(), frame().size())); }
