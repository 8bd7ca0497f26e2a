/*
 * Shows posters as side-by-side pages in a scroll view, with one dot for each poster, and moves to
 * the next page on a timer. refresh() rebuilds tiles and dots from the held entries and
 * layoutSubviews() places them, so a poster, its tile and its dot share one index. Scroll
 * callbacks then pick the selected dot and fetch the pictures that have come into view. The timer
 * starts at the end of refresh(), pauses while a finger drags, and stops with the downloads once
 * the cell has no superview.
 */
#include "home/CullingAdCell.h"

#include "headlines/CullingMetrics.h"
#include "headlines/CullingSquareView.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"

#include <cmath>

CullingAdCell::CullingAdCell(const QString& reuseIdentifier)
    : pf::TableViewCell(pf::TableViewCell::Style::Default, reuseIdentifier),
      _ivDefault(new pf::ImageView()),
      _scroll(new pf::ScrollView()),
      _contailer(new pf::View()),
      _labTitle(new pf::Label()) {
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
    _ivDefault->setImage(pf::Image::named(culling_metrics::kDefaultPosterImage));
    _scroll->setPagingEnabled(true);
    _scroll->setBounces(false);
    _scroll->setShowsHorizontalScrollIndicator(false);
    _scroll->setScrollsToTop(false);
    _scroll->setBackgroundColor(Qt::transparent);
    _scroll->setDelegate(this);
    _contailer->setBackgroundColor(Qt::transparent);
    _labTitle->setBackgroundColor(Qt::transparent);
    _labTitle->setFont(pf::Font::systemFont(14));
    _labTitle->setTextColor(Qt::white);
    _labTitle->setShadowColor(Qt::black);
    _labTitle->setShadowOffset(QPointF(1, 1));
    _labTitle->setHidden(true);
    _contailer->addSubview(_labTitle);
    contentView()->addSubview(_ivDefault);
    contentView()->addSubview(_scroll);
    // Added after the scroll view, so the dots lie over the posters.
    contentView()->addSubview(_contailer);
}

CullingAdCell::~CullingAdCell() {
    // The scroll view holds a plain pointer to this cell and is torn down after this body has run,
    // so the link is cut first.
    _scroll->setDelegate(nullptr);
    clearRequest();
}

void CullingAdCell::setArrItems(const QList<GXCullingItem>& items) {
    _arrItems = items;
    refresh();
}

void CullingAdCell::setDelegate(CullingClicking* delegate) {
    _delegate = delegate;
    // Reaches only the tiles that exist now; refresh() hands the stored delegate to later ones.
    for (CullingSquareView* tile : std::as_const(_arrView)) tile->setDelegate(delegate);
}

// Runs layout twice: once to learn the strip's size before any tile exists, and once more to place
// the new tiles and dots.
void CullingAdCell::refresh() {
    for (CullingSquareView* tile : std::as_const(_arrView)) {
        // deleteLater() keeps the tile alive until the event loop runs again, so its download has
        // to be cancelled here.
        tile->clearRequest();
        tile->removeFromSuperview();
        tile->deleteLater();
    }
    _arrView.clear();
    for (pf::Button* dot : std::as_const(_arrDot)) {
        dot->removeFromSuperview();
        dot->deleteLater();
    }
    _arrDot.clear();
    setNeedsLayout();
    layoutIfNeeded();  // the strip's size places the tiles
    const double w = _scroll->frame().width();
    const double h = _scroll->frame().height();
    for (int i = 0; i < _arrItems.size(); ++i) {
        auto* tile = new CullingSquareView(QRectF(w * i, 0, w, h));
        tile->setNeedDefaultImage(true);
        tile->setIsManually(true);
        tile->setSource(QStringLiteral("1"));
        tile->setDelegate(_delegate);
        tile->setCullingitem(_arrItems.at(i));
        _scroll->addSubview(tile);
        _arrView.append(tile);
        // Only the first page is in view now; the others wait for downloadIcons() as the strip
        // scrolls.
        if (i == 0) tile->downloadIcon();

        auto* dot = new pf::Button();
        dot->setImage(pf::Image::named(QStringLiteral("circle_ic_dot_normal")), pf::Control::Normal);
        dot->setImage(pf::Image::named(QStringLiteral("circle_ic_dot_selected")), pf::Control::Selected);
        dot->setUserInteractionEnabled(false);
        _contailer->addSubview(dot);
        _arrDot.append(dot);
    }
    _ivDefault->setHidden(!_arrItems.isEmpty());
    _scroll->setContentOffset(QPointF(), false);
    // Called directly because the new dots start unselected, and an offset that was already zero
    // need not cause a scroll callback.
    selectPage(0);
    setNeedsLayout();
    layoutIfNeeded();
    startTimer();
}

