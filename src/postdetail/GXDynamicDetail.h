#pragma once

#include "feeditems/GXCircle.h"
#include "feeditems/GXLocation.h"
#include "feeditems/GXVoteItem.h"
#include "postmodels/GXComment.h"
#include "postmodels/GXNetImage.h"
#include "users/GXUser.h"
#include "users/GXUserSocial.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

class WQJSON;

// One post as its detail reply describes it: creator, circle, place, the current user's rights and
// flags, pictures, vote, participants, the first page of comments and the links to the next pages.
// The lists are emptied and refilled in place by the screen and body view that hold the detail.
class GXDynamicDetail final {
public:
    // None for anything that is not a dictionary. A missing key leaves its field at the default.
    static std::shared_ptr<GXDynamicDetail> detailFromDic(const QVariant& dic);
    // The detail of a "/postInfo" reply's data; none when data is not a dictionary.
    static std::optional<std::shared_ptr<GXDynamicDetail>> detailFromEnvelope(const WQJSON& envelope);
    // A "more" link of the community service made absolute: put behind the main host unless it
    // already holds "http://" (or always, with alwaysOnMainHost). Null for an empty link.
    static QString completedLink(const QString& link, bool alwaysOnMainHost = false);

    GXUserSocial creator;
    QString nameDepartment;
    QVariant timestamp;
    GXLocation location;
    std::optional<GXCircle> circle;
    // The current user's rank in the post's circle: 1 owner, 2 vice-owner, 0 none.
    int circleAuth = 0;
    bool isTop = false;
    bool isEssence = false;
    bool isMyFavorite = false;
    bool canComment = false;
    bool everCommented = false;
    QVariant source;
    QVariant typePost;
    QString postid;
    QString titlePost;
    QString contentPost;
    QUrl urlAudio;
    QVariant audioDuration;
    QVariant videoName;
    QVariant videourl;
    QVariant attachName;
    // "0" member, "1" not a member, "2" application pending, "3" blacklisted, "4" owner; null when
    // the reply did not say.
    QString isJoin;
    // 1 public, 2 by application, 4 friends only.
    QVariant rangeCircle;
    QList<std::shared_ptr<GXNetImage>> arrPoster;
    QList<GXVoteItem> arrItemVoted;
    // 1 single choice, 2 multiple choice, 0 no vote.
    int voteType = 0;
    QList<GXVoteItem> arrVoteItem;
    QList<GXUser> arrJoined;
    QUrl urlMoreJoin;
    int countComments = 0;
    QList<std::shared_ptr<GXComment>> arrComment;
    // The next page of comments; null when there is none.
    QString urlMoreCmt;
    QList<GXUser> arrAT;

    bool isMine() const;
    QString strDatetime() const;
};

// One further page of comments: the entries that parsed and the next link (null: the last page).
// hasList is false when the reply carried no usable "list", which changes nothing.
struct GXCommentPage {
    bool hasList = false;
    QList<std::shared_ptr<GXComment>> comments;
    QString urlMoreCmt;

    // The comments get parentid = postid.
    static std::optional<GXCommentPage> pageFromEnvelope(const WQJSON& envelope, const QString& postid);
};
