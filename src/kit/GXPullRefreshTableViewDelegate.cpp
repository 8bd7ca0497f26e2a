/*
 * Routes the scroll events of a table to the list view around it. The table knows only its
 * delegate, so each handler finds the list view from the scroll view's superview and calls the
 * matching table… method, which in turn calls the delegate's pullRefreshTableView… methods. Events
 * of other scroll views are dropped.
 */
#include "kit/GXPullRefreshTableViewDelegate.h"

#include "kit/GXPullRefreshTableView.h"
#include "platform/ScrollView.h"

namespace {

// The list view whose table scrolled, or null for any other scroll view.
GXPullRefreshTableView* listViewOf(pf::ScrollView* scrollView) {
    auto* view = scrollView ? qobject_cast<GXPullRefreshTableView*>(scrollView->superview()) : nullptr;
    // Being a direct child is not enough: a different scroll view placed in the list view must not
    // drive its loading.
    return view && view->table() == scrollView ? view : nullptr;
}

}  // namespace

void GXPullRefreshTableViewDelegate::scrollViewDidScroll(pf::ScrollView* scrollView) {
    if (GXPullRefreshTableView* view = listViewOf(scrollView)) view->tableDidScroll();
}

void GXPullRefreshTableViewDelegate::scrollViewWillEndDragging(pf::ScrollView* scrollView, QPointF,
                                                               QPointF*) {
    if (GXPullRefreshTableView* view = listViewOf(scrollView)) view->tableWillEndDragging();
}

void GXPullRefreshTableViewDelegate::scrollViewDidEndDragging(pf::ScrollView* scrollView,
                                                              bool willDecelerate) {
    if (GXPullRefreshTableView* view = listViewOf(scrollView)) view->tableDidEndDragging(willDecelerate);
}

void GXPullRefreshTableViewDelegate::scrollViewDidEndScrollingAnimation(pf::ScrollView* scrollView) {
    if (GXPullRefreshTableView* view = listViewOf(scrollView)) view->tableDidEndScrollingAnimation();
}
