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

// The people endpoints of the community's user-centre service on an HttpTestServer: the fans and
// follows lists of a user, newest first and paged by time stamp ("pre" newer, "more" older, 20 a
// page), and follow / unfollow by the caller. Who follows whom is kept per user and changes with
// every follow; each list entry says whether the caller follows that person ("isAttention").
// Handlers run on the server's thread; the state is behind one lock.
class UserCenterPeer final {
public:
    static constexpr int kPageSize = 20;
    static constexpr char kFanList[] = "/sid/userCenterService/vid/getFanList";
    static constexpr char kAttentionList[] = "/sid/userCenterService/vid/getAttentionList";
    // The caller's own follows: paged like the lists above, and every name at once.
    static constexpr char kMyAttentionList[] = "/sid/userCenterService/vid/getMyAttentionList";
    static constexpr char kAttentionNameList[] = "/sid/userCenterService/vid/getAttentionNameList";
    static constexpr char kAddAttention[] = "/sid/userCenterService/vid/addAttention";
    static constexpr char kRemoveAttention[] = "/sid/userCenterService/vid/removeAttention";
    static constexpr char kUserBlackList[] = "/sid/userCenterService/vid/getUserBlackList";
    static constexpr char kPullBlack[] = "/sid/userDetailService/vid/pullBlackUser";
    static constexpr char kModifyAlias[] = "/sid/userDetailService/vid/modifyAlias";
    static constexpr char kPostList[] = "/sid/userCenterService/vid/getPostList";
    static constexpr char kUserPost[] = "/sid/userDetailService/vid/getUserPost";
    // Pages of a user's own posts and of another user's.
    static constexpr int kOwnPostPage = 20;
    static constexpr int kOtherPostPage = 10;

    static constexpr char kGetUserInfo[] = "/sid/userCenterService/vid/getUserInfo";
    static constexpr char kSaveUserInfo[] = "/sid/userCenterService/vid/saveUserInfo";
    // The profile editor's form fields that saveUserInfo keeps, each with the key its answer gives it.
    static const QMap<QString, QString>& profileReplyKeys();
    static constexpr char kCommentList[] = "/sid/userCenterService/vid/getCommentList";
    static constexpr char kUserCommentList[] = "/sid/userDetailService/vid/getUserCommentList";
    static constexpr char kFavoriteList[] = "/sid/userCenterService/vid/getFavoriteList";
    static constexpr char kFavoriteActivityList[] = "/sid/activityService/vid/getFavoriteActivityList";
    static constexpr char kUserActivityList[] = "/sid/activityService/vid/getUserActivityList";
    static constexpr char kFavoriteSubjectList[] = "/sid/subjectService/vid/myFavoriteList";
    // The favourite and activity pages.
    static constexpr int kListPage = 20;

    using Activity = ActivityEntry;
    struct Subject {
        QString id;
        QString title;
        QString desc;
        int comments = 0;
        qint64 timeFavorite = 0;
    };

    struct Post {
        QString id;
        QString author;
        QString title;
        QString content;
        qint64 timestamp = 0;
        int type = 105;
        QJsonObject extra;  // further keys of the list's entry (pictures, vote, place, circle)
    };

    struct Person {
        QString code;
        QString name;
        QString department;
        int sex = 1;  // 2 female
        QString introduction;
        QString avatarPath;  // on the same server; empty: none
    };
    // Who a request comes from (its session); an empty code is refused as not signed in.
    using Caller = std::function<QString(const HttpTestServer::Request&)>;

    UserCenterPeer();
    ~UserCenterPeer();
    // A copy is the same peer: it shares the state. The handlers of another peer that ask this one
    // hold a copy, as they run on the server's thread and may still be answering when the peer
    // object they were given goes (a test's peers may go before its server).
    UserCenterPeer(const UserCenterPeer&) = default;
    UserCenterPeer& operator=(const UserCenterPeer&) = delete;

