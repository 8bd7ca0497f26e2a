#pragma once

#include "circlemodels/GXCircleStickModel.h"
#include "feeditems/GXDynamicPost.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>
#include <optional>

// One page of a circle's posts as the posts and detail replies carry it.
struct GXCirclePostPage {
    std::optional<int> totalCount;
    std::optional<QList<GXCircleStickModel>> stickPosts;
    std::optional<QList<std::shared_ptr<GXDynamicPost>>> posts;  // none: the list key was absent

    // From an accepted envelope's data; listKey "list" (posts reply) or "post" (detail reply).
    static GXCirclePostPage fromData(const QVariant& data, const QString& listKey);
};

// What the circle page shows beside its posts in three orders, and the rules of their pages: each
// order's counter, the sticky posts shared by all three, when a page ends paging. The posts, their
// cursors and running loads are the page's paged list (one feed per order).
class GXCirclePostLists final {
public:
    enum class Order { Reply = 0, PostTime = 1, Best = 2 };
    using Posts = QList<std::shared_ptr<GXDynamicPost>>;

    // A first page shorter than this is the last one; so is a next page shorter than kNextPage.
    static constexpr int kFirstPage = 5;
    static constexpr int kNextPage = 10;

    // The sort key sent as "type": "commentType", "timeCreate", "best".
    static QString sortKey(Order order);
    // The paging time of a post in an order (the "timestamp" of the next page request).
    static QVariant pagingTime(Order order, const GXDynamicPost& post);
    // Whether paging has ended after a page: a first page decides anew (recomputed on every
    // refresh: a longer first page opens loading more again), a next page ends it when short; a
    // page without a list changes nothing.
    static bool endsPaging(bool firstPage, const GXCirclePostPage& page, bool ended);

    // Takes a page's counter and sticky posts. Returns whether a first page changed the sticky
    // posts: the other orders' posts are then stale.
    bool applyPage(Order order, bool firstPage, const GXCirclePostPage& page);

    int counter(Order order) const { return _counters[size_t(order)]; }
    void setCounter(Order order, int count) { _counters[size_t(order)] = count; }
    const QList<GXCircleStickModel>& stickPosts() const { return _sticks; }
    // The sticky rows shown above an order: all of them, only the essence ones in Best.
    QList<GXCircleStickModel> visibleStickPosts(Order order) const;

private:
    std::array<int, 3> _counters{};
    QList<GXCircleStickModel> _sticks;
};
