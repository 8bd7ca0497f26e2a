#pragma once

#include "feed/GXAd.h"
#include "feeditems/GXDynamic.h"
#include "services/CommunityCall.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class GXHTTPRequest;
class WQJSON;

// The feed's requests to the community service: pages of the feed and the ad banner.
class FeedService final {
public:
    // One page: the items of "list" (post items without pinned or essence marks); none when the
    // reply has no usable list.
    using Page = std::optional<QList<GXDynamicPtr>>;

    // A page reply without a list: a refusal of this code and no message.
    static constexpr int kNoListCode = -1;

    // POST "scope", "action" ("refresh" when empty) and "timestamp" ("0" when empty), compressed,
    // 5 s. Any envelope with "state" true answers its items; one without a list answers the
    // refusal of kNoListCode.
    static std::shared_ptr<GXHTTPRequest> sevenFeedList(const QObject* owner, int scope,
                                                        const QString& action, const QString& timestamp,
                                                        CommunityCall::Done<QList<GXDynamicPtr>> done);
    // The current ad, from an envelope whose "state" is true and whose data is a dictionary.
    static std::shared_ptr<GXHTTPRequest> adInfo(const QObject* owner,
                                                 CommunityCall::Done<std::optional<GXAd>> done);
    // The ad picture: a web address only; a null image when it does not come or does not decode.
    static void adImage(const QObject* owner, const QUrl& url, std::function<void(const QImage&)> done);

    static Page pageFromEnvelope(const WQJSON& envelope);
    static constexpr double kPageTimeoutSeconds = 5;
};
