/*
 * Shows several circles in one row as a grid of cards under a description. The cards are rebuilt
 * for each item set, and their order in the list alone decides their place in the grid. Layout
 * reads that list, so it is requested after the rebuild.
 */
#include "feeditems/GXDCellCircleMerged.h"

#include "feeditems/CircleJoinMergedView.h"
#include "feeditems/FeedCellParts.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXHotButton.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

GXDCellCircleMerged::GXDCellCircleMerged(const QString& reuseIdentifier, QWidget* parent)
    : GXDCell(reuseIdentifier, parent), _labDesc(FeedCellParts::label(13, "686868")) {
    hotButton()->setHidden(true);
    addSubview(_labDesc);
}

double GXDCellCircleMerged::heightForDynamicCircleMerged(const GXDynamicCircleJoinMerged& item) {
    return GXDCellHeights::heightForMerged(int(item.arrCircles.size()));
}

void GXDCellCircleMerged::setDynamicCircleMerged(const std::shared_ptr<GXDynamicCircleJoinMerged>& item) {
    // Old cards are taken out of the row at once because deleteLater destroys them only later,
    // from the event loop; until then they would still show among the new ones.
    for (auto* view : _views) {
        view->removeFromSuperview();
        view->deleteLater();
    }
    _views.clear();
    _item = item;
    if (_item) {
        fillHeader(*_item, false);
        _labDesc->setText(_item->strDesc());
        for (const auto& element : _item->arrCircles) {
            auto* view = new CircleJoinMergedView();
            view->setCircle(element);
            view->setDelegate(this);
            addSubview(view);
            _views.append(view);
        }
    }
    setNeedsLayout();
}

void GXDCellCircleMerged::layoutSubviews() {
    GXDCell::layoutSubviews();
    const QRectF box = viewbg()->frame();
    const double avatarBottom = ivFrame()->frame().bottom();
    _labDesc->setFrame(
        QRectF(box.x() + 10, avatarBottom + 10, box.width() - 20, pf::Font::lineHeight(_labDesc->font())));
    for (qsizetype i = 0; i < _views.size(); ++i) {
        // Even indexes go left and odd ones right, 5 apart. With the box at x 5, card 3 gets x
        // 162, and the integer division 3 / 2 puts it in the second line, 45 below the first.
        const double x = box.x() + 10 + (i % 2 == 0 ? 0 : 142 + 5);
        _views[i]->setFrame(QRectF(x, _labDesc->frame().bottom() + 10 + double(i / 2) * 45, 142, 40));
    }
}

#include "moc_GXDCellCircleMerged.cpp"
