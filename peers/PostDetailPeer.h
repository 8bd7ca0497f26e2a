#pragma once

#include "peers/HttpTestServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace peers {

// The post detail endpoints of the community's post service on an HttpTestServer: a post's
// detail in three comment orders (0 newest first, 1 oldest first, 2 the poster's comments only),
// further comment and participant pages, voting, deleting comments and posts, favourites, pinning
// and essence, joining the post's circle, binding a social account and the viewer's picture list. Each post
// keeps its state; handlers run on the server's thread, the state is behind one lock.
class PostDetailPeer final {
public:
    static constexpr int kCommentPage = 20;
    static constexpr int kJoinPage = 12;
    static constexpr char kDetail[] = "/sid/postService/vid/postInfo";
    static constexpr char kMoreComments[] = "/sid/postService/vid/moreComments";
    static constexpr char kMoreJoin[] = "/sid/postService/vid/moreJoin";
    static constexpr char kVote[] = "/sid/postService/vid/vote";
    static constexpr char kDeleteComment[] = "/sid/postService/vid/delComment";
    static constexpr char kSetFavorite[] = "/sid/postService/vid/setFavorite";
    static constexpr char kCancelFavorite[] = "/sid/postService/vid/cancelFavorite";
    static constexpr char kSetTop[] = "/sid/postService/vid/setTop";
    static constexpr char kCancelTop[] = "/sid/postService/vid/cancelTop";
    static constexpr char kSetEssence[] = "/sid/postService/vid/setEssence";
    static constexpr char kCancelEssence[] = "/sid/postService/vid/cancelEssence";
    static constexpr char kDeletePost[] = "/sid/postService/vid/deletePost";
    static constexpr char kJoinCircle[] = "/sid/circleService/vid/postJoinCircle";
    static constexpr char kAddBound[] = "/sid/userCenterService/vid/addBound";
    // The full-screen viewer's picture list of a post (module "post"), from the post's posters:
    // "maxUrl" the large picture ("posterMaxURI", else the medium one), "thumbUrl" the thumbnail
    // ("posterSmallURI", else the medium one).
    static constexpr char kImageList[] = "/sid/imageViewService/vid/getImageList";

    struct Comment {
        QString id;
        QString codeUser;
        QString nameUser;
        QString content;
        qint64 timestamp = 0;
        QString replyCodeUser;
        QString replyNameUser;
        QJsonArray atList;  // the people the comment mentions (user dictionaries)
        // What the row carries beside its text (a voice note, a picture), by the row's keys; its
        // addresses may start with kLinkBaseMarker.
        QJsonObject media = {};
    };
    struct Post {
        // The scalar keys of the detail as the service sends them ("idPost", "codeCreator", ...);
        // "countComments", the flags, the vote and the lists are filled in by the peer.
        QJsonObject fields;
        QJsonArray posters;
        // Options {"idVoteItem", "desc"}; the vote type 1 single, 2 multiple; none: no vote.
        QList<std::pair<QString, QString>> voteOptions;
        int voteType = 0;
        QList<Comment> comments;  // oldest first; floors count from 1
        QJsonArray participants;  // user dictionaries
        // The circle: its id ("" none), its range (1 public, 2 application, 4 friends) and the
        // moderators' codes, owner first (a ledger that knows the circle tells them instead);
        // members join through the join endpoint.
        QString circleId;
        int rangeCircle = 1;
        QStringList moderators;
        QStringList members;
        QStringList blacklisted;
        // A join answer forced for everybody: errorType and msg (tests of the refusal texts).
        std::optional<std::pair<int, QString>> joinRefusal;
        // Refused as removed whatever is asked.
        bool refused = false;
        // Pinned and essence as the post starts (a moderator changes them; post() tells them now).
        bool top = false;
        bool essence = false;
    };

    using Caller = std::function<QString(const HttpTestServer::Request&)>;

    PostDetailPeer();
    ~PostDetailPeer();
    PostDetailPeer(const PostDetailPeer&) = delete;
    PostDetailPeer& operator=(const PostDetailPeer&) = delete;

    void addPost(const QString& postid, const Post& post);
    // Posts the lists of other peers hand out (circle pages, the circle tab): asked for an id the
    // peer does not hold, it adds the post this gives, if any. Runs with the peer's state locked.
    using PostSource = std::function<std::optional<Post>(const QString& postid)>;
    void setPostSource(PostSource source);
    // What a comment row says of its author beside their code and name (their sex, department and
    // head, as the keys of a comment row); unset or empty: nothing more. Runs with the state locked.
    using PersonHead = std::function<QJsonObject(const QString& code)>;
    void setPersonHead(PersonHead head);
    void install(HttpTestServer& server, Caller caller);
    // A comment taken by another endpoint (the composer's): added after the post's others, under
    // the next floor's id when it has none; false when the peer holds no such post and its source
    // makes none.
    bool addComment(const QString& postid, Comment comment);

