/*
 * Runs the two loading cycles of a table: the refresh by pulling down and the loading of more rows
 * at the bottom. Scroll events come in through the table's delegate; depending on position and
 * flags they raise _loadingLatest or _loadingMore, and the delegate is then told to load. The flag
 * goes up before that call, so a delegate that finishes inside it finds a load to end.
 * pullRefreshTableViewDidFinishedLoading() lowers the flags and reloads the rows. Because a
 * delegate may destroy the view while it is being told, several paths check a QPointer before
 * touching members again.
 */
#include "kit/GXPullRefreshTableView.h"

#include "kit/GXCell.h"
#include "kit/GXManualLoadMoreView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "kit/GXTipView.h"
#include "kit/RefreshTableHeaderView.h"
#include "kit/ScreenMetrics.h"
#include "kit/UIScrollViewExtend.h"
#include "platform/Button.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"

using namespace ScreenMetrics;

// The table keeps room for the load-more footer below its rows when a screen placed it there, also
// when the table works out its content size again.
class GXPullRefreshTableView::Table final : public pf::TableView {
public:
    using pf::TableView::TableView;
    // The table reports the height of its rows alone; the extra is added on the way to the base.
    // With rows of 500 and an extra of 40 the content becomes 540, while rowsHeight() still
    // answers 500.
    void setContentSize(const QSizeF& size) override {
        _rowsHeight = size.height();
        pf::TableView::setContentSize(QSizeF(size.width(), size.height() + _extra));
    }
    double rowsHeight() const { return _rowsHeight; }
    void setExtraHeight(double extra) {
        _extra = extra;
        // Calls the base directly: through the override, the sum would be recorded as the rows'
        // height and the extra counted twice.
        pf::TableView::setContentSize(QSizeF(contentSize().width(), _rowsHeight + _extra));
    }

private:
    double _rowsHeight = 0;
    double _extra = 0;
};

GXPullRefreshTableView::GXPullRefreshTableView(const QRectF& frame, pf::TableView::Style style,
                                               QWidget* parent)
    : pf::View(frame, parent) {
    const double w = frame.width(), h = frame.height();
    setBackgroundColor(Qt::transparent);

    _table = new Table(QRectF(0, 0, w, h), style);
    _table->setSeparatorStyle(pf::TableView::SeparatorStyle::None);
    _table->setBackgroundColor(Qt::transparent);
    _table->setBounces(true);
    addSubview(_table);

    // One full table height above the content, so the header shows only while the table is dragged
    // down past its top.
    _viewPullDown = new RefreshTableHeaderView(QRectF(0, -h, w, h));
    _viewPullDown->setDelegate(this);
    _table->addSubview(_viewPullDown);

    QPointer<GXPullRefreshTableView> self(this);
    // The footer starts without a parent, so its tap handler holds a guarded pointer to the list
    // instead of relying on the list outliving it.
    _viewLoadMore = new GXManualLoadMoreView(QRectF(0, h, w, kLoadMoreHeight), [self](GXManualLoadMoreView*) {
        if (self) self->loadMoreClicked();
    });

    pf::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(pf::Reachability::kChangedNotification),
        [this](const pf::Notification&) { netWorkStateChanged(); });

    resetLoadMoreStyle();
    _table->reloadData();
    relayViewLoadMore();
}

GXPullRefreshTableView::~GXPullRefreshTableView() {
    // The observer's lambda holds a plain this, so it has to be gone before the object is.
    pf::NotificationCenter::defaultCenter().removeObserver(static_cast<QObject*>(this));
    _viewPullDown->setDelegate(nullptr);
    _table->setDataSource(nullptr);
    _table->setDelegate(nullptr);
    // A footer that sits in a view belongs to its parent; only a detached one is deleted here.
    if (_viewLoadMore && !_viewLoadMore->parent()) delete _viewLoadMore.data();
}

pf::TableView* GXPullRefreshTableView::table() const { return _table; }

