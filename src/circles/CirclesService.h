#pragma once

#include "circles/GXCircleDetailModel.h"
#include "circles/GXCirclePostLists.h"
#include "services/CommunityCall.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

// The community requests of the circle page, typed. Every call is tied to its owner: when the
// owner goes first the request is cancelled and `done` never runs.
class CirclesService final {
public:
    // The detail reply: the "circle" object (fills a detail model), the first page of posts in the
    // reply-time order and the post count of that order.
    struct Detail {
        QVariantMap circle;
        std::optional<int> numPost;
        GXCirclePostPage page;
    };
    static void circleDetail(const QObject* owner, const QString& circleId, const QString& source,
                             const QString& objectId, CommunityCall::Done<Detail> done);

    // A page of posts in an order; timestamp empty: the first page.
    static void posts(const QObject* owner, const QString& circleId, GXCirclePostLists::Order order,
                      const QVariant& timestamp, CommunityCall::Done<GXCirclePostPage> done);

    // The join request; the reply's "state", "msg" and "data"."errorType" decide the text, so any
    // envelope is handed over. A failure below the envelope is a failed request.
    struct JoinResult {
        bool accepted = false;
        QString text;
    };
    static void join(const QObject* owner, const QString& circleId, CommunityCall::Done<JoinResult> done);

    // The text a screen shows for a refused call: the envelope's "msg", or empty when the reply
    // carried none.
    static QString refusalText(const ServiceFailure& failure);
};
