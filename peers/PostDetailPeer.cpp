/*
 * Serves a post's page and what can be done on it: reading its thread and participants, voting,
 * marking, deleting, joining its circle. Each request locks one State, finds the post's record
 * there (made from the post source on first use) and builds the answer from it. When a ledger is
 * set, its hooks take over votes and favourites, add their own comments to the thread and may
 * override marks, moderators and participants. The handlers hold the State weakly, and the public
 * methods read the same records under the same lock. Hooks run with that lock held, so none may
 * call back into the peer.
 */
#include "peers/PostDetailPeer.h"

#include <QJsonArray>
#include <QMap>
#include <QMutex>
#include <QSet>

#include <algorithm>

namespace peers {

namespace {

using Reply = HttpTestServer::Reply;
using Request = HttpTestServer::Request;

// The order of the inserts decides who wins a key: the facts from head replace the stored ones (a
// new "nameUser", say), and the comment's media, put in last, replace anything of the same name.
QJsonObject detailCommentJson(const PostDetailPeer::Comment& comment, int floor,
                              const PostDetailPeer::PersonHead& head) {
    QJsonObject o{{"idComment", comment.id},        {"codeUser", comment.codeUser},
                  {"nameUser", comment.nameUser},   {"commContent", comment.content},
                  {"timestamp", comment.timestamp}, {"floor", floor}};
    if (head) {
        const QJsonObject facts = head(comment.codeUser);
        for (auto it = facts.begin(); it != facts.end(); ++it) o.insert(it.key(), it.value());
    }
    // The reply keys are left out altogether for a comment that answers nobody.
    if (!comment.replyCodeUser.isEmpty()) {
        o["replyCodeUser"] = comment.replyCodeUser;
        o["replyNameUser"] = comment.replyNameUser;
    }
    if (!comment.atList.isEmpty()) o["atList"] = comment.atList;
    for (auto it = comment.media.begin(); it != comment.media.end(); ++it) o.insert(it.key(), it.value());
    return o;
}

// A page of the comments in the order of the view mode, each with its floor, and how many the
// mode shows in all. Only the page's comments are made rows (and made whole by complete first).
struct CommentPage {
    QJsonArray rows;
    qsizetype total = 0;
};
// Sorts positions, not comments, so a floor stays the place in the full thread whatever the mode.
// Mode "1" is oldest first, "2" the creator's own oldest first, anything else newest first. With
// 20 comments, from 15 and count 15 in newest-first order, positions 4 down to 0 are shown as
// floors 5 to 1, and total is 20.
CommentPage orderedComments(const PostDetailPeer::Post& post, const QString& mode,
                            const PostDetailPeer::PersonHead& head, int from, int count,
                            const std::function<PostDetailPeer::Comment(qsizetype)>& complete) {
    QList<qsizetype> shown;
    const QString creator = post.fields.value("codeCreator").toString();
    for (qsizetype i = 0; i < post.comments.size(); ++i)
        if (mode != QLatin1String("2") || post.comments[i].codeUser == creator) shown.append(i);
    if (mode != QLatin1String("1") && mode != QLatin1String("2")) std::reverse(shown.begin(), shown.end());
    CommentPage page;
    page.total = shown.size();
    // The sum is made in qsizetype so that a large from does not overflow int. A from past the end
    // gives no rows but still the total.
    for (qsizetype at = from; at < std::min<qsizetype>(shown.size(), qsizetype(from) + count); ++at)
        page.rows.append(detailCommentJson(complete(shown[at]), int(shown[at]) + 1, head));
    return page;
}

// A from past the end gives an empty page, and the last page may be short.
QJsonArray detailSlice(const QJsonArray& list, int from, int count) {
    QJsonArray page;
    for (int i = from; i < std::min<int>(list.size(), from + count); ++i) page.append(list[i]);
    return page;
}

// The three strings are filled in together, which leaves %4 as the lowest marker for the page
// number.
QString commentsLink(const QString& postid, const QString& mode, int page) {
    return QStringLiteral("%1?idPost=%2&modeView=%3&page=%4")
        .arg(QString::fromLatin1(PostDetailPeer::kMoreComments), postid, mode)
        .arg(page);
}

QString joinLink(const QString& postid, int page) {
    return QStringLiteral("%1?idPost=%2&page=%3")
        .arg(QString::fromLatin1(PostDetailPeer::kMoreJoin), postid)
        .arg(page);
}

}  // namespace

// What the peer knows, shared by its methods and the handlers. None of the functions here takes
// the lock: the caller must hold it already, and locking again would deadlock.
struct PostDetailPeer::State {
    // Inside State, not in the unnamed namespace: State has the linkage of the peer's class, so the
    // types of its fields should not be private to this file.
    struct PostRecord {
        PostDetailPeer::Post post;
        QSet<QString> favorites;
        QSet<QString> applicants;
        QMap<QString, QStringList> votes;  // code -> option ids
        bool top = false;
        bool essence = false;
        // Grows with each added comment and does not go back on deletion, so a number is not given
        // twice within a record: after c4 is deleted the next is c5.
        int nextComment = 1;
    };
    mutable QMutex lock;
    // Also the cache of the source: once a post has a record, the source is not asked about it
    // again while the record stays.
    QMap<QString, PostRecord> posts;
    QStringList boundSources;
    std::optional<Reply> detailFault;
    Caller caller;
    PostSource source;
    PersonHead personHead;
    std::function<QString()> linkBase;
    // While set, the favorites and votes of the records are neither read nor written; the ledger's
    // stand in their place, not beside them.
    std::optional<Ledger> ledger;

