#pragma once

#include "circles/CircleTabService.h"

#include <QByteArray>

// The keyed archives the circle tab keeps in user defaults: lists of posts and of circles, cut to
// their first `max` entries.
namespace CircleTabCache {

QByteArray archivePosts(const QList<std::shared_ptr<GXDynamicPost>>& posts, int max);
QList<std::shared_ptr<GXDynamicPost>> unarchivePosts(const QByteArray& bytes);
QByteArray archiveCircles(const GXCircleList& circles, int max);
GXCircleList unarchiveCircles(const QByteArray& bytes);

}  // namespace CircleTabCache
