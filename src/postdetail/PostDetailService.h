#pragma once

#include "postdetail/GXDynamicDetail.h"
#include "postmodels/PostActionService.h"
#include "services/CommunityCall.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// One page of a participant list: the users that parsed, the total on a first page (-1 when the
// reply did not say) and the next link (null: no next page). hasData is false for a reply
// without a data dictionary.
struct GXParticipantPage {
    bool hasData = false;
    QList<GXUser> users;
    int count = -1;
    QString urlMore;

    static std::optional<GXParticipantPage> pageFromEnvelope(const WQJSON& envelope);
};

// The community requests of the post detail, typed. Every call is tied to its owner: when the
// owner goes first the request is cancelled and `done` never runs.
class PostDetailService final {
public:
    using Detail = std::shared_ptr<GXDynamicDetail>;

    // What an action's envelope said (see PostActionService).
    using Outcome = PostActionService::Outcome;
    using OutcomeDone = PostActionService::OutcomeDone;

    // "modeView": "2" only the poster's comments, "0" newest first, "1" oldest first.
    static QString modeView(bool viewingPosterOnly, bool descending);

    // The post's detail. source and objectId go out only when set.
    static void detail(const QObject* owner, const QString& postid, const QString& modeView,
                       const QString& source, const QString& objectId, CommunityCall::Done<Detail> done);
    // The next page of comments at an absolute link (a plain GET).
    static void moreComments(const QObject* owner, const QString& url, const QString& postid,
                             CommunityCall::Done<GXCommentPage> done);

    // A page of participants at an absolute link (a plain GET).
    static void participants(const QObject* owner, const QString& url,
                             CommunityCall::Done<GXParticipantPage> done);

    static void favorite(const QObject* owner, const QString& postid, bool add, OutcomeDone done);
    static void top(const QObject* owner, const QString& postid, bool pin, OutcomeDone done);
    static void essence(const QObject* owner, const QString& postid, bool mark, OutcomeDone done);
    // ownPost: "type" "1" for the user's own post, "0" for a moderator removing another's.
    static void deletePost(const QObject* owner, const QString& postid, bool ownPost, OutcomeDone done);
    // The option ids in the order the options are shown.
    static void vote(const QObject* owner, const QString& postid, const QStringList& voteItemIds,
                     OutcomeDone done);
    static void deleteComment(const QObject* owner, const QString& cmtid, OutcomeDone done);
    // Joins a public circle. The reply's data carries "errorType" on a refusal.
    static void joinCircle(const QObject* owner, const QString& circleid, OutcomeDone done);

    // Text of a join refusal: by data's "errorType", a non-empty msg replacing it.
    static QString joinRefusalText(const Outcome& outcome);
};
