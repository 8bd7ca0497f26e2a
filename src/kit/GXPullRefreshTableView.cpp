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
    void setContentSize(const QSizeF& size) override {
        _rowsHeight = size.height();
        pf::TableView::setContentSize(QSizeF(size.width(), size.height() + _extra));
    }
    double rowsHeight() const { return _rowsHeight; }
    void setExtraHeight(double extra) {
        _extra = extra;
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
    _table->setDataSource(this);
    _table->setDelegate(this);
    addSubview(_table);

    _viewPullDown = new RefreshTableHeaderView(QRectF(0, -h, w, h));
    _viewPullDown->setDelegate(this);
    _table->addSubview(_viewPullDown);

    QPointer<GXPullRefreshTableView> self(this);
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
    pf::NotificationCenter::defaultCenter().removeObserver(static_cast<QObject*>(this));
    _viewPullDown->setDelegate(nullptr);
    _table->setDataSource(nullptr);
    _table->setDelegate(nullptr);
    if (_viewLoadMore && !_viewLoadMore->parent()) delete _viewLoadMore.data();
}

pf::TableView* GXPullRefreshTableView::table() const { return _table; }

void GXPullRefreshTableView::setViewLoadMore(GXManualLoadMoreView* view) {
    if (view == _viewLoadMore) return;
    if (_viewLoadMore && !_viewLoadMore->parent()) delete _viewLoadMore.data();
    _viewLoadMore = view;
}

void GXPullRefreshTableView::setDelegate(GXPullRefreshTableViewDelegate* delegate) { _delegate = delegate; }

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
    const bool wasLoadingMore = _loadingMore;
    const int footerState = _viewLoadMore->state();
    _loadingMore = true;
    _viewLoadMore->setState(GXManualLoadMoreView::Loading);
    QPointer<GXPullRefreshTableView> self(this);
    if (_delegate->pullRefreshTableViewDidManualLoadClicked(this) || !self) return;
    // The screen does not load on a tap: the tap changes nothing.
    _loadingMore = wasLoadingMore;
    if (_viewLoadMore) _viewLoadMore->setState(footerState);
}

void GXPullRefreshTableView::reloadTableViewData() {
    resetLoadMoreStyle();
    _table->reloadData();
    relayViewLoadMore();
}

void GXPullRefreshTableView::relayViewLoadMore() {
    if (!_viewLoadMore || !_viewLoadMore->superview()) return;
    QRectF f = _viewLoadMore->frame();
    f.moveTop(_table->rowsHeight());
    _viewLoadMore->setFrame(f);
    _table->setExtraHeight(f.height());
}

void GXPullRefreshTableView::pullRefreshTableViewDidFinishedLoading() {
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
    cancelSafetyFinish();
    _loadingLatest = false;
    _viewPullDown->refreshScrollViewDataSourceDidFinishedLoading(_table);
}

void GXPullRefreshTableView::finishPullingUp() {
    _loadingMore = false;
    _table->setContentInset(pf::EdgeInsets());
}

// ---- scroll events

void GXPullRefreshTableView::scrollViewDidScroll(pf::ScrollView* scrollView) {
    if (scrollView != _table) return;
    if (_pullDownEnabled) _viewPullDown->refreshScrollViewDidScroll(_table);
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

void GXPullRefreshTableView::scrollViewWillEndDragging(pf::ScrollView* scrollView, QPointF, QPointF*) {
    if (scrollView != _table) return;
    if (_delegate) _delegate->pullRefreshTableViewWillEndDragging(_table);
}

void GXPullRefreshTableView::scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) {
    if (scrollView != _table) return;
    QPointer<GXPullRefreshTableView> self(this);
    if (_pullDownEnabled) {
        pf::Animation::transition(_viewPullDown, pf::Animation::Transition::Fade, kRefreshFadeDuration,
                                  [] {});
        // The header only says whether the pull went far enough; the list is told from here.
        if (_viewPullDown->beginRefreshIfPulled(_table, _loadingLatest)) startPullDown();
        if (!self) return;
    }
    if (_delegate) _delegate->pullRefreshTableViewDidEndDragging(_table, willDecelerate);
}

