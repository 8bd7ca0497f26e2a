#pragma once

#include "commerce/GoodsComment.h"
#include "kit/GXPagedList.h"
#include "platform/View.h"

#include <memory>

class GoodsCommentViewDelegate;

namespace pf {
class Button;
}

// A row of the comment list: a section heading or a comment of one of the two sections (the
// comments the server singles out, and the latest comments, which the paging counts).
struct GoodsCommentRow {
    enum class Kind { TopHeading, Top, LatestHeading, Latest };
    Kind kind = Kind::Latest;
    std::shared_ptr<const commerce::GoodsComment> comment;
    bool showLine = true;
};

// The comments on one goods item, under the button "我要点评": the singled-out comments and the
// latest ones, each opened by a heading; the latest are paged by the time of the last one held.
// The number the server reports goes to the delegate.
class GoodsCommentView final : public pf::View {
    Q_OBJECT
public:
    using List = GXPagedList<GoodsCommentRow>;

    explicit GoodsCommentView(const QRectF& frame, QWidget* parent = nullptr);
    ~GoodsCommentView() override;

    qint64 productId() const { return _productId; }
    void setProductId(qint64 productId) { _productId = productId; }
    GoodsCommentViewDelegate* delegate() const { return _delegate; }
    void setDelegate(GoodsCommentViewDelegate* delegate) { _delegate = delegate; }

    // Loads from the start while no latest comment is held and the goods are known.
    void loadIfEmpty();
    // From the start (true) or the next page of latest comments (false).
    void loadData(bool refresh);
    // A comment put in front of the latest ones.
    void insertComment(const commerce::GoodsComment& comment);

    pf::Button* commentButton() const { return _commentButton; }
    List* list() const { return _list; }
    // The latest comments the server counts, as the last page announced.
    int totalCount() const { return _list ? int(_list->announcedTotal().value_or(0)) : 0; }
    QList<std::shared_ptr<const commerce::GoodsComment>> topComments() const;
    QList<std::shared_ptr<const commerce::GoodsComment>> latestComments() const;

    void layoutSubviews() override;

private:
    void place(List::Rows& rows, const QList<std::shared_ptr<const commerce::GoodsComment>>& top,
               const QList<std::shared_ptr<const commerce::GoodsComment>>& latest);

    List* _list = nullptr;
    pf::Button* _commentButton = nullptr;
    GoodsCommentViewDelegate* _delegate = nullptr;
    qint64 _productId = 0;
};