void GXPullRefreshTableView::setViewLoadMore(GXManualLoadMoreView* view) {
    // Without this test, setting the same detached footer again would delete it and then store the
    // dead pointer.
    if (view == _viewLoadMore) return;
    if (_viewLoadMore && !_viewLoadMore->parent()) delete _viewLoadMore.data();
    _viewLoadMore = view;
}

void GXPullRefreshTableView::setDelegate(GXPullRefreshTableViewDelegate* delegate) {
    _delegate = delegate;
    _table->setDataSource(delegate);
    _table->setDelegate(delegate);
}

// Also switches off the header's share of the scroll handling. A refresh already under way keeps
// its flag and its safety finish.
void GXPullRefreshTableView::setPullDownEnabled(bool enabled) {
    _pullDownEnabled = enabled;
    _viewPullDown->setHidden(!enabled);
}

void GXPullRefreshTableView::setLoadMoreEnabled(bool enabled) {
    _loadMoreEnabled = enabled;
    resetLoadMoreStyle();
}

void GXPullRefreshTableView::setLoadingLatest(bool loading) {
    _loadingLatest = loading;
    if (_viewLoadMore) _viewLoadMore->setHidden(loading);
}

bool GXPullRefreshTableView::isSafetyFinishScheduled() const {
    return _safetyFinish != 0 && pf::Clock::shared().isScheduled(_safetyFinish);
}

void GXPullRefreshTableView::layoutSubviews() { _table->setFrame(QRectF(QPointF(), bounds().size())); }

void GXPullRefreshTableView::netWorkStateChanged() { resetLoadMoreStyle(); }

// Back to automatic loading: the footer leaves the table and the room kept for it is given up.
void GXPullRefreshTableView::resetLoadMoreStyle() {
    _autoLoadMore = true;
    if (_viewLoadMore && _viewLoadMore->superview()) {
        _viewLoadMore->removeFromSuperview();
        _table->setExtraHeight(0);
    }
}

void GXPullRefreshTableView::loadMoreClicked() {
    if (!_viewLoadMore || !_viewLoadMore->button()->isEnabled()) return;
    if (pf::Reachability::shared().statusForHostName(QString::fromLatin1(kReachabilityProbeHost)) ==
        pf::Reachability::NetworkStatus::NotReachable) {
        GXTipView::tipNetworkFail();
        return;
    }
    if (!_delegate) return;
    // Both values are saved because a tap can come during an automatic load. If the delegate then
    // answers false, _loadingMore returns to true and that load still counts as running.
    const bool wasLoadingMore = _loadingMore;
    const int footerState = _viewLoadMore->state();
    _loadingMore = true;
    _viewLoadMore->setState(GXManualLoadMoreView::Loading);
    QPointer<GXPullRefreshTableView> self(this);
    // On true nothing more is touched, since the load may already have finished or the view be
    // gone. On false the view must still exist for the old state to be put back.
    if (_delegate->pullRefreshTableViewDidManualLoadClicked(this) || !self) return;
    // The screen does not load on a tap: the tap changes nothing.
    _loadingMore = wasLoadingMore;
    if (_viewLoadMore) _viewLoadMore->setState(footerState);
}

// The reset takes the footer out first, so relayViewLoadMore() finds one to place only if it was
// added again while reloadData() ran.
void GXPullRefreshTableView::reloadTableViewData() {
    resetLoadMoreStyle();
    _table->reloadData();
    relayViewLoadMore();
}

void GXPullRefreshTableView::relayViewLoadMore() {
    if (!_viewLoadMore || !_viewLoadMore->superview()) return;
    QRectF f = _viewLoadMore->frame();
    // Measured from the rows and not from the content size, which may already include the footer.
    // Rows of 500 and a footer of 40 give top 500 and content 540, however often this runs.
    f.moveTop(_table->rowsHeight());
    _viewLoadMore->setFrame(f);
    _table->setExtraHeight(f.height());
}

