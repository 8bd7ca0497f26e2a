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
#include "services/ServiceFailure.h"

#include <functional>
#include <map>

DynamicFeedView::DynamicFeedView(const QRectF& frame, QWidget* parent)
    : pf::View(frame, parent), _list(new List(QRectF(QPointF(), frame.size()))) {
    _list->setSectionPerRow(true);
    // The 5-point gap between rows is left clear: no view is needed to show nothing (a view per
    // section would cost a widget per item).
    _list->setSectionHeader(5, [] { return nullptr; });
    _list->setRefreshFromStart(true);
    _list->setStamp([](const GXDynamicPtr& item) {
        if (!item || !item->timestamp.isValid()) return QStringLiteral("0");
        const QVariant& value = item->timestamp;
        return value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'f', 0)
                                                   : value.toString();
    });
    _list->setMerge([this](QList<GXDynamicPtr>& rows, QList<GXDynamicPtr> page, const GXPageCursor& cursor) {
        if (!cursor.isNewer()) return rows.append(std::move(page));
        rows = std::move(page);
        _heights.clear();
    });
    _list->setCellMaker([this](pf::TableView* table, const GXDynamicPtr& item, int) -> pf::TableViewCell* {
        if (!item) return GXCell::blankCell();
        const auto& entry = GXDynamicKinds::entryForDynamic(*item);
        pf::TableViewCell* cell = table->dequeueReusableCell(entry.reuseIdentifier);
        if (!cell) cell = makeCell(*item);
        if (auto* feedCell = qobject_cast<GXDCell*>(cell)) {
            feedCell->setDelegate(_delegate);
            feedCell->setDynamic(item);
        }
        return cell;
    });
    _list->setRowHeight([this](const GXDynamicPtr& item, int) { return rowHeight(item); });
    _list->setTap([this](const GXDynamicPtr& item, int) {
        if (item && _delegate) _delegate->navigateToDynamicDetail(item);
    });
    _list->tableView()->viewLoadMore()->setHidden(true);
    addSubview(_list);
}

DynamicFeedView::~DynamicFeedView() = default;

void DynamicFeedView::didMoveToSuperview() { setItems({}); }

void DynamicFeedView::setItems(const QList<GXDynamicPtr>& items) {
    _list->mutableRows() = items;
    _heights.clear();
}

void DynamicFeedView::appendItems(const QList<GXDynamicPtr>& items) { _list->mutableRows().append(items); }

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

void DynamicFeedView::layoutSubviews() { _list->setFrame(QRectF(QPointF(), frame().size())); }