    // Where the facts people make on posts are kept when they belong to a larger record than this
    // peer (the demo's campus): favourites, votes, and the comments made after a post's own (they
    // follow its own in the thread). Without a ledger the peer keeps them itself. Called with the
    // peer's state locked: a ledger never calls back into the peer.
    struct Ledger {
        std::function<bool(const QString& postid, const QString& code)> isFavorite;
        std::function<void(const QString& postid, const QString& code, bool on)> setFavorite;
        std::function<QMap<QString, QStringList>(const QString& postid)> votes;
        // False when the person voted already.
        std::function<bool(const QString& postid, const QString& code, const QStringList& ids)> vote;
        std::function<QList<Comment>(const QString& postid)> comments;
        // The same comments bare (without their authors' names and the people they mention), and
        // what makes one whole as comments() gives it: a page of a thread makes only its own comments
        // whole. Both unset: comments() is read.
        std::function<QList<Comment>(const QString& postid)> bareComments;
        std::function<Comment(const Comment& bare)> complete;
        // How many comments the ledger holds on a post, without reading them; unset: comments() is
        // read and counted.
        std::function<int(const QString& postid)> commentCount;
        // A page of the ledger's comments on a post, bare as bareComments gives them: count of them
        // from the from-th on, oldest or newest first, of one author only when one is given; each
        // with its place among the ledger's comments on the post (0: the oldest), and how many
        // there are (of that author). Whether a person has a comment among them. With both (and
        // commentCount, complete) a post's page reads only the comments it shows; unset:
        // bareComments is read.
        struct ThreadPage {
            QList<QPair<qsizetype, Comment>> comments;
            qsizetype total = 0;
        };
        std::function<ThreadPage(const QString& postid, const QString& author, bool newestFirst,
                                 qsizetype from, qsizetype count)>
            threadPage;
        std::function<bool(const QString& postid, const QString& code)> commented;
        // The author of a comment on a post the ledger holds; empty for none of that id there.
        std::function<QString(const QString& postid, const QString& commentId)> commentAuthor;
        // False when the ledger holds no such comment of that person.
        std::function<bool(const QString& commentId, const QString& code)> removeComment;
        // Moderation: whether a post was removed (its page and every list that showed it tell it
        // gone), a post removed (as its page told it), and the pinned ("top") and essence marks as
        // moderators left them (nullopt: the post's own). Unset: the peer keeps them itself.
        std::function<bool(const QString& postid)> isRemoved;
        std::function<void(const QString& postid, const Post& post)> removePost;
        std::function<std::optional<bool>(const QString& postid, bool essence)> mark;
        std::function<void(const QString& postid, bool essence, bool on)> setMark;
        // Who moderates the posts of a circle now: its owner first, then its vice-owners, as the
        // circle's standings are when asked (an appointment, a removal or a member leaving shows at
        // once); nullopt for a circle the ledger does not know (the post's own moderators). The
        // post's page tells the caller's rights from it and the moderation endpoints check them.
        std::function<std::optional<QStringList>(const QString& circleId)> moderators;
        // The participants of a post as the ledger has them now (a vote post's: those who voted),
        // read on every answer that shows them (the page's strip, its participant pages and their
        // count); nullopt: the post's own.
        std::function<std::optional<QJsonArray>(const QString& postid, const Post& post)> participants;
    };
    void useLedger(Ledger ledger);
    // A post as its page tells it (its comments the ledger's too, its marks and moderators as they
    // are now), made by the source if need be; nullopt for an unknown or removed post.
    std::optional<Post> post(const QString& postid);
    // The same without its thread, for what a post's rows and checks say of it: its comments empty,
    // how many there are in commentCount. Costs the post, not its thread.
    struct Facts {
        Post post;
        int commentCount = 0;
    };
    std::optional<Facts> postFacts(const QString& postid);
    // The author of a comment on a post (its own or the ledger's); empty for an unknown post or
    // comment.
    QString commentAuthor(const QString& postid, const QString& commentId);
    // Who wrote a post (its "codeCreator"), made by the source if need be, without reading its
    // thread; empty for an unknown or removed post.
    QString creatorOf(const QString& postid);
    // A post's votes: who chose which options.
    QMap<QString, QStringList> votesOn(const QString& postid);

    // Observations for tests.
    bool exists(const QString& postid) const;
    int commentCount(const QString& postid) const;
    bool isFavorite(const QString& postid, const QString& code) const;
    bool isTop(const QString& postid) const;
    bool isEssence(const QString& postid) const;
    QStringList votesOf(const QString& postid, const QString& code) const;
    // How many binds arrived, by "source" (the tokens are not kept).
    QStringList boundSources() const;
    // Texts of the posts starting with kLinkBaseMarker are answered with base() in its place (for
    // file addresses of a server whose port is known only once it runs).
    static constexpr char kLinkBaseMarker[] = "{base}";
    void setLinkBase(std::function<QString()> base);
    // While set, the detail answers this reply instead.
    void setDetailFault(std::optional<HttpTestServer::Reply> fault);

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace peers