void GXPullRefreshTableView::scrollViewDidEndScrollingAnimation(pf::ScrollView* scrollView) {
    if (_delegate) _delegate->pullRefreshTableViewDidEndScrollingAnimation(scrollView);
}

// ---- answers to the header

void GXPullRefreshTableView::refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView*) { startPullDown(); }

void GXPullRefreshTableView::startPullDown() {
    _loadingLatest = true;
    // A refresh that the screen never finishes ends by itself; finishing cancels this.
    cancelSafetyFinish();
    _safetyFinish = pf::Clock::shared().schedule(
        qint64(kPullDownSafetyFinishSeconds * 1000),
        [this] {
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
    return QDateTime::fromMSecsSinceEpoch(pf::Clock::shared().wallTime());
}

// ---- table questions

GXPullRefreshTableViewDelegate& GXPullRefreshTableView::screen() const {
    // Without a screen the list answers with the delegate interface's own defaults.
    static GXPullRefreshTableViewDelegate noScreen;
    return _delegate ? *_delegate : noScreen;
}

int GXPullRefreshTableView::numberOfSections(pf::TableView* t) { return screen().numberOfSections(t); }

int GXPullRefreshTableView::numberOfRows(pf::TableView* t, int section) {
    return screen().numberOfRows(t, section);
}

pf::TableViewCell* GXPullRefreshTableView::cellForRow(pf::TableView* t, const pf::IndexPath& ip) {
    return screen().cellForRow(t, ip);
}

QString GXPullRefreshTableView::titleForHeader(pf::TableView* t, int section) {
    return screen().titleForHeader(t, section);
}

QString GXPullRefreshTableView::titleForFooter(pf::TableView* t, int section) {
    return screen().titleForFooter(t, section);
}

bool GXPullRefreshTableView::canEditRow(pf::TableView* t, const pf::IndexPath& ip) {
    return screen().canEditRow(t, ip);
}

pf::TableViewDataSource::EditingStyle GXPullRefreshTableView::editingStyleForRow(pf::TableView* t,
                                                                                 const pf::IndexPath& ip) {
    return screen().editingStyleForRow(t, ip);
}

void GXPullRefreshTableView::commitEditingStyle(pf::TableView* t, EditingStyle style,
                                                const pf::IndexPath& ip) {
    screen().commitEditingStyle(t, style, ip);
}

bool GXPullRefreshTableView::canMoveRow(pf::TableView* t, const pf::IndexPath& ip) {
    return screen().canMoveRow(t, ip);
}

double GXPullRefreshTableView::heightForRow(pf::TableView* t, const pf::IndexPath& ip) {
    return screen().heightForRow(t, ip);
}

double GXPullRefreshTableView::heightForHeader(pf::TableView* t, int section) {
    return screen().heightForHeader(t, section);
}

double GXPullRefreshTableView::heightForFooter(pf::TableView* t, int section) {
    return screen().heightForFooter(t, section);
}

pf::View* GXPullRefreshTableView::viewForHeader(pf::TableView* t, int section) {
    return screen().viewForHeader(t, section);
}

pf::View* GXPullRefreshTableView::viewForFooter(pf::TableView* t, int section) {
    return screen().viewForFooter(t, section);
}

void GXPullRefreshTableView::willDisplayCell(pf::TableView* t, pf::TableViewCell* cell,
                                             const pf::IndexPath& ip) {
    screen().willDisplayCell(t, cell, ip);
}

void GXPullRefreshTableView::didEndDisplayingCell(pf::TableView* t, pf::TableViewCell* cell,
                                                  const pf::IndexPath& ip) {
    screen().didEndDisplayingCell(t, cell, ip);
}

bool GXPullRefreshTableView::shouldHighlightRow(pf::TableView* t, const pf::IndexPath& ip) {
    return screen().shouldHighlightRow(t, ip);
}

std::optional<pf::IndexPath> GXPullRefreshTableView::willSelectRow(pf::TableView* t,
                                                                   const pf::IndexPath& ip) {
    return screen().willSelectRow(t, ip);
}

void GXPullRefreshTableView::didSelectRow(pf::TableView* t, const pf::IndexPath& ip) {
    screen().didSelectRow(t, ip);
}

void GXPullRefreshTableView::didDeselectRow(pf::TableView* t, const pf::IndexPath& ip) {
    screen().didDeselectRow(t, ip);
}

void GXPullRefreshTableView::moveRow(pf::TableView* tableView, const pf::IndexPath& from,
                                     const pf::IndexPath& to) {
    screen().moveRow(tableView, from, to);
}

QStringList GXPullRefreshTableView::sectionIndexTitles(pf::TableView* tableView) {
    return screen().sectionIndexTitles(tableView);
}

int GXPullRefreshTableView::sectionForSectionIndexTitle(pf::TableView* tableView, const QString& title,
                                                        int index) {
    return screen().sectionForSectionIndexTitle(tableView, title, index);
}

void GXPullRefreshTableView::willDisplayHeaderView(pf::TableView* tableView, pf::View* view, int section) {
    screen().willDisplayHeaderView(tableView, view, section);
}

void GXPullRefreshTableView::willDisplayFooterView(pf::TableView* tableView, pf::View* view, int section) {
    screen().willDisplayFooterView(tableView, view, section);
}

void GXPullRefreshTableView::didEndDisplayingHeaderView(pf::TableView* tableView, pf::View* view,
                                                        int section) {
    screen().didEndDisplayingHeaderView(tableView, view, section);
}

void GXPullRefreshTableView::didEndDisplayingFooterView(pf::TableView* tableView, pf::View* view,
                                                        int section) {
    screen().didEndDisplayingFooterView(tableView, view, section);
}

void GXPullRefreshTableView::accessoryButtonTapped(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    screen().accessoryButtonTapped(tableView, indexPath);
}

void GXPullRefreshTableView::didHighlightRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    screen().didHighlightRow(tableView, indexPath);
}

void GXPullRefreshTableView::didUnhighlightRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    screen().didUnhighlightRow(tableView, indexPath);
}

