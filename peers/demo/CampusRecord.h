#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>

namespace peers::demo {

// The one campus of the demo peers: everything a person does there and everything that follows
// from it, for every demo module to read and write. A list answers from it for the person who
// asks; a count is computed from it, never kept beside it. What the demo starts with (the seeds of
// the modules) goes in before the servers answer; what people do goes in as they do it. With a
// state file (DemoAccounts: useStateFile) the record is kept beside the accounts and outlives a
// restart of the peers. Any thread: one lock guards it.
class CampusRecord final {
public:
    // A comment on a post ("1"), an activity ("2") or a subject ("3").
    struct Comment {
        QString id;
        QString kind = QStringLiteral("1");
        QString targetId;  // the post, activity or subject
        QString author;
        QString content;
        qint64 timestamp = 0;
        QString replyTo;       // the user code answered; empty: none
        QStringList mentions;  // the user codes the text mentions
    };
    // Someone named in a post or a comment: the mentioned person's "related to me" list.
    struct Mention {
        QString to;
        QString from;
        QString postId;
        QString commentId;  // empty: the post itself mentions them
        QString text;
        qint64 timestamp = 0;
    };
    // What a person is to a circle. The owner is the circle's own (its record in the circle
    // module); everyone else is what they did and what the managers did to them.
    enum class Standing { Visitor, Member, Vice, Applicant, Blacklisted };
    struct Follow {
        QString from;
        QString to;
        qint64 timestamp = 0;
    };

    CampusRecord() = default;
    CampusRecord(const CampusRecord&) = delete;
    CampusRecord& operator=(const CampusRecord&) = delete;

    // Favourites: a person's favourite posts, newest first, with when they were made favourites.
    void setFavourite(const QString& code, const QString& postId, bool on, qint64 at);
    bool isFavourite(const QString& code, const QString& postId) const;
    QList<QPair<QString, qint64>> favouritesOf(const QString& code) const;

    // Comments made on the campus (the seeds' and every new one). An id is made for a comment
    // without one. Removing is the author's only; false for anyone else or an unknown id.
    QString addComment(Comment comment);
    bool removeComment(const QString& id, const QString& by);
    QList<Comment> commentsBy(const QString& code) const;                           // newest first
    QList<Comment> commentsOn(const QString& kind, const QString& targetId) const;  // oldest first
    QList<Comment> commentsOf(const QString& kind) const;                           // oldest first

    // Votes: who chose what on a post. A second vote of the same person is refused.
    bool vote(const QString& postId, const QString& code, const QStringList& choices);
    QMap<QString, QStringList> votesOn(const QString& postId) const;

    // Circles: each person's standing, muted members, application messages and the names of
    // people put on the black list (as the list showed them then).
    void setStanding(const QString& circleId, const QString& code, Standing standing,
                     const QString& message = {});
    Standing standingOf(const QString& circleId, const QString& code) const;
    // The people of a standing in a circle, in the order they came to it.
    QStringList peopleOf(const QString& circleId, Standing standing) const;
    void setMuted(const QString& circleId, const QString& code, bool muted);
    bool isMuted(const QString& circleId, const QString& code) const;
    QStringList mutedOf(const QString& circleId) const;
    QString applicationOf(const QString& circleId, const QString& code) const;
    void setBlacklistedName(const QString& circleId, const QString& code, const QString& name);
    QString blacklistedName(const QString& circleId, const QString& code) const;
    // Whether a circle has been given its seeds (made on first use by the circle module).
    bool hasCircle(const QString& circleId) const;
    void markCircle(const QString& circleId);

    // Follows: who follows whom, since when. A person on someone's black list neither follows
    // them nor is followed by them.
    void follow(const QString& from, const QString& to, qint64 at);
    void unfollow(const QString& from, const QString& to);
    bool follows(const QString& from, const QString& to) const;
    QList<Follow> followsOf(const QString& code) const;  // newest first
    QList<Follow> fansOf(const QString& code) const;     // newest first
    void setBlocked(const QString& from, const QString& to, bool on);
    QStringList blacklistOf(const QString& code) const;

