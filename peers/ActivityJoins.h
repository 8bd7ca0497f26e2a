#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>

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

// Who joined which activity and who keeps which as a favourite, kept once for every peer that
// tells it: the activity service's join, quit, favourite and detail, the user centre's lists of a
// user's activities and favourite activities and their counts. What an activity is (its title,
// state, poster) is the last description given for its id. Any thread.
class ActivityJoins final {
public:
    enum class Tie { Joined, Favourite };
    // Where the ties are kept when a larger record keeps them (the demo's campus) instead of this
    // store: who is tied to which activity and since when. Called with this store's lock held: a
    // keeper never calls back into it.
    struct Keeper {
        std::function<void(Tie tie, const QString& user, const QString& activityId, bool on, qint64 at)> set;
        // The user's activities of the tie, with when each was tied.
        std::function<QList<QPair<QString, qint64>>(Tie tie, const QString& user)> of;
        // The users who joined the activity.
        std::function<QStringList(const QString& activityId)> participants;
    };
    void keepIn(Keeper keeper);

    // What the lists say of an activity from now on (the time stamp aside).
    void describe(const ActivityEntry& activity);

    // Joining again keeps the first join; the entry's time stamp is when.
    void join(const QString& user, const ActivityEntry& activity);
    // False when the user had not joined it.
    bool quit(const QString& user, const QString& activityId);
    bool has(const QString& user, const QString& activityId) const;
    // The peers' users who joined the activity.
    int count(const QString& activityId) const;
    // The user's joined activities, newest first, each stamped with when it was joined.
    QList<ActivityEntry> of(const QString& user) const;

    // A favourite made (the entry's time stamp is when) or dropped.
    void setFavourite(const QString& user, const ActivityEntry& activity, bool on);
    bool isFavourite(const QString& user, const QString& activityId) const;
    // The user's favourite activities, newest first, each stamped with when it was made one.
    QList<ActivityEntry> favouritesOf(const QString& user) const;

    // The entry as described for its id (the time stamp kept); unknown ids stay as they are.
    ActivityEntry described(const ActivityEntry& activity) const;

private:
    void set(Tie tie, const QString& user, const QString& activityId, bool on, qint64 at);
    QList<QPair<QString, qint64>> tiesOf(Tie tie, const QString& user) const;
    bool tied(Tie tie, const QString& user, const QString& activityId) const;
    QStringList participantsOf(const QString& activityId) const;
    QList<ActivityEntry> entries(Tie tie, const QString& user) const;

    mutable std::mutex _mutex;
    QMap<QString, ActivityEntry> _known;                    // id → description
    QMap<QString, QList<QPair<QString, qint64>>> _ties[2];  // by tie: user → (activity, when)
    std::optional<Keeper> _keeper;
};

}  // namespace peers
