// The campus record's visits: who opened a person's page and when they last did, which the
// person's home lists as their visitors (访客).
#include "demo/CampusRecord.h"

#include <QDateTime>

#include <algorithm>

namespace peers::demo {

namespace {

// Compares calendar days in local time, not a span of hours: 23:59 and 00:01 are two days, though
// only two minutes apart.
bool sameDay(qint64 a, qint64 b) {
    return QDateTime::fromMSecsSinceEpoch(a).date() == QDateTime::fromMSecsSinceEpoch(b).date();
}

}  // namespace

// Gives the time of the visitor's visit before this one, or 0 for a first visit and for one that
// does not count (a missing code, one's own page).
qint64 CampusRecord::visit(const QString& visited, const QString& visitor, qint64 at) {
    if (visited.isEmpty() || visitor.isEmpty() || visited == visitor) return 0;
    qint64 before = 0;
    {
        std::lock_guard lock(_mutex);
        QList<QPair<QString, qint64>>& visits = _visits[visited];
        // Only the front entry is looked at. If A comes twice in a day with nobody between, the
        // first time stays and nothing changes; if B came between, A is moved back to the front
        // with the new time.
        if (!visits.isEmpty() && visits.first().first == visitor && sameDay(visits.first().second, at))
            return visits.first().second;
        for (qsizetype i = 0; i < visits.size(); ++i) {
            if (visits.at(i).first != visitor) continue;
            before = visits.at(i).second;
            visits.removeAt(i);
            break;
        }
        // With the old entry removed above, each visitor stands once and the latest to come is
        // first.
        visits.prepend({visitor, at});
    }
    changed();
    return before;
}

QList<QPair<QString, qint64>> CampusRecord::visitorsOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    return _visits.value(code);
}

void CampusRecord::visitsTo(QJsonObject& json) const {
    QJsonObject visits;
    for (auto it = _visits.begin(); it != _visits.end(); ++it) {
        QJsonArray list;
        for (const auto& [visitor, at] : it.value())
            list.append(QJsonObject{{"visitor", visitor}, {"at", QString::number(at)}});
        visits.insert(it.key(), list);
    }
    json["visits"] = visits;
}

// Replaces all visits; json without "visits" leaves none.
void CampusRecord::visitsFrom(const QJsonObject& json) {
    _visits.clear();
    const QJsonObject visits = json.value("visits").toObject();
    for (auto it = visits.begin(); it != visits.end(); ++it) {
        QList<QPair<QString, qint64>>& kept = _visits[it.key()];
        for (const QJsonValue& v : it.value().toArray()) {
            const QJsonObject o = v.toObject();
            const QString visitor = o.value("visitor").toString();
            const qint64 at = o.value("at").toString().toLongLong();
            // The rules visit() keeps hold for loaded rows too; a time that cannot be read becomes
            // 0 and drops the row.
            if (visitor.isEmpty() || visitor == it.key() || at <= 0) continue;
            // The first row of a visitor wins, which is the latest one, as visitsTo writes the
            // lists front first.
            if (std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.first == visitor; }))
                continue;
            kept.append({visitor, at});
        }
        if (kept.isEmpty()) _visits.remove(it.key());
    }
}

}  // namespace peers::demo
