// People's own facts in the campus record: heads, photo walls, backgrounds and the pictures they
// name; account and notice settings; remarks, greetings and chat friends let go; the points of the
// daily-login score.
#include "demo/CampusRecord.h"

namespace peers::demo {

namespace {

QJsonArray picturesArray(const QList<CampusRecord::Picture>& photos) {
    QJsonArray out;
    for (const CampusRecord::Picture& p : photos) out.append(QJsonObject{{"id", p.id}, {"path", p.path}});
    return out;
}

// An entry without a path is dropped, while one without an id stays with an empty id. A value that
// isn't an array gives an empty list.
QList<CampusRecord::Picture> picturesList(const QJsonValue& value) {
    QList<CampusRecord::Picture> out;
    for (const QJsonValue& v : value.toArray()) {
        const QJsonObject o = v.toObject();
        if (!o.value("path").toString().isEmpty())
            out.append({o.value("id").toString(), o.value("path").toString()});
    }
    return out;
}

QJsonObject textMap(const QMap<QString, QString>& map) {
    QJsonObject out;
    for (auto it = map.begin(); it != map.end(); ++it) out.insert(it.key(), it.value());
    return out;
}

// The reverse of the overload above. A value that isn't text keeps its key, with an empty string.
QMap<QString, QString> textMap(const QJsonValue& value) {
    QMap<QString, QString> out;
    const QJsonObject o = value.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) out.insert(it.key(), it.value().toString());
    return out;
}

// A QSet has no dependable order; sorting makes equal sets come out as equal JSON.
QJsonArray sortedArray(const QSet<QString>& set) {
    QStringList list = set.values();
    list.sort();
    return QJsonArray::fromStringList(list);
}

// Empty strings and values that aren't text are left out, and duplicates fall together.
QSet<QString> stringSet(const QJsonValue& value) {
    QSet<QString> out;
    for (const QJsonValue& v : value.toArray())
        if (!v.toString().isEmpty()) out.insert(v.toString());
    return out;
}

// A picture's name is a plain file name: nothing that climbs out of its folder.
bool plainName(const QString& name) {
    // Dots are refused only when they are the whole name: "..a.png" passes, while "..", "a/b" and
    // "a\b" don't. Both setPicture and peopleFromJson go through this test.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

}  // namespace

// Operator [] makes the person's entry if there is none, so anyone can be given a head without
// being added first.
void CampusRecord::setHead(const QString& code, const QString& path) {
    {
        std::lock_guard lock(_mutex);
        _own[code].head = path;
    }
    changed();
}

// Reads through value(), which gives default facts for an unknown person and adds nothing to _own.
QString CampusRecord::headOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    return _own.value(code).head;
}

void CampusRecord::setPhotoWall(const QString& code, const QList<Picture>& photos) {
    {
        std::lock_guard lock(_mutex);
        _own[code].photos = photos;
    }
    changed();
}

// The optional tells a wall that was set to no photos (an empty list) from one that holds no
// value.
std::optional<QList<CampusRecord::Picture>> CampusRecord::photoWallOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    return _own.value(code).photos;
}

void CampusRecord::setBackground(const QString& code, const QString& path) {
    {
        std::lock_guard lock(_mutex);
        _own[code].background = path;
    }
    changed();
}

std::optional<QString> CampusRecord::backgroundOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    return _own.value(code).background;
}

// A name that isn't plain is dropped silently: nothing is stored and no change is reported.
void CampusRecord::setPicture(const QString& name, const QByteArray& bytes) {
    if (!plainName(name)) return;
    {
        std::lock_guard lock(_mutex);
        _pictures.insert(name, bytes);
    }
    changed();
}

QByteArray CampusRecord::picture(const QString& name) const {
    std::lock_guard lock(_mutex);
    return _pictures.value(name);
}

// Goes through setSettings, so one setting follows the same path and gives the same kind of answer
// as many.
bool CampusRecord::setSetting(const QString& code, const QString& key, const QString& value) {
    return setSettings(code, {{key, value}});
}

// Merges: settings not named in the map stay as they were. The work is passed to changeRules as a
// function that must act on the record it is handed, r, and tells whether any setting was new or
// different.
bool CampusRecord::setSettings(const QString& code, const QMap<QString, QString>& settings) {
    return changeRules([&](CampusRecord& r) {
        bool changes = false;
        QMap<QString, QString>& own = r._own[code].settings;
        for (auto it = settings.begin(); it != settings.end(); ++it) {
            // The key is looked for separately because value() gives an empty string for a missing
            // one; without that, first setting a key to "" would not count as a change.
            changes = changes || !own.contains(it.key()) || own.value(it.key()) != it.value();
            own.insert(it.key(), it.value());
        }
        return changes;
    });
}

QMap<QString, QString> CampusRecord::settingsOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    return _own.value(code).settings;
}

// Lists those with at least one setting, then those with a block list that isn't empty. An entry
// in _own alone isn't enough, since setting a head or an alias makes one too.
QStringList CampusRecord::peopleWithOwnRules() const {
    std::lock_guard lock(_mutex);
    QStringList out;
    for (auto it = _own.begin(); it != _own.end(); ++it)
        if (!it->settings.isEmpty()) out << it.key();
    // Someone with both settings and blocks is already listed by the first loop, so the contains
    // test keeps them from appearing twice.
    for (auto it = _blocked.begin(); it != _blocked.end(); ++it)
        if (!it->isEmpty() && !out.contains(it.key())) out << it.key();
    return out;
}

