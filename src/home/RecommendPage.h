#pragma once

#include <QList>

#include <memory>
#include <optional>

class GXDynamicPost;
class WQJSON;

// One reply of the recommended posts: "hotList" of post items, which never show the essence or
// top marks. hasList is false when the reply had no list at all (missing or null).
struct RecommendPage {
    bool hasList = false;
    QList<std::shared_ptr<GXDynamicPost>> posts;

    static std::optional<RecommendPage> fromEnvelope(const WQJSON& envelope);
    // Lists of 19 posts or fewer are the last.
    static constexpr int kFullPage = 20;
};
