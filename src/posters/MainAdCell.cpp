/*
 * Runs a paged carousel of posters with a dot for each page. refresh() rebuilds pages and dots
 * from the items, and from then on all three lists share one index. Scrolling, by finger or by
 * timer, comes back through scrollViewDidScroll(), which marks the dot of the nearest page and
 * asks the pages in view to download. The timer stops while a finger drags and starts afresh when
 * the drag ends.
 */
#include "posters/MainAdCell.h"

#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/ScrollView.h"
#include "posters/MainAdView.h"
#include "posters/PosterMetrics.h"

#include <cmath>

using namespace poster_metrics;

MainAdCell::MainAdCell(const QRectF& frame)
    : pf::View(frame),
      _ivDefault(new pf::ImageView(QRectF(QPointF(), frame.size()))),
      _scroll(new pf::ScrollView(QRectF(QPointF(), frame.size()))),
      _contailer(new pf::View()) {
    setBackgroundColor(Qt::transparent);
    _scroll->setPagingEnabled(true);
    _scroll->setBounces(false);
    _scroll->setShowsHorizontalScrollIndicator(false);
    _scroll->setScrollsToTop(false);
    _scroll->setBackgroundColor(Qt::transparent);
    _scroll->setDelegate(this);
    _contailer->setBackgroundColor(Qt::transparent);
    // The dot strip lies over the pages, so it must not take the touches meant for them.
    _contailer->setUserInteractionEnabled(false);
    addSubview(_ivDefault);
    addSubview(_scroll);
    addSubview(_contailer);
}

MainAdCell::~MainAdCell() {
    // Detached first, so that the scroll view cannot call into a cell that is being destroyed.
    _scroll->setDelegate(nullptr);
    clearRequest();
}

void MainAdCell::setArrItems(const MainAdList& items) {
    _arrItems = items;
    refresh();
}

// Reaches the pages that exist now; pages built later get the delegate in refresh().
void MainAdCell::setDelegate(MainAdDelegate* delegate) {
    _delegate = delegate;
    for (MainAdView* page : _arrView) page->setDelegate(delegate);
}

void MainAdCell::refresh() {
    for (MainAdView* page : _arrView) {
        // deleteLater() keeps the old page alive until control is back in the event loop, so its
        // download is cancelled here and not left to its destructor.
        page->clearRequest();
        page->removeFromSuperview();
        page->deleteLater();
    }
    _arrView.clear();
    for (pf::Button* dot : _arrDot) {
        dot->removeFromSuperview();
        dot->deleteLater();
    }
    _arrDot.clear();

    const double w = _scroll->frame().width();
    const double h = _scroll->frame().height();
    for (int i = 0; i < _arrItems.size(); ++i) {
        auto* page = new MainAdView(QRectF(w * i, 0, w, h));
        page->setNeedDefaultImage(true);
        page->setDefaultImage(_ivDefault->image());
        page->setDelegate(_delegate);
        // Manual mode and the default image have to be set before setItem(), which calls the
        // page's refresh(): otherwise each page would start its own download at once and miss the
        // placeholder.
        page->setIsManually(true);
        page->setItem(_arrItems.at(i));
        _scroll->addSubview(page);
        _arrView.append(page);
        // The first page is in view without any scrolling, so nothing else would ask for its
        // picture yet.
        if (i == 0) page->downloadIcon();

        auto* dot = new pf::Button();
        dot->setImage(pf::Image::named("com_ic_poster_paging_normal"), pf::Control::Normal);
        dot->setImage(pf::Image::named("com_ic_poster_paging_selected"), pf::Control::Selected);
        dot->setUserInteractionEnabled(false);
        dot->setSelected(i == 0);
        _contailer->addSubview(dot);
        _arrDot.append(dot);
    }
    _ivDefault->setHidden(!_arrItems.isEmpty());
    bringSubviewToFront(_contailer);
    startAnimating();
    // The dots have no frames yet and the content size is still that of the old items;
    // layoutSubviews() sets both.
    setNeedsLayout();
    layoutIfNeeded();
}

void MainAdCell::downloadIcons() {
    const QRectF visible(_scroll->contentOffset().x(), 0, _scroll->frame().width(),
                         _scroll->frame().height());
    for (MainAdView* page : _arrView) {
        // The page's frame is shrunk before the test. With pages 320 wide, page 1 spans 320 to 640
        // and shrinks to 350 to 610, so it starts loading once the offset passes 30.
        const QRectF inset =
            page->frame().adjusted(kInViewInsetX, kInViewInsetY, -kInViewInsetX, -kInViewInsetY);
        if (inset.intersects(visible)) page->downloadIcon();
    }
}

