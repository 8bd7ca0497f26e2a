/*
 * Turns a reply into a page of posts, dropping entries that give no post. A result is returned
 * even without a list, so callers have to look at hasList.
 */
#include "home/RecommendPage.h"

#include "feeditems/GXDynamicPost.h"
#include "services/WQJSON.h"

std::optional<RecommendPage> RecommendPage::fromEnvelope(const WQJSON& envelope) {
    const QVariant list = envelope.data().toMap().value("hotList");
    RecommendPage page;
    page.hasList = list.isValid() && !list.isNull();
    for (const QVariant& entry : list.toList()) {
        std::shared_ptr<GXDynamicPost> post = GXDynamicPost::dynamicPostFromDic(entry);
        if (!post) continue;
        post->isEssence = false;
        post->isTop = false;
        page.posts.append(post);
    }
    return page;
}
