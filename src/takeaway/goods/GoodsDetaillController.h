#pragma once

#include "commerce/Goods.h"
#include "platform/ScrollView.h"
#include "platform/ScrollViewDelegate.h"
#include "sharing/ShareHandler.h"
#include "sharing/ShareObj.h"
#include "takeaway/ShopSegmentControl.h"
#include "takeaway/ZuzOraCommenController.h"
#include "takeaway/goods/GoodsCommentView.h"
#include "takeaway/goods/GoodsCommentViewDelegate.h"
#include "takeaway/goods/GoodsDetailView.h"
#include "takeaway/goods/GoodsDetailViewDelegate.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace pf {
class Button;
}

// The page of one goods item: two tabs side by side, the goods ("商品介绍") and their comments
// ("评价"). From here the goods go into the cart or are bought at once, are shared, and lead to
// their shop, its map, the full description, the pictures and the rating.
//
// An authorised social-platform account is bound to the community account only when this page's
// own share flow began the authorisation (its share sheet is the one open); authorisations that
// other screens began are left alone.
class GoodsDetaillController final : public ZuzOraCommenController,
                                     public pf::ScrollViewDelegate,
                                     public ShopSegmentControlDelegate,
                                     public GoodsDetailViewDelegate,
                                     public GoodsCommentViewDelegate,
                                     public ShareHandlerListener {
    Q_OBJECT
    Q_PROPERTY(qint64 productId READ productId WRITE setProductId)
public:
    explicit GoodsDetaillController(QObject* parent = nullptr);
    ~GoodsDetaillController() override;

    qint64 productId() const { return _productId; }
    void setProductId(qint64 productId) { _productId = productId; }
    const std::shared_ptr<const commerce::Goods>& productItem() const { return _productItem; }

    ShopSegmentControl* segmentControl() const { return _segmentControl; }
    pf::ScrollView* scrollView() const { return _scrollView; }
    GoodsDetailView* goodsDetailView() const { return _goodsDetailView; }
    GoodsCommentView* commentView() const { return _commentView; }
    pf::Button* shareButton() const { return _shareButton; }
    bool isQQBinded() const { return _isQQBinded; }
    bool isSinaBinded() const { return _isSinaBinded; }
    bool isRenRenBinded() const { return _isRenRenBinded; }
    // Whether the bound-platform list has answered (or failed).
    bool boundListAnswered() const { return _boundListAnswered; }
    // Whether this page's share sheet is open (its authorisations may be bound).
    bool shareFlowOpen() const;

    void loadData(bool fresh) override;
    void loadGoods(
        std::function<void(std::shared_ptr<const commerce::Goods>, const ServiceFailure&)> done) override;
    void goodsLoaded(const ServiceFailure& failure) override;
    void getBingList();
    void shareButtonClick();
    void delayShowShare();
    // What the page shares now.
    ShareObj shareObject() const;
    void commentButtonClick();
    void commentSuccess();

    void segmentControlChanged(int index) override;
    void scrollViewDidScroll(pf::ScrollView* scrollView) override;
    void didGetCommentsCount(int count) override;
    void navigateToGoodsDesc(const QString& description) override;
    void purchurseProduct(const std::shared_ptr<const commerce::Goods>& goods) override;
    void addToCart(const std::shared_ptr<const commerce::Goods>& goods) override;
    void navigateToShopDetail() override;
    void navigateToMap() override;
    void navigateToChat() override;
    void didClickOnPost(qint64 fileId) override;
    void shareManagerAuthorizeResp(const CredentialObj& credential) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void addBound(const QString& source, const QString& accountId, const QString& token,
                  const QString& reToken, const QString& tokenSecret, const QString& expire);

    qint64 _productId = 0;
    std::shared_ptr<const commerce::Goods> _productItem;
    // Views go with the screen's view, which may go first.
    QPointer<ShopSegmentControl> _segmentControl;
    QPointer<pf::ScrollView> _scrollView;
    QPointer<GoodsDetailView> _goodsDetailView;
    QPointer<GoodsCommentView> _commentView;
    pf::Button* _shareButton = nullptr;
    bool _isQQBinded = false;
    bool _isSinaBinded = false;
    bool _isRenRenBinded = false;
    bool _boundListAnswered = false;
    // The share this page presented and whose sheet has not answered yet.
    std::optional<ShareObj> _openShare;
};