    bool favorite(const QString& postid, const PostRecord& record, const QString& code) const {
        return ledger ? ledger->isFavorite(postid, code) : record.favorites.contains(code);
    }
    QMap<QString, QStringList> votes(const QString& postid, const PostRecord& record) const {
        return ledger ? ledger->votes(postid) : record.votes;
    }
    // The post's record, made from the source the first time a post it knows is asked for (the
    // lock held); end() for an unknown post.
    QMap<QString, PostRecord>::iterator findOrMake(const QString& postid) {
        // Asked before the source, since deleting a post drops its record and the source could
        // otherwise make it anew. It also hides a record that is still here.
        if (removed(postid)) return posts.end();
        auto it = posts.find(postid);
        if (it == posts.end() && source && !postid.isEmpty()) {
            if (const std::optional<Post> made = source(postid)) {
                PostRecord added;
                added.post = *made;
                // Counted on from the comments the post came with, as addPost does: three comments
                // make the next one c4.
                added.nextComment = int(made->comments.size()) + 1;
                added.top = made->top;
                added.essence = made->essence;
                it = posts.insert(postid, added);
            }
        }
        return it;
    }
    // Without the isRemoved hook no post counts as removed; a deleted one is then just missing
    // from the records.
    bool removed(const QString& postid) const {
        return ledger && ledger->isRemoved && ledger->isRemoved(postid);
    }
    // The pinned or essence mark of a post now.
    bool marked(const QString& postid, const PostRecord& record, bool essence) const {
        const bool own = essence ? record.essence : record.top;
        if (!ledger || !ledger->mark) return own;
        // The ledger may have no opinion on a mark (nullopt), in which case the record's own
        // holds.
        return ledger->mark(postid, essence).value_or(own);
    }
    // Who moderates the post now: its circle's owner first, then its vice-owners.
    QStringList moderators(const Post& post) const {
        // The ledger is asked just for a post in a circle. An empty list from it is an answer and
        // leaves the post without moderators; nullopt falls back to the post's own list.
        if (ledger && ledger->moderators && !post.circleId.isEmpty())
            if (std::optional<QStringList> now = ledger->moderators(post.circleId)) return *now;
        return post.moderators;
    }
    // The record with the ledger's comments after the post's own, and its participants as the
    // ledger has them now.
    PostRecord withLedger(const QString& postid, const PostRecord& record) const {
        if (!ledger) return record;
        // Works on a copy: the ledger's comments must not get into the stored record, or the next
        // request would append them a second time.
        PostRecord merged = withoutThread(postid, record);
        merged.post.comments.append(ledger->comments(postid));
        return merged;
    }
    // Whether the ledger gives a page of a thread without the rest of it.
    bool pagedLedger() const {
        // All four hooks are needed together: threadPage cuts pages with threadPage and complete,
        // and detail needs commentCount and commented for what it can no longer read off a merged
        // thread.
        return ledger && ledger->threadPage && ledger->commented && ledger->commentCount && ledger->complete;
    }
    // A page of a post's thread (its own comments, then the ledger's) in the order of the view mode,
    // as orderedComments cuts it, reading of the ledger's comments only those the page shows.
    CommentPage threadPage(const QString& postid, const Post& post, const QString& mode, qsizetype from,
                           qsizetype count) const {
        // The two lists are treated as one row of positions without joining them. Oldest first
        // with 18 own comments, from 15 and count 15: positions 15 to 17 are the post's own, and
        // the ledger is asked for 12 comments from its 0. A negative from is taken as 0.
        from = std::max<qsizetype>(from, 0);
        const QString creator = post.fields.value("codeCreator").toString();
        const bool onlyCreator = mode == QLatin1String("2");
        const bool newestFirst = !onlyCreator && mode != QLatin1String("1");
        // Positions in post.comments, filtered and turned as orderedComments does it, so that the
        // floors below agree with the unpaged way.
        QList<qsizetype> own;
        for (qsizetype i = 0; i < post.comments.size(); ++i)
            if (!onlyCreator || post.comments[i].codeUser == creator) own.append(i);
        if (newestFirst) std::reverse(own.begin(), own.end());
        // Newest first the ledger's come first; else the post's own do.
        const qsizetype ledgerStart = newestFirst ? 0 : own.size();
        const qsizetype ledgerFrom = std::max<qsizetype>(from - ledgerStart, 0);
        // Zero when the page ends before the ledger's part begins. The ledger is still asked then,
        // because its total is needed for the page's total.
        const qsizetype ledgerCount = std::max<qsizetype>(from + count - std::max(from, ledgerStart), 0);
        const Ledger::ThreadPage theirs = ledger->threadPage(postid, onlyCreator ? creator : QString(),
                                                             newestFirst, ledgerFrom, ledgerCount);
        // Known once the ledger has answered: newest first, the post's own comments start after
        // all of the ledger's that the mode shows.
        const qsizetype ownStart = newestFirst ? theirs.total : 0;
        CommentPage page;
        page.total = own.size() + theirs.total;
        qsizetype next = 0;  // the next of the ledger's page
        for (qsizetype at = from; at < std::min(page.total, from + count); ++at) {
            // Newest first with 3 own comments and 20 of the ledger's, from 15 and count 15:
            // positions 15 to 19 come from the ledger, 20 to 22 are the post's own with floors 3,
            // 2, 1.
            if (at >= ownStart && at < ownStart + own.size()) {
                const qsizetype i = own[at - ownStart];
                page.rows.append(detailCommentJson(post.comments[i], int(i) + 1, personHead));
            } else if (next < theirs.comments.size()) {
                // place is the comment's index among the ledger's, and the floor counts all of the
                // post's own before it, not just those the mode shows: 3 own comments and place 4
                // make floor 8. A ledger that returns fewer comments than asked for gives a
                // shorter page.
                const auto& [place, bare] = theirs.comments[next++];
                page.rows.append(detailCommentJson(ledger->complete(bare),
                                                   int(post.comments.size() + place) + 1, personHead));
            }
        }
        return page;
    }
    // As withLedger, the ledger's comments bare where it makes them whole one at a time (their
    // authors' names, the people they mention): for the answers that show a page of them.
    PostRecord withBareThread(const QString& postid, const PostRecord& record) const {
        // Bare comments are of use just when they can be completed later, so without both hooks
        // the whole thread is read at once.
        if (!ledger || !ledger->bareComments || !ledger->complete) return withLedger(postid, record);
        PostRecord merged = withoutThread(postid, record);
        merged.post.comments.append(ledger->bareComments(postid));
        return merged;
    }
    // A comment of a thread withBareThread read, whole: the post's own come whole, the ledger's after them.
    std::function<Comment(qsizetype)> wholeComment(const PostRecord& given, const PostRecord& read) const {
        // The size of the record before merging marks where the ledger's comments begin in read.
        const qsizetype own = given.post.comments.size();
        const bool bare = ledger && ledger->bareComments && ledger->complete;
        // Holds read by reference and the State by pointer, so both must outlive the returned
        // function. Pass a named record, not a temporary.
        return [this, own, bare, &read](qsizetype at) {
            const Comment& c = read.post.comments.at(at);
            return bare && at >= own ? ledger->complete(c) : c;
        };
    }
    // As withLedger, without the ledger's comments.
    PostRecord withoutThread(const QString& postid, const PostRecord& record) const {
        if (!ledger) return record;
        PostRecord merged = record;
        // The hook gets the post as stored; nullopt keeps the participants it already has.
        if (ledger->participants)
            if (std::optional<QJsonArray> now = ledger->participants(postid, record.post))
                merged.post.participants = *now;
        return merged;
    }