void GXPullRefreshTableView::pullRefreshTableViewDidFinishedLoading() {
    // The two loads are checked separately, as both can be under way; one call ends both. The rows
    // are reloaded even when neither was.
    if (_loadingLatest) finishPullingDown();
    if (_loadingMore) {
        if (_viewLoadMore) _viewLoadMore->setState(GXManualLoadMoreView::Normal);
        finishPullingUp();
    }
    reloadTableViewData();
}

void GXPullRefreshTableView::cancelSafetyFinish() {
    if (_safetyFinish) pf::Clock::shared().cancel(_safetyFinish);
    _safetyFinish = 0;
}

void GXPullRefreshTableView::finishPullingDown() {
    // Cancelled first, so that a timer left from this refresh cannot cut a later one short.
    cancelSafetyFinish();
    _loadingLatest = false;
    _viewPullDown->refreshScrollViewDataSourceDidFinishedLoading(_table);
}

void GXPullRefreshTableView::finishPullingUp() {
    _loadingMore = false;
    _table->setContentInset(pf::EdgeInsets());
}

// ---- scroll events

void GXPullRefreshTableView::tableDidScroll() {
    if (_pullDownEnabled) _viewPullDown->refreshScrollViewDidScroll(_table);
    // Scroll events keep coming while the table rests at its end; _loadingMore lets only the first
    // of them start a load. It stays set until finishPullingUp(), unless the delegate answers
    // false.
    if (_loadMoreEnabled && _autoLoadMore && !_loadingMore && UIScrollViewExtend::isAtBottom(_table) &&
        _delegate) {
        _loadingMore = true;
        QPointer<GXPullRefreshTableView> self(this);
        if (!_delegate->pullRefreshTableViewDidTriggerUpRefresh(this)) {
            if (!self) return;
            _loadingMore = false;
        }
        if (!self) return;
    }
    if (_delegate) _delegate->pullRefreshTableViewDidScroll(_table);
}

void GXPullRefreshTableView::tableWillEndDragging() {
    if (_delegate) _delegate->pullRefreshTableViewWillEndDragging(_table);
}

void GXPullRefreshTableView::tableDidEndDragging(bool willDecelerate) {
    QPointer<GXPullRefreshTableView> self(this);
    if (_pullDownEnabled) {
        pf::Animation::transition(_viewPullDown, pf::Animation::Transition::Fade, kRefreshFadeDuration,
                                  [] {});
        // The header only says whether the pull went far enough; the list is told from here.
        if (_viewPullDown->beginRefreshIfPulled(_table, _loadingLatest)) startPullDown();
        // startPullDown() calls the delegate, which may have destroyed this view.
        if (!self) return;
    }
    if (_delegate) _delegate->pullRefreshTableViewDidEndDragging(_table, willDecelerate);
}

void GXPullRefreshTableView::tableDidEndScrollingAnimation() {
    if (_delegate) _delegate->pullRefreshTableViewDidEndScrollingAnimation(_table);
}

// ---- answers to the header

void GXPullRefreshTableView::refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView*) { startPullDown(); }

void GXPullRefreshTableView::startPullDown() {
    _loadingLatest = true;
    // A refresh that the screen never finishes ends by itself; finishing cancels this.
    cancelSafetyFinish();
    // Scheduled before the delegate is told, so a delegate that finishes at once also cancels this
    // timer.
    _safetyFinish = pf::Clock::shared().schedule(
        qint64(kPullDownSafetyFinishSeconds * 1000),
        [this] {
            // The timer has fired, so its id is dropped before finishPullingDown() would try to
            // cancel it.
            _safetyFinish = 0;
            finishPullingDown();
        },
        this);
    if (_delegate) _delegate->pullRefreshTableViewDidTriggerDownRefresh(this);
}

bool GXPullRefreshTableView::refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView*) {
    return _loadingLatest;
}

std::optional<QDateTime> GXPullRefreshTableView::refreshTableHeaderDataSourceLastUpdated(
    RefreshTableHeaderView*) {
    // No load time is kept; the answer is the wall clock at the moment of asking.
    return QDateTime::fromMSecsSinceEpoch(pf::Clock::shared().wallTime());
}

#include "moc_GXPullRefreshTableView.cpp"
