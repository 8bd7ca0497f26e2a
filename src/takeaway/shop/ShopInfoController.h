/*
 * Declares the screen that stands between the segment bar, the scroll view and the two pages. Each
 * of them reports to it through its own delegate interface, which is why the class has so many
 * bases. Whoever opens the screen hands over the shop first; loading the view then builds the
 * parts and passes the shop on.
 */
#pragma once

#include "platform/ScrollViewDelegate.h"
#include "takeaway/ShopSegmentControl.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/shop/ShopCommentView.h"
#include "takeaway/shop/ShopInfoView.h"

#include <memory>

namespace pf {
class ScrollView;
}

// A shop's information and its comments on two pages side by side, switched by a two-segment bar
// or by swiping. Shows the shop index the shop page loaded; only the comments load.
class ShopInfoController final : public ZuzOraCommenController,
                                 public ShopSegmentControlDelegate,
                                 public ShopInfoViewHost,
                                 public ShopCommentViewDelegate,
                                 public pf::ScrollViewDelegate {
    Q_OBJECT
public:
    explicit ShopInfoController(QObject* parent = nullptr);
    ~ShopInfoController() override;

    TakeawayService::ShopIndex shopModel() const { return _shopModel; }
    // Only stores the index and refreshes nothing, so a call after viewDidLoad does not reach the
    // pages or the title.
    void setShopModel(TakeawayService::ShopIndex shop) { _shopModel = std::move(shop); }

    ShopSegmentControl* segmentControl() const { return _segmentControl; }
    pf::ScrollView* scrollView() const { return _scrollView; }
    ShopInfoView* infoView() const { return _infoView; }
    ShopCommentView* commentView() const { return _commentView; }

    void segmentControlChanged(int index) override;
    void scrollViewDidScroll(pf::ScrollView* scrollView) override;
    void didGetCommentsCount(qint32 count) override;
    void commentCellDidClickGoods(qint64 goodsId) override;
    void navigateToMap() override;
    void navigateToWeb(const QString& address) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    TakeawayService::ShopIndex _shopModel;
    // These four stay null until loadView has run, and so do the getters above.
    ShopSegmentControl* _segmentControl = nullptr;
    pf::ScrollView* _scrollView = nullptr;
    ShopInfoView* _infoView = nullptr;
    ShopCommentView* _commentView = nullptr;
};
