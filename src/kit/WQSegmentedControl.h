#pragma once

#include "platform/View.h"

#include <QList>

class WQSegmentedControl;
class WQSegmentedItem;

// What a segmented control tells its screen; the screen selects the item itself.
class WQSegmentedControlDelegate {
public:
    virtual ~WQSegmentedControlDelegate() = default;
    virtual void didSegementedControlTouched(WQSegmentedControl* control, WQSegmentedItem* item) {}
};

// Equal segments side by side; a touch is reported, the selection follows setItemSelect().
class WQSegmentedControl : public pf::View {
    Q_OBJECT
public:
    explicit WQSegmentedControl(const QRectF& frame = {}, QWidget* parent = nullptr);

    // Takes the items (the control adopts them); item 0 becomes the selected one.
    void segmentedWithItems(const QList<WQSegmentedItem*>& items);
    void setItemSelect(WQSegmentedItem* item);
    void didSegementedControlTouched(WQSegmentedControl* control, WQSegmentedItem* item);
    // A touch beginning at a point of the control.
    void touchBegan(const QPointF& point);

    QList<WQSegmentedItem*> itemsArray() const { return _itemsArray; }
    WQSegmentedItem* currentSelectItem() const { return _currentSelectItem; }
    // Not owned.
    WQSegmentedControlDelegate* segDelegate() const { return _segDelegate; }
    void setSegDelegate(WQSegmentedControlDelegate* delegate) { _segDelegate = delegate; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QList<WQSegmentedItem*> _itemsArray;
    WQSegmentedItem* _currentSelectItem = nullptr;
    WQSegmentedControlDelegate* _segDelegate = nullptr;
};
