// The comments of the campus record: kept in the order they came in, with an index of each thread,
// of each person's comments by time and of every comment by its id, kept as comments come and go,
// so that a thread, a person's comments and their counts cost what they hold, not the campus.
#include "demo/CampusRecord.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <set>
#include <utility>

namespace peers::demo {

namespace {

// A thread's key: comments on a post, an activity and a subject of one id are three threads.
QString threadKey(const QString& kind, const QString& targetId) {
    return kind + QLatin1Char('\n') + targetId;
}

// An author's comments in a thread.
QString authorKey(const QString& thread, const QString& author) {
    return thread + QLatin1Char('\n') + author;
}

// Takes a pair out of an index of the record; an entry left empty goes.
template <class Index, class Key, class Pair>
void takeOut(Index& index, const Key& key, const Pair& pair) {
    if (auto entry = index.find(key); entry != index.end()) {
        entry->erase(pair);
        if (entry->empty()) index.erase(entry);
    }
}

}  // namespace

void CampusRecord::indexComment(const Comment& comment, qint64 arrival) {
    const QString thread = threadKey(comment.kind, comment.targetId);
    _commentsOn[thread].insert({comment.timestamp, arrival});
    _commentsOnBy[authorKey(thread, comment.author)].insert({comment.timestamp, arrival});
    _commentsBy[comment.author].insert({-comment.timestamp, arrival});
    if (!comment.replyTo.isEmpty()) _answersTo[comment.replyTo].insert({-comment.timestamp, arrival});
    _commentIds.insert(comment.id, arrival);
}

void CampusRecord::unindexComment(const Comment& comment, qint64 arrival) {
    const QString thread = threadKey(comment.kind, comment.targetId);
    takeOut(_commentsOn, thread, std::pair{comment.timestamp, arrival});
    takeOut(_commentsOnBy, authorKey(thread, comment.author), std::pair{comment.timestamp, arrival});
    takeOut(_commentsBy, comment.author, AuthorsPlace{-comment.timestamp, arrival});
    if (!comment.replyTo.isEmpty())
        takeOut(_answersTo, comment.replyTo, AuthorsPlace{-comment.timestamp, arrival});
    _commentIds.remove(comment.id);
}

void CampusRecord::keepComment(Comment comment) {
    // A comment given the id of one kept replaces it in its place.
    if (const auto kept = _commentIds.constFind(comment.id); kept != _commentIds.cend()) {
        const qint64 arrival = *kept;
        Comment& was = _comments.at(arrival);
        unindexComment(was, arrival);
        was = std::move(comment);
        indexComment(was, arrival);
        return;
    }
    const qint64 arrival = _comments.append(std::move(comment));
    indexComment(_comments.at(arrival), arrival);
}

void CampusRecord::indexComments() {
    _commentsOn.clear();
    _commentsOnBy.clear();
    _commentsBy.clear();
    _answersTo.clear();
    _commentIds.clear();
    for (const auto& [arrival, c] : _comments.byArrival()) indexComment(c, arrival);
}

QString CampusRecord::addComment(Comment comment) {
    {
        std::lock_guard lock(_mutex);
        // A new id is no other's.
        if (comment.id.isEmpty()) comment.id = QStringLiteral("rc%1").arg(_nextComment++);
        keepComment(comment);
    }
    changed();
    return comment.id;
}

bool CampusRecord::removeComment(const QString& id, const QString& by) {
    {
        std::lock_guard lock(_mutex);
        const auto kept = _commentIds.constFind(id);
        if (kept == _commentIds.cend()) return false;
        const qint64 arrival = *kept;
        const Comment& c = _comments.at(arrival);
        if (c.author != by) return false;
        unindexComment(c, arrival);
        _comments.erase(arrival);
        _mentions.removeIf([&](const Mention& m) { return m.commentId == id; });
    }
    changed();
    return true;
}

std::optional<CampusRecord::Comment> CampusRecord::comment(const QString& id) const {
    std::lock_guard lock(_mutex);
    const auto kept = _commentIds.constFind(id);
    if (kept == _commentIds.cend()) return std::nullopt;
    return _comments.at(*kept);
}

QSet<QString> CampusRecord::removedPostIds() const {
    QSet<QString> ids;
    for (const RemovedPost& p : _removedPosts) ids.insert(p.id);
    return ids;
}

QList<CampusRecord::Comment> CampusRecord::commentsBy(const QString& code) const {
    return commentsBy(code, std::numeric_limits<qint64>::max(), -1);
}

QList<CampusRecord::Comment> CampusRecord::commentsBy(const QString& code, qint64 before, int count) const {
    std::lock_guard lock(_mutex);
    QList<Comment> out;
    const auto by = _commentsBy.constFind(code);
    if (by == _commentsBy.cend()) return out;
    // A comment on a post that was removed went with the post.
    const QSet<QString> removed = removedPostIds();
    for (auto it = by->lower_bound({-before + 1, std::numeric_limits<qint64>::min()}); it != by->end();
         ++it) {
        const Comment& c = _comments.at(it->arrival);
        if (count >= 0 && out.size() >= count && c.timestamp != out.last().timestamp) break;
        if (c.kind == QLatin1String("1") && removed.contains(c.targetId)) continue;
        out.append(c);
    }
    return out;
}

// A student's first comment on a post gives a point, once per post: a comment kept again, or one
// after their earlier comment was deleted, gives none.
bool CampusRecord::pointFirstComment(const QString& code, const QString& postId, const QString& commentId) {
    {
        std::lock_guard lock(_mutex);
        if (_own.value(code).pointedPosts.contains(postId)) return false;
        if (const auto thread = _commentsOn.constFind(threadKey(QStringLiteral("1"), postId));
            thread != _commentsOn.cend())
            for (const auto& [at, arrival] : *thread) {
                const Comment& c = std::as_const(_comments).at(arrival);
                if (c.author == code && c.id != commentId) return false;
            }
        OwnFacts& f = _own[code];
        f.pointedPosts.insert(postId);
        f.points += 1;
    }
    changed();
    return true;
}

int CampusRecord::commentCountBy(const QString& code) const {
    std::lock_guard lock(_mutex);
    const auto by = _commentsBy.constFind(code);
    if (by == _commentsBy.cend()) return 0;
    qsizetype count = qsizetype(by->size());
    // Less those on removed posts: only the removed posts' threads are read.
    for (const QString& post : removedPostIds())
        if (const auto thread = _commentsOn.constFind(threadKey(QStringLiteral("1"), post));
            thread != _commentsOn.cend())
            for (const auto& [at, arrival] : *thread)
                if (_comments.at(arrival).author == code) --count;
    return int(count);
}

QList<CampusRecord::Comment> CampusRecord::commentsOn(const QString& kind, const QString& targetId) const {
    std::lock_guard lock(_mutex);
    QList<Comment> out;
    if (const auto thread = _commentsOn.constFind(threadKey(kind, targetId)); thread != _commentsOn.cend())
        for (const auto& [at, arrival] : *thread) out.append(_comments.at(arrival));
    return out;
}

int CampusRecord::commentCountOn(const QString& kind, const QString& targetId) const {
    std::lock_guard lock(_mutex);
    const auto thread = _commentsOn.constFind(threadKey(kind, targetId));
    return thread == _commentsOn.cend() ? 0 : int(thread->size());
}

CampusRecord::ThreadPage CampusRecord::threadPage(const QString& kind, const QString& targetId,
                                                  const QString& author, bool newestFirst, qsizetype from,
                                                  qsizetype count) const {
    std::lock_guard lock(_mutex);
    ThreadPage page;
    const QString thread = threadKey(kind, targetId);
    const auto all = _commentsOn.constFind(thread);
    if (all == _commentsOn.cend()) return page;
    const Thread* read = &*all;
    if (!author.isEmpty()) {
        const auto theirs = _commentsOnBy.constFind(authorKey(thread, author));
        if (theirs == _commentsOnBy.cend()) return page;
        read = &*theirs;
    }
    page.total = qsizetype(read->size());
    for (qsizetype at = std::max<qsizetype>(from, 0); at < std::min(page.total, from + count); ++at) {
        const auto pair = read->find_by_order(std::size_t(newestFirst ? page.total - 1 - at : at));
        page.comments.append({qsizetype(all->order_of_key(*pair)), _comments.at(pair->second)});
    }
    return page;
}

bool CampusRecord::hasCommentOn(const QString& kind, const QString& targetId, const QString& code) const {
    std::lock_guard lock(_mutex);
    return _commentsOnBy.contains(authorKey(threadKey(kind, targetId), code));
}

QStringList CampusRecord::commentedPosts() const {
    std::lock_guard lock(_mutex);
    QStringList posts;
    const QString onAPost = threadKey(QStringLiteral("1"), {});
    for (auto it = _commentsOn.cbegin(); it != _commentsOn.cend(); ++it)
        if (it.key().startsWith(onAPost)) posts.append(it.key().mid(onAPost.size()));
    return posts;
}

QList<CampusRecord::Comment> CampusRecord::commentsFor(const QString& code, const QStringList& theirPosts,
                                                       const QSet<QString>& told, qint64 before,
                                                       int count) const {
    std::lock_guard lock(_mutex);
    // Of one time: on posts, on activities, on subjects, then as they came in.
    const auto kindRank = [](const QString& kind) {
        return kind == QLatin1String("1")   ? 0
               : kind == QLatin1String("2") ? 1
               : kind == QLatin1String("3") ? 2
                                            : 3;
    };
    struct Found {
        qint64 at;
        int rank;
        qint64 arrival;
        bool operator<(const Found& other) const {
            if (at != other.at) return at > other.at;
            if (rank != other.rank) return rank < other.rank;
            return arrival < other.arrival;
        }
    };
    std::set<Found> found;
    // Each source gives its first count (and the further ones of the last one's time): together they
    // hold the first count of all.
    const auto take = [&](auto first, auto last, auto arrivalOf) {
        int taken = 0;
        qint64 lastAt = 0;
        for (auto it = first; it != last; ++it) {
            const Comment& c = _comments.at(arrivalOf(*it));
            if (taken >= count && c.timestamp != lastAt) break;
            if (c.author == code || told.contains(c.id) || kindRank(c.kind) > 2) continue;
            found.insert({c.timestamp, kindRank(c.kind), arrivalOf(*it)});
            ++taken;
            lastAt = c.timestamp;
        }
    };
    if (const auto answers = _answersTo.constFind(code); answers != _answersTo.cend())
        take(answers->lower_bound({-before + 1, std::numeric_limits<qint64>::min()}), answers->end(),
             [](const AuthorsPlace& p) { return p.arrival; });
    for (const QString& post : theirPosts) {
        const auto thread = _commentsOn.constFind(threadKey(QStringLiteral("1"), post));
        if (thread == _commentsOn.cend()) continue;
        // Newest first: back from the first of the time before.
        const auto end = thread->lower_bound({before, std::numeric_limits<qint64>::min()});
        take(std::make_reverse_iterator(end), std::make_reverse_iterator(thread->begin()),
             [](const std::pair<qint64, qint64>& p) { return p.second; });
    }
    QList<Comment> out;
    for (const Found& f : found) {
        if (out.size() >= count && f.at != out.last().timestamp) break;
        out.append(_comments.at(f.arrival));
    }
    return out;
}

QList<CampusRecord::Comment> CampusRecord::commentsOf(const QString& kind) const {
    std::lock_guard lock(_mutex);
    QList<Comment> out;
    for (const Comment& c : _comments)
        if (c.kind == kind) out.append(c);
    return out;
}

}  // namespace peers::demo
