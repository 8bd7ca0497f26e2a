#pragma once

#include "platform/ScrollViewDelegate.h"
#include "takeaway/ShopSegmentControl.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/order/OrderDetailController.h"
#include "takeaway/order/OrderManageListView.h"

class OrderManageFinishView;
class OrderManageProcessingView;

namespace pf {
class ScrollView;
}

// The user's takeaway orders: "未完成" and "已完成" side by side in a paged area under two tabs.
// Both lists load when the screen is built; the base's loading view waits for the open list's
// first answer, and its failure view's tap loads the open list again.
class OrderManageController final : public ZuzOraCommenController,
                                    public ShopSegmentControlDelegate,
                                    public pf::ScrollViewDelegate,
                                    public OrderViewDelegate,
                                    public OrderDetailControllerDelegate {
    Q_OBJECT
    Q_PROPERTY(int openIndex READ openIndex WRITE setOpenIndex)
    Q_PROPERTY(bool backToRoot READ backGoesToRoot WRITE setBackToRoot)
public:
    explicit OrderManageController(QObject* parent = nullptr);

    int openIndex() const { return _openIndex; }
    // Shows the tab (0 open, 1 finished): the paged area moves to its page at once.
    void setOpenIndex(int index);
    // Whether back leaves for the root (the home button's road) rather than the screen before.
    bool backGoesToRoot() const { return _backToRoot; }
    void setBackToRoot(bool toRoot) { _backToRoot = toRoot; }

    ShopSegmentControl* segmentControl() const { return _segmentControl; }
    pf::ScrollView* scrollView() const { return _scrollView; }
    OrderManageProcessingView* processingView() const { return _processingView; }
    OrderManageFinishView* finishView() const { return _finishView; }

    void back(pf::Control* sender = nullptr) override;
    void loadData(bool fromStart) override;
    void segmentControlChanged(int index) override;
    void scrollViewDidScroll(pf::ScrollView* scrollView) override;
    void navigateToOrderDetail(qint64 orderId) override;
    void finishLoading(bool success) override;
    void didSuccessCancelOrder() override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    void showPage();

    int _openIndex = 0;
    bool _backToRoot = false;
    ShopSegmentControl* _segmentControl = nullptr;
    pf::ScrollView* _scrollView = nullptr;
    OrderManageProcessingView* _processingView = nullptr;
    OrderManageFinishView* _finishView = nullptr;
};
