#include "circles/GXCirclePostLists.h"

#include "circles/GXCircleValues.h"

GXCirclePostPage GXCirclePostPage::fromData(const QVariant& data, const QString& listKey) {
    GXCirclePostPage page;
    if (data.typeId() != QMetaType::QVariantMap) return page;
    const QVariantMap map = data.toMap();
    const QVariant total = map.value(QStringLiteral("totalCount"));
    if (total.isValid() && !total.isNull()) page.totalCount = GXCircleValues::intValue(total);
    const QVariant sticks = map.value(QStringLiteral("stickPosts"));
    if (sticks.typeId() == QMetaType::QVariantList) {
        QList<GXCircleStickModel> list;
        for (const QVariant& item : sticks.toList()) list.append(GXCircleStickModel::stickPostFromDic(item));
        page.stickPosts = list;
    }
    const QVariant posts = map.value(listKey);
    if (posts.typeId() == QMetaType::QVariantList) {
        GXCirclePostLists::Posts list;
        for (const QVariant& item : posts.toList()) {
            if (!item.isValid() || item.isNull()) continue;
            if (auto post = GXDynamicPost::dynamicPostFromDic(item)) list.append(std::move(post));
        }
        page.posts = list;
    }
    return page;
}

QString GXCirclePostLists::sortKey(Order order) {
    switch (order) {
        case Order::Reply:
            return QStringLiteral("commentType");
        case Order::PostTime:
            return QStringLiteral("timeCreate");
        case Order::Best:
            return QStringLiteral("best");
    }
    return QStringLiteral("commentType");
}

QVariant GXCirclePostLists::pagingTime(Order order, const GXDynamicPost& post) {
    switch (order) {
        case Order::Reply:
            return post.timeLastSpeak;
        case Order::PostTime:
            return post.timeCreate;
        case Order::Best:
            return post.timeEssence;
    }
    return {};
}

int GXCirclePostLists::beginRequest(Order order) {
    const int token = ++_nextToken;
    _lists[size_t(order)].latestToken = token;
    _lists[size_t(order)].latestNextToken = token;
    return token;
}

int GXCirclePostLists::beginNextPageRequest(Order order) {
    const int token = ++_nextToken;
    _lists[size_t(order)].latestNextToken = token;
    return token;
}

QVariant GXCirclePostLists::nextPageTime(Order order) const {
    const Posts& list = posts(order);
    if (list.isEmpty() || !list.last()) return {};
    return pagingTime(order, *list.last());
}

void GXCirclePostLists::applySticks(const QList<GXCircleStickModel>& sticks) {
    bool same = sticks.size() == _sticks.size();
    for (qsizetype i = 0; same && i < sticks.size(); ++i) same = sticks[i].isEqualToStickModel(_sticks[i]);
    _sticks = sticks;
    if (!same)
        for (List& list : _lists) list.posts.clear();
}

bool GXCirclePostLists::applyFirstPage(Order order, int token, const GXCirclePostPage& page) {
    List& list = _lists[size_t(order)];
    if (token != list.latestToken) return false;
    list.latestNextToken = 0;
    if (page.totalCount) list.counter = *page.totalCount;
    if (page.stickPosts) applySticks(*page.stickPosts);
    list.posts.clear();
    if (!page.posts) return true;
    list.posts = *page.posts;
    // Recomputed on every refresh: a longer first page opens loading more again.
    list.atEnd = page.posts->size() < kFirstPage;
    return true;
}

bool GXCirclePostLists::applyNextPage(Order order, int token, const GXCirclePostPage& page) {
    List& list = _lists[size_t(order)];
    if (token != list.latestNextToken) return false;
    if (page.totalCount) list.counter = *page.totalCount;
    if (page.stickPosts) _sticks = *page.stickPosts;
    if (!page.posts) return true;
    list.posts.append(*page.posts);
    if (page.posts->size() < kNextPage) list.atEnd = true;
    return true;
}

QList<GXCircleStickModel> GXCirclePostLists::visibleStickPosts(Order order) const {
    if (order != Order::Best) return _sticks;
    QList<GXCircleStickModel> essence;
    for (const GXCircleStickModel& stick : _sticks)
        if (stick.isEssence) essence.append(stick);
    return essence;
}

void GXCirclePostLists::clearEssence() { _lists[size_t(Order::Best)].posts.clear(); }
