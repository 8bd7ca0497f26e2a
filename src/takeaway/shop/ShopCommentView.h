#pragma once

#include "commerce/GoodsComment.h"
#include "kit/GXPagedList.h"
#include "platform/View.h"
#include "takeaway/TakeawayService.h"
#include "takeaway/shop/ShopCommentCell.h"

#include <functional>
#include <memory>

// The host of a shop's comments: told the number of comments and the goods taps.
class ShopCommentViewDelegate : public ShopCommentCellDelegate {
public:
    virtual void didGetCommentsCount(qint32 count) = 0;
};

// The paged list of the comments students left on a shop's goods, with a first row that counts
// them. Setting the shop starts the first load; the total is told to the host each time it comes.
// Pages are 15 comments from the number already held; paging goes on while fewer comments are
// held than the server counts. An answer overtaken by a later load from the start is dropped
// (rows and count alike).
class ShopCommentView final : public pf::View, public ShopCommentCellDelegate {
    Q_OBJECT
public:
    using Comment = commerce::GoodsComment;
    using List = GXPagedList<Comment>;
    using Fetch = std::function<void(const QObject* owner, qint64 shopId, qint32 start, qint32 limit,
                                     TakeawayService::Done<TakeawayService::ShopComments> done)>;

    explicit ShopCommentView(const QRectF& frame, QWidget* parent = nullptr);
    ~ShopCommentView() override;

    qint64 shopId() const { return _shopId; }
    void setShopId(qint64 shopId);
    // Not owned.
    ShopCommentViewDelegate* delegate() const { return _delegate; }
    void setDelegate(ShopCommentViewDelegate* delegate) { _delegate = delegate; }

    // The comments the server counts, as the last page announced.
    qint32 totalCount() const { return _list ? qint32(_list->announcedTotal().value_or(0)) : 0; }
    List* list() const { return _list; }
    // The count row's text.
    QString countText() const;

    void commentCellDidClickGoods(qint64 goodsId) override;
    void layoutSubviews() override;

    // Where the pages come from (the shop service unless a test sets another).
    void setFetchForTesting(Fetch fetch) { _fetch = std::move(fetch); }

private:
    pf::TableViewCell* makeCell(pf::TableView* table, const Comment& comment, int row);

    qint64 _shopId = 0;
    ShopCommentViewDelegate* _delegate = nullptr;
    List* _list;
    Fetch _fetch;
};
