/*
 * Shows the recommendations side by side in a paging scroll view and reports page changes and taps
 * to the delegate. setRecommendArray builds one page view per item, and setCurrentIndex then moves
 * to a page. Scrolling by hand updates _currentIndex once the movement has ended, and a tap is
 * turned into a page number from its x position.
 */
#include "takeaway/shop/GoodsTodayRecommondCell.h"

#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "takeaway/shop/GoodsTodayRecommendView.h"

#include <QPointer>

namespace {
constexpr qint64 kTapHighlightMs = 200;
constexpr double kTapFadeSeconds = 0.25;
}  // namespace

GoodsTodayRecommondCell::GoodsTodayRecommondCell(const QString& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    _scrollView = new pf::ScrollView(QRectF(0, 0, kPageWidth, kPagerHeight));
    _scrollView->setPagingEnabled(true);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    _scrollView->setDelegate(this);
    // The action holds the cell weakly, so a tap arriving after the cell is gone does nothing.
    QPointer<GoodsTodayRecommondCell> self(this);
    auto* tap = new pf::TapGestureRecognizer();
    tap->addAction([self, tap](pf::GestureRecognizer*) {
        if (self) self->tapAt(tap->locationInView(self->_scrollView).x());
    });
    _scrollView->addGestureRecognizer(tap);
    contentView()->addSubview(_scrollView);
}

GoodsTodayRecommondCell::~GoodsTodayRecommondCell() {
    _delegate = nullptr;
    // Detached first, so the scroll view cannot call into a cell that is being destroyed.
    _scrollView->setDelegate(nullptr);
}

// Rebuilds all pages from the list, leaving _currentIndex and the scroll offset as they were;
// setCurrentIndex has to be called to place the pager within the new count.
void GoodsTodayRecommondCell::setRecommendArray(const QList<commerce::GoodsRecommendation>& list) {
    _recommendArray = list;
    for (GoodsTodayRecommendView* v : _viewArray) {
        v->removeFromSuperview();
        // Deletion waits for the event loop, so a page still handling an event is not destroyed
        // under it.
        v->deleteLater();
    }
    _viewArray.clear();
    _scrollView->setContentSize(QSizeF(list.size() * kPageWidth, kPagerHeight));
    for (qsizetype i = 0; i < list.size(); ++i) {
        auto* page = new GoodsTodayRecommendView(QRectF(i * kPageWidth, 0, kPageWidth, kPagerHeight));
        page->setProductItem(list[i]);
        _scrollView->addSubview(page);
        _viewArray << page;
    }
}

void GoodsTodayRecommondCell::setCurrentIndex(int index) {
    if (index < 0) index = 0;
    if (index >= count()) index = count() - 1;
    // Needed when count() is 0: the line above then gives -1, and this brings it back to 0.
    if (index < 0) index = 0;
    _currentIndex = index;
    _scrollView->setContentOffset(QPointF(index * kPageWidth, 0), false);
}

void GoodsTodayRecommondCell::tapAt(double x) {
    const int page = int(x / kPageWidth);
    // Negative x is tested by itself because the conversion rounds towards zero: a tap just left
    // of the content would otherwise count as page 0.
    if (x < 0 || page >= count()) return;
    if (_delegate) _delegate->todayRecommendTapped(page);
    GoodsTodayRecommendView* shown = _viewArray[page];
    shown->selectBgView();
    // A new list may delete the page during the 200 ms of highlight, so the timer checks a weak
    // pointer before using it.
    QPointer<GoodsTodayRecommendView> view(shown);
    pf::Clock::shared().schedule(
        kTapHighlightMs,
        [view] {
            if (!view) return;
            pf::Animation::transition(view, pf::Animation::Transition::Fade, kTapFadeSeconds, [] {});
            view->deselectBgView();
        },
        static_cast<const QObject*>(shown));
}

void GoodsTodayRecommondCell::scrollViewDidEndDecelerating(pf::ScrollView* scrollView) {
    const int page = int(scrollView->contentOffset().x() / kPageWidth);
    // A drag that falls back to the same page is not reported.
    if (page == _currentIndex) return;
    _currentIndex = page;
    if (_delegate) _delegate->todayRecommendPageChanged(page);
}

void GoodsTodayRecommondCell::scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) {
    // Without deceleration no second end call is expected, so the page is settled here; otherwise
    // scrollViewDidEndDecelerating does it later.
    if (!willDecelerate) scrollViewDidEndDecelerating(scrollView);
}

#include "moc_GoodsTodayRecommondCell.cpp"
