#pragma once

#include "peers/ActivityJoins.h"
#include "peers/HttpTestServer.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace peers {

// The activity and live services of the community on an HttpTestServer: the activity list (paged
// by time stamp, 20 a page, a relative "nextPage" and posters on the first page), activity types,
// details with the caller's join and favourite state, comments (both orders, delete one's own),
// join (direct or by form), quit and favourite (answered as raw "state" values); the live events'
// details with the caller's circle standing, vote lists, the shake item, votes (an item may refuse
// them: a person gives an item one vote, the shake item as many as it allows) and the interaction
// circle's posts (three pages). Join, favourite, sign-up and vote state is kept per user. Every
// request is recorded. Handlers run on the server's thread; the state is behind one lock.
class ActivitiesPeer final {
public:
    static constexpr int kPageSize = 20;
    static constexpr int kCommentPage = 10;
    static constexpr char kList[] = "/sid/activityService/vid/kivActivityList";
    static constexpr char kTypeList[] = "/sid/activityService/vid/activityTypeList";
    static constexpr char kDetail[] = "/sid/activityService/vid/getActivityInfo";
    // Who made the activities: the person an activity's page names as its creator.
    static constexpr char kCreatorCode[] = "20001";
    static constexpr char kComments[] = "/sid/activityService/vid/getActivityCommentList";
    static constexpr char kJoin[] = "/sid/activityService/vid/postJoinActivity";
    static constexpr char kQuit[] = "/sid/activityService/vid/postQuitActivity";
    static constexpr char kFavorite[] = "/sid/activityService/vid/setFavorite";
    static constexpr char kUnFavorite[] = "/sid/activityService/vid/cancelFavorite";
    static constexpr char kDeleteComment[] = "/sid/activityService/vid/delComment";
    static constexpr char kViewAct[] = "/sid/activityService/vid/viewAct";
    static constexpr char kHitPoster[] = "/sid/kivHomeService/vid/hitPoster";
    static constexpr char kAddBound[] = "/sid/userCenterService/vid/addBound";
    static constexpr char kLiveDetails[] = "/sid/liveService/vid/details";
    static constexpr char kLiveVoteList[] = "/sid/liveService/vid/getLiveCellList";
    static constexpr char kLiveShake[] = "/sid/liveService/vid/getLiveCellInfo";
    static constexpr char kLiveVote[] = "/sid/liveService/vid/vote";
    static constexpr char kCirclePosts[] = "/sid/circleService/vid/getCirclePostList";
    static constexpr char kJoinCircle[] = "/sid/circleService/vid/postJoinCircle";

    struct Activity {
        QString id;
        QString title;
        qint64 timestamp = 0;        // the paging key, newer first
        QString state = "1";         // "0" not started, "1" running, "2" ended
        QString statActivity = "0";  // "1" taken down
        QString methodJoin = "1";    // "1" direct, else the form
        QString cost = "0";
        QString typeCode = "01";
        QString typeName = "讲座";
        QString poster;    // list and large poster address; empty: none
        QString descUrl;   // web description; empty: none
        QString circleId;  // empty: none
        QString circleName;
        QString organizer;
        QString location;
        int range = 1;
        int photos = 0;
        int joined = 0;     // people signed up besides the peer's users
        bool bare = false;  // a detail with nothing but the id's title
    };
    struct Comment {
        QString id;
        QString activityId;
        QString author;
        QString authorName;
        QString content;
        qint64 timestamp = 0;
        // The person whose comment this one answers, as their page names them; empty: none.
        QString replyTo;
        QString replyToName;
        // What the row carries beside its text (a voice note, a picture), by the row's keys.
        QJsonObject media = {};
    };
    struct Request {
        QString path;
        QList<QPair<QString, QString>> fields;
        QString field(const QString& name) const;
        bool has(const QString& name) const;
    };
    // A live event: its detail keys (times absolute, ms since 1970) and its vote items.
    struct Live {
        QString id;
        QJsonObject detail;  // "titleLive", "timeBegin", "timeEnd", "isVote", "idCircle", ...
        QString descPoll;
        QList<QJsonObject> items;          // vote items (reply keys)
        std::optional<QJsonObject> shake;  // the item open for shake voting
        QStringList refusedItems;          // votes for these item ids are refused
        int memberState = 4;               // the callers' standing in the circle until they join
    };
    using Caller = std::function<QString(const HttpTestServer::Request&)>;

