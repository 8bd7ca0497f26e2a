/*
 * Shows either a circle's description and card or a centred notice in their place. Setting an item
 * chooses between the two by visibility alone, while layout places all three views regardless. A
 * tap on the card comes back to this cell as its delegate and is passed on to the cell's own
 * delegate.
 */
#include "feeditems/GXDCellCircle.h"

#include "feeditems/CircleJoinMergedView.h"
#include "feeditems/FeedCellParts.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXHotButton.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

GXDCellCircle::GXDCellCircle(const QString& reuseIdentifier, QWidget* parent)
    : GXDCell(reuseIdentifier, parent),
      _labDesc(FeedCellParts::label(13, "545b5e")),
      _mergedView(new CircleJoinMergedView()),
      _labShield(FeedCellParts::label(16, "545b5e")) {
    _labShield->setTextAlignment(pf::TextAlignment::Center);
    _labShield->setText(QStringLiteral("该%1已被管理员屏蔽").arg(QStringLiteral("圈子")));
    _labShield->setHidden(true);
    _mergedView->setDelegate(this);
    vcnt()->setHidden(true);
    addSubview(_labDesc);
    addSubview(_mergedView);
    addSubview(_labShield);
}

double GXDCellCircle::heightForDynamicCircle(const GXDynamicCircle& item) {
    return GXDCellHeights::heightForDynamicCircle(item);
}

void GXDCellCircle::setDynamicCircle(const std::shared_ptr<GXDynamicCircle>& item) {
    _item = item;
    if (_item) {
        fillHeader(*_item);
        hotButton()->setHidden(true);
        // An empty id is what marks a circle as blocked. The hidden flags are set both ways on
        // each fill, because a reused row may have shown the other form before.
        const bool blocked = _item->circle.circleid.isEmpty();
        _labShield->setHidden(!blocked);
        _labDesc->setHidden(blocked);
        _mergedView->setHidden(blocked);
        _labDesc->setText(_item->strDesc());
        _mergedView->setCircle(_item->circle);
    }
    setNeedsLayout();
}

void GXDCellCircle::didClickCircle(const GXCircle& circle) {
    // The delegate may be null: the base clears it when the row leaves its superview.
    if (delegate()) delegate()->didClickCircle(circle);
}

void GXDCellCircle::layoutSubviews() {
    GXDCell::layoutSubviews();
    const QRectF box = viewbg()->frame();
    const double lh = pf::Font::lineHeight(_labDesc->font());
    // The label is as wide as its measured text, so a new text needs a new layout pass, which
    // setDynamicCircle requests.
    _labDesc->setFrame(QRectF(box.x() + 10, ivFrame()->frame().bottom() + 10,
                              pf::Font::widthOfText(_labDesc->text(), _labDesc->font()), lh));
    _mergedView->setFrame(QRectF(box.x() + 10, _labDesc->frame().bottom() + 10, 142, 40));
    _labShield->setFrame(QRectF(box.x(), ivUserHead()->frame().bottom() + 10, box.width(), 22));
}

#include "moc_GXDCellCircle.cpp"