// An empty alias takes the remark away, which matches aliasOf giving an empty string where there
// is none.
void CampusRecord::setAlias(const QString& from, const QString& to, const QString& alias) {
    {
        std::lock_guard lock(_mutex);
        if (alias.isEmpty())
            _own[from].aliases.remove(to);
        else
            _own[from].aliases.insert(to, alias);
    }
    changed();
}

QString CampusRecord::aliasOf(const QString& from, const QString& to) const {
    std::lock_guard lock(_mutex);
    return _own.value(from).aliases.value(to);
}

// Holds one way only: from has greeted to, and nothing is noted for to. Greeting again leaves the
// set as it is but still reports a change.
void CampusRecord::setGreeted(const QString& from, const QString& to) {
    {
        std::lock_guard lock(_mutex);
        _own[from].greeted.insert(to);
    }
    changed();
}

bool CampusRecord::greeted(const QString& from, const QString& to) const {
    std::lock_guard lock(_mutex);
    return _own.value(from).greeted.contains(to);
}

// Noted on code's side alone; the other person's own set is untouched.
void CampusRecord::dropChatFriend(const QString& code, const QString& other) {
    {
        std::lock_guard lock(_mutex);
        _own[code].droppedChatFriends.insert(other);
    }
    changed();
}

bool CampusRecord::droppedChatFriend(const QString& code, const QString& other) const {
    std::lock_guard lock(_mutex);
    return _own.value(code).droppedChatFriends.contains(other);
}

// Gives the points once for a day and tells whether it did. Only the last scored day is kept,
// compared as text, so days should come in order: scoring day A, then B, then A again gives points
// three times.
bool CampusRecord::scoreDailyLogin(const QString& code, const QString& day, int points) {
    {
        std::lock_guard lock(_mutex);
        OwnFacts& f = _own[code];
        // Test and update share one lock, so two logins at once can't both score the same day.
        if (f.scoredOn == day) return false;
        f.scoredOn = day;
        f.points += points;
    }
    changed();
    return true;
}

// One total for everything earned: scoreDailyLogin and pointFirstComment both add to it.
int CampusRecord::pointsEarned(const QString& code) const {
    std::lock_guard lock(_mutex);
    return _own.value(code).points;
}

bool CampusRecord::pointedFor(const QString& code, const QString& postId) const {
    std::lock_guard lock(_mutex);
    return _own.value(code).pointedPosts.contains(postId);
}

// Returns true only for the person's first report of the object; a repeat returns false and
// reports no change.
bool CampusRecord::report(const QString& code, const QString& object) {
    {
        std::lock_guard lock(_mutex);
        OwnFacts& f = _own[code];
        if (f.reported.contains(object)) return false;
        f.reported.insert(object);
    }
    changed();
    return true;
}

// Takes no lock, so the caller must keep the record still. Facts at their empty or zero value are
// partly left out, and peopleFromJson restores those as empty or 0.
void CampusRecord::peopleToJson(QJsonObject& json) const {
    QJsonObject people;
    for (auto it = _own.begin(); it != _own.end(); ++it) {
        const OwnFacts& f = it.value();
        QJsonObject o{{"head", f.head},
                      {"settings", textMap(f.settings)},
                      {"aliases", textMap(f.aliases)},
                      {"greeted", sortedArray(f.greeted)},
                      {"droppedChatFriends", sortedArray(f.droppedChatFriends)}};
        // Written whenever a value is held, even an empty list, so that a wall emptied on purpose
        // is still told from one never set after loading.
        if (f.photos) o.insert("photos", picturesArray(*f.photos));
        if (f.background) o.insert("background", *f.background);
        if (!f.scoredOn.isEmpty()) o.insert("scoredOn", f.scoredOn);
        if (f.points != 0) o.insert("points", f.points);
        if (!f.pointedPosts.isEmpty()) o.insert("pointedPosts", sortedArray(f.pointedPosts));
        if (!f.reported.isEmpty()) o.insert("reported", sortedArray(f.reported));
        people.insert(it.key(), o);
    }
    QJsonObject pictures;
    // JSON has no type for raw bytes, so pictures travel as base64 text.
    for (auto it = _pictures.begin(); it != _pictures.end(); ++it)
        pictures.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    json.insert("people", people);
    json.insert("pictures", pictures);
}

// Replaces everyone's facts and all pictures, starting from empty maps; it takes no lock itself.
void CampusRecord::peopleFromJson(const QJsonObject& json) {
    clearPeople();
    const QJsonObject people = json.value("people").toObject();
    for (auto it = people.begin(); it != people.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        OwnFacts& f = _own[it.key()];
        f.head = o.value("head").toString();
        // The key's presence decides, not its content: "photos": [] loads as an empty wall, a
        // missing key as no value.
        if (o.contains("photos")) f.photos = picturesList(o.value("photos"));
        if (o.contains("background")) f.background = o.value("background").toString();
        f.settings = textMap(o.value("settings"));
        f.aliases = textMap(o.value("aliases"));
        f.greeted = stringSet(o.value("greeted"));
        f.droppedChatFriends = stringSet(o.value("droppedChatFriends"));
        f.scoredOn = o.value("scoredOn").toString();
        f.points = o.value("points").toInt();
        f.pointedPosts = stringSet(o.value("pointedPosts"));
        f.reported = stringSet(o.value("reported"));
    }
    const QJsonObject pictures = json.value("pictures").toObject();
    // Names are tested again here because loaded pictures don't pass through setPicture; an entry
    // with a name that isn't plain is skipped.
    for (auto it = pictures.begin(); it != pictures.end(); ++it)
        if (plainName(it.key()))
            _pictures.insert(it.key(), QByteArray::fromBase64(it.value().toString().toLatin1()));
}

void CampusRecord::clearPeople() {
    _own.clear();
    _pictures.clear();
}

}  // namespace peers::demo