    ActivitiesPeer();
    ~ActivitiesPeer();
    ActivitiesPeer(const ActivitiesPeer&) = delete;
    ActivitiesPeer& operator=(const ActivitiesPeer&) = delete;

    void addActivity(const Activity& activity);
    void setPosters(const QList<QJsonObject>& posters);
    // The comment's id (one is made for a comment without one).
    QString addComment(const Comment& comment);
    void setJoined(const QString& user, const QString& activityId, bool joined);
    void setFavorite(const QString& user, const QString& activityId, bool favorite);
    bool isJoined(const QString& user, const QString& activityId) const;
    bool isFavorite(const QString& user, const QString& activityId) const;
    int commentCount(const QString& activityId) const;
    void addLive(const Live& live);
    // The activities, newest first, and the live events by id, as they were added.
    QList<Activity> activities() const;
    QList<Live> lives() const;
    // The interaction circle's posts: pages of posts per circle, the last without "nextPage".
    void setCirclePosts(const QString& circleId, int posts, int pageSize);
    // The votes an item of a live event has.
    int votesOf(const QString& liveId, const QString& itemId) const;
    int memberStateOf(const QString& user, const QString& liveId) const;
    // The user joins the interaction circle of the live events held in it (what the shared join
    // path does); false when no live event has this circle.
    bool joinLiveCircle(const QString& user, const QString& circleId);
    // The server's time in live replies and of joins (ms since 1970); real time unless set.
    void setServerTime(std::function<qint64()> now);
    // Keeps the joins and favourites in this store (shared with the user centre's lists of a
    // user's activities) instead of one of the peer's own; what was kept so far stays behind. The
    // store is told what each activity is.
    void useJoins(std::shared_ptr<ActivityJoins> joins);
    // Where the comments, sign-up answers, live votes and standings in the events' circles are kept
    // when a larger record keeps them (the demo's campus) instead of the peer's own state; what was
    // kept so far stays behind.
    // Called with the peer's state locked: a ledger never calls back into the peer.
    struct Ledger {
        std::function<QList<Comment>()> comments;  // every activity's, in no particular order
        // The comment's id (one is made for a comment without one).
        std::function<QString(const Comment& comment)> addComment;
        std::function<void(const QString& commentId, const QString& author)> removeComment;
        // A person's sign-up form for an activity (reply keys); empty: none. Setting an empty one
        // takes the answers away (the person quit the activity).
        std::function<QJsonObject(const QString& user, const QString& activityId)> answers;
        std::function<void(const QString& user, const QString& activityId, const QJsonObject& answers)>
            setAnswers;
        // The votes of a live event, one (item, user) a vote, oldest first.
        std::function<QList<QPair<QString, QString>>(const QString& liveId)> votes;
        std::function<void(const QString& liveId, const QString& itemId, const QString& user)> vote;
        // A person's standing in a live event's circle as "memberState" gives it (2 a member);
        // 0: none yet (the event's own memberState stands).
        std::function<int(const QString& user, const QString& circleId)> circleState;
        std::function<void(const QString& user, const QString& circleId)> joinCircle;
    };
    void useLedger(Ledger ledger);
    // What a comment row says of its author beside their code and name (their sex, department and
    // head, as the keys of a comment row); unset: nothing more. Runs with the state locked.
    using PersonHead = std::function<QJsonObject(const QString& code)>;
    void setPersonHead(PersonHead head);

    // Who may join an activity beyond its state (its range: certified students, its circle's
    // members): the refusal's words for the user, empty when they may; unset: anyone. Runs with the
    // state locked.
    using JoinRule = std::function<QString(const Activity& activity, const QString& user)>;
    void setJoinRule(JoinRule rule);

    QList<Request> requests() const;
    QList<Request> requestsTo(const QString& path) const;
    void clearRequests();
    // While set, the endpoint of the path answers this reply instead.
    void setFault(const QString& path, std::optional<HttpTestServer::Reply> fault);

    // shared: also the paths other peers serve in the demo (poster hits, account binding, joining
    // a circle); tests install them here.
    void install(HttpTestServer& server, Caller caller, bool shared = true);

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace peers
