#pragma once

#include "kit/GXManualLoadMoreView.h"
#include "kit/RefreshTableHeaderDelegate.h"
#include "platform/Clock.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/View.h"

#include <QPointer>

class GXPullRefreshTableViewDelegate;
class RefreshTableHeaderView;

// The list view of every paged screen: a table with the pull-down refresh header above its
// content, automatic load-more when the user scrolls beyond the end of content taller than the
// table, and a load-more footer (created here; a screen that wants it adds it to the table).
//
// The screen does the loading: it is told when to load and calls
// pullRefreshTableViewDidFinishedLoading() after every load, successful or not. A pull-down that
// nobody finishes ends by itself kPullDownSafetyFinishSeconds after it started.
class GXPullRefreshTableView : public pf::View,
                               public pf::TableViewDataSource,
                               public pf::TableViewDelegate,
                               public RefreshTableHeaderDelegate {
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
    // Not owned; clear it before the screen goes away.
    GXPullRefreshTableViewDelegate* delegate() const { return _delegate; }
    void setDelegate(GXPullRefreshTableViewDelegate* delegate);

    bool pullDownEnabled() const { return _pullDownEnabled; }
    void setPullDownEnabled(bool enabled);
    bool loadMoreEnabled() const { return _loadMoreEnabled; }
    void setLoadMoreEnabled(bool enabled);
    // Kept for screens; the list view does not consult it.
    bool needLoadMore() const { return _needLoadMore; }
    void setNeedLoadMore(bool need) { _needLoadMore = need; }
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

    // The table's data source and delegate, passed on to the delegate.
    int numberOfSections(pf::TableView* tableView) override;
    int numberOfRows(pf::TableView* tableView, int section) override;
    pf::TableViewCell* cellForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    QString titleForHeader(pf::TableView* tableView, int section) override;
    QString titleForFooter(pf::TableView* tableView, int section) override;
    bool canEditRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    EditingStyle editingStyleForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void commitEditingStyle(pf::TableView* tableView, EditingStyle style,
                            const pf::IndexPath& indexPath) override;
    bool canMoveRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    double heightForHeader(pf::TableView* tableView, int section) override;
    double heightForFooter(pf::TableView* tableView, int section) override;
    pf::View* viewForHeader(pf::TableView* tableView, int section) override;
    pf::View* viewForFooter(pf::TableView* tableView, int section) override;
    void willDisplayCell(pf::TableView* tableView, pf::TableViewCell* cell,
                         const pf::IndexPath& indexPath) override;
    void didEndDisplayingCell(pf::TableView* tableView, pf::TableViewCell* cell,
                              const pf::IndexPath& indexPath) override;
    bool shouldHighlightRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    std::optional<pf::IndexPath> willSelectRow(pf::TableView* tableView,
                                               const pf::IndexPath& indexPath) override;
    void didSelectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didDeselectRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    QString titleForDeleteConfirmationButton(pf::TableView* tableView,
                                             const pf::IndexPath& indexPath) override;
    void moveRow(pf::TableView* tableView, const pf::IndexPath& from, const pf::IndexPath& to) override;
    QStringList sectionIndexTitles(pf::TableView* tableView) override;
    int sectionForSectionIndexTitle(pf::TableView* tableView, const QString& title, int index) override;
    void willDisplayHeaderView(pf::TableView* tableView, pf::View* view, int section) override;
    void willDisplayFooterView(pf::TableView* tableView, pf::View* view, int section) override;
    void didEndDisplayingHeaderView(pf::TableView* tableView, pf::View* view, int section) override;
    void didEndDisplayingFooterView(pf::TableView* tableView, pf::View* view, int section) override;
    void accessoryButtonTapped(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didHighlightRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didUnhighlightRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    std::optional<pf::IndexPath> willDeselectRow(pf::TableView* tableView,
                                                 const pf::IndexPath& indexPath) override;
    bool shouldIndentWhileEditingRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void willBeginEditingRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    void didEndEditingRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    pf::IndexPath targetIndexPathForMove(pf::TableView* tableView, const pf::IndexPath& from,
                                         const pf::IndexPath& proposed) override;
    int indentationLevelForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    bool shouldShowMenuForRow(pf::TableView* tableView, const pf::IndexPath& indexPath) override;
    bool canPerformAction(pf::TableView* tableView, const QString& action,
                          const pf::IndexPath& indexPath) override;
    void performAction(pf::TableView* tableView, const QString& action,
                       const pf::IndexPath& indexPath) override;

    // The table's scroll events.
    void scrollViewDidScroll(pf::ScrollView* scrollView) override;
    void scrollViewWillEndDragging(pf::ScrollView* scrollView, QPointF velocity,
                                   QPointF* targetContentOffset) override;
    void scrollViewDidEndDragging(pf::ScrollView* scrollView, bool willDecelerate) override;
    void scrollViewDidEndScrollingAnimation(pf::ScrollView* scrollView) override;

    // Answers to the header.
    void refreshTableHeaderDidTriggerRefresh(RefreshTableHeaderView* view) override;
    bool refreshTableHeaderDataSourceIsLoading(RefreshTableHeaderView* view) override;
    std::optional<QDateTime> refreshTableHeaderDataSourceLastUpdated(RefreshTableHeaderView* view) override;

private:
    class Table;
    // The delegate, or the delegate interface's defaults while there is none.
    GXPullRefreshTableViewDelegate& screen() const;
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
    bool _needLoadMore = true;
    bool _loadingLatest = false;
    bool _loadingMore = false;
    bool _autoLoadMore = true;
    pf::Clock::TimerId _safetyFinish = 0;
};
