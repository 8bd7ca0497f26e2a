#pragma once

#include "feeditems/DCDelegate.h"
#include "kit/GXPagedList.h"
#include "platform/View.h"

#include <QList>

#include <memory>

class GXDynamicPost;
class GXPullRefreshTableView;

// What the recommended-posts page tells its host: the post cells' taps, and a tapped row.
class GXChuanViewDelegate : public DCDelegate {
public:
    virtual void didClickDynamic(const QString& postid) {}
};

// The recommended posts as a page of the selection screen: a refresh rebuilds the list from the
// top, paging appends older posts, and the last list received is kept for the next start.
class GXChuanView final : public pf::View {
    Q_OBJECT
public:
    using Post = std::shared_ptr<GXDynamicPost>;
    using List = GXPagedList<Post>;

    // The archived first posts of the last refresh (at most kStoredPosts).
    static constexpr char kStoreKey[] = "chuanmenList";
    static constexpr int kStoredPosts = 20;

    explicit GXChuanView(const QRectF& frame = {});
    ~GXChuanView() override;

    List* list() const { return _list; }
    GXPullRefreshTableView* DataTable() const { return _list->tableView(); }
    GXChuanViewDelegate* delegate() const { return _delegate; }
    // Not owned; also the delegate of every post cell.
    void setDelegate(GXChuanViewDelegate* delegate) { _delegate = delegate; }
    const QList<Post>& arrPost() const { return _list->rows(); }
    bool isLoading() const { return _list->isLoading(); }

    // Shows the stored posts and loads the first page, unless posts are shown already.
    void loadData();
    void downloadLatest();
    void downloadMore();

    void layoutSubviews() override;

private:
    void pageAnswered(const GXPageCursor& cursor, const ServiceFailure& failure);
    void saveLocally() const;
    QList<Post> loadLocalData() const;

    List* _list;
    GXChuanViewDelegate* _delegate = nullptr;
};
