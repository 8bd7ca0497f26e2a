/*
 * Converts lists of posts and circles to bytes and back through keyed archives. Both kinds share
 * one layout, an array under a single key with one nested archive per entry, written by
 * archiveList and read by readList; the public functions supply only the encoding or decoding of
 * an entry. Reading is lenient: bytes that do not hold this layout give an empty list, not an
 * error.
 */
#include "circles/CircleTabCache.h"

#include "interfaces/KeyedArchive.h"

namespace CircleTabCache {

namespace {
// Writer and reader share this key; changing it makes archives that are already stored read as
// empty.
const std::string kItems = "items";

template <class List, class Encode>
QByteArray archiveList(const List& list, int max, Encode encode) {
    KeyedArchive::Array array;
    // max limits the positions looked at, not the entries written: with max 3, the list a, null,
    // b, c is stored as a, b.
    for (qsizetype i = 0; i < list.size() && i < max; ++i) {
        if (!list[i]) continue;
        KeyedArchive nested;
        encode(*list[i], nested);
        array.push_back(KeyedArchive::Value::fromArchive(std::move(nested)));
    }
    KeyedArchive archive;
    archive.encodeObject(kItems, KeyedArchive::Value::fromArray(std::move(array)));
    return archive.toByteArray();
}

template <class Decode>
void readList(const QByteArray& bytes, Decode decode) {
    const auto archive = KeyedArchive::fromByteArray(bytes);
    // Bytes that are no archive end here, and the caller's list stays empty.
    if (!archive) return;
    const KeyedArchive::Value& list = archive->decodeObject(kItems);
    if (list.kind() != KeyedArchive::Value::Kind::Array) return;
    for (const KeyedArchive::Value& element : list.array())
        if (const KeyedArchive* nested = element.archive()) decode(*nested);
}
}  // namespace

QByteArray archivePosts(const QList<std::shared_ptr<GXDynamicPost>>& posts, int max) {
    return archiveList(posts, max,
                       [](const GXDynamicPost& post, KeyedArchive& coder) { post.encodeWithCoder(coder); });
}

QList<std::shared_ptr<GXDynamicPost>> unarchivePosts(const QByteArray& bytes) {
    QList<std::shared_ptr<GXDynamicPost>> posts;
    readList(bytes, [&](const KeyedArchive& coder) {
        // The posts keep whatever type code the list gave them: the archived class decides.
        if (auto post = GXDynamic::initWithCoderAs<GXDynamicPost>(coder)) posts.append(post);
    });
    return posts;
}

QByteArray archiveCircles(const GXCircleList& circles, int max) {
    return archiveList(circles, max, [](const GXCircleModel& circle, KeyedArchive& coder) {
        circle.encodeWithCoder(coder);
    });
}

GXCircleList unarchiveCircles(const QByteArray& bytes) {
    GXCircleList circles;
    readList(bytes, [&](const KeyedArchive& coder) {
        // Each nested archive gives one circle, whereas unarchivePosts drops an entry that yields
        // no post.
        circles.append(std::make_shared<GXCircleModel>(GXCircleModel::initWithCoder(coder)));
    });
    return circles;
}

}  // namespace CircleTabCache