std::optional<pf::IndexPath> GXPullRefreshTableView::willDeselectRow(pf::TableView* tableView,
                                                                     const pf::IndexPath& indexPath) {
    return screen().willDeselectRow(tableView, indexPath);
}

bool GXPullRefreshTableView::shouldIndentWhileEditingRow(pf::TableView* tableView,
                                                         const pf::IndexPath& indexPath) {
    return screen().shouldIndentWhileEditingRow(tableView, indexPath);
}

void GXPullRefreshTableView::willBeginEditingRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    screen().willBeginEditingRow(tableView, indexPath);
}

void GXPullRefreshTableView::didEndEditingRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    screen().didEndEditingRow(tableView, indexPath);
}

pf::IndexPath GXPullRefreshTableView::targetIndexPathForMove(pf::TableView* tableView,
                                                             const pf::IndexPath& from,
                                                             const pf::IndexPath& proposed) {
    return screen().targetIndexPathForMove(tableView, from, proposed);
}

int GXPullRefreshTableView::indentationLevelForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    return screen().indentationLevelForRow(tableView, indexPath);
}

bool GXPullRefreshTableView::shouldShowMenuForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) {
    return screen().shouldShowMenuForRow(tableView, indexPath);
}

bool GXPullRefreshTableView::canPerformAction(pf::TableView* tableView, const QString& action,
                                              const pf::IndexPath& indexPath) {
    return screen().canPerformAction(tableView, action, indexPath);
}

void GXPullRefreshTableView::performAction(pf::TableView* tableView, const QString& action,
                                           const pf::IndexPath& indexPath) {
    screen().performAction(tableView, action, indexPath);
}

QString GXPullRefreshTableView::titleForDeleteConfirmationButton(pf::TableView* t, const pf::IndexPath& ip) {
    return screen().titleForDeleteConfirmationButton(t, ip);
}

#include "moc_GXPullRefreshTableView.cpp"
