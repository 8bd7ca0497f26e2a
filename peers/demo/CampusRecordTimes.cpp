// When the campus record's facts happened where a fact keeps no time of its own (a join of a
// circle, a vote), and when the seeding ended: what people did after it is what the friends' feed
// tells beside the demo's own rows.
#include "demo/CampusRecord.h"

#include <QDateTime>

#include <algorithm>

namespace peers::demo {

namespace {

bool isMember(CampusRecord::Standing standing) {
    return standing == CampusRecord::Standing::Member || standing == CampusRecord::Standing::Vice;
}

// A person's stamps of one kind, (id, when), newest first.
QList<QPair<QString, qint64>> stampsOf(const QMap<QString, QMap<QString, qint64>>& stamps,
                                       const QString& code) {
    QList<QPair<QString, qint64>> out;
    for (auto it = stamps.begin(); it != stamps.end(); ++it)
        if (const auto at = it.value().find(code); at != it.value().end()) out.append({it.key(), *at});
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

QJsonObject stampsJson(const QMap<QString, QMap<QString, qint64>>& stamps) {
    QJsonObject out;
    for (auto it = stamps.begin(); it != stamps.end(); ++it) {
        QJsonObject who;
        for (auto at = it.value().begin(); at != it.value().end(); ++at)
            who.insert(at.key(), QString::number(at.value()));
        out.insert(it.key(), who);
    }
    return out;
}

QMap<QString, QMap<QString, qint64>> stampsFromJson(const QJsonObject& json) {
    QMap<QString, QMap<QString, qint64>> out;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const QJsonObject who = it.value().toObject();
        for (auto at = who.begin(); at != who.end(); ++at)
            if (const qint64 when = at.value().toString().toLongLong(); when > 0)
                out[it.key()].insert(at.key(), when);
    }
    return out;
}

}  // namespace

qint64 CampusRecord::seededAt() const {
    std::lock_guard lock(_mutex);
    return _seededAt;
}

void CampusRecord::setSeededAt(qint64 at) {
    std::lock_guard lock(_mutex);
    _seededAt = at;
    _lastStamp = std::max(_lastStamp, at);
}

qint64 CampusRecord::begunAt() {
    std::lock_guard lock(_mutex);
    if (_begunAt == 0) _begunAt = QDateTime::currentMSecsSinceEpoch();
    return _begunAt;
}

qint64 CampusRecord::factTime() {
    std::lock_guard lock(_mutex);
    return nextStamp();
}

QList<QPair<QString, qint64>> CampusRecord::circlesJoinedBy(const QString& code) const {
    std::lock_guard lock(_mutex);
    return stampsOf(_joinedAt, code);
}

QList<QPair<QString, qint64>> CampusRecord::votesBy(const QString& code) const {
    std::lock_guard lock(_mutex);
    return stampsOf(_votedAt, code);
}

qint64 CampusRecord::nextStamp() {
    _lastStamp = std::max({QDateTime::currentMSecsSinceEpoch(), _lastStamp + 1, _seededAt + 1});
    return _lastStamp;
}

void CampusRecord::stampJoin(const QString& circleId, const QString& code, Standing was, Standing now) {
    if (!isMember(now)) {
        if (const auto circle = _joinedAt.find(circleId); circle != _joinedAt.end()) {
            circle->remove(code);
            if (circle->isEmpty()) _joinedAt.erase(circle);
        }
        return;
    }
    // A vice-owner made of a member came to the circle when they joined it; the seeds came before
    // anything the feed tells.
    if (isMember(was) || _seededAt == 0) return;
    _joinedAt[circleId].insert(code, nextStamp());
}

QJsonObject CampusRecord::factTimesJson() const {
    return {{"seededAt", QString::number(_seededAt)},
            {"lastStamp", QString::number(_lastStamp)},
            {"begunAt", QString::number(_begunAt)},
            {"joinedCircles", stampsJson(_joinedAt)},
            {"votes", stampsJson(_votedAt)}};
}

void CampusRecord::factTimesFromJson(const QJsonObject& json) {
    _seededAt = json.value("seededAt").toString().toLongLong();
    // A file from before the times were kept: everything in it happened before it was read.
    if (_seededAt <= 0) _seededAt = QDateTime::currentMSecsSinceEpoch();
    _lastStamp = std::max(_seededAt, json.value("lastStamp").toString().toLongLong());
    _begunAt = json.value("begunAt").toString().toLongLong();
    _joinedAt = stampsFromJson(json.value("joinedCircles").toObject());
    _votedAt = stampsFromJson(json.value("votes").toObject());
}

void CampusRecord::clearFactTimes() {
    _joinedAt.clear();
    _votedAt.clear();
    _seededAt = 0;
    _lastStamp = 0;
    _begunAt = 0;
}

}  // namespace peers::demo
