#pragma once

#include "circlemodels/GXCircleClassification.h"
#include "circlemodels/GXCircleModel.h"
#include "feeditems/GXCircle.h"
#include "feeditems/GXDynamicPost.h"
#include "services/CommunityCall.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

using GXCirclePtr = std::shared_ptr<GXCircleModel>;
using GXCircleList = QList<GXCirclePtr>;

// The requests of the circle tab and of the screens that find, list and pick circles. Every call
// is tied to its owner: when the owner goes first the request is cancelled and `done` never runs.
class CircleTabService final {
public:
    static constexpr int kPageSize = 20;

    // A next-page address as the service gives it, made absolute on the main host; empty when there
    // is none or when the result is no http or https address (nothing else is ever fetched).
    static QString nextPageAddress(const QVariant& value, bool onMainHost = true);

    // The user's circles ("/newIndex/", "isNewImg" = "1", 10 s). Entries in reply order.
    static void mineCircles(const QObject* owner, CommunityCall::Done<GXCircleList> done);

    // Recent posts of recommended circles: `hasList` false when the reply had no "hotList".
    struct RecentPage {
        bool hasList = false;
        QList<std::shared_ptr<GXDynamicPost>> posts;
    };
    static void recentPosts(const QObject* owner, const QString& action, const QString& timestamp,
                            CommunityCall::Done<RecentPage> done);

    // Hot and recommended circles ("/topCircle").
    struct HotLists {
        GXCircleList hot;
        GXCircleList recommended;
        QString title;
    };
    static void hotCircles(const QObject* owner, CommunityCall::Done<HotLists> done);

    // A page of categories: the find screen's list ("/circleCatList/") or the picker's
    // ("/circleCats"), or a next page by its absolute address.
    struct CategoryPage {
        bool hasList = false;
        QList<GXCircleClassification> categories;
        QString nextPage;
    };
    static void categories(const QObject* owner, const QString& url, CommunityCall::Done<CategoryPage> done);

    // A page of circles: search results, a category's circles, a user's circles.
    struct CirclePage {
        bool hasList = false;  // a non-empty list came
        GXCircleList circles;
        QString nextPage;
    };
    // First page: "nameCircle" = name (url empty); next page: GET of url.
    static void searchCircles(const QObject* owner, const QString& url, const QString& name,
                              CommunityCall::Done<CirclePage> done);
    // First page: "codeCat" = code; next page: a form POST without fields to url.
    static void categoryCircles(const QObject* owner, const QString& url, const QString& codeCat,
                                CommunityCall::Done<CirclePage> done);
    // "codeUser" = code, on the first page's address or on url.
    static void userCircles(const QObject* owner, const QString& url, const QString& codeUser,
                            CommunityCall::Done<CirclePage> done);

    // The circles offered for a post ("/circleList"), GET; `count` the entries of "list".
    struct PickerPage {
        QList<GXCircle> circles;
        int count = 0;
        QString more;
    };
    static void postCircles(const QObject* owner, const QString& url, CommunityCall::Done<PickerPage> done);

    // Join, quit or apply ("message" set): `accepted` and the raw parts of any envelope. A failure
    // below the envelope (network, status) is a failed request; no envelope is a refusal without
    // msg.
    struct JoinReply {
        bool accepted = false;
        QString msg;
        QVariant data;
    };
    static void joinOrQuit(const QObject* owner, const QString& circleId, const QString& action,
                           const std::optional<QString>& message, CommunityCall::Done<JoinReply> done);

    // How many circles the user may still create; `hasData` false when the reply had none. A refusal
    // comes as an Envelope failure with its message.
    struct CreateCheck {
        bool hasData = false;
        int num = 0;
        QString desc;
        QString instruction;
    };
    static void createCheck(const QObject* owner, CommunityCall::Done<CreateCheck> done);

    // Records a tap on a takeaway tile (the route's hit fields). Its answer is ignored, so it has
    // no owner: the record goes out even when the screen that was tapped is gone.
    static void hitTakeaway(const QVariantMap& fields);
};
