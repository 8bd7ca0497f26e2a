#pragma once

#include "headlines/GXCullingItem.h"
#include "platform/TableViewCell.h"

#include <QList>

class CullingClicking;
class CullingSquareView;

// A table row of curated tiles side by side, each as wide as its entry's width in quarters of the
// row (after the gap before it). Giving the row entries makes its tiles anew.
class CullingCell final : public pf::TableViewCell {
    Q_OBJECT
public:
    explicit CullingCell(const QString& reuseIdentifier = {});
    ~CullingCell() override;

    const QList<GXCullingItem>& arrItems() const { return _arrItems; }
    // Holds the entries, then refresh().
    void setArrItems(const QList<GXCullingItem>& items);
    CullingClicking* delegate() const { return _delegate; }
    // Also the delegate of every tile.
    void setDelegate(CullingClicking* delegate);
    double gap() const { return _gap; }
    void setGap(double gap);

    // Drops the tiles (cancelling their downloads) and makes one per entry.
    void refresh();
    // Cancels the tiles' downloads.
    void clearRequest();
    const QList<CullingSquareView*>& arrViews() const { return _arrViews; }

    void layoutSubviews() override;

private:
    QList<GXCullingItem> _arrItems;
    QList<CullingSquareView*> _arrViews;
    CullingClicking* _delegate = nullptr;
    double _gap = 0;
};
