/*
 * Splits the control's width evenly among its items and keeps track of the selected one. A press
 * does not select by itself: mousePressEvent passes the point to touchBegan, which finds the item
 * under it and tells the delegate. The look changes only when setItemSelect is called in answer.
 */
#include "kit/WQSegmentedControl.h"

#include "kit/WQSegmentedItem.h"

#include <QMouseEvent>

WQSegmentedControl::WQSegmentedControl(const QRectF& frame, QWidget* parent) : pf::View(frame, parent) {}

void WQSegmentedControl::segmentedWithItems(const QList<WQSegmentedItem*>& items) {
    _itemsArray.clear();
    for (WQSegmentedItem* item : items) {
        // A null entry ends the list; items after it are not taken.
        if (!item) break;
        _itemsArray.append(item);
    }
    if (_itemsArray.isEmpty()) return;
    const int n = _itemsArray.size();
    // The empty check above keeps n from being zero. A 320 wide control with 4 items gives w = 80
    // and lefts of 0, 80, 160 and 240.
    const double w = frame().width() / n, h = frame().height();
    for (int i = 0; i < n; ++i) {
        WQSegmentedItem* item = _itemsArray.at(i);
        item->setWidgetsFrame(QRectF(i * w, 0, w, h));
        item->setIndex(i);
        addSubview(item);
        item->showSelected(i == 0);
    }
    _currentSelectItem = _itemsArray.first();
}

void WQSegmentedControl::setItemSelect(WQSegmentedItem* item) {
    if (!item || !_itemsArray.contains(item) || item == _currentSelectItem) return;
    item->showSelected(true);
    if (_currentSelectItem) _currentSelectItem->showSelected(false);
    _currentSelectItem = item;
}

void WQSegmentedControl::didSegementedControlTouched(WQSegmentedControl* control, WQSegmentedItem* item) {
    if (_segDelegate) _segDelegate->didSegementedControlTouched(control, item);
}

void WQSegmentedControl::touchBegan(const QPointF& point) {
    for (WQSegmentedItem* item : std::as_const(_itemsArray)) {
        if (item->frame().contains(point)) {
            didSegementedControlTouched(this, item);
            return;
        }
    }
}

void WQSegmentedControl::mousePressEvent(QMouseEvent* event) {
    touchBegan(event->position());
    event->accept();
}

#include "moc_WQSegmentedControl.cpp"
