/*
 * Builds a row of tiles from its entries and places them from left to right. New entries go
 * through refresh(), which replaces the tiles, and layoutSubviews() then gives them their real
 * widths.
 */
#include "headlines/CullingCell.h"

#include "headlines/CullingMetrics.h"
#include "headlines/CullingSquareView.h"
#include "kit/UIScreenExtend.h"
#include "platform/Screen.h"

using namespace culling_metrics;

CullingCell::CullingCell(const QString& reuseIdentifier)
    : pf::TableViewCell(pf::TableViewCell::Style::Default, reuseIdentifier) {
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
}

CullingCell::~CullingCell() { clearRequest(); }

void CullingCell::setArrItems(const QList<GXCullingItem>& items) {
    _arrItems = items;
    refresh();
}

void CullingCell::setDelegate(CullingClicking* delegate) {
    _delegate = delegate;
    for (CullingSquareView* tile : _arrViews) tile->setDelegate(delegate);
}

void CullingCell::setGap(double gap) {
    _gap = gap;
    setNeedsLayout();
}

void CullingCell::refresh() {
    for (CullingSquareView* tile : std::as_const(_arrViews)) {
        tile->clearRequest();
        tile->removeFromSuperview();
        // Deleted later, not here, so that a refresh set off by a tile's own tap does not destroy
        // the tile while its handler runs.
        tile->deleteLater();
    }
    _arrViews.clear();
    const double height = UIScreenExtend::isiPhone5Ratio() ? kPosterTallHeight : kPosterShortHeight;
    for (const GXCullingItem& item : std::as_const(_arrItems)) {
        // The starting size matters: setCullingitem() may show a cached picture at once, and
        // before the first layout the tile cuts it to this frame.
        auto* tile = new CullingSquareView(QRectF(0, 0, pf::Screen::kWidth, height));
        tile->setDelegate(_delegate);
        tile->setSource(item.source());
        tile->setCullingitem(item);
        _arrViews.append(tile);
        addSubview(tile);
    }
    setNeedsLayout();
}

void CullingCell::clearRequest() {
    for (CullingSquareView* tile : std::as_const(_arrViews)) tile->clearRequest();
}

void CullingCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    const QRectF b = bounds();
    // One gap before each quarter and one at the end are set aside. A row of 320 with a gap of 4
    // gives (320 - 20) / 4 = 75, so a first tile of width 2 spans 4 to 154 and the next starts at
    // 158.
    const double quarter = (b.width() - (kQuartersPerRow + 1) * _gap) / kQuartersPerRow;
    double right = 0;
    for (CullingSquareView* tile : std::as_const(_arrViews)) {
        const double x = right + _gap;
        const double width = quarter * tile->cullingitem().width;
        tile->setFrame(QRectF(x, 0, width, b.height()));
        right = x + width;
    }
}

#include "moc_CullingCell.cpp"
