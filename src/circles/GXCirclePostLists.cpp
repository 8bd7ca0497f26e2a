/*
 * Turns one reply into a page of posts and applies the paging rules of a circle's three orders to
 * it. fromData leaves a field unset when the reply lacks it, and applyPage and endsPaging read an
 * unset field as "keep what is known", so absent and empty must stay distinct. Counters are held
 * per order, while one list of sticky posts serves the three.
 */
#include "circles/GXCirclePostLists.h"

#include "circlemodels/GXCircleValues.h"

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
        // An empty server list is stored too, and applyPage then clears the sticky posts; a
        // missing or non-list value leaves them as they were.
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

bool GXCirclePostLists::endsPaging(bool firstPage, const GXCirclePostPage& page, bool ended) {
    if (!page.posts) return ended;
    // The earlier state is ignored here: 5 posts reopen paging and 4 end it. On a later page 9
    // posts end it, and once ended it stays ended.
    if (firstPage) return page.posts->size() < kFirstPage;
    return ended || page.posts->size() < kNextPage;
}

bool GXCirclePostLists::applyPage(Order order, bool firstPage, const GXCirclePostPage& page) {
    if (page.totalCount) _counters[size_t(order)] = *page.totalCount;
    if (!page.stickPosts) return false;
    const QList<GXCircleStickModel>& sticks = *page.stickPosts;
    bool same = sticks.size() == _sticks.size();
    // Compared position by position, so a changed order counts as a change. The size test before
    // the loop keeps i inside _sticks.
    for (qsizetype i = 0; same && i < sticks.size(); ++i) same = sticks[i].isEqualToStickModel(_sticks[i]);
    _sticks = sticks;
    // A later page replaces the sticky posts as well but reports false.
    return firstPage && !same;
}

QList<GXCircleStickModel> GXCirclePostLists::visibleStickPosts(Order order) const {
    if (order != Order::Best) return _sticks;
    QList<GXCircleStickModel> essence;
    for (const GXCircleStickModel& stick : _sticks)
        if (stick.isEssence) essence.append(stick);
    return essence;
}
