// The campus record's moderation of posts: removed posts, pinned and essence marks.
#include "demo/CampusRecord.h"

#include <QJsonArray>

#include <algorithm>

namespace peers::demo {

namespace {

QJsonObject marksJson(const QMap<QString, bool>& marks) {
    QJsonObject o;
    for (auto it = marks.begin(); it != marks.end(); ++it) o.insert(it.key(), it.value());
    return o;
}

// Only true and false are taken; other values are skipped. A false is kept, since it means
// something other than no mark at all.
QMap<QString, bool> marksFrom(const QJsonValue& value) {
    QMap<QString, bool> marks;
    const QJsonObject o = value.toObject();
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.value().isBool()) marks.insert(it.key(), it.value().toBool());
    return marks;
}

}  // namespace

// The first removal stands: a post already removed keeps its first author, circle and time, and
// the call returns without reporting a change. An empty id is ignored too.
void CampusRecord::removePost(const RemovedPost& post) {
    if (post.id.isEmpty()) return;
    {
        std::lock_guard lock(_mutex);
        if (std::any_of(_removedPosts.begin(), _removedPosts.end(),
                        [&](const RemovedPost& p) { return p.id == post.id; }))
            return;
        _removedPosts.append(post);
        // The post leaves everyone's favourites and loses both marks in the same locked step, so
        // no reader sees it half removed. Its comments stay stored; commentsBy and commentCountBy
        // leave them out by consulting _removedPosts.
        for (auto& favourites : _favourites)
            favourites.removeIf([&](const QPair<QString, qint64>& f) { return f.first == post.id; });
        _pinned.remove(post.id);
        _essence.remove(post.id);
    }
    changed();
}

bool CampusRecord::isRemoved(const QString& postId) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_removedPosts.begin(), _removedPosts.end(),
                       [&](const RemovedPost& p) { return p.id == postId; });
}

QList<CampusRecord::RemovedPost> CampusRecord::removedPosts() const {
    std::lock_guard lock(_mutex);
    return _removedPosts;
}

// Switching a mark off stores false rather than removing the entry, so postMark can still tell
// that it was set.
void CampusRecord::setPostMark(const QString& postId, PostMark mark, bool on) {
    {
        std::lock_guard lock(_mutex);
        (mark == PostMark::Top ? _pinned : _essence).insert(postId, on);
    }
    changed();
}

// Three answers: true for marked, false for a mark switched off, no value when nothing was ever
// stored or removePost cleared it.
std::optional<bool> CampusRecord::postMark(const QString& postId, PostMark mark) const {
    std::lock_guard lock(_mutex);
    const QMap<QString, bool>& marks = mark == PostMark::Top ? _pinned : _essence;
    const auto it = marks.constFind(postId);
    if (it == marks.constEnd()) return std::nullopt;
    return *it;
}

// Marks switched off are passed over. The ids come in the map's key order, not in the order the
// posts were marked.
QStringList CampusRecord::markedPosts(PostMark mark) const {
    std::lock_guard lock(_mutex);
    const QMap<QString, bool>& marks = mark == PostMark::Top ? _pinned : _essence;
    QStringList ids;
    for (auto it = marks.begin(); it != marks.end(); ++it)
        if (it.value()) ids << it.key();
    return ids;
}

// Takes no lock, so the caller must guard the record. Times are written as text to keep all 64
// bits, and moderationFromJson reads them back the same way.
QJsonObject CampusRecord::moderationJson() const {
    QJsonArray removed;
    for (const RemovedPost& p : _removedPosts)
        removed.append(QJsonObject{{"id", p.id},
                                   {"author", p.author},
                                   {"circle", p.circleId},
                                   {"at", QString::number(p.timestamp)}});
    return QJsonObject{{"removed", removed}, {"top", marksJson(_pinned)}, {"essence", marksJson(_essence)}};
}

// Clears first, so the JSON replaces removals and marks alike. Removed entries without an id are
// dropped, as removePost would refuse them, and an unreadable time becomes 0. Favourites are not
// touched here.
void CampusRecord::moderationFromJson(const QJsonObject& json) {
    clearModeration();
    for (const QJsonValue& v : json.value("removed").toArray()) {
        const QJsonObject o = v.toObject();
        const RemovedPost p{o.value("id").toString(), o.value("author").toString(),
                            o.value("circle").toString(), o.value("at").toString().toLongLong()};
        if (!p.id.isEmpty()) _removedPosts.append(p);
    }
    _pinned = marksFrom(json.value("top"));
    _essence = marksFrom(json.value("essence"));
}

void CampusRecord::clearModeration() {
    _removedPosts.clear();
    _pinned.clear();
    _essence.clear();
}

}  // namespace peers::demo
