#pragma once

#include <QVariantMap>

#include <functional>
#include <memory>

class WQJSON;

// Two form POSTs of the community service that are made outside any screen.
class GXServiceRequests final {
public:
    // envelope (null on failure or without one), the fields sent, and whether the request failed.
    using Block = std::function<void(const WQJSON* envelope, const QVariantMap& fields, bool failed)>;

    // Records a tap on a takeaway link of the circle home.
    static void hitBestEcom(const QVariantMap& fields, Block block);
    // The seven-day feed (compressed replies, 5 s time-out).
    static void sevenFeedList(const QVariantMap& fields, Block block);
};