void MainAdCell::startAnimating() {
    // Cancelling first keeps a single timer however often this is called, and restarts the full
    // interval.
    stopAnimating();
    _timer = pf::Clock::shared().repeat(
        kCarouselIntervalMs, [this] { scrolling(); }, this);
}

void MainAdCell::stopAnimating() {
    if (_timer) pf::Clock::shared().cancel(_timer);
    _timer = 0;
}

void MainAdCell::scrolling() {
    const double width = _scroll->frame().width();
    const double x = _scroll->contentOffset().x();
    // With three pages of 320 the content is 960 wide: offsets 0 and 320 step on, while 640 is not
    // below 960 - 320 and goes back to 0.
    if (x < _scroll->contentSize().width() - width)
        _scroll->setContentOffset(QPointF(x + width, 0), true);
    else
        _scroll->setContentOffset(QPointF(0, 0), true);
}

void MainAdCell::rectifyScrollView() {
    const double width = _scroll->frame().width();
    if (width <= 0) return;
    // The small subtraction keeps rounding noise on an exact page boundary from counting as the
    // next page. At width 320, offset 320 gives page 1 and offset 330 gives page 2.
    const int page = int(std::ceil(_scroll->contentOffset().x() / width - 1e-9));
    // The outer qMax() gives 0 when the content is narrower than the view, as with no posters.
    const double x = qMax(0.0, qMin(page * width, _scroll->contentSize().width() - width));
    _scroll->setContentOffset(QPointF(x, 0), true);
    if (page >= 0 && page < _arrItems.size() && !_arrDot.isEmpty()) selectDot(page);
}

void MainAdCell::clearRequest() {
    for (MainAdView* page : _arrView) page->clearRequest();
    stopAnimating();
}

int MainAdCell::selectedDot() const {
    for (int i = 0; i < _arrDot.size(); ++i)
        if (_arrDot.at(i)->isSelected()) return i;
    return -1;
}

void MainAdCell::selectDot(int page) {
    for (int i = 0; i < _arrDot.size(); ++i) _arrDot.at(i)->setSelected(i == page);
}

void MainAdCell::layoutSubviews() {
    const QRectF b = bounds();
    _ivDefault->setFrame(b);
    _scroll->setFrame(b);
    const double w = _scroll->frame().width();
    const double h = _scroll->frame().height();
    for (int i = 0; i < _arrView.size(); ++i) _arrView.at(i)->setFrame(QRectF(w * i, 0, w, h));
    _contailer->setFrame(QRectF(b.x(), h - kDotStripHeight, w, kDotStripHeight));
    const int n = _arrDot.size();
    // n dots take up kDotPitch * n - kDotSize, as no gap follows the last one. Three dots need 25,
    // so in a width of 320 the first starts at 147.5.
    const double x0 = (w - (kDotPitch * n - kDotSize)) / 2;
    for (int k = 0; k < n; ++k)
        _arrDot.at(k)->setFrame(QRectF(x0 + kDotPitch * k, kDotY, kDotSize, kDotSize));
    _scroll->setContentSize(QSizeF(w * _arrItems.size(), h));
}

void MainAdCell::scrollViewDidScroll(pf::ScrollView* scrollView) {
    const double width = scrollView->frame().width();
    if (width > 0) {
        // Adding half a width picks the nearest page: at width 320, offset 159 is still page 0 and
        // offset 160 is page 1.
        const int page = int(std::floor((scrollView->contentOffset().x() + width / 2) / width));
        if (page >= 0 && page < _arrItems.size() && !_arrDot.isEmpty()) selectDot(page);
    }
    downloadIcons();
}

void MainAdCell::scrollViewWillBeginDragging(pf::ScrollView*) { stopAnimating(); }

void MainAdCell::scrollViewDidEndDragging(pf::ScrollView*, bool) { startAnimating(); }

void MainAdCell::didMoveToSuperview() {
    // Off the screen, neither the timer nor the downloads should run on; refresh() or
    // startAnimating() starts the timer again.
    if (!superview()) clearRequest();
}

#include "moc_MainAdCell.cpp"
