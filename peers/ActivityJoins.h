#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <mutex>

namespace peers {

// An activity as the user centre's lists show it.
struct ActivityEntry {
    QString id;
    QString title;
    qint64 timestamp = 0;  // the paging key (joined: when; a favourite: when it was made one)
    QString state = "1";
    QString poster;  // the poster's address; empty: none
    // The people signed up besides the peers' users (the activity service's own count); -1 where
    // the activity service does not know the activity.
    int joinedBesides = -1;
};

// Who joined which activity, kept once for every peer that tells it: the activity service's join,
// quit and detail, the user centre's list of a user's activities. Any thread.
class ActivityJoins final {
public:
    // Joining again keeps the first join.
    void join(const QString& user, const ActivityEntry& activity);
    // False when the user had not joined it.
    bool quit(const QString& user, const QString& activityId);
    bool has(const QString& user, const QString& activityId) const;
    // The peers' users who joined the activity.
    int count(const QString& activityId) const;
    // The user's joined activities, in the order joined.
    QList<ActivityEntry> of(const QString& user) const;

private:
    mutable std::mutex _mutex;
    QMap<QString, QList<ActivityEntry>> _joined;  // user → activities
};

}  // namespace peers
