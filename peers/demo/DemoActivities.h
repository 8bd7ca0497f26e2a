#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The demo's activities and live events as their own pages name them, for the rows of the other
// modules that name one (the feed, a person's page): a row carries the id, title and poster its
// page tells, so opening it opens the page of that name.
namespace peers::demo {

struct ActivityFace {
    QString id;
    QString title;         // the page's "titleActivity" ("titleLive" of a live event)
    QString poster;        // the poster's path on the demo's server ("/fs/…"); empty: none
    qint64 timestamp = 0;  // when it was put up (its list's paging key); 0 for a live event
    // The text of the activity's own description page (the people it names with @ are named in
    // it); empty: the demo's common description.
    QString text;
};

// The activities in the order of their list (newest first), and one by id; empty and nullopt until
// the activities module is installed, and for an unknown id.
QList<ActivityFace> demoActivities();
std::optional<ActivityFace> demoActivity(const QString& id);
// The live events by id, and one by id.
QList<ActivityFace> demoLives();
std::optional<ActivityFace> demoLive(const QString& id);

// The circle the demo's live events and their activities meet in (its interaction circle): one of
// the circle pages' own circles, whose id and name its page gives.
inline constexpr char kLiveCircle[] = "32";

}  // namespace peers::demo
