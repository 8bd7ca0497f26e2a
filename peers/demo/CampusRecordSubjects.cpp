// The campus record's subjects (专题): what each subject is and who keeps which as a favourite. Their
// comments are the record's comments of kind "3".
#include "demo/CampusRecord.h"

#include <algorithm>

namespace peers::demo {

// An id seen before keeps its place in _subjectOrder and only has its data replaced; a new one
// goes to the end. A subject without an id is ignored and does not count as a change.
void CampusRecord::putSubject(const Subject& subject) {
    if (subject.id.isEmpty()) return;
    {
        std::lock_guard lock(_mutex);
        if (!_subjects.contains(subject.id)) _subjectOrder.append(subject.id);
        _subjects.insert(subject.id, subject);
    }
    changed();
}

// Hands out a copy, so the caller holds nothing that points into the map once the lock is
// released.
std::optional<CampusRecord::Subject> CampusRecord::subjectOf(const QString& id) const {
    std::lock_guard lock(_mutex);
    const auto found = _subjects.find(id);
    if (found == _subjects.end()) return std::nullopt;
    return *found;
}

QList<CampusRecord::Subject> CampusRecord::subjects() const {
    std::lock_guard lock(_mutex);
    QList<Subject> out;
    for (const QString& id : _subjectOrder) out.append(_subjects.value(id));
    return out;
}

// False means nothing was touched: no person given, or a subject the record does not hold.
// Otherwise the answer is true, even when switching off a subject that was no favourite.
bool CampusRecord::setFavouriteSubject(const QString& code, const QString& subjectId, bool on, qint64 at) {
    {
        std::lock_guard lock(_mutex);
        if (code.isEmpty() || !_subjects.contains(subjectId)) return false;
        auto& list = _favouriteSubjects[code];
        // The old entry goes first, so a subject stands at most once in a person's list; switching
        // it on again gives it the new time.
        list.removeIf([&](const auto& f) { return f.first == subjectId; });
        if (on) list.append({subjectId, at});
        // A person with no favourites left keeps no entry, which also undoes the one operator[]
        // made above. The reference list must not be used after this.
        if (list.isEmpty()) _favouriteSubjects.remove(code);
    }
    changed();
    return true;
}

QList<QPair<QString, qint64>> CampusRecord::favouriteSubjectsOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    QList<QPair<QString, qint64>> list = _favouriteSubjects.value(code);
    // Sorts a copy, so the stored order stays as it was; favourites with equal times keep that
    // order among themselves.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return list;
}

// Takes no lock itself, unlike the readers above.
QJsonObject CampusRecord::subjectsJson() const {
    QJsonArray subjects;
    for (const QString& id : _subjectOrder) {
        const Subject& s = _subjects[id];
        subjects.append(QJsonObject{{"id", s.id},
                                    {"title", s.title},
                                    {"poster", s.poster},
                                    {"summary", s.summary},
                                    {"author", s.author},
                                    {"content", s.content},
                                    {"moreContent", s.moreContent}});
    }
    QJsonObject favourites;
    for (auto it = _favouriteSubjects.begin(); it != _favouriteSubjects.end(); ++it) {
        QJsonArray list;
        for (const auto& [id, at] : it.value())
            list.append(QJsonObject{{"id", id}, {"at", QString::number(at)}});
        favourites.insert(it.key(), list);
    }
    return QJsonObject{{"subjects", subjects}, {"favourites", favourites}};
}

void CampusRecord::subjectsFromJson(const QJsonObject& json) {
    // Loading replaces what was there instead of adding to it.
    clearSubjects();
    for (const QJsonValue& value : json.value("subjects").toArray()) {
        const QJsonObject o = value.toObject();
        Subject s{o.value("id").toString(),        o.value("title").toString(),  o.value("poster").toString(),
                  o.value("summary").toString(),   o.value("author").toString(), o.value("content").toArray(),
                  o.value("moreContent").toArray()};
        // Of two subjects with the same id the first wins; _subjectOrder must name each id once,
        // or subjects() would give it twice.
        if (s.id.isEmpty() || _subjects.contains(s.id)) continue;
        _subjectOrder.append(s.id);
        _subjects.insert(s.id, s);
    }
    // Favourites come after the subjects because each is checked against those just loaded; one
    // whose subject is not there is dropped.
    const QJsonObject favourites = json.value("favourites").toObject();
    for (auto it = favourites.begin(); it != favourites.end(); ++it)
        for (const QJsonValue& value : it.value().toArray()) {
            const QString id = value.toObject().value("id").toString();
            if (_subjects.contains(id))
                _favouriteSubjects[it.key()].append(
                    {id, value.toObject().value("at").toVariant().toLongLong()});
        }
}

// The three go together: the order and the favourites name ids that have to be in _subjects.
void CampusRecord::clearSubjects() {
    _subjects.clear();
    _subjectOrder.clear();
    _favouriteSubjects.clear();
}

}  // namespace peers::demo
