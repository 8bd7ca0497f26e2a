/*
 * Declares a table cell that lays recommended goods out as pages of a scroll view, 320 wide and
 * one view per item. The cell is itself a scroll view delegate, so the end of a drag or of a
 * deceleration reaches it directly, and its own delegate interface speaks of pages by number.
 */
#pragma once

#include "commerce/GoodsRecommendation.h"
#include "platform/ScrollViewDelegate.h"
#include "platform/TableViewCell.h"

#include <QList>

class GoodsTodayRecommendView;

namespace pf {
class ScrollView;
}

// Hears today's pager.
class GoodsTodayRecommondCellDelegate {
public:
    virtual ~GoodsTodayRecommondCellDelegate() = default;
    virtual void todayRecommendPageChanged(int page) = 0;
    virtual void todayRecommendTapped(int page) = 0;
};

// Today's recommended goods on the home: one page per goods item.
class GoodsTodayRecommondCell final : public pf::TableViewCell, public pf::ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr double kPageWidth = 320;
    static constexpr double kPagerHeight = 122;

    explicit GoodsTodayRecommondCell(const QString& reuseIdentifier = {});
    ~GoodsTodayRecommondCell() override;

    pf::ScrollView* scrollView() const { return _scrollView; }
    // The list is returned as a copy, but its pointers are still the cell's own page views.
    QList<GoodsTodayRecommendView*> viewArray() const { return _viewArray; }
    int currentIndex() const { return _currentIndex; }
    // Clamped to the pages; scrolls there at once.
    void setCurrentIndex(int index);
    const QList<commerce::GoodsRecommendation>& recommendArray() const { return _recommendArray; }
    void setRecommendArray(const QList<commerce::GoodsRecommendation>& list);
    // Not owned.
    GoodsTodayRecommondCellDelegate* delegate() const { return _delegate; }
    void setDelegate(GoodsTodayRecommondCellDelegate* delegate) { _delegate = delegate; }

    // A tap at x in the pager's content.
    void tapAt(double x);

    void scrollViewDidEndDecelerating(pf::ScrollView* scrollView) override;
    // With willDecelerate false the drag ends here; with true the scroll view goes on to
    // scrollViewDidEndDecelerating.
    void scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) override;

private:
    // Counts the built page views, not the entries of _recommendArray.
    int count() const { return int(_viewArray.size()); }

    pf::ScrollView* _scrollView = nullptr;
    QList<GoodsTodayRecommendView*> _viewArray;
    int _currentIndex = 0;
    QList<commerce::GoodsRecommendation> _recommendArray;
    GoodsTodayRecommondCellDelegate* _delegate = nullptr;
};
