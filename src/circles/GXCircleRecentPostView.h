#pragma once

#include "circles/CircleTabService.h"
#include "feeditems/DCDelegate.h"
#include "kit/GXPagedList.h"
#include "platform/View.h"

#include <QHash>
#include <QPointer>

// What the recent-posts page tells the tab root besides the post rows' taps.
class GXCircleRecentPostViewDelegate : public DCDelegate {
public:
    virtual void didClickDynamic(const QString& postId) {}
};

// "刚刚发生": recent posts of recommended circles, newest first, a post per section; more pages by
// the last post's timestamp until a short page. A pull-down loads the first page again and
// replaces the posts (deciding the end anew); an older page sent before it is dropped. The first
// 20 posts are kept for the next start.
class GXCircleRecentPostView final : public pf::View {
    Q_OBJECT
public:
    using Post = std::shared_ptr<GXDynamicPost>;
    using List = GXPagedList<Post>;

    static inline const QString kCacheKey = QStringLiteral("circlePostList");
    static inline const QString kCacheVersionKey = QStringLiteral("circlePostListversion");

    explicit GXCircleRecentPostView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~GXCircleRecentPostView() override;

    GXCircleRecentPostViewDelegate* delegate() const { return _delegate; }
    void setDelegate(GXCircleRecentPostViewDelegate* delegate) { _delegate = delegate; }
    List* list() const { return _list; }
    const QList<Post>& arrPost() const { return _list->rows(); }
    GXPullRefreshTableView* DataTable() const { return _list->tableView(); }

    // The first page again, overtaking whatever runs (the tab's reload).
    void downloadLatest();
    void saveLocally();
    void loadLocalData();

protected:
    void didMoveToSuperview() override;

private:
    void load(const GXPageCursor& at, List::Done done);
    pf::TableViewCell* makeCell(pf::TableView* tableView, const Post& post);
    double heightOf(const Post& post);

    GXCircleRecentPostViewDelegate* _delegate = nullptr;
    QPointer<List> _list;
    // Row heights by post, measured once per post.
    QHash<const GXDynamicPost*, double> _heights;
};