    void addPerson(const Person& person);
    std::optional<Person> personOf(const QString& code) const;
    // Everybody added, by user code.
    QList<Person> people() const;
    // from follows to, at the given time stamp (later ones are newer); without one, now.
    void follow(const QString& from, const QString& to, std::optional<qint64> timestamp = std::nullopt);
    bool follows(const QString& from, const QString& to) const;
    QStringList fansOf(const QString& code) const;
    QStringList followsOf(const QString& code) const;
    // from puts to on its blacklist (the two stop following each other) or takes it off.
    void setBlocked(const QString& from, const QString& to, bool blocked);
    QStringList blacklistOf(const QString& code) const;
    void addPost(const Post& post);
    // The post of that id as the lists give it; nullopt when the peer keeps none.
    std::optional<Post> postOf(const QString& id) const;
    // Every kept post's id (shown or not), in the order they were added.
    QStringList postIds() const;
    // Which posts the lists and counts show (unset: every one kept); called with the state locked.
    void setPostShown(std::function<bool(const QString& id)> shown);
    // A comment by author on a post ("1"), activity ("2") or subject ("3") with that id.
    void addComment(const QString& author, const QString& cmtid, const QString& type, const QString& linkid,
                    const QString& content, qint64 timestamp);
    // Keeps a new nickname a profile save brings (the user, the name) where it must outlive the
    // process, before the save changes anything; false refuses the save as not kept ("修改失败，请稍后再试",
    // the profile editor's words for a change not saved) and nothing of it changes. Called with
    // the state unlocked. Unset: every nickname is kept.
    using NameKeeper = std::function<bool(const QString& code, const QString& name)>;
    void setNameKeeper(NameKeeper keeper);
    // The full profile of a user (reply keys); saves change only the fields they send.
    void setProfile(const QString& code, const QJsonObject& profile);
    QJsonObject profileOf(const QString& code) const;
    // user made the post (added before) a favourite at the given time.
    void addFavoritePost(const QString& user, const QString& postId, qint64 timeFavorite);
    void addFavoriteActivity(const QString& user, const Activity& activity);
    void addFavoriteSubject(const QString& user, const Subject& subject);
    void addJoinedActivity(const QString& user, const Activity& activity);
    // The store of joined and favourite activities this peer lists (the activity service's go
    // here too when it is handed this store).
    std::shared_ptr<ActivityJoins> joins() const;
    // What the activity list offers a user who joined none.
    void setRecommendedActivities(const QList<Activity>& activities);
    // The remark from gives to (empty: none).
    QString aliasOf(const QString& from, const QString& to) const;
    // The lengths of a user's own lists as this peer answers them, under the home's keys:
    // "attentionCount", "fanCount", "postCount", "commentCount", "favoriteCount" (posts,
    // activities and subjects) and "activityCount" (joined).
    QJsonObject countsOf(const QString& code) const;

    // Where follows and black lists are kept when a larger record keeps them (the demo's campus):
    // every list, count and change of this peer goes there instead of its own. Called with the
    // peer's state locked: a graph never calls back into the peer.
    struct FollowEdge {
        QString from;
        QString to;
        qint64 timestamp = 0;
    };
    struct Graph {
        std::function<bool(const QString& from, const QString& to)> follows;
        std::function<void(const QString& from, const QString& to, qint64 timestamp)> follow;
        std::function<void(const QString& from, const QString& to)> unfollow;
        // Newest first: the fans of code, or whom code follows.
        std::function<QList<FollowEdge>(const QString& code, bool fans)> list;
        std::function<void(const QString& from, const QString& to, bool on)> setBlocked;
        std::function<QStringList(const QString& code)> blacklist;
    };
    void useGraph(Graph graph);

    void install(HttpTestServer& server, Caller caller);
    // While set, both lists answer this reply instead (an HTTP status, a refusal, a dropped
    // connection); follow and unfollow are not affected.
    void setListFault(std::optional<HttpTestServer::Reply> fault);
    // While set, the endpoint of the path answers this reply instead (the post and comment lists).
    void setFault(const QString& path, std::optional<HttpTestServer::Reply> fault);
    // While set, the blacklist and its changes answer this reply instead.
    void setBlackListFault(std::optional<HttpTestServer::Reply> fault);

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace peers