    // Texts that start with the link-base marker get the base put in front.
    QJsonValue linked(const QJsonValue& value) const {
        // Without a link base, texts go out with the marker still in front.
        if (!linkBase) return value;
        if (value.isString()) {
            const QString text = value.toString();
            // The marker is cut off and the base put there: the marker followed by "/a.jpg"
            // becomes the base followed by "/a.jpg". A marker further inside a text is left alone.
            return text.startsWith(QLatin1String(kLinkBaseMarker))
                       ? QJsonValue(linkBase() + text.mid(int(qstrlen(kLinkBaseMarker))))
                       : value;
        }
        if (value.isArray()) {
            QJsonArray array;
            for (const QJsonValue& entry : value.toArray()) array.append(linked(entry));
            return array;
        }
        if (value.isObject()) {
            QJsonObject object = value.toObject();
            // Goes down through nested lists and objects and rewrites the values; the keys stay as
            // they are.
            for (auto it = object.begin(); it != object.end(); ++it) it.value() = linked(it.value());
            return object;
        }
        return value;
    }

    // "isJoin" of a caller: 4 owner, 3 blacklisted, 0 member, 2 pending, 1 not a member.
    int relation(const PostRecord& record, const QString& code) const {
        const Post& post = record.post;
        const QStringList managers = moderators(post);
        if (!managers.isEmpty() && managers.first() == code) return 4;
        if (post.blacklisted.contains(code)) return 3;
        if (post.members.contains(code) || managers.contains(code)) return 0;
        if (record.applicants.contains(code)) return 2;
        return 1;
    }

