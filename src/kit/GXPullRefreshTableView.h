#pragma once

#include "kit/GXManualLoadMoreView.h"
#include "kit/RefreshTableHeaderDelegate.h"
#include "platform/Clock.h"
#include "platform/TableView.h"
#include "platform/View.h"

#include <QPointer>

class GXPullRefreshTableViewDelegate;
class RefreshTableHeaderView;

// The list view of every paged screen: a table with the pull-down refresh header above its
// content, automatic load-more when the user scrolls beyond the end of content taller than the
// table, and a load-more footer (created here; a screen that wants it adds it to the table). The
// delegate (the kit's paged list) is the table's data source and delegate itself.
//
// The screen does the loading: it is told when to load and calls
// pullRefreshTableViewDidFinishedLoading() after every load, successful or not. A pull-down that
// nobody finishes ends by itself kPullDownSafetyFinishSeconds after it started.
class GXPullRefreshTableView : public pf::View, public RefreshTableHeaderDelegate {
    Q_OBJECT
public:
    explicit GXPullRefreshTableView(const QRectF& frame = {},
                                    pf::TableView::Style style = pf::TableView::Style::Plain,
                                    QWidget* parent = nullptr);
    ~GXPullRefreshTableView() override;

    pf::TableView* table() const;
    RefreshTableHeaderView* viewPullDown() const { return _viewPullDown; }
    GXManualLoadMoreView* viewLoadMore() const { return _viewLoadMore; }
    // Takes the footer; a detached previous one is deleted.
    void setViewLoadMore(GXManualLoadMoreView* view);
    // The table's data source and delegate, told when to load. Not owned; clear it before the
    // screen goes away.
    GXPullRefreshTableViewDelegate* delegate() const { return _delegate; }
    void setDelegate(GXPullRefreshTableViewDelegate* delegate);

    bool pullDownEnabled() const { return _pullDownEnabled; }
    void setPullDownEnabled(bool enabled);
    bool loadMoreEnabled() const { return _loadMoreEnabled; }
    void setLoadMoreEnabled(bool enabled);
    bool isLoadingLatest() const { return _loadingLatest; }
    void setLoadingLatest(bool loading);
    bool isLoadingMore() const { return _loadingMore; }
    bool isAutoLoadingMore() const { return _autoLoadMore; }
    // Until the next resetLoadMoreStyle().
    void setAutoLoadMoreEnabed(bool enabled) { _autoLoadMore = enabled; }
    // Whether the pull-down's safety finish is pending.
    bool isSafetyFinishScheduled() const;

    // The loading cycle.
    void reloadTableViewData();
    void pullRefreshTableViewDidFinishedLoading();
    void finishPullingDown();
    void finishPullingUp();
    void resetLoadMoreStyle();
    void relayViewLoadMore();
    void loadMoreClicked();

    void layoutSubviews() override;

    // The table's scroll events, which its delegate (GXPullRefreshTableViewDelegate) passes here:
    // the pull-down, the load beyond the end, and the delegate's own scroll calls.
    void tableDidScroll();
    void tableWillEndDragging();
    void tableDidEndDragging(bool willDecelerate);
    void tableDidEndScrollingAnimation();

    // Answers to the header.
    void refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView* view) override;
    bool refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView* view) override;
    std::optional<QDateTime> refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView* view) override;

private:
    class Table;
    void netWorkStateChanged();
    void cancelSafetyFinish();
    // A pull-down began: loading until finished (or the safety finish), and the delegate loads.
    void startPullDown();

    Table* _table = nullptr;
    RefreshTableHeaderView* _viewPullDown = nullptr;
    QPointer<GXManualLoadMoreView> _viewLoadMore;
    GXPullRefreshTableViewDelegate* _delegate = nullptr;
    bool _pullDownEnabled = true;
    bool _loadMoreEnabled = true;
    bool _loadingLatest = false;
    bool _loadingMore = false;
    bool _autoLoadMore = true;
    pf::Clock::TimerId _safetyFinish = 0;
};
