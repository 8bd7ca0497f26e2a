// The campus record's circles that people made, the faces their owners saved, and the icons
// uploaded for them.
#include "demo/CampusRecord.h"

#include <algorithm>

namespace peers::demo {

namespace {

// The keys have to match those factsFrom reads. The timestamp is written as text, which keeps all
// its digits.
QJsonObject factsJson(const CampusRecord::CircleFacts& f) {
    return QJsonObject{{"id", f.id},         {"owner", f.owner},
                       {"name", f.name},     {"description", f.description},
                       {"image", f.imageId}, {"category", f.category},
                       {"range", f.range},   {"at", QString::number(f.timestamp)}};
}

CampusRecord::CircleFacts factsFrom(const QJsonObject& o) {
    // The values are matched by position, so their order must follow the fields of CircleFacts. A
    // missing range becomes 1, and a missing or unreadable time 0.
    return {o.value("id").toString(),    o.value("owner").toString(),
            o.value("name").toString(),  o.value("description").toString(),
            o.value("image").toString(), o.value("category").toString(),
            o.value("range").toInt(1),   o.value("at").toString().toLongLong()};
}

}  // namespace

QString CampusRecord::makeCircle(CircleFacts facts) {
    {
        std::lock_guard lock(_mutex);
        // Any id the caller passed is overwritten. From a cleared record the first circle gets
        // "1001" and the next "1002".
        facts.id = QString::number(_nextCircle++);
        _circleFacts.insert(facts.id, facts);
        _madeCircles.append(facts.id);
    }
    changed();
    return facts.id;
}

// For a circle already held, the owner and timestamp stay as they were, whatever the caller
// passes; the other facts are replaced.
void CampusRecord::editCircle(const CircleFacts& facts) {
    {
        std::lock_guard lock(_mutex);
        CircleFacts kept = facts;
        if (const auto was = _circleFacts.constFind(facts.id); was != _circleFacts.constEnd()) {
            kept.owner = was->owner;
            kept.timestamp = was->timestamp;
        } else {
            // With no earlier facts to take the owner from, the one passed in is dropped. The
            // circle is stored without an owner and is not added to _madeCircles.
            kept.owner.clear();
        }
        _circleFacts.insert(facts.id, kept);
    }
    changed();
}

std::optional<CampusRecord::CircleFacts> CampusRecord::circleFacts(const QString& circleId) const {
    std::lock_guard lock(_mutex);
    const auto found = _circleFacts.constFind(circleId);
    if (found == _circleFacts.constEnd()) return std::nullopt;
    return *found;
}

// Returns the facts in the order of _madeCircles. Circles known only through editCircle are left
// out.
QList<CampusRecord::CircleFacts> CampusRecord::madeCircles() const {
    std::lock_guard lock(_mutex);
    QList<CircleFacts> out;
    for (const QString& id : _madeCircles) out.append(_circleFacts.value(id));
    return out;
}

QString CampusRecord::addCircleIcon(const QByteArray& png) {
    QString id;
    {
        std::lock_guard lock(_mutex);
        // The ids run "ci1", "ci2" and so on from a cleared record.
        id = QStringLiteral("ci%1").arg(_nextCircleIcon++);
        _circleIcons.insert(id, png);
    }
    changed();
    return id;
}

QByteArray CampusRecord::circleIcon(const QString& fileId) const {
    std::lock_guard lock(_mutex);
    return _circleIcons.value(fileId);
}

QStringList CampusRecord::circleIcons() const {
    std::lock_guard lock(_mutex);
    return _circleIcons.keys();
}

// The made ids are written apart from the facts because _circleFacts also holds circles that were
// only edited. It takes no lock, so the caller must keep the circles and icons from changing.
QJsonObject CampusRecord::circleFactsJson() const {
    QJsonArray circles;
    for (const CircleFacts& f : _circleFacts) circles.append(factsJson(f));
    QJsonObject icons;
    for (auto it = _circleIcons.begin(); it != _circleIcons.end(); ++it)
        icons.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    return QJsonObject{{"circles", circles},
                       {"made", QJsonArray::fromStringList(_madeCircles)},
                       {"nextCircle", _nextCircle},
                       {"icons", icons},
                       {"nextIcon", _nextCircleIcon}};
}

void CampusRecord::readCircleFacts(const QJsonObject& json) {
    // Must come first: it also resets both counters to their lowest values, which the max calls
    // below build on.
    clearCircleFacts();
    for (const QJsonValue& v : json.value("circles").toArray()) {
        const CircleFacts facts = factsFrom(v.toObject());
        if (!facts.id.isEmpty()) _circleFacts.insert(facts.id, facts);
    }
    // An id counts as made only if its facts were read just above, and only once, so madeCircles
    // finds facts for each id taken here.
    for (const QJsonValue& v : json.value("made").toArray())
        if (_circleFacts.contains(v.toString()) && !_madeCircles.contains(v.toString()))
            _madeCircles.append(v.toString());
    // A missing counter reads as 0 and leaves 1001 in place; a saved 1007 is taken, so new circles
    // do not reuse the ids handed out before.
    _nextCircle = std::max(_nextCircle, json.value("nextCircle").toInt());
    const QJsonObject icons = json.value("icons").toObject();
    for (auto it = icons.begin(); it != icons.end(); ++it)
        _circleIcons.insert(it.key(), QByteArray::fromBase64(it.value().toString().toLatin1()));
    _nextCircleIcon = std::max(_nextCircleIcon, json.value("nextIcon").toInt());
}

// Takes no lock. The counters go back to their start along with the contents, so ids are handed
// out again from the beginning.
void CampusRecord::clearCircleFacts() {
    _circleFacts.clear();
    _madeCircles.clear();
    _nextCircle = 1001;
    _circleIcons.clear();
    _nextCircleIcon = 1;
}

}  // namespace peers::demo
