#pragma once

#include "feeditems/GXDynamic.h"
#include "kit/GXPagedList.h"
#include "platform/View.h"

#include <QHash>
#include <QList>

#include <memory>

class DynamicAllViewDelegate;
class GXDCell;

// A feed list: the kit's paged list of feed items, one section per item, each row the cell its
// kind selects; taps go to the owner, which gives the list its loader. A pull-down loads the first
// page again in place of the items (the list's own placing); older pages follow the last item's
// time stamp. The friends' list and the list of events that concern the current user are two of
// these.
class DynamicFeedView : public pf::View {
    Q_OBJECT
public:
    explicit DynamicFeedView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~DynamicFeedView() override;

    using List = GXPagedList<GXDynamicPtr>;
    List* list() const { return _list; }
    GXPullRefreshTableView* dataTable() const { return _list->tableView(); }
    DynamicAllViewDelegate* delegate() const { return _delegate; }
    void setDelegate(DynamicAllViewDelegate* delegate) { _delegate = delegate; }

    const QList<GXDynamicPtr>& items() const { return _list->rows(); }
    void setItems(const QList<GXDynamicPtr>& items);
    void appendItems(const QList<GXDynamicPtr>& items);
    // The row height of an item, computed once per item while it is in the list.
    double rowHeight(const GXDynamicPtr& item);
    // Drops the computed height of an item (its picture arrived and may change it).
    void forgetHeight(const GXDynamic& item) { _heights.remove(&item); }
    // A new cell of the class the item's kind selects (a blank cell for the blank row).
    static pf::TableViewCell* makeCell(const GXDynamicPtr& item);

    void layoutSubviews() override;

protected:
    // Moving into or out of a superview starts an empty list: fill it after adding the view.
    void didMoveToSuperview() override;

private:
    // Heights of items replaced with a page are dropped once this many more than the rows are kept.
    static constexpr qsizetype kSpareHeights = 64;
    struct Height {
        std::weak_ptr<const GXDynamic> item;
        double height = 0;
    };
    List* _list;
    QHash<const GXDynamic*, Height> _heights;
    DynamicAllViewDelegate* _delegate = nullptr;
};
