#pragma once

#include "activities/GXActivityDetailsModel.h"
#include "activities/GXDirectShakeModel.h"
#include "activities/GXDirectVoteModel.h"
#include "activityrows/GXActivityListModel.h"
#include "feeditems/GXDynamicPost.h"
#include "posters/MainAd.h"
#include "services/CommunityCall.h"
#include "services/PendingCall.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class GXComment;

// The community requests of the activity and live-event screens, typed. Every call is tied to its
// owner: when the owner goes first the request is cancelled and `done` never runs.
class ActivitiesService final {
public:
    static constexpr const char* kPageFirst = "pre";
    static constexpr const char* kPageMore = "more";

    // One page of activities. nextPage: the full URL of the following page, empty on the last.
    // posters: none when the reply carried none (null, absent or "").
    struct ActivityPage {
        QList<GXActivityListModel> activities;
        QString nextPage;
        std::optional<QList<MainAd>> posters;
    };
    // The first page (nextPageUrl empty: "pre" to the list) or the page at nextPageUrl ("more",
    // with the last shown item's timestamp when there is one). typeCode empty: all types.
    static PendingCall activityPage(const QObject* owner, const QString& nextPageUrl, const QString& typeCode,
                                    const QString& timestamp, CommunityCall::Done<ActivityPage> done);
    static ActivityPage activityPageFromData(const QVariantMap& data);
    // The next page's URL of a reply's "nextPage": the main host in front of a path; anything
    // that is not a path on the main host (a full address elsewhere, empty) gives no next page.
    static QString nextPageURL(const QString& nextPage);

    // The activity types as (code, name) pairs; a plain GET.
    static void typeList(const QObject* owner, CommunityCall::Done<QList<QPair<QString, QString>>> done);

    // The detail reply's data, for GXActivityDetailsModel::fillFromDetail. source and objectid
    // are sent only when set.
    static void details(const QObject* owner, const QString& activityId, const QString& source,
                        const QString& objectid, CommunityCall::Done<QVariantMap> done);

    struct CommentPage {
        int totalCount = 0;
        QList<std::shared_ptr<GXComment>> comments;
    };
    // pageType "pre" (first page, timestamp not sent) or "more" after timestamp; sortType 0 or 1.
    static void comments(const QObject* owner, const QString& activityId, const QString& pageType,
                         const QString& timestamp, int sortType, CommunityCall::Done<CommentPage> done);

    // The sign-up form's fields; none for a direct join.
    struct JoinForm {
        QString realName;
        QString address;
        QString tel;
    };
    // Joins; a refusal is an Envelope failure with the reply's message.
    static void join(const QObject* owner, const QString& activityId, const std::optional<JoinForm>& form,
                     CommunityCall::Done<bool> done);

    // Quit and favourite replies are read as they are: success only for a raw "state" of 1 (or
    // "1"); otherwise an Envelope failure with "msg" (empty for an unreadable body).
    enum class StateAction { Quit, Favourite, Unfavourite };
    static void stateAction(const QObject* owner, StateAction action, const QString& activityId,
                            CommunityCall::Done<bool> done);
    // The judgement of such a body: accepted, or the message of the refusal.
    static bool rawStateAccepted(const QByteArray& body, QString* message);

    static void deleteComment(const QObject* owner, const QString& commentId, CommunityCall::Done<bool> done);

    // Counting requests: no session check, nothing reported, independent of any screen.
    static void countView(const QString& activityId);
    static void hitPoster(const QString& posterCode);

    // Binds a social account after an authorisation ("/addBound"); expiresIn in seconds since 1970.
    static void addBound(const QObject* owner, const QString& platformCode, const QString& accountId,
                         const QString& accessToken, double expiresIn, CommunityCall::Done<bool> done);

    // Live events.
    static void liveDetails(const QObject* owner, const QString& idLive, const QString& source,
                            const QString& objectid, CommunityCall::Done<QVariantMap> done);
    struct VoteList {
        std::optional<QString> descVote;
        QList<GXDirectVoteModel> items;
    };
    static void liveVoteList(const QObject* owner, const QString& idLive, CommunityCall::Done<VoteList> done);
    static void liveShake(const QObject* owner, const QString& idLive,
                          CommunityCall::Done<GXDirectShakeModel> done);
    // A vote: the new count and the reply's message. Only a vote from a list row sends the device
    // identifier ("imei"); a shake does not.
    struct VoteResult {
        QString numPull;
        QString message;
    };
    enum class VoteFrom { Row, Shake };
    static void liveVote(const QObject* owner, VoteFrom from, const QString& idLive,
                         const QString& idLiveCell, CommunityCall::Done<VoteResult> done);

    // A page of an interaction circle's posts: the first (nextPath empty) or the one at nextPath
    // (a path on the main host). nextPage: the reply's "nextPage", none when it had none.
    struct PostPage {
        QList<std::shared_ptr<GXDynamicPost>> posts;
        std::optional<QString> nextPage;
    };
    static void circlePosts(const QObject* owner, const QString& circleId, const QString& nextPath,
                            CommunityCall::Done<PostPage> done);
    // Joins a circle directly; the result is the reply's message.
    static void joinCircle(const QObject* owner, const QString& circleId, CommunityCall::Done<QString> done);

    // The text a screen shows for a refusal: the reply's message, empty when none.
    static QString refusalText(const ServiceFailure& failure);
};