    // Starts from the post's free fields and then writes the computed keys over them, so a field
    // of the same name in the post does not survive. The paged and unpaged ways must give the same
    // answer; they differ in how much of the ledger's thread is read.
    QJsonObject detail(const QString& postid, const PostRecord& given, const QString& code,
                       const QString& mode) const {
        const bool paged = pagedLedger();
        const PostRecord record = paged ? withoutThread(postid, given) : withBareThread(postid, given);
        const Post& post = record.post;
        QJsonObject o = post.fields;
        o["idPost"] = postid;
        // Paged, post.comments holds just the post's own, so the ledger's count is added; unpaged,
        // they are merged already. 3 own and 20 of the ledger's give 23 either way.
        o["countComments"] = int(post.comments.size()) + (paged ? ledger->commentCount(postid) : 0);
        o["isTop"] = marked(postid, record, false) ? 1 : 0;
        o["isEssence"] = marked(postid, record, true) ? 1 : 0;
        o["isMyFavorite"] = favorite(postid, record, code) ? 1 : 0;
        o["canComments"] = 1;
        o["isComment"] = std::any_of(post.comments.begin(), post.comments.end(),
                                     [&](const Comment& c) { return c.codeUser == code; }) ||
                                 (paged && ledger->commented(postid, code))
                             ? 1
                             : 0;
        o["posters"] = post.posters;
        if (!post.circleId.isEmpty()) {
            o["idCircle"] = post.circleId;
            o["rangeCircle"] = post.rangeCircle;
            o["isJoin"] = relation(record, code);
            const qsizetype rank = moderators(post).indexOf(code);
            // No moderator gives 0, the first in the list (the owner) 1, any later one 2.
            o["isCircleCreator2"] = rank < 0 ? 0 : (rank == 0 ? 1 : 2);
        }
        if (post.voteType != 0) {
            QJsonArray options;
            int total = 0;
            const QMap<QString, QStringList> voted = votes(postid, record);
            // Counts chosen options, not voters, so the shares are of all choices. If one user
            // picks a and b and another picks b, total is 3: a gets 33.3 percent and b 66.7.
            for (const QStringList& ids : voted) total += int(ids.size());
            for (const auto& [id, desc] : post.voteOptions) {
                int count = 0;
                for (const QStringList& ids : voted) count += ids.contains(id) ? 1 : 0;
                options.append(QJsonObject{{"idVoteItem", id},
                                           {"voteItem", desc},
                                           {"voteNum", count},
                                           {"votePercent", total ? count * 100.0 / total : 0.0}});
            }
            // "myVoteItem" is empty for a caller who has not voted, otherwise the chosen ids
            // joined with commas.
            o["voteInfo"] = QJsonObject{{"myVoteItem", voted.value(code).join(',')},
                                        {"voteType", post.voteType},
                                        {"voteList", options}};
        }
        o["joinList"] = detailSlice(post.participants, 0, 8);
        // Links to page 0, not 1: the eight above are a preview and not a page of kJoinPage, so
        // the full list begins again from the start.
        if (!post.participants.isEmpty()) o["moreJoin"] = joinLink(postid, 0);
        const CommentPage comments =
            paged ? threadPage(postid, post, mode, 0, kCommentPage)
                  : orderedComments(post, mode, personHead, 0, kCommentPage, wholeComment(given, record));
        o["commentsList"] = comments.rows;
        // The first page is already in this answer, so the link goes to page 1. The key is left
        // out when everything fitted.
        if (comments.total > kCommentPage) o["moreComments"] = commentsLink(postid, mode, 1);
        return o;
    }
};

PostDetailPeer::PostDetailPeer() : _state(std::make_shared<State>()) {}
PostDetailPeer::~PostDetailPeer() = default;

// Adding a known id again replaces its whole record, and with it the favourites, votes and
// applicants kept there. The marks are copied out of the post because moderation changes the
// record's.
void PostDetailPeer::addPost(const QString& postid, const Post& post) {
    QMutexLocker locker(&_state->lock);
    State::PostRecord record;
    record.post = post;
    record.nextComment = int(post.comments.size()) + 1;
    record.top = post.top;
    record.essence = post.essence;
    _state->posts.insert(postid, record);
}

// Applied when rows are made, so the stored comments keep the names they were added with.
void PostDetailPeer::setPersonHead(PersonHead head) {
    QMutexLocker locker(&_state->lock);
    _state->personHead = std::move(head);
}

// Affects posts that have no record yet; those already made stay as they are.
void PostDetailPeer::setPostSource(PostSource source) {
    QMutexLocker locker(&_state->lock);
    _state->source = std::move(source);
}

// Adds to the post's own comments even when a ledger is set, so the comment stands before the
// ledger's in floor order. False for a post neither recorded nor known to the source.
bool PostDetailPeer::addComment(const QString& postid, Comment comment) {
    QMutexLocker locker(&_state->lock);
    auto it = _state->findOrMake(postid);
    if (it == _state->posts.end()) return false;
    if (comment.id.isEmpty()) comment.id = QStringLiteral("c%1").arg(it->nextComment);
    // Moves on even when the comment brought its own id, which keeps the number in step with the
    // comments added.
    ++it->nextComment;
    it->post.comments.append(comment);
    return true;
}

// The handlers keep a weak pointer: once the peer is gone they answer not found, and a request
// under way holds the State until it ends.
void PostDetailPeer::install(HttpTestServer& server, Caller caller) {
    _state->caller = std::move(caller);
    const std::weak_ptr<State> weak = _state;
    // Runs a handler with the state locked, the signed-in caller and the post named by "idPost".
    const auto onPost = [weak](auto body) {
        return [weak, body](const Request& request) -> Reply {
            auto state = weak.lock();
            if (!state) return Reply::notFound();
            // Declared after state, so it is destroyed first and unlocks before the last reference
            // to the mutex can go.
            QMutexLocker locker(&state->lock);
            const QString code = state->caller(request);
            if (code.isEmpty()) return Reply::envelope(1, 0, "请重新登录");
            // The form is tried first and then the query, which lets one wrapper serve both the
            // POST endpoints and the GET links.
            QString postid = request.formField("idPost");
            if (postid.isEmpty()) postid = request.queryItem("idPost");
            return body(*state, request, code, postid);
        };
    };
    // A refused post is answered like an unknown one. The pointer leads into the map, so it is
    // good while the lock is held and the record is not removed.
    const auto record = [](State& state, const QString& postid) -> State::PostRecord* {
        const auto it = state.findOrMake(postid);
        return it == state.posts.end() || it->post.refused ? nullptr : &*it;
    };

    server.handle(
        "POST", kDetail,
        onPost([record](State& state, const Request& request, const QString& code, const QString& postid) {
            // Comes after the sign-in check but before the post is looked up, so the fault is
            // answered for unknown posts too.
            if (state.detailFault) return *state.detailFault;
            const State::PostRecord* post = record(state, postid);
            if (!post) return Reply::envelope(0, 1, "帖子不存在");
            return Reply::ok(state.linked(state.detail(postid, *post, code, request.formField("modeView"))));
        }));
    server.handle(
        "GET", kMoreComments,
        onPost([record](State& state, const Request& request, const QString&, const QString& postid) {
            const State::PostRecord* post = record(state, postid);
            if (!post) return Reply::envelope(0, 1, "帖子不存在");
            const QString mode = request.queryItem("modeView");
            const int page = request.queryItem("page").toInt();
            CommentPage comments;
            if (state.pagedLedger()) {
                comments = state.threadPage(postid, state.withoutThread(postid, *post).post, mode,
                                            qsizetype(page) * kCommentPage, kCommentPage);
            } else {
                // Kept in a local because wholeComment refers to it while the rows are made.
                const State::PostRecord read = state.withBareThread(postid, *post);
                comments = orderedComments(read.post, mode, state.personHead, page * kCommentPage,
                                           kCommentPage, state.wholeComment(*post, read));
            }
            QJsonObject data{{"list", comments.rows}};
            // Here the last page carries an empty link instead of leaving the key out as detail
            // does. If a page held 10 and the mode showed 25 comments, page 1 would link to page 2
            // (25 > 20), and page 2 would end the list.
            data["moreComments"] =
                comments.total > (page + 1) * kCommentPage ? commentsLink(postid, mode, page + 1) : QString();
            return Reply::ok(state.linked(data));
        }));
    server.handle(
        "GET", kMoreJoin,
        onPost([record](State& state, const Request& request, const QString&, const QString& postid) {
            const State::PostRecord* post = record(state, postid);
            if (!post) return Reply::envelope(0, 1, "帖子不存在");
            const int page = request.queryItem("page").toInt();
            const QJsonArray users = state.withLedger(postid, *post).post.participants;
            QJsonObject data{{"list", detailSlice(users, page * kJoinPage, kJoinPage)}};
            // The count goes out with the first page; later pages carry the list alone.
            if (page == 0) data["count"] = int(users.size());
            data = state.linked(data).toObject();
            if (users.size() > (page + 1) * kJoinPage) data["moreJoin"] = joinLink(postid, page + 1);
            return Reply::ok(data);
        }));
    server.handle(
        "POST", kVote,
        onPost([record](State& state, const Request& request, const QString& code, const QString& postid) {
            State::PostRecord* post = record(state, postid);
            if (!post) return Reply::envelope(0, 1, "帖子不存在");
            // One vote for each caller, however many options it names; it cannot be added to
            // later.
            if (state.votes(postid, *post).contains(code)) return Reply::envelope(0, 1, "您已经投过票了");
            // Empty parts are dropped, so "a,,b" names two options and an empty field none, which
            // is refused below. Vote type 1 allows a single option.
            const QStringList ids = request.formField("idVoteItem").split(',', Qt::SkipEmptyParts);
            if (ids.isEmpty() || (post->post.voteType == 1 && ids.size() > 1))
                return Reply::envelope(0, 1, "投票选项有误");
            // All ids are checked before anything is stored, so one unknown id refuses the vote as
            // a whole.
            for (const QString& id : ids) {
                if (std::none_of(post->post.voteOptions.begin(), post->post.voteOptions.end(),
                                 [&](const auto& option) { return option.first == id; }))
                    return Reply::envelope(0, 1, "投票选项有误");
            }
            // The ledger has the last word: a false from it is answered as a repeated vote, and
            // nothing is stored here.
            if (state.ledger && !state.ledger->vote(postid, code, ids))
                return Reply::envelope(0, 1, "您已经投过票了");
            if (!state.ledger) post->votes.insert(code, ids);
            return Reply::ok();
        }));
    server.handle("POST", kDeleteComment, [weak](const Request& request) -> Reply {
        auto state = weak.lock();
        if (!state) return Reply::notFound();
        QMutexLocker locker(&state->lock);
        const QString code = state->caller(request);
        const QString id = request.formField("idPostcomment");
        // The ledger is tried first. If it removes nothing, the post's own comments are searched
        // across all records, since the handler reads just the comment's id.
        if (state->ledger && state->ledger->removeComment(id, code)) return Reply::ok();
        for (State::PostRecord& post : state->posts) {
            for (qsizetype i = 0; i < post.post.comments.size(); ++i) {
                if (post.post.comments[i].id != id) continue;
                if (post.post.comments[i].codeUser != code)
                    return Reply::envelope(0, 1, "只能删除自己的评论");
                // Floors are positions, so the later comments of the thread each move down by one.
                // Returning at once keeps the loop from going on with a shifted index.
                post.post.comments.removeAt(i);
                return Reply::ok();
            }
        }
        return Reply::envelope(0, 1, "评论不存在");
    });
    // Setting or cancelling twice is accepted and changes nothing more in the record's set.
    const auto favorite = [record, onPost](bool add) {
        return onPost(
            [record, add](State& state, const Request&, const QString& code, const QString& postid) {
                State::PostRecord* post = record(state, postid);
                if (!post) return Reply::envelope(0, 1, "帖子不存在");
                if (state.ledger)
                    state.ledger->setFavorite(postid, code, add);
                else if (add)
                    post->favorites.insert(code);
                else
                    post->favorites.remove(code);
                return Reply::ok();
            });
    };
    server.handle("POST", kSetFavorite, favorite(true));
    server.handle("POST", kCancelFavorite, favorite(false));
    // Moderation answers its own words on success, and empty ones for unpinning and unmarking.
    const auto moderate = [record, onPost](bool essence, bool on) {
        return onPost(
            [record, essence, on](State& state, const Request&, const QString& code, const QString& postid) {
                State::PostRecord* post = record(state, postid);
                if (!post) return Reply::envelope(0, 1, "帖子不存在");
                // The owner and the vice-owners have the same right here, and the list is the
                // ledger's current one when it gives one.
                if (!state.moderators(post->post).contains(code)) return Reply::envelope(0, 1, "您没有权限");
                if (state.ledger && state.ledger->setMark)
                    state.ledger->setMark(postid, essence, on);
                else
                    (essence ? post->essence : post->top) = on;
                return Reply::envelope(1, 1, on ? (essence ? "已设为精华" : "已置顶") : QString());
            });
    };
    server.handle("POST", kSetTop, moderate(false, true));
    server.handle("POST", kCancelTop, moderate(false, false));
    server.handle("POST", kSetEssence, moderate(true, true));
    server.handle("POST", kCancelEssence, moderate(true, false));
    server.handle(
        "POST", kDeletePost,
        onPost([record](State& state, const Request& request, const QString& code, const QString& postid) {
            State::PostRecord* post = record(state, postid);
            if (!post) return Reply::envelope(0, 1, "帖子不存在");
            const bool own = post->post.fields.value("codeCreator").toString() == code;
            const bool asOwner = request.formField("type") == QLatin1String("1");
            // "type" must tell the truth about the caller: the creator has to send "1", and a
            // moderator who is not the creator anything else. A creator who also moderates is
            // refused without "1".
            if (asOwner != own || (!own && !state.moderators(post->post).contains(code)))
                return Reply::envelope(0, 1, "您没有权限");
            // The ledger is told before the record goes, because post points into the map and
            // dangles after the remove.
            if (state.ledger && state.ledger->removePost) state.ledger->removePost(postid, post->post);
            state.posts.remove(postid);
            return Reply::envelope(1, 1, "删除成功");
        }));
    server.handle("POST", kJoinCircle, [weak](const Request& request) -> Reply {
        auto state = weak.lock();
        if (!state) return Reply::notFound();
        QMutexLocker locker(&state->lock);
        const QString code = state->caller(request);
        const QString circle = request.formField("idCircle");
        bool found = false;
        // Membership is kept with each post, so joining has to touch every record of the circle.
        // Posts the source has not yet been asked for take no part.
        for (State::PostRecord& post : state->posts) {
            if (post.post.circleId != circle) continue;
            found = true;
            if (post.post.joinRefusal)
                return Reply::envelope(0, 1, post.post.joinRefusal->second,
                                       QJsonObject{{"errorType", post.post.joinRefusal->first}});
            if (post.post.blacklisted.contains(code)) return Reply::envelope(0, 1, "您已被圈主屏蔽");
            // A circle of range 2 takes an application, which relation later reports as 2; the
            // others add the caller as a member, once.
            if (post.post.rangeCircle == 2)
                post.applicants.insert(code);
            else if (!post.post.members.contains(code))
                post.post.members.append(code);
        }
        // No record names this circle.
        if (!found) return Reply::envelope(0, 1, {}, QJsonObject{{"errorType", 1}});
        return Reply::ok();
    });
    server.handle("POST", kAddBound, [weak](const Request& request) -> Reply {
        auto state = weak.lock();
        if (!state) return Reply::notFound();
        QMutexLocker locker(&state->lock);
        // Both fields must be there, but the source alone is kept.
        if (request.formField("accountId").isEmpty() || request.formField("accessToken").isEmpty())
            return Reply::envelope(0, 1, "绑定失败");
        state->boundSources.append(request.formField("source"));
        return Reply::ok();
    });
    server.handle("POST", kImageList, [weak, record](const Request& request) -> Reply {
        auto state = weak.lock();
        if (!state) return Reply::notFound();
        QMutexLocker locker(&state->lock);
        // Another module is answered with an empty list, not with an error.
        if (request.formField("module") != QLatin1String("post"))
            return Reply::ok(QJsonObject{{"list", QJsonArray()}});
        const State::PostRecord* post = record(*state, request.formField("id"));
        if (!post) return Reply::envelope(0, 1, "帖子不存在");
        QJsonArray list;
        for (const QJsonValue& poster : post->post.posters) {
            const QJsonObject o = poster.toObject();
            const QString mid = o.value("posterMidURI").toString();
            // The middle-sized picture stands in where the large or small one is missing or not a
            // string; a key that holds an empty string stays empty.
            list.append(QJsonObject{{"maxUrl", o.value("posterMaxURI").toString(mid)},
                                    {"thumbUrl", o.value("posterSmallURI").toString(mid)}});
        }
        return Reply::ok(state->linked(QJsonObject{{"list", list}}));
    });
}

// Votes and favourites gathered in the records before this are no longer seen once a ledger is
// set.
void PostDetailPeer::useLedger(Ledger ledger) {
    QMutexLocker locker(&_state->lock);
    _state->ledger = std::move(ledger);
}

std::optional<PostDetailPeer::Facts> PostDetailPeer::postFacts(const QString& postid) {
    QMutexLocker locker(&_state->lock);
    auto it = _state->findOrMake(postid);
    if (it == _state->posts.end() || it->post.refused) return std::nullopt;
    // The post's own comments are counted before they are cleared from the copy; the record keeps
    // them.
    Facts facts{_state->withoutThread(postid, *it).post, int(it->post.comments.size())};
    facts.post.comments.clear();
    if (const auto& ledger = _state->ledger)
        facts.commentCount +=
            ledger->commentCount ? ledger->commentCount(postid) : int(ledger->comments(postid).size());
    facts.post.moderators = _state->moderators(facts.post);
    facts.post.top = _state->marked(postid, *it, false);
    facts.post.essence = _state->marked(postid, *it, true);
    return facts;
}

QString PostDetailPeer::commentAuthor(const QString& postid, const QString& commentId) {
    QMutexLocker locker(&_state->lock);
    const auto it = _state->findOrMake(postid);
    if (it == _state->posts.end() || it->post.refused) return {};
    // The ledger's comments follow the post's own: the last of an id is the one the thread shows.
    if (const auto& ledger = _state->ledger) {
        if (ledger->commentAuthor) {
            // An empty author means the ledger does not have the comment, and the search goes on
            // in the post's own.
            if (const QString author = ledger->commentAuthor(postid, commentId); !author.isEmpty())
                return author;
        } else {
            const QList<Comment> theirs = ledger->comments(postid);
            // Searched from the end so that the last comment wins when an id occurs twice.
            for (auto c = theirs.crbegin(); c != theirs.crend(); ++c)
                if (c->id == commentId) return c->codeUser;
        }
    }
    const QList<Comment>& own = it->post.comments;
    for (auto c = own.crbegin(); c != own.crend(); ++c)
        if (c->id == commentId) return c->codeUser;
    return {};
}

std::optional<PostDetailPeer::Post> PostDetailPeer::post(const QString& postid) {
    QMutexLocker locker(&_state->lock);
    auto it = _state->findOrMake(postid);
    if (it == _state->posts.end() || it->post.refused) return std::nullopt;
    // A full copy with the ledger's comments merged in; changing it does not change the record.
    // postFacts is the lighter way when the thread is not needed.
    Post post = _state->withLedger(postid, *it).post;
    post.moderators = _state->moderators(post);
    post.top = _state->marked(postid, *it, false);
    post.essence = _state->marked(postid, *it, true);
    return post;
}

QString PostDetailPeer::creatorOf(const QString& postid) {
    QMutexLocker locker(&_state->lock);
    const auto it = _state->findOrMake(postid);
    if (it == _state->posts.end() || it->post.refused) return {};
    // Goes through QVariant so that a creator code held as a number comes out as text;
    // QJsonValue's own toString would give an empty string for it.
    return it->post.fields.value("codeCreator").toVariant().toString();
}

QMap<QString, QStringList> PostDetailPeer::votesOn(const QString& postid) {
    QMutexLocker locker(&_state->lock);
    // Looks without asking the source, so no record is made; the ledger can still know votes for a
    // post that has none.
    const auto it = _state->posts.constFind(postid);
    if (it == _state->posts.constEnd())
        return _state->ledger ? _state->ledger->votes(postid) : QMap<QString, QStringList>{};
    return _state->votes(postid, *it);
}

// True for posts that have a record now. One the source knows but nobody has asked for yet is
// still false.
bool PostDetailPeer::exists(const QString& postid) const {
    QMutexLocker locker(&_state->lock);
    return _state->posts.contains(postid) && !_state->removed(postid);
}

int PostDetailPeer::commentCount(const QString& postid) const {
    QMutexLocker locker(&_state->lock);
    // An unknown post reads as an empty record: 0 without a ledger, otherwise the number of the
    // ledger's comments for that id.
    return int(_state->withLedger(postid, _state->posts.value(postid)).post.comments.size());
}

bool PostDetailPeer::isFavorite(const QString& postid, const QString& code) const {
    QMutexLocker locker(&_state->lock);
    // Without a record or a ledger the answer is false, and no record is made.
    return _state->favorite(postid, _state->posts.value(postid), code);
}

bool PostDetailPeer::isTop(const QString& postid) const {
    QMutexLocker locker(&_state->lock);
    return _state->marked(postid, _state->posts.value(postid), false);
}

bool PostDetailPeer::isEssence(const QString& postid) const {
    QMutexLocker locker(&_state->lock);
    return _state->marked(postid, _state->posts.value(postid), true);
}

QStringList PostDetailPeer::votesOf(const QString& postid, const QString& code) const {
    QMutexLocker locker(&_state->lock);
    // Empty for a user who has not voted, as for an unknown post without a ledger.
    return _state->votes(postid, _state->posts.value(postid)).value(code);
}

QStringList PostDetailPeer::boundSources() const {
    QMutexLocker locker(&_state->lock);
    return _state->boundSources;
}

// The base is called for each marked text as an answer is built, so an address that becomes known
// or changes later is picked up.
void PostDetailPeer::setLinkBase(std::function<QString()> base) {
    QMutexLocker locker(&_state->lock);
    _state->linkBase = std::move(base);
}

// Stays in force for every detail request until nullopt is set; the other endpoints do not look at
// it.
void PostDetailPeer::setDetailFault(std::optional<HttpTestServer::Reply> fault) {
    QMutexLocker locker(&_state->lock);
    _state->detailFault = std::move(fault);
}

}  // namespace peers
