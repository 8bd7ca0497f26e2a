#include "peers/ActivityJoins.h"

#include <algorithm>

namespace peers {

namespace {

bool holds(const QList<ActivityEntry>& list, const QString& id) {
    return std::any_of(list.begin(), list.end(), [&](const ActivityEntry& a) { return a.id == id; });
}

}  // namespace

void ActivityJoins::join(const QString& user, const ActivityEntry& activity) {
    std::lock_guard lock(_mutex);
    QList<ActivityEntry>& list = _joined[user];
    if (!holds(list, activity.id)) list.append(activity);
}

bool ActivityJoins::quit(const QString& user, const QString& activityId) {
    std::lock_guard lock(_mutex);
    auto it = _joined.find(user);
    if (it == _joined.end()) return false;
    return it->removeIf([&](const ActivityEntry& a) { return a.id == activityId; }) > 0;
}

bool ActivityJoins::has(const QString& user, const QString& activityId) const {
    std::lock_guard lock(_mutex);
    return holds(_joined.value(user), activityId);
}

int ActivityJoins::count(const QString& activityId) const {
    std::lock_guard lock(_mutex);
    return int(std::count_if(_joined.begin(), _joined.end(),
                             [&](const QList<ActivityEntry>& list) { return holds(list, activityId); }));
}

QList<ActivityEntry> ActivityJoins::of(const QString& user) const {
    std::lock_guard lock(_mutex);
    return _joined.value(user);
}

}  // namespace peers
