// The campus record's activities and live events: favourite activities, sign-up answers and the
// votes of live events, with their part of the state file.
#include "demo/CampusRecord.h"

#include <algorithm>

namespace peers::demo {

// Removes the person's entry for the activity before adding it anew, so an activity stands at most
// once in a list. Switching on one that is already there moves it to the end with the new time;
// switching off one that is absent leaves the entries as they were.
void CampusRecord::setFavouriteActivity(const QString& code, const QString& activityId, bool on, qint64 at) {
    {
        std::lock_guard lock(_mutex);
        auto& list = _favouriteActivities[code];
        list.removeIf([&](const QPair<QString, qint64>& f) { return f.first == activityId; });
        if (on) list.append({activityId, at});
    }
    // The inner block has ended and released _mutex, so changed() does not run under this method's
    // lock.
    changed();
}

QList<QPair<QString, qint64>> CampusRecord::favouriteActivitiesOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    QList<QPair<QString, qint64>> list = _favouriteActivities.value(code);
    // Newest first. The sort is stable, so favourites of equal time keep the order they were
    // added: times 5, 9, 5 come out as 9, 5, 5 with the earlier 5 ahead. Only the copy is sorted.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return list;
}

// The given object replaces the person's earlier answers to this activity as a whole; nothing is
// merged. An empty object means removal.
void CampusRecord::setActivityAnswers(const QString& code, const QString& activityId,
                                      const QJsonObject& answers) {
    {
        std::lock_guard lock(_mutex);
        if (!answers.isEmpty()) {
            _activityAnswers[code].insert(activityId, answers);
        } else if (const auto found = _activityAnswers.find(code); found != _activityAnswers.end()) {
            found->remove(activityId);
            // A person whose last answers went is dropped too, so the state file gets no empty
            // object for them. The iterator is invalid after this.
            if (found->isEmpty()) _activityAnswers.erase(found);
        }
    }
    changed();
}

// Only a participant's: a state file written before a quit took the answers along may still hold
// those of someone who has left.
QJsonObject CampusRecord::activityAnswersOf(const QString& code, const QString& activityId) const {
    std::lock_guard lock(_mutex);
    const auto joined = _activities.value(code);
    // Answers are handed out only while the activity is in the person's joined list; otherwise the
    // result is empty, even if answers are still held.
    if (std::none_of(joined.begin(), joined.end(), [&](const auto& a) { return a.first == activityId; }))
        return {};
    return _activityAnswers.value(code).value(activityId);
}

void CampusRecord::addLiveVote(const QString& liveId, const LiveVote& vote) {
    {
        std::lock_guard lock(_mutex);
        // Votes stay in the order they arrive, and one code may appear more than once.
        _liveVotes[liveId].append(vote);
    }
    changed();
}

QList<CampusRecord::LiveVote> CampusRecord::liveVotesOn(const QString& liveId) const {
    std::lock_guard lock(_mutex);
    return _liveVotes.value(liveId);
}

// Takes no lock itself, so the caller has to keep other threads from changing the three maps
// meanwhile.
void CampusRecord::activityPartsTo(QJsonObject& json) const {
    QJsonObject favourites;
    for (auto it = _favouriteActivities.begin(); it != _favouriteActivities.end(); ++it) {
        QJsonArray list;
        // The time goes out as text because a JSON number read as a double is exact only up to
        // 2^53; activityPartsFrom parses it back.
        for (const auto& [id, at] : it.value())
            list.append(QJsonObject{{"id", id}, {"at", QString::number(at)}});
        favourites.insert(it.key(), list);
    }
    QJsonObject answers;
    for (auto it = _activityAnswers.begin(); it != _activityAnswers.end(); ++it) {
        QJsonObject byActivity;
        for (auto a = it.value().begin(); a != it.value().end(); ++a) byActivity.insert(a.key(), a.value());
        answers.insert(it.key(), byActivity);
    }
    QJsonObject votes;
    for (auto it = _liveVotes.begin(); it != _liveVotes.end(); ++it) {
        QJsonArray list;
        for (const LiveVote& vote : it.value())
            list.append(QJsonObject{{"item", vote.itemId}, {"code", vote.code}});
        votes.insert(it.key(), list);
    }
    json.insert("favouriteActivities", favourites);
    json.insert("activityAnswers", answers);
    json.insert("liveVotes", votes);
}

// Replaces what is held instead of adding to it. A key absent from the JSON reads as an empty
// object and leaves its part empty. Like activityPartsTo, it does not lock.
void CampusRecord::activityPartsFrom(const QJsonObject& json) {
    clearActivityParts();
    const QJsonObject favourites = json.value("favouriteActivities").toObject();
    for (auto it = favourites.begin(); it != favourites.end(); ++it)
        for (const QJsonValue& v : it.value().toArray()) {
            const QJsonObject o = v.toObject();
            // An entry without an id is skipped, while one whose time cannot be parsed is kept
            // with time 0.
            if (!o.value("id").toString().isEmpty())
                _favouriteActivities[it.key()].append(
                    {o.value("id").toString(), o.value("at").toString().toLongLong()});
        }
    const QJsonObject answers = json.value("activityAnswers").toObject();
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        const QJsonObject byActivity = it.value().toObject();
        for (auto a = byActivity.begin(); a != byActivity.end(); ++a)
            if (a.value().isObject()) _activityAnswers[it.key()].insert(a.key(), a.value().toObject());
    }
    const QJsonObject votes = json.value("liveVotes").toObject();
    for (auto it = votes.begin(); it != votes.end(); ++it)
        for (const QJsonValue& v : it.value().toArray()) {
            const LiveVote vote{v.toObject().value("item").toString(), v.toObject().value("code").toString()};
            // A vote needs both its item and its code; the event's list is created only once a
            // vote passes.
            if (!vote.itemId.isEmpty() && !vote.code.isEmpty()) _liveVotes[it.key()].append(vote);
        }
}

void CampusRecord::clearActivityParts() {
    _favouriteActivities.clear();
    _activityAnswers.clear();
    _liveVotes.clear();
}

}  // namespace peers::demo
