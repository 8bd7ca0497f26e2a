// The comments of the campus record: kept in the order they came in, with an index of each thread,
// of each person's comments by time and of every comment by its id, kept as comments come and go,
// so that a thread, a person's comments and their counts cost what they hold, not the campus.
#include "demo/CampusRecord.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace peers::demo {

namespace {

// A thread's key: comments on a post, an activity and a subject of one id are three threads.
QString threadKey(const QString& kind, const QString& targetId) {
    return kind + QLatin1Char('\n') + targetId;
}

}  // namespace

void CampusRecord::indexComment(const Comment& comment, qint64 arrival) {
    _commentsOn[threadKey(comment.kind, comment.targetId)].insert({comment.timestamp, arrival});
    _commentsBy[comment.author].insert({-comment.timestamp, arrival});
    _commentIds.insert(comment.id, arrival);
}

void CampusRecord::unindexComment(const Comment& comment, qint64 arrival) {
    const QString key = threadKey(comment.kind, comment.targetId);
    if (auto thread = _commentsOn.find(key); thread != _commentsOn.end()) {
        thread->erase({comment.timestamp, arrival});
        if (thread->empty()) _commentsOn.erase(thread);
    }
    if (auto by = _commentsBy.find(comment.author); by != _commentsBy.end()) {
        by->erase({-comment.timestamp, arrival});
        if (by->empty()) _commentsBy.erase(by);
    }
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
    _commentsBy.clear();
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

QList<CampusRecord::Comment> CampusRecord::commentsOf(const QString& kind) const {
    std::lock_guard lock(_mutex);
    QList<Comment> out;
    for (const Comment& c : _comments)
        if (c.kind == kind) out.append(c);
    return out;
}

}  // namespace peers::demo
