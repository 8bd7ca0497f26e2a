/*
 * Records which users joined or favourited which activities, and when, and lists them newest first
 * with each activity's description. Public calls take the mutex and then work through set, tiesOf,
 * tied, participantsOf and entries, which take no lock themselves and so rely on the caller
 * holding it. Ties live in one map per kind, or in the keeper once one is set; the descriptions
 * stay here either way.
 */
#include "peers/ActivityJoins.h"

#include <algorithm>

namespace peers {

// Ties kept so far are not copied to the keeper; they stay in the own maps, unread while it is
// set.
void ActivityJoins::keepIn(Keeper keeper) {
    std::lock_guard lock(_mutex);
    _keeper = std::move(keeper);
}

// Replaces an earlier description, whereas join and setFavourite only fill in a missing one.
void ActivityJoins::describe(const ActivityEntry& activity) {
    std::lock_guard lock(_mutex);
    _known.insert(activity.id, activity);
}

void ActivityJoins::set(Tie tie, const QString& user, const QString& activityId, bool on, qint64 at) {
    if (_keeper) return _keeper->set(tie, user, activityId, on, at);
    auto& list = _ties[int(tie)][user];
    // Dropping the old tie first keeps at most one per activity, so setting it again only renews
    // its time.
    list.removeIf([&](const QPair<QString, qint64>& t) { return t.first == activityId; });
    if (on) list.append({activityId, at});
}

QList<QPair<QString, qint64>> ActivityJoins::tiesOf(Tie tie, const QString& user) const {
    QList<QPair<QString, qint64>> list = _keeper ? _keeper->of(tie, user) : _ties[int(tie)].value(user);
    // Stable, so ties of equal time keep their stored order: times 5, 9, 5 come out as 9, 5, 5
    // with the earlier stored 5 first.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return list;
}

bool ActivityJoins::tied(Tie tie, const QString& user, const QString& activityId) const {
    const auto ties = tiesOf(tie, user);
    return std::any_of(ties.begin(), ties.end(), [&](const auto& t) { return t.first == activityId; });
}

QStringList ActivityJoins::participantsOf(const QString& activityId) const {
    if (_keeper) return _keeper->participants(activityId);
    QStringList people;
    const auto& joined = _ties[int(Tie::Joined)];
    for (auto it = joined.begin(); it != joined.end(); ++it)
        if (std::any_of(it->begin(), it->end(), [&](const auto& t) { return t.first == activityId; }))
            people << it.key();
    return people;
}

QList<ActivityEntry> ActivityJoins::entries(Tie tie, const QString& user) const {
    QList<ActivityEntry> out;
    for (const auto& [id, at] : tiesOf(tie, user)) {
        // An activity nobody described still gets a row, with its id alone.
        ActivityEntry entry = _known.value(id, ActivityEntry{.id = id, .title = {}, .poster = {}});
        // The time is that of the tie, not the one in the description.
        entry.timestamp = at;
        out.append(entry);
    }
    return out;
}

void ActivityJoins::join(const QString& user, const ActivityEntry& activity) {
    std::lock_guard lock(_mutex);
    if (!_known.contains(activity.id)) _known.insert(activity.id, activity);
    // A repeated join keeps the first join's time.
    if (tied(Tie::Joined, user, activity.id)) return;
    set(Tie::Joined, user, activity.id, true, activity.timestamp);
}

bool ActivityJoins::quit(const QString& user, const QString& activityId) {
    std::lock_guard lock(_mutex);
    if (!tied(Tie::Joined, user, activityId)) return false;
    set(Tie::Joined, user, activityId, false, 0);
    return true;
}

bool ActivityJoins::has(const QString& user, const QString& activityId) const {
    std::lock_guard lock(_mutex);
    return tied(Tie::Joined, user, activityId);
}

int ActivityJoins::count(const QString& activityId) const {
    std::lock_guard lock(_mutex);
    return int(participantsOf(activityId).size());
}

QList<ActivityEntry> ActivityJoins::of(const QString& user) const {
    std::lock_guard lock(_mutex);
    return entries(Tie::Joined, user);
}

// Unlike join, this has no early return: in the own maps, a favourite set at 100 and again at 300
// is listed at 300.
void ActivityJoins::setFavourite(const QString& user, const ActivityEntry& activity, bool on) {
    std::lock_guard lock(_mutex);
    if (!_known.contains(activity.id)) _known.insert(activity.id, activity);
    set(Tie::Favourite, user, activity.id, on, activity.timestamp);
}

bool ActivityJoins::isFavourite(const QString& user, const QString& activityId) const {
    std::lock_guard lock(_mutex);
    return tied(Tie::Favourite, user, activityId);
}

QList<ActivityEntry> ActivityJoins::favouritesOf(const QString& user) const {
    std::lock_guard lock(_mutex);
    return entries(Tie::Favourite, user);
}

ActivityEntry ActivityJoins::described(const ActivityEntry& activity) const {
    std::lock_guard lock(_mutex);
    if (!_known.contains(activity.id)) return activity;
    ActivityEntry entry = _known.value(activity.id);
    entry.timestamp = activity.timestamp;
    return entry;
}

}  // namespace peers