    // A person's signature ("introduction"): the one text every screen shows.
    void setSignature(const QString& code, const QString& text);
    QString signatureOf(const QString& code) const;
    // A person's profile fields as the profile editor saved them (reply keys).
    void setProfileField(const QString& code, const QString& key, const QJsonValue& value);
    QJsonObject profileOf(const QString& code) const;

    // Mentions, newest first.
    void addMention(const Mention& mention);
    QList<Mention> mentionsOf(const QString& code) const;

    // Activities a person joined (by id) and their answers.
    void setJoinedActivity(const QString& code, const QString& activityId, bool on, qint64 at);
    QStringList activitiesOf(const QString& code) const;  // newest first
    QStringList participantsOf(const QString& activityId) const;

    // A person's bound social accounts ("sina", "qq", ...).
    void setBound(const QString& code, const QString& source, bool on);
    QStringList boundOf(const QString& code) const;

    // Goods comments: the comment objects of a goods item, newest first.
    void addGoodsComment(const QString& goodsId, const QJsonObject& comment);
    QList<QJsonObject> goodsCommentsOf(const QString& goodsId) const;

    // Posts published while the peers ran, each as the publishing module keeps it (its id under
    // "id"), oldest first: every list of posts and the post's page show them.
    void addPost(const QJsonObject& post);
    QList<QJsonObject> posts() const;

    // Moderation of posts: the posts removed (each with its author and circle, for the counts of the
    // lists that showed it) and the pinned and essence marks a moderator set or took back. A mark
    // not set here is the post's own (as the demo made it). Removing a post takes it out of every
    // favourite list too.
    struct RemovedPost {
        QString id;
        QString author;
        QString circleId;
        qint64 timestamp = 0;
    };
    enum class PostMark { Top, Essence };
    void removePost(const RemovedPost& post);
    bool isRemoved(const QString& postId) const;
    QList<RemovedPost> removedPosts() const;
    void setPostMark(const QString& postId, PostMark mark, bool on);
    // The mark as a moderator left it; nullopt: never set.
    std::optional<bool> postMark(const QString& postId, PostMark mark) const;
    // The posts a moderator gave the mark (and did not take it back), in the order of their ids.
    QStringList markedPosts(PostMark mark) const;

    // The record as the state file keeps it, and back; an unreadable part is left out.
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& json);
    // Empties the record (the next peers start from the modules' seeds).
    void clear();
    // Seeds go in only while the record is seeding: not after it was read from a state file that
    // had one (what people did then stays as they left it).
    bool seeding() const;
    void setSeeding(bool seeding);
    // Called after every change (with the lock released): the state file is written.
    void onChange(std::function<void()> changed);
    // While held, changes are not reported (the modules' seeds: the file is written once after).
    void holdChanges(bool hold);

private:
    struct Circle {
        QMap<QString, Standing> standings;
        QStringList order;  // who came to a standing, oldest first
        QSet<QString> muted;
        QMap<QString, QString> messages;
        QMap<QString, QString> blacklistedNames;
    };
    void changed();
    // The moderation's part of the state file (CampusRecordPosts.cpp), the lock held.
    QJsonObject moderationJson() const;
    void moderationFromJson(const QJsonObject& json);
    void clearModeration();

    mutable std::mutex _mutex;
    QMap<QString, QList<QPair<QString, qint64>>> _favourites;
    QList<Comment> _comments;
    int _nextComment = 1;
    QMap<QString, QMap<QString, QStringList>> _votes;
    QMap<QString, Circle> _circles;
    QList<Follow> _follows;
    QMap<QString, QStringList> _blocked;
    QMap<QString, QString> _signatures;
    QMap<QString, QJsonObject> _profiles;
    QList<Mention> _mentions;
    QMap<QString, QList<QPair<QString, qint64>>> _activities;
    QMap<QString, QStringList> _bound;
    QMap<QString, QList<QJsonObject>> _goodsComments;
    QList<QJsonObject> _posts;
    // Moderation of posts.
    QList<RemovedPost> _removedPosts;
    QMap<QString, bool> _pinned;
    QMap<QString, bool> _essence;
    bool _seeding = true;
    bool _held = false;
    std::function<void()> _changed;
};

// The record of the running demo peers.
CampusRecord& campusRecord();

}  // namespace peers::demo
