/*
 * Puts the unfinished and finished orders on two pages side by side, switched by a segment control
 * or by swiping. _openIndex holds the open page: a segment tap goes through setOpenIndex to
 * showPage, which moves the scroll area, while a swipe comes back through scrollViewDidScroll and
 * updates the index and the segment. The controller also opens an order's detail and, as its
 * delegate, reloads the unfinished list after a cancellation.
 */
#include "takeaway/order/OrderManageController.h"

#include "kit/GXNavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "takeaway/order/OrderManageFinishView.h"
#include "takeaway/order/OrderManageProcessingView.h"
#include "takeaway/order/TakeawayOrderLook.h"

namespace L = TakeawayOrderLook;

namespace {

// Page frames, content size and the sums between offset and index all use this width, so they must
// change together.
constexpr double kPageWidth = 320;

}  // namespace

OrderManageController::OrderManageController(QObject* parent) : ZuzOraCommenController(parent) {}

void OrderManageController::loadView() {
    ZuzOraCommenController::loadView();
    navbar()->setTitle(QStringLiteral("订单管理"));
    view()->setBackgroundColor(L::hex("efeeec"));
    const double barBottom = navbar()->frame().bottom();
    _segmentControl = new ShopSegmentControl(QRectF(7, barBottom + 7, 306, 28));
    _segmentControl->setNumberOfSegments(2);
    _segmentControl->insertTitle(QStringLiteral("未完成"));
    _segmentControl->insertTitle(QStringLiteral("已完成"));
    _segmentControl->setSelectedSegmentIndex(0);
    _segmentControl->setDelegate(this);
    view()->addSubview(_segmentControl);

    const double top = _segmentControl->frame().bottom() + 8;
    _scrollView = new pf::ScrollView(QRectF(0, top, kPageWidth, view()->frame().height() - top));
    _scrollView->setDelegate(this);
    _scrollView->setContentSize(QSizeF(2 * kPageWidth, _scrollView->frame().height()));
    _scrollView->setPagingEnabled(true);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    view()->addSubview(_scrollView);
    // Both lists load their first page as they join the paged area.
    _processingView = new OrderManageProcessingView(_scrollView->bounds());
    _processingView->setDelegate(this);
    _finishView = new OrderManageFinishView(_scrollView->bounds().translated(kPageWidth, 0));
    _finishView->setDelegate(this);
    _scrollView->addSubview(_processingView);
    _scrollView->addSubview(_finishView);
    // Applies an index that was set before the views existed.
    showPage();
}

void OrderManageController::viewWillAppear(bool animated) {
    ZuzOraCommenController::viewWillAppear(animated);
    showPage();
}

void OrderManageController::setOpenIndex(int index) {
    _openIndex = index;
    showPage();
}

void OrderManageController::showPage() {
    // setOpenIndex may be called before loadView; the index is then only remembered.
    if (!_scrollView) return;
    // The jump is not animated. Offsets on the way, such as 160, would be read by
    // scrollViewDidScroll as page 0 and overwrite the index.
    _scrollView->setContentOffset(QPointF(_openIndex * kPageWidth, 0), false);
    if (_segmentControl) _segmentControl->setSelectedSegmentIndex(_openIndex);
}

void OrderManageController::segmentControlChanged(int index) { setOpenIndex(index); }

void OrderManageController::scrollViewDidScroll(pf::ScrollView* scrollView) {
    // The division is cut to a whole number: 319 still counts as page 0 and 320 as page 1, so a
    // swipe to the right-hand page switches the segment only once it has fully arrived.
    const int tab = static_cast<int>(scrollView->contentOffset().x() / kPageWidth);
    if (_segmentControl) _segmentControl->setSelectedSegmentIndex(tab);
    _openIndex = tab;
}

void OrderManageController::back(pf::Control* sender) {
    // With _backToRoot set, the back button acts as the home button instead of going back one
    // screen.
    if (_backToRoot) return homeButtonClick();
    ZuzOraCommenController::back(sender);
}

// The failure view's tap: the open list loads again from the start.
void OrderManageController::loadData(bool) {
    showLoadingView();
    if (_processingView) _processingView->loadData(true);
}

void OrderManageController::navigateToOrderDetail(qint64 orderId) {
    // Checked before the detail is created, so none is made that could not be pushed.
    if (!navigationController()) return;
    auto* detail = new OrderDetailController();
    detail->setOrderId(orderId);
    // Lets a cancellation made in the detail reach didSuccessCancelOrder.
    detail->setDelegate(this);
    navigationController()->pushViewController(detail, true);
}

void OrderManageController::finishLoading(bool success) {
    // Runs for both outcomes, so the home button is set up after a failed load too.
    initHomeButton();
    if (success) {
        hideLoadingView();
    } else {
        showErrorView();
    }
}

void OrderManageController::didSuccessCancelOrder() {
    // Starts the list over from its first page, since its rows were loaded before the
    // cancellation.
    if (_processingView) _processingView->loadData(true);
}

#include "moc_OrderManageController.cpp"
