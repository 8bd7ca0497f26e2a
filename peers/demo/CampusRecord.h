#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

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
        // What it carries beside its text, kept under kPicturePrefix ("/fs/campus/…"; empty: none):
        // a voice note with its length as the voice button shows it ("00:04"; empty: unknown), and
        // a picture.
        QString audio = {};
        QString audioTime = {};
        QString picture = {};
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
    // Not copied but by copied(), under its lock.
    CampusRecord& operator=(const CampusRecord&) = delete;

    // Favourites: a person's favourite posts, newest first, with when they were made favourites.
    void setFavourite(const QString& code, const QString& postId, bool on, qint64 at);
    bool isFavourite(const QString& code, const QString& postId) const;
    QList<QPair<QString, qint64>> favouritesOf(const QString& code) const;

    // Comments made on the campus (the seeds' and every new one). An id is made for a comment
    // without one; a comment given the id of one kept replaces it in its place. Removing is the
    // author's only; false for anyone else or an unknown id. Each read costs what it gives: the
    // record keeps each thread, each person's comments by time and every comment by its id.
    QString addComment(Comment comment);
    bool removeComment(const QString& id, const QString& by);
    std::optional<Comment> comment(const QString& id) const;
    // A person's comments, newest first (of one time, in the order they came in); those on a post
    // that was removed went with it.
    QList<Comment> commentsBy(const QString& code) const;
    // The same from the first older than before on: count of them, then every further one of the
    // last one's time (a next read before that time misses none); a negative count: all.
    QList<Comment> commentsBy(const QString& code, qint64 before, int count) const;
    int commentCountBy(const QString& code) const;
    QList<Comment> commentsOn(const QString& kind, const QString& targetId) const;  // oldest first
    int commentCountOn(const QString& kind, const QString& targetId) const;
    // A page of a thread: count of its comments from the from-th on, oldest first or newest first,
    // of one author only when author is given; each with its place in the whole thread (0: its
    // oldest), and how many the thread holds (of that author). Costs the page, not the thread.
    struct ThreadPage {
        QList<QPair<qsizetype, Comment>> comments;
        qsizetype total = 0;
    };
    ThreadPage threadPage(const QString& kind, const QString& targetId, const QString& author,
                          bool newestFirst, qsizetype from, qsizetype count) const;
    bool hasCommentOn(const QString& kind, const QString& targetId, const QString& code) const;
    // The posts with a comment (kind "1"), in no order.
    QStringList commentedPosts() const;
    // What others said to a person (with replyTo them, on anything) or on the posts given (theirs),
    // newest first (of one time: those on posts, then on activities, then on subjects, each in the
    // order they came in), less those of the ids in told: from the first older than before on,
    // count of them, then every further one of the last one's time. Costs what it gives and the
    // posts given, not the campus.
    QList<Comment> commentsFor(const QString& code, const QStringList& theirPosts, const QSet<QString>& told,
                               qint64 before, int count) const;
    QList<Comment> commentsOf(const QString& kind) const;  // in the order they came in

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
    // them nor is followed by them. A follow, an unfollow and a black list move the rules between
    // people: false, and nothing changed, when the rules' keeper did not take them (keepRulesWith).
    bool follow(const QString& from, const QString& to, qint64 at);
    // Several follows of one person at once, each with its time: one change, made whole or not at
    // all (the rules' keeper is asked once, and the state file marked once). Those followed
    // already, from themself and named twice are passed over.
    bool followAll(const QString& from, const QList<QPair<QString, qint64>>& toAt);
    bool unfollow(const QString& from, const QString& to);
    bool follows(const QString& from, const QString& to) const;
    QList<Follow> followsOf(const QString& code) const;  // newest first
    QList<Follow> fansOf(const QString& code) const;     // newest first
    bool setBlocked(const QString& from, const QString& to, bool on);
    QStringList blacklistOf(const QString& code) const;

    // The keeper of the rules between people (who may write to whom follows from the follows, the
    // black lists and the settings): a change of those is made only once the keeper took the record
    // as it is with the change (a copy, which it reads and lets go of) and answered true; one at a
    // time, so each is given the record with every change before it. Empty: changes are made as
    // they come. keepRules asks it of the record as it is (true without one).
    void keepRulesWith(std::function<bool(const CampusRecord& after)> keeper);
    bool keepRules() const;

    // A person's signature ("introduction"): the one text every screen shows.
    void setSignature(const QString& code, const QString& text);
    QString signatureOf(const QString& code) const;
    // A person's profile fields as the profile editor saved them (reply keys).
    void setProfileField(const QString& code, const QString& key, const QJsonValue& value);
    QJsonObject profileOf(const QString& code) const;

    // Mentions, newest first.
    void addMention(const Mention& mention);
    QList<Mention> mentionsOf(const QString& code) const;

    // Activities a person joined (by id), with when they joined.
    void setJoinedActivity(const QString& code, const QString& activityId, bool on, qint64 at);
    QList<QPair<QString, qint64>> activitiesOf(const QString& code) const;  // newest first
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

    // Activities and live events (their comments are the comments of kind "2"): a person's
    // favourite activities, the answers of their sign-up forms and the votes cast in live events.
    void setFavouriteActivity(const QString& code, const QString& activityId, bool on, qint64 at);
    QList<QPair<QString, qint64>> favouriteActivitiesOf(const QString& code) const;  // newest first
    // Empty answers: none any more (the person quit the activity).
    void setActivityAnswers(const QString& code, const QString& activityId, const QJsonObject& answers);
    QJsonObject activityAnswersOf(const QString& code, const QString& activityId) const;
    struct LiveVote {
        QString itemId;
        QString code;
    };
    // Every vote cast in a live event, one entry a vote, oldest first.
    void addLiveVote(const QString& liveId, const LiveVote& vote);
    QList<LiveVote> liveVotesOn(const QString& liveId) const;
    // Shopping: each person's takeaway cart, orders, receiving persons and addresses, as the
    // commerce services keep them (an object of their own form, which only they read: the
    // business module tells every change and reads them all back at start).
    void setShopping(const QString& code, const QJsonObject& shopping);
    QMap<QString, QJsonObject> shoppings() const;
    // The shop's figures of the goods that orders moved, by goods id: pieces sold ("sold"),
    // buyers ("buyers") and pieces in stock ("stock"), each the same for everyone; goods no order
    // moved keep the demo's own figures.
    void setGoodsSales(const QString& goodsId, const QJsonObject& sales);
    QMap<QString, QJsonObject> goodsSales() const;
    // Circles people made, and what an owner saved of a circle's face (a made one or the demo's):
    // its name, introduction, icon, category and who may join. The maker of a circle owns it. The
    // icons uploaded for circles are kept here too, PNG bytes by file id.
    struct CircleFacts {
        QString id;
        QString owner;  // the maker of a made circle; empty for the demo's own circles
        QString name;
        QString description;
        QString imageId;   // the icon's file id, as the client sends it back
        QString category;  // the category's code
        int range = 1;     // 1 open, 2 by application, 4 friends only
        qint64 timestamp = 0;
    };
    // A new circle with the next free id, which it returns.
    QString makeCircle(CircleFacts facts);
    // An owner's edit: the face of the circle; a made circle keeps its maker and time.
    void editCircle(const CircleFacts& facts);
    std::optional<CircleFacts> circleFacts(const QString& circleId) const;
    QList<CircleFacts> madeCircles() const;  // oldest first
    QString addCircleIcon(const QByteArray& png);
    QByteArray circleIcon(const QString& fileId) const;
    QStringList circleIcons() const;
    // People's own facts: what a person set for themself (their head, photo wall and background,
    // their account and notice settings), what they keep about others (a remark, a greeting sent,
    // a chat friend let go) and the pictures those facts name, kept here so they outlive a restart.
    struct Picture {
        QString id;    // the photo's id on the home
        QString path;  // on the demo's servers ("/fs/…")
    };
    // The head a person chose ("/fs/…"); empty: still the one the demo gave them.
    void setHead(const QString& code, const QString& path);
    QString headOf(const QString& code) const;
    // A person's photo wall once they changed it; nullopt: still the demo's own.
    void setPhotoWall(const QString& code, const QList<Picture>& photos);
    std::optional<QList<Picture>> photoWallOf(const QString& code) const;
    // A person's background once they changed it (empty: none); nullopt: still the demo's own.
    void setBackground(const QString& code, const QString& path);
    std::optional<QString> backgroundOf(const QString& code) const;
    // The bytes of a picture people put up, by its name under kPicturePrefix.
    static constexpr char kPicturePrefix[] = "/fs/campus/";
    void setPicture(const QString& name, const QByteArray& bytes);
    QByteArray picture(const QString& name) const;
    // A person's account and notice settings as they saved them (reply keys, texts); several saved
    // at once are one change. False, nothing changed, when the rules' keeper did not take them.
    bool setSetting(const QString& code, const QString& key, const QString& value);
    bool setSettings(const QString& code, const QMap<QString, QString>& settings);
    QMap<QString, QString> settingsOf(const QString& code) const;
    // Everyone who saved a setting or keeps a black list (whose own rules may refuse someone).
    QStringList peopleWithOwnRules() const;
    // The remark from gives to (empty: none).
    void setAlias(const QString& from, const QString& to, const QString& alias);
    QString aliasOf(const QString& from, const QString& to) const;
    // Greetings: from said hello to to (once).
    void setGreeted(const QString& from, const QString& to);
    bool greeted(const QString& from, const QString& to) const;
    // The daily-login score: a person earns the points once a day (the day "yyyy-MM-dd"); false,
    // and nothing earned, when they earned them that day already. What a person earned so far.
    bool scoreDailyLogin(const QString& code, const QString& day, int points);
    int pointsEarned(const QString& code) const;
    // The point of a first comment on a post: given once per post, to a person whose comment
    // commentId (of kind "1", on postId) is the first of theirs the post has had; false, and
    // nothing earned, otherwise. Whether the person was given it for the post (they commented on it
    // before, whatever became of that comment).
    bool pointFirstComment(const QString& code, const QString& postId, const QString& commentId);
    bool pointedFor(const QString& code, const QString& postId) const;
    // Reports: a person reported an object ("item/id"); false when they had reported it before.
    bool report(const QString& code, const QString& object);
    // Chat friends a person let go of (their conversation left the list).
    void dropChatFriend(const QString& code, const QString& other);
    bool droppedChatFriend(const QString& code, const QString& other) const;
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

    // Subjects (专题): each the campus office's page of a title, a poster, a line that sums it up
    // and a body of blocks (text, pictures linking to what they show), by its id; their comments
    // are the comments of kind "3". A person's favourite subjects, newest first, with when they
    // were made favourites (an unknown subject is never one).
    struct Subject {
        QString id;
        QString title;
        QString poster;   // on the demo's servers ("/fs/…")
        QString summary;  // the line a row of the subject shows
        QString author;   // the user code of who put it together
        // The body's blocks as the page gives them ("contentType" 1 text, 2 a picture whose
        // "contentValue" is a path on the demo's servers), then the blocks under "more".
        QJsonArray content;
        QJsonArray moreContent;
    };
    void putSubject(const Subject& subject);
    std::optional<Subject> subjectOf(const QString& id) const;
    QList<Subject> subjects() const;  // in the order they were put
    bool setFavouriteSubject(const QString& code, const QString& subjectId, bool on, qint64 at);
    QList<QPair<QString, qint64>> favouriteSubjectsOf(const QString& code) const;

    // Private chats: what two people wrote each other, the demo's seeded conversation and every
    // message the chat server took between them, by the pair, in time order.
    struct ChatMessage {
        QString from;
        QString to;
        QString id;     // the chat server's stanza id (a seed's is made up); one message per sender and id
        qint64 at = 0;  // the chat server's time, milliseconds since 1970
        QString type = QStringLiteral("1");  // "1" a text, "2" a picture, "3" a voice note
        QString content;                     // the text, or the address of the picture or the voice note
        QString audioTime;
        QString extensionType;
    };
    // Adds a message unless its sender has one of its id already (false then). A new message
    // brings the pair back into each one's chat friends when either had let the other go.
    bool addChatMessage(const ChatMessage& message);
    // Adds those of the messages that are new, as one change of the campus; how many were added.
    int addChatMessages(const QList<ChatMessage>& messages);
    QList<ChatMessage> chatBetween(const QString& a, const QString& b) const;  // oldest first
    // The last message of every conversation a person has, newest first.
    QList<ChatMessage> lastChatsOf(const QString& code) const;
    // The time the campus's conversations begin (the first seeded message's): the time of a chat
    // friend nobody wrote to yet. 0 until seeded.
    void setChatsBegin(qint64 at);
    qint64 chatsBegin() const;

    // Chat uploads: the picture or voice note a chat message carries, by the name its address gives
    // it ("filePath=/chat/<name>"), kept so the message opens it after a restart as before. A name
    // that is not a plain file name is never kept.
    void setChatUpload(const QString& name, const QByteArray& bytes);
    QByteArray chatUpload(const QString& name) const;  // empty: none of that name
    bool hasChatUpload(const QString& name) const;

    // Placed authors: the authors of the demo's posts placed in a circle (a post page's, the feed's,
    // 刚刚发生's) joined it as the demo began. The record says the placement was done, so a record
    // written before it was (a state file of older peers) is given it once, and a person who left
    // such a circle since is not put back.
    bool authorsPlaced() const;
    void setAuthorsPlaced();
    // Made-up threads: the threads of the posts the demo's lists make up (a circle's, 刚刚发生's, a
    // person's, the feed's) went in as record comments. A record written before they did (a state
    // file of older peers) is given them once; once in, a comment deleted since stays deleted.
    bool threadsMadeUp() const;
    void setThreadsMadeUp();
    // Room histories: a circle room's seeded lines go to each member once, at the times given them
    // the first time (the time before the first line, kept with the record), so a start of the peers
    // sends nobody the history again nor dates it anew. roomHistoryStart answers the kept time, or
    // keeps start when there is none; takeRoomHistory is true once per room and person (they are to
    // be sent it now), false after.
    qint64 roomHistoryStart(const QString& room, qint64 start);
    bool takeRoomHistory(const QString& room, const QString& code);

    // When facts happened that keep no time of their own (someone came to a circle as a member or
    // vice-owner, a vote was cast), and when the seeding ended: the friends' feed tells what people
    // did after it (the demo's own rows tell what the seeds hold). A fact kept in a state file
    // without its time, and the seeding's end of such a file, count as happened when it was read.
    qint64 seededAt() const;  // 0 while the seeds go in
    // The time the campus began: the clock's when first asked, then as the state file keeps it.
    // Seeds dated back from the present (the shop's comments) are dated back from it, so they keep
    // their times across restarts.
    qint64 begunAt();
    void setSeededAt(qint64 at);
    // The time of a fact that happens now: the clock's, yet after the seeding's end and after every
    // fact stamped so far, so the facts keep the order they happened in.
    qint64 factTime();
    // The circles a person is a member or vice-owner of since the seeding, and the posts they voted
    // on since then: (id, when), newest first.
    QList<QPair<QString, qint64>> circlesJoinedBy(const QString& code) const;
    QList<QPair<QString, qint64>> votesBy(const QString& code) const;

    // Room notices: a circle's chat-room notice as its owner or a vice-owner last saved it (the
    // circle's page and its room read this one); nullopt: still the circle's own, as the demo made it.
    struct RoomNotice {
        QString content;
        bool show = true;
        qint64 begin = 0;  // the room's topic time, ms since 1970 (0: none)
        qint64 end = 0;
    };
    void setRoomNotice(const QString& circleId, const RoomNotice& notice);
    std::optional<RoomNotice> roomNoticeOf(const QString& circleId) const;
    // Subscriptions: each person's own statuses of the news sources ("news") and the announcement
    // sources ("announcements"), by source id (1 subscribed, 0 not), as they left them; a person
    // who never changed theirs has none here (the sources' own statuses).
    void setSubscriptions(const QString& code, const QString& kind, const QMap<QString, int>& statuses);
    QMap<QString, int> subscriptionsOf(const QString& code, const QString& kind) const;
    // Every person's statuses of a kind, by user code.
    QMap<QString, QMap<QString, int>> subscriptions(const QString& kind) const;

    // Visits: who opened a person's page (another person, signed in), newest first, each visitor
    // once with their last visit. visit answers the time of the visitor's visit before this one (0:
    // none); a visit of the one who came last, on the day of their last, changes nothing.
    qint64 visit(const QString& visited, const QString& visitor, qint64 at);
    QList<QPair<QString, qint64>> visitorsOf(const QString& code) const;

    // The record as the state file keeps it (compact JSON bytes of an object), and back; an
    // unreadable part is left out. toJsonBytes holds the lock only while it copies the record
    // (copied()), and encodes the copy: no change nor read waits while a whole campus is encoded.
    // toJson is those bytes read back (the tests' view of the file).
    QByteArray toJsonBytes() const;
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
    // A mutex that a copy of the record does not share: the copy has a lock of its own.
    struct OwnMutex : std::mutex {
        OwnMutex() = default;
        OwnMutex(const OwnMutex&) : std::mutex() {}
        OwnMutex& operator=(const OwnMutex&) = delete;
    };
    // Every fact of the record as it is now, taken under its lock. The record's containers share
    // their data with the copy until one side changes them, so the copy costs a count per container
    // under the lock, and a change made while the copy lives copies the containers it changes.
    CampusRecord(const CampusRecord&) = default;
    CampusRecord copied() const;
    // A copy let go of once encoded: its shares given back under the record's lock.
    void letGo(std::unique_ptr<CampusRecord> copy) const;
    // toJsonBytes's work but for the long lists (the comments, the chats), on a copy that no other
    // thread sees.
    QJsonObject encoded() const;

    struct Circle {
        QMap<QString, Standing> standings;
        QStringList order;  // who came to a standing, oldest first
        QSet<QString> muted;
        QMap<QString, QString> messages;
        QMap<QString, QString> blacklistedNames;
    };
    void changed();
    // Makes a change of the rules between people, on a copy first when there is a keeper (the
    // change's work on a record of the caller alone, true when it changed anything); the change is
    // then made here when the keeper took the copy. True when made or when nothing was to change.
    bool changeRules(const std::function<bool(CampusRecord& record)>& change);
    // The activities' part of toJson, fromJson and clear (the lock held).
    void activityPartsTo(QJsonObject& json) const;
    void activityPartsFrom(const QJsonObject& json);
    void clearActivityParts();
    // The shopping's part of the state file (peers/demo/CampusRecordShopping.cpp); the lock held.
    QJsonObject shoppingsJson() const;
    void shoppingsFromJson(const QJsonObject& json);
    QJsonObject goodsSalesJson() const;
    void goodsSalesFromJson(const QJsonObject& json);
    // The made circles' part of the state file, with the lock held.
    QJsonObject circleFactsJson() const;
    void readCircleFacts(const QJsonObject& json);
    void clearCircleFacts();
    // The state file's part of people's own facts (with the lock held).
    void peopleToJson(QJsonObject& json) const;
    void peopleFromJson(const QJsonObject& json);
    void clearPeople();
    // The moderation's part of the state file (CampusRecordPosts.cpp), the lock held.
    QJsonObject moderationJson() const;
    void moderationFromJson(const QJsonObject& json);
    void clearModeration();

    // The subjects' part of the state file (CampusRecordSubjects.cpp), the lock held.
    QJsonObject subjectsJson() const;
    void subjectsFromJson(const QJsonObject& json);
    void clearSubjects();

    // The private chats' part of the state file (CampusRecordChats.cpp), written as a JSON object
    // after out, the lock held.
    void chatsTo(QByteArray& out) const;
    void chatsFromJson(const QJsonObject& json);
    void clearChats();

    // The chat uploads' part of the state file and the marks of the placed authors and the made-up
    // threads (CampusRecordChatUploads.cpp), the lock held.
    void chatUploadsTo(QJsonObject& json) const;
    void chatUploadsFrom(const QJsonObject& json);
    void clearChatUploads();
    // When facts happened (CampusRecordTimes.cpp), the lock held: a stamp after the last one, a
    // person's join of a circle as their standing changes, and the state file's part.
    qint64 nextStamp();
    void stampJoin(const QString& circleId, const QString& code, Standing was, Standing now);
    QJsonObject factTimesJson() const;
    void factTimesFromJson(const QJsonObject& json);
    void clearFactTimes();

    // The room notices' and the subscriptions' part of the state file (CampusRecordNotices.cpp),
    // the lock held.
    void noticesTo(QJsonObject& json) const;
    void noticesFrom(const QJsonObject& json);
    void clearNotices();

    // The visits' part of the state file (CampusRecordVisits.cpp), the lock held.
    void visitsTo(QJsonObject& json) const;
    void visitsFrom(const QJsonObject& json);

    // The comments' indexes (CampusRecordComments.cpp), the lock held: a comment kept or replaced,
    // its entries in the indexes, all of them made again (a state file read), the posts removed.
    void keepComment(Comment comment);
    void indexComment(const Comment& comment, qint64 arrival);
    void unindexComment(const Comment& comment, qint64 arrival);
    void indexComments();
    QSet<QString> removedPostIds() const;

    mutable OwnMutex _mutex;
    QMap<QString, QList<QPair<QString, qint64>>> _favourites;
    // The comments in the order they came in, each at its arrival (a replaced one keeps its own):
    // read in that order, a comment appended or taken out without moving the others.
    // Shared with a copy of the record (a state write's) until one of them changes: copying the
    // record under its lock copies no comment.
    class Comments {
    public:
        using ByArrival = std::map<qint64, Comment>;
        struct const_iterator {
            ByArrival::const_iterator at;
            const Comment& operator*() const { return at->second; }
            const_iterator& operator++() {
                ++at;
                return *this;
            }
            bool operator==(const const_iterator& other) const { return at == other.at; }
        };
        const_iterator begin() const { return {_byArrival->begin()}; }
        const_iterator end() const { return {_byArrival->end()}; }
        qsizetype size() const { return qsizetype(_byArrival->size()); }
        const ByArrival& byArrival() const { return *_byArrival; }
        Comment& at(qint64 arrival) { return own().at(arrival); }
        const Comment& at(qint64 arrival) const { return _byArrival->at(arrival); }
        qint64 append(Comment comment) {
            own().emplace(_next, std::move(comment));
            return _next++;
        }
        void erase(qint64 arrival) { own().erase(arrival); }
        void clear() {
            _byArrival = std::make_shared<ByArrival>();
            _next = 0;
        }
        // The share of the comments this holds, taken out: a copy's, given back under the lock.
        std::shared_ptr<const ByArrival> takeShare() { return std::exchange(_byArrival, nullptr); }

    private:
        ByArrival& own() {
            if (_byArrival.use_count() > 1) _byArrival = std::make_shared<ByArrival>(*_byArrival);
            return *_byArrival;
        }
        std::shared_ptr<ByArrival> _byArrival = std::make_shared<ByArrival>();
        qint64 _next = 0;
    };
    // The indexes: each thread (by its kind and target) oldest first, each author's comments newest
    // first, every comment by its id.
    struct AuthorsPlace {
        qint64 newer = 0;  // the comment's time, negated: the newest first
        qint64 arrival = 0;
        bool operator<(const AuthorsPlace& other) const {
            return newer != other.newer ? newer < other.newer : arrival < other.arrival;
        }
    };
    // A thread's (time, arrival) pairs, oldest first, that tells a pair's place and the pair of a
    // place at the cost of a walk down the tree.
    using Thread = __gnu_pbds::tree<std::pair<qint64, qint64>, __gnu_pbds::null_type, std::less<>,
                                    __gnu_pbds::rb_tree_tag, __gnu_pbds::tree_order_statistics_node_update>;
    Comments _comments;
    QHash<QString, Thread> _commentsOn;
    QHash<QString, Thread> _commentsOnBy;  // each author's comments in a thread ("thread\nauthor")
    QHash<QString, std::set<AuthorsPlace>> _commentsBy;
    QHash<QString, std::set<AuthorsPlace>> _answersTo;  // the comments with replyTo a person
    QHash<QString, qint64> _commentIds;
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
    QMap<QString, QJsonObject> _shoppings;   // user code -> their shopping
    QMap<QString, QJsonObject> _goodsSales;  // goods id -> the shop's figures of it
    // Made and edited circles, their icons.
    QMap<QString, CircleFacts> _circleFacts;
    QStringList _madeCircles;
    int _nextCircle = 1001;
    QMap<QString, QByteArray> _circleIcons;
    int _nextCircleIcon = 1;
    struct OwnFacts {
        QString head;
        std::optional<QList<Picture>> photos;
        std::optional<QString> background;
        QMap<QString, QString> settings;
        QMap<QString, QString> aliases;  // by the person remarked on
        QSet<QString> greeted;
        QSet<QString> droppedChatFriends;
        QString scoredOn;            // the last day of a daily-login score
        int points = 0;              // the points those scores and first comments earned
        QSet<QString> pointedPosts;  // the posts whose first comment earned them a point
        QSet<QString> reported;      // the objects they reported ("item/id")
    };
    QMap<QString, OwnFacts> _own;
    QMap<QString, QByteArray> _pictures;
    // Moderation of posts.
    QList<RemovedPost> _removedPosts;
    QMap<QString, bool> _pinned;
    QMap<QString, bool> _essence;
    bool _seeding = true;
    bool _held = false;
    std::function<void()> _changed;
    std::function<bool(const CampusRecord&)> _rulesKeeper;
    // One change of the rules at a time, from its copy to its making (taken before _mutex).
    mutable OwnMutex _rulesMutex;

    // Activities and live events.
    QMap<QString, QList<QPair<QString, qint64>>> _favouriteActivities;  // code → (activity, when)
    QMap<QString, QMap<QString, QJsonObject>> _activityAnswers;         // code → activity → answers
    QMap<QString, QList<LiveVote>> _liveVotes;                          // live event → votes

    // Subjects and their favourites.
    QMap<QString, Subject> _subjects;
    QStringList _subjectOrder;
    QMap<QString, QList<QPair<QString, qint64>>> _favouriteSubjects;  // code → (subject, when)

    // Private chats: the messages of each pair (the two codes in order, "a|b"), oldest first.
    QMap<QString, QList<ChatMessage>> _chats;
    QSet<QString> _chatIds;  // every kept message's sender and id ("from\nid")
    qint64 _chatsBegin = 0;

    // Chat uploads by name; whether the placed authors joined their circles.
    QMap<QString, QByteArray> _chatUploads;
    bool _authorsPlaced = false;
    bool _threadsMadeUp = false;
    QMap<QString, qint64> _roomHistoryStarts;         // room → the time before its first seeded line
    QMap<QString, QSet<QString>> _roomHistoriesSent;  // room → the people sent its seeded lines
    // When facts happened.
    QMap<QString, QMap<QString, qint64>> _joinedAt;  // circle → person → when they came to it
    QMap<QString, QMap<QString, qint64>> _votedAt;   // post → person → when they voted
    qint64 _seededAt = 0;
    qint64 _lastStamp = 0;
    // Room notices by circle; subscriptions by kind, then person, then source.
    QMap<QString, RoomNotice> _roomNotices;
    QMap<QString, QMap<QString, QMap<QString, int>>> _subscriptions;
    qint64 _begunAt = 0;
    // Visits by the person visited: (visitor, when), newest first.
    QMap<QString, QList<QPair<QString, qint64>>> _visits;
};

// The record of the running demo peers.
CampusRecord& campusRecord();

}  // namespace peers::demo
