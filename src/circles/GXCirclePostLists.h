#pragma once

#include "circles/GXCircleStickModel.h"
#include "feed/GXDynamicPost.h"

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

// The circle page's posts in three orders, each with its own list, end mark and counter, and the
// sticky posts shared by all three. Every reply is stored in the order it was requested for; a
// reply overtaken by a newer request of the same order is dropped.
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

    Order current() const { return _current; }
    void setCurrent(Order order) { _current = order; }

    // A first-page request of the order starts; its reply is applied with the token it returns.
    // It overtakes every earlier request of the order.
    int beginRequest(Order order);
    // A next-page request starts: it overtakes earlier next pages, never a running first page.
    int beginNextPageRequest(Order order);
    // The paging time of the last post of the order's list (empty without posts).
    QVariant nextPageTime(Order order) const;

    // False when a newer request of the order overtook this one (the reply is dropped). A first
    // page also drops the next pages asked for before it arrived: they follow the old list.
    bool applyFirstPage(Order order, int token, const GXCirclePostPage& page);
    bool applyNextPage(Order order, int token, const GXCirclePostPage& page);

    const Posts& posts(Order order) const { return _lists[size_t(order)].posts; }
    bool atEnd(Order order) const { return _lists[size_t(order)].atEnd; }
    int counter(Order order) const { return _lists[size_t(order)].counter; }
    void setCounter(Order order, int count) { _lists[size_t(order)].counter = count; }
    const QList<GXCircleStickModel>& stickPosts() const { return _sticks; }
    // The sticky rows shown above an order: all of them, only the essence ones in Best.
    QList<GXCircleStickModel> visibleStickPosts(Order order) const;
    // Empties the essence list (an essence mark changed somewhere).
    void clearEssence();

private:
    struct List {
        Posts posts;
        bool atEnd = false;
        int counter = 0;
        int latestToken = 0;
        int latestNextToken = 0;
    };
    void applySticks(const QList<GXCircleStickModel>& sticks);

    std::array<List, 3> _lists;
    QList<GXCircleStickModel> _sticks;
    Order _current = Order::Reply;
    int _nextToken = 0;
};