// The insets make a tile count only once a real part of it shows. With a strip 310 wide, tile 1
// spans 310 to 620 and its inset 340 to 590, so its fetch starts when the offset passes 30.
void CullingAdCell::downloadIcons() {
    const QRectF visible(_scroll->contentOffset(), _scroll->frame().size());
    for (CullingSquareView* tile : std::as_const(_arrView)) {
        const QRectF inset =
            tile->frame().adjusted(kVisibleInsetX, kVisibleInsetY, -kVisibleInsetX, -kVisibleInsetY);
        if (inset.intersects(visible)) tile->downloadIcon();
    }
}

void CullingAdCell::scrolling() {
    const double width = _scroll->frame().width();
    const double x = _scroll->contentOffset().x();
    // With three pages of 310 the content is 930 wide: from offset 310, 620 is below 929.5 and the
    // strip moves on; from 620, 930 is not, so it returns to 0. The half point absorbs rounding in
    // the offset.
    if (width > 0 && x + width < _scroll->contentSize().width() - 0.5)
        _scroll->setContentOffset(QPointF(x + width, 0), true);
    else
        _scroll->setContentOffset(QPointF(0, 0), true);
}

void CullingAdCell::startTimer() {
    // Cancelling first keeps a single timer however often this is called, and makes the next step
    // wait a full interval.
    stopTimer();
    _timer = pf::Clock::shared().repeat(
        kStepMs, [this] { scrolling(); }, this);
}

void CullingAdCell::stopTimer() {
    if (_timer) pf::Clock::shared().cancel(_timer);
    // Zero means no timer; isTimerRunning() relies on it.
    _timer = 0;
}

void CullingAdCell::clearRequest() {
    for (CullingSquareView* tile : std::as_const(_arrView)) tile->clearRequest();
    stopTimer();
}

int CullingAdCell::selectedPage() const {
    for (int i = 0; i < _arrDot.size(); ++i)
        if (_arrDot.at(i)->isSelected()) return i;
    return -1;
}

void CullingAdCell::selectPage(int page) {
    // A page outside the list, as when there are no entries, selects no dot and leaves the title
    // text as it was.
    for (int i = 0; i < _arrDot.size(); ++i) _arrDot.at(i)->setSelected(i == page);
    if (page >= 0 && page < _arrItems.size()) _labTitle->setText(_arrItems.at(page).title);
}

void CullingAdCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    const QRectF b = contentView()->bounds();
    const QRectF strip(kSideInset, 0, qMax(0.0, b.width() - 2 * kSideInset), b.height());
    _ivDefault->setFrame(strip);
    _scroll->setFrame(strip);
    const double w = strip.width();
    const double h = strip.height();
    for (int i = 0; i < _arrView.size(); ++i) _arrView.at(i)->setFrame(QRectF(w * i, 0, w, h));
    _scroll->setContentSize(QSizeF(w * _arrView.size(), h));
    _contailer->setFrame(QRectF(strip.x(), h - kStripHeight, w, kStripHeight));
    const int n = _arrDot.size();
    // The last dot ends 10 pt before the right edge.
    const double firstX = w - kDotsRightInset - kDotSize - kDotPitch * (n - 1);
    // With w 310 and three dots, firstX is 310 - 10 - 10 - 38 = 252, so the dots start at 252, 271
    // and 290 and the last ends at 300.
    for (int i = 0; i < n; ++i)
        _arrDot.at(i)->setFrame(QRectF(firstX + kDotPitch * i, kDotY, kDotSize, kDotSize));
    _labTitle->setFrame(QRectF(kDotsRightInset, 0, qMax(0.0, firstX - 2 * kDotsRightInset), kStripHeight));
}

void CullingAdCell::scrollViewDidScroll(pf::ScrollView* scrollView) {
    const double width = scrollView->frame().width();
    // Adding half a page rounds to the nearest one: at width 310, offset 154 gives page 0 and
    // offset 155 gives page 1. The width test avoids a division by zero before the first layout.
    if (width > 0) selectPage(int(std::floor((scrollView->contentOffset().x() + width / 2) / width)));
    downloadIcons();
}

void CullingAdCell::scrollViewWillBeginDragging(pf::ScrollView*) { stopTimer(); }

void CullingAdCell::scrollViewDidEndDragging(pf::ScrollView*, bool) { startTimer(); }

void CullingAdCell::didMoveToSuperview() {
    pf::TableViewCell::didMoveToSuperview();
    if (!superview()) clearRequest();
}

#include "moc_CullingAdCell.cpp"
