/*
 * Lays out one description line and a two-column grid of user cards. Unlike rows that refill fixed
 * views, setDynamicFollowMerged throws the old cards away and makes one for each user of the new
 * item, with the row itself as their delegate so that taps pass on to the row's own delegate.
 */
#include "feeditems/GXDCellFollowMerged.h"

#include "feeditems/FeedCellParts.h"
#include "feeditems/FollowMergedUserView.h"
#include "feeditems/GXDCellHeights.h"
#include "feeditems/GXHotButton.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

GXDCellFollowMerged::GXDCellFollowMerged(const QString& reuseIdentifier, QWidget* parent)
    : GXDCell(reuseIdentifier, parent), _labDesc(FeedCellParts::label(13, "686868")) {
    hotButton()->setHidden(true);
    // The user cards take the taps; the row itself shows no selection.
    setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    addSubview(_labDesc);
}

double GXDCellFollowMerged::heightForDynamicFollowMerged(const GXDynamicFollowMerged& item) {
    return GXDCellHeights::heightForMerged(int(item.arrUsers.size()));
}

void GXDCellFollowMerged::setDynamicFollowMerged(const std::shared_ptr<GXDynamicFollowMerged>& item) {
    for (auto* view : _views) {
        view->removeFromSuperview();
        // Deletion waits for the event loop, so a card that is still handling the tap that led
        // here isn't destroyed under its own code.
        view->deleteLater();
    }
    _views.clear();
    _item = item;
    if (_item) {
        fillHeader(*_item, false);
        _labDesc->setText(QStringLiteral("关注了并推荐了新朋友"));
        for (const auto& element : _item->arrUsers) {
            auto* view = new FollowMergedUserView();
            view->setUser(element);
            view->setDelegate(this);
            addSubview(view);
            _views.append(view);
        }
    }
    setNeedsLayout();
}

void GXDCellFollowMerged::layoutSubviews() {
    GXDCell::layoutSubviews();
    const QRectF box = viewbg()->frame();
    const double avatarBottom = ivFrame()->frame().bottom();
    vcnt()->setFrame(QRectF());
    _labDesc->setFrame(
        QRectF(box.x() + 10, avatarBottom + 10, box.width() - 20, pf::Font::lineHeight(_labDesc->font())));
    for (qsizetype i = 0; i < _views.size(); ++i) {
        // Even indexes go left, odd ones right, and each pair shares a row 45 further down, a
        // card's 40 plus a gap of 5. Card 3 thus sits 147 right of the first column and 45 below
        // the first row.
        const double x = box.x() + 10 + (i % 2 == 0 ? 0 : 142 + 5);
        _views[i]->setFrame(QRectF(x, _labDesc->frame().bottom() + 10 + double(i / 2) * 45, 142, 40));
    }
}

#include "moc_GXDCellFollowMerged.cpp"
