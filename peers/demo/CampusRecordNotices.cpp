// The campus record's room notices (one a circle, as its managers saved it) and each person's
// subscriptions to the news and announcement sources.
#include "demo/CampusRecord.h"

namespace peers::demo {

// An empty circle id is ignored and reports no change. Otherwise the notice replaces the circle's
// earlier one whole, so a caller changing one field must pass the others along too.
void CampusRecord::setRoomNotice(const QString& circleId, const RoomNotice& notice) {
    if (circleId.isEmpty()) return;
    {
        std::lock_guard lock(_mutex);
        _roomNotices.insert(circleId, notice);
    }
    // Called after the lock's block has closed, so _mutex is no longer held by this method when
    // changed() runs.
    changed();
}

// No value means no notice was stored for the circle, which differs from a stored notice whose
// show is false.
std::optional<CampusRecord::RoomNotice> CampusRecord::roomNoticeOf(const QString& circleId) const {
    std::lock_guard lock(_mutex);
    const auto found = _roomNotices.find(circleId);
    if (found == _roomNotices.end()) return std::nullopt;
    return *found;
}

// Replaces all of the person's statuses of this kind rather than merging: a source missing from
// the given map is forgotten.
void CampusRecord::setSubscriptions(const QString& code, const QString& kind,
                                    const QMap<QString, int>& statuses) {
    if (code.isEmpty() || kind.isEmpty()) return;
    {
        std::lock_guard lock(_mutex);
        _subscriptions[kind].insert(code, statuses);
    }
    changed();
}

// A kind or person not on record gives an empty map, the same answer as for someone whose saved
// map is empty.
QMap<QString, int> CampusRecord::subscriptionsOf(const QString& code, const QString& kind) const {
    std::lock_guard lock(_mutex);
    return _subscriptions.value(kind).value(code);
}

QMap<QString, QMap<QString, int>> CampusRecord::subscriptions(const QString& kind) const {
    std::lock_guard lock(_mutex);
    return _subscriptions.value(kind);
}

// Takes no lock, unlike the methods above, so the caller must see that the maps don't change
// meanwhile. Times go out as text because a JSON number is a double, exact only up to 2^53.
void CampusRecord::noticesTo(QJsonObject& json) const {
    QJsonObject notices;
    for (auto it = _roomNotices.begin(); it != _roomNotices.end(); ++it)
        notices.insert(it.key(), QJsonObject{{"content", it->content},
                                             {"show", it->show},
                                             {"begin", QString::number(it->begin)},
                                             {"end", QString::number(it->end)}});
    json["roomNotices"] = notices;
    QJsonObject subscriptions;
    for (auto kind = _subscriptions.begin(); kind != _subscriptions.end(); ++kind) {
        QJsonObject people;
        for (auto person = kind->begin(); person != kind->end(); ++person) {
            QJsonObject statuses;
            for (auto s = person->begin(); s != person->end(); ++s) statuses.insert(s.key(), s.value());
            people.insert(person.key(), statuses);
        }
        subscriptions.insert(kind.key(), people);
    }
    json["subscriptions"] = subscriptions;
}

// Loading replaces what was held: the maps are cleared first, so a key absent from the JSON leaves
// its map empty.
void CampusRecord::noticesFrom(const QJsonObject& json) {
    clearNotices();
    const QJsonObject notices = json.value("roomNotices").toObject();
    for (auto it = notices.begin(); it != notices.end(); ++it) {
        if (!it.value().isObject()) continue;
        const QJsonObject o = it.value().toObject();
        // A missing show counts as true. A time that is absent, not text or not a number becomes
        // 0.
        _roomNotices.insert(it.key(), RoomNotice{o.value("content").toString(), o.value("show").toBool(true),
                                                 o.value("begin").toString().toLongLong(),
                                                 o.value("end").toString().toLongLong()});
    }
    const QJsonObject subscriptions = json.value("subscriptions").toObject();
    for (auto kind = subscriptions.begin(); kind != subscriptions.end(); ++kind) {
        const QJsonObject people = kind.value().toObject();
        for (auto person = people.begin(); person != people.end(); ++person) {
            const QJsonObject statuses = person.value().toObject();
            // Taking the reference makes the entry at once, so a person saved with no statuses
            // comes back with an empty map instead of vanishing.
            QMap<QString, int>& kept = _subscriptions[kind.key()][person.key()];
            // Values that aren't numbers are skipped, and the rest are brought to 0 or 1: 5 is
            // kept as 1, 0 as 0.
            for (auto s = statuses.begin(); s != statuses.end(); ++s)
                if (s.value().isDouble()) kept.insert(s.key(), s.value().toInt() ? 1 : 0);
        }
    }
}

void CampusRecord::clearNotices() {
    _roomNotices.clear();
    _subscriptions.clear();
}

}  // namespace peers::demo
