/*
 * Holds in memory what people did in the demo, such as favourites, votes, circle standings,
 * follows and blocks, and turns it into the JSON of the state file and back. A plain setter
 * changes its part under _mutex, leaves the lock and then calls changed(), which runs the callback
 * given to onChange; the readers return copies. Follows and blocks go through changeRules instead,
 * which tries the change on a copy and asks the rules keeper before making it here. Saving works
 * on a copy too, from copied() through toJsonBytes to letGo, so encoding does not hold up other
 * callers. Where both locks are needed, _rulesMutex is taken before _mutex.
 */
#include "demo/CampusRecord.h"
#include "demo/JsonBytes.h"

#include <QJsonDocument>

#include <algorithm>
#include <iterator>

namespace peers::demo {

namespace {

// fromJson compares this before it clears anything, so a file of another version, or with none
// (read as 0), leaves the record as it was.
constexpr int kRecordVersion = 1;

// Indexed by the number of a Standing, so the order must be that of the enumerators. The words are
// also what the state file holds: with one renamed, people saved under the old word would read
// back as visitors and be dropped on loading.
const char* const kStandingNames[] = {"visitor", "member", "vice", "applicant", "blacklisted"};

QString standingName(CampusRecord::Standing standing) {
    return QString::fromLatin1(kStandingNames[int(standing)]);
}

// The inverse of standingName. A word not in the table gives Visitor, which fromJson takes as no
// standing at all.
CampusRecord::Standing standingNamed(const QString& name) {
    for (int i = 0; i < int(std::size(kStandingNames)); ++i)
        if (name == QLatin1String(kStandingNames[i])) return CampusRecord::Standing(i);
    return CampusRecord::Standing::Visitor;
}

QJsonArray stringArray(const QStringList& list) { return QJsonArray::fromStringList(list); }

// A value that is not an array gives an empty list; an element that is not a string stays in the
// list as an empty string.
QStringList stringList(const QJsonValue& value) {
    QStringList out;
    for (const QJsonValue& v : value.toArray()) out << v.toString();
    return out;
}

// Takes the time field as a member pointer, so that follows and mentions share one sort. The sort
// is stable: of the stamps 5, 9, 5 the 9 comes first, and the two fives keep the order they were
// added in.
template <class T>
void newestFirst(QList<T>& list, qint64 T::*stamp) {
    std::stable_sort(list.begin(), list.end(),
                     [stamp](const T& a, const T& b) { return a.*stamp > b.*stamp; });
}

// A list of (id, time) newest first.
QList<QPair<QString, qint64>> byTimeNewestFirst(QList<QPair<QString, qint64>> list) {
    // The list came by value, so sorting it leaves the record's own order as it was; equal times
    // keep that order.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return list;
}

// The time is written as decimal text, so a 64-bit stamp does not depend on the precision of a
// JSON number. The list's order is kept, which matters for equal times.
QJsonArray stampedArray(const QList<QPair<QString, qint64>>& list) {
    QJsonArray out;
    for (const auto& [id, at] : list) out.append(QJsonObject{{"id", id}, {"at", QString::number(at)}});
    return out;
}

// Reads what stampedArray wrote. An entry without an id is dropped; a time that is missing or not
// a number written as text becomes 0 and so sorts as the oldest.
QList<QPair<QString, qint64>> stampedList(const QJsonValue& value) {
    QList<QPair<QString, qint64>> out;
    for (const QJsonValue& v : value.toArray()) {
        const QJsonObject o = v.toObject();
        if (!o.value("id").toString().isEmpty())
            out.append({o.value("id").toString(), o.value("at").toString().toLongLong()});
    }
    return out;
}

}  // namespace

// Called by the setters once their own lock is gone. The callback is copied under the lock and run
// outside it, so it can read or save the record without waiting for a lock its own thread holds.
void CampusRecord::changed() {
    std::function<void()> work;
    {
        std::lock_guard lock(_mutex);
        if (!_held) work = _changed;
    }
    if (work) work();
}

// Replaces the callback given before; an empty function turns the announcements off.
void CampusRecord::onChange(std::function<void()> changed) {
    std::lock_guard lock(_mutex);
    _changed = std::move(changed);
}

// While held, changes are still made but nobody is told, and they are not counted up: lifting the
// hold announces nothing by itself, only the next change does.
void CampusRecord::holdChanges(bool hold) {
    std::lock_guard lock(_mutex);
    _held = hold;
}

// True after clear(), false once fromJson has accepted a file, unless setSeeding said otherwise
// since.
bool CampusRecord::seeding() const {
    std::lock_guard lock(_mutex);
    return _seeding;
}

// Unlike the setters of the record's facts, this does not call changed(); the flag is not among
// the values encoded() writes itself.
void CampusRecord::setSeeding(bool seeding) {
    std::lock_guard lock(_mutex);
    _seeding = seeding;
}

// Favourites.

void CampusRecord::setFavourite(const QString& code, const QString& postId, bool on, qint64 at) {
    {
        // The old entry goes before the new one is added, so a post is in the list at most once.
        // Marking it again moves it to the new time: (p1, 10) marked at 20 leaves only (p1, 20).
        std::lock_guard lock(_mutex);
        auto& list = _favourites[code];
        list.removeIf([&](const QPair<QString, qint64>& f) { return f.first == postId; });
        if (on) list.append({postId, at});
    }
    changed();
}

bool CampusRecord::isFavourite(const QString& code, const QString& postId) const {
    std::lock_guard lock(_mutex);
    // value() rather than [] keeps a mere question from adding an empty list for an unknown
    // person; the reference keeps the returned copy alive until the end of the method.
    const auto& list = _favourites.value(code);
    return std::any_of(list.begin(), list.end(), [&](const auto& f) { return f.first == postId; });
}

QList<QPair<QString, qint64>> CampusRecord::favouritesOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    return byTimeNewestFirst(_favourites.value(code));
}

// Votes.

bool CampusRecord::vote(const QString& postId, const QString& code, const QStringList& choices) {
    {
        std::lock_guard lock(_mutex);
        QMap<QString, QStringList>& votes = _votes[postId];
        // The first vote stands. A second one returns false, changes no choice and is not
        // announced.
        if (votes.contains(code)) return false;
        votes.insert(code, choices);
        // A vote gets a time of its own only when _seededAt is set; one cast while it is 0 is kept
        // without an entry in _votedAt.
        if (_seededAt != 0) _votedAt[postId].insert(code, nextStamp());
    }
    changed();
    return true;
}

QMap<QString, QStringList> CampusRecord::votesOn(const QString& postId) const {
    std::lock_guard lock(_mutex);
    return _votes.value(postId);
}

// Circles.

void CampusRecord::setStanding(const QString& circleId, const QString& code, Standing standing,
                               const QString& message) {
    {
        std::lock_guard lock(_mutex);
        // Moves a person to a new standing and keeps the circle's three parts in step: standings,
        // order and messages. A visitor is someone with no entry, so that standing removes the
        // person instead of storing it.
        Circle& circle = _circles[circleId];
        // Has to come before the changes below, since it is handed the standing the person had
        // until now.
        stampJoin(circleId, code, circle.standings.value(code, Standing::Visitor), standing);
        // Removed and appended again, the person moves to the end, so order runs by the latest
        // change of standing. With order a, b and a made vice, it becomes b, a.
        circle.order.removeAll(code);
        if (standing == Standing::Visitor) {
            circle.standings.remove(code);
        } else {
            circle.standings.insert(code, standing);
            circle.order.append(code);
        }
        // Only an applicant has a message. Accepting or refusing them drops it, so a later
        // application cannot show the old text.
        if (standing == Standing::Applicant)
            circle.messages.insert(code, message);
        else
            circle.messages.remove(code);
    }
    changed();
}

CampusRecord::Standing CampusRecord::standingOf(const QString& circleId, const QString& code) const {
    std::lock_guard lock(_mutex);
    return _circles.value(circleId).standings.value(code, Standing::Visitor);
}

QStringList CampusRecord::peopleOf(const QString& circleId, Standing standing) const {
    std::lock_guard lock(_mutex);
    // Lists people in the order they last got a standing. Asking for Visitor gives an empty list,
    // as setStanding and fromJson keep visitors out of order.
    const Circle circle = _circles.value(circleId);
    QStringList out;
    for (const QString& code : circle.order)
        if (circle.standings.value(code) == standing) out << code;
    return out;
}

void CampusRecord::setMuted(const QString& circleId, const QString& code, bool muted) {
    {
        // Muting is kept apart from the standing: setStanding does not touch it, so it outlasts a
        // change from member to vice or back.
        std::lock_guard lock(_mutex);
        if (muted)
            _circles[circleId].muted.insert(code);
        else
            _circles[circleId].muted.remove(code);
    }
    changed();
}

bool CampusRecord::isMuted(const QString& circleId, const QString& code) const {
    std::lock_guard lock(_mutex);
    return _circles.value(circleId).muted.contains(code);
}

QStringList CampusRecord::mutedOf(const QString& circleId) const {
    std::lock_guard lock(_mutex);
    // The set has no order of its own to rely on, so the codes are sorted to give the same answer
    // each time.
    QStringList out = _circles.value(circleId).muted.values();
    out.sort();
    return out;
}

QString CampusRecord::applicationOf(const QString& circleId, const QString& code) const {
    std::lock_guard lock(_mutex);
    return _circles.value(circleId).messages.value(code);
}

// Keeps a name for a person of this circle in a map separate from the standings. setStanding does
// not remove it, so it can still be asked for after the standing has changed.
void CampusRecord::setBlacklistedName(const QString& circleId, const QString& code, const QString& name) {
    {
        std::lock_guard lock(_mutex);
        _circles[circleId].blacklistedNames.insert(code, name);
    }
    changed();
}

QString CampusRecord::blacklistedName(const QString& circleId, const QString& code) const {
    std::lock_guard lock(_mutex);
    return _circles.value(circleId).blacklistedNames.value(code);
}

// Tells whether the circle has an entry, not whether it has people: one that markCircle added, or
// whose last member left, still counts.
bool CampusRecord::hasCircle(const QString& circleId) const {
    std::lock_guard lock(_mutex);
    return _circles.contains(circleId);
}

void CampusRecord::markCircle(const QString& circleId) {
    {
        std::lock_guard lock(_mutex);
        // The bare index is the whole work: it adds an empty circle when there is none and leaves
        // an existing one as it is.
        _circles[circleId];
    }
    changed();
}

// Follows.

bool CampusRecord::follow(const QString& from, const QString& to, qint64 at) {
    // A list of one, so it has followAll's result: true also when the follow was there already,
    // false only when the rules keeper refused it.
    return followAll(from, {{to, at}});
}

// The whole list is one change, which the keeper takes or refuses together. The lambda must work
// on r, not on this, because changeRules may run it twice, first on a copy and then on the record.
bool CampusRecord::followAll(const QString& from, const QList<QPair<QString, qint64>>& toAt) {
    return changeRules([&](CampusRecord& r) {
        bool any = false;
        for (const auto& [to, at] : toAt) {
            // Following oneself and following twice are passed over, and the first time stays. For
            // a with the list (a, 1), (b, 2), (b, 3) only b at 2 is added; the second b is found
            // because the first is already in the list.
            if (from == to || std::any_of(r._follows.begin(), r._follows.end(),
                                          [&](const Follow& f) { return f.from == from && f.to == to; }))
                continue;
            r._follows.append({from, to, at});
            any = true;
        }
        return any;
    });
}

// The lambda reports whether a follow was really removed, so unfollowing a stranger reaches
// neither the keeper nor the callback and still returns true.
bool CampusRecord::unfollow(const QString& from, const QString& to) {
    return changeRules([&](CampusRecord& r) {
        return r._follows.removeIf([&](const Follow& f) { return f.from == from && f.to == to; }) > 0;
    });
}

bool CampusRecord::follows(const QString& from, const QString& to) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_follows.begin(), _follows.end(),
                       [&](const Follow& f) { return f.from == from && f.to == to; });
}

QList<CampusRecord::Follow> CampusRecord::followsOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    // Matches the follower's side, where fansOf matches the followed side of the same list; both
    // scan all follows, then sort their own copy.
    QList<Follow> out;
    for (const Follow& f : _follows)
        if (f.from == code) out.append(f);
    newestFirst(out, &Follow::timestamp);
    return out;
}

QList<CampusRecord::Follow> CampusRecord::fansOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    QList<Follow> out;
    for (const Follow& f : _follows)
        if (f.to == code) out.append(f);
    newestFirst(out, &Follow::timestamp);
    return out;
}

bool CampusRecord::setBlocked(const QString& from, const QString& to, bool on) {
    // Blocking also ends the follows between the two, in both directions; unblocking brings none
    // of them back.
    return changeRules([&](CampusRecord& r) {
        // Read before the list is changed below, as the result depends on it: unblocking counts as
        // a change only if the block was there.
        const bool was = r._blocked.value(from).contains(to);
        QStringList& list = r._blocked[from];
        list.removeAll(to);
        if (!on) return was;
        list.append(to);
        const qsizetype unfollowed = r._follows.removeIf([&](const Follow& f) {
            return (f.from == from && f.to == to) || (f.from == to && f.to == from);
        });
        // Blocking someone already blocked still counts as a change if a follow between the two
        // had to go.
        return !was || unfollowed > 0;
    });
}

void CampusRecord::keepRulesWith(std::function<bool(const CampusRecord& after)> keeper) {
    // Waiting for _rulesMutex first means the keeper is not swapped in the middle of a change of
    // the rules. The order of the two locks is that of changeRules; taking them the other way
    // round could deadlock.
    std::lock_guard rules(_rulesMutex);
    std::lock_guard lock(_mutex);
    _rulesKeeper = std::move(keeper);
}

// Hands the keeper the rules as they stand, with no change made, and returns its answer; without a
// keeper there is nobody to refuse, so true. _rulesMutex is held while the keeper runs, so the
// keeper must not itself call follow, unfollow or setBlocked on this record.
bool CampusRecord::keepRules() const {
    std::lock_guard rules(_rulesMutex);
    std::function<bool(const CampusRecord&)> keeper;
    {
        std::lock_guard lock(_mutex);
        keeper = _rulesKeeper;
    }
    if (!keeper) return true;
    // copied() takes _mutex itself, so the block above has to be over by now. The copy is on the
    // heap because letGo takes it over and destroys it under the lock.
    std::unique_ptr<CampusRecord> now(new CampusRecord(copied()));
    const bool kept = keeper(*now);
    letGo(std::move(now));
    return kept;
}

// Returns false only when the keeper refused, and then the record is untouched. True means that
// the change was made or that there was nothing to change. The given function must tell whether it
// changed something and must touch only the record it is handed.
bool CampusRecord::changeRules(const std::function<bool(CampusRecord& record)>& change) {
    {
        // The copy is taken, changed and kept while no other change of the rules runs, and the
        // change is made here before the next one is copied; the record's lock is not held while
        // the keeper writes.
        std::lock_guard rules(_rulesMutex);
        std::function<bool(const CampusRecord&)> keeper;
        {
            std::lock_guard lock(_mutex);
            keeper = _rulesKeeper;
        }
        if (keeper) {
            // A dry run: the keeper sees the rules as they would be after the change, and is not
            // asked when the change alters nothing.
            std::unique_ptr<CampusRecord> after(new CampusRecord(copied()));
            const bool changes = change(*after);
            const bool kept = !changes || keeper(*after);
            letGo(std::move(after));
            if (!changes) return true;
            if (!kept) return false;
        }
        // Now the change is made for real. It runs again on the live record rather than swapping
        // the copy in, so that votes, comments and other parts changed meanwhile are not lost.
        std::lock_guard lock(_mutex);
        if (!change(*this)) return true;
    }
    // Reached with both locks released, so the callback may itself save the record or change the
    // rules.
    changed();
    return true;
}

QStringList CampusRecord::blacklistOf(const QString& code) const {
    // The codes come in the order they were blocked, since setBlocked appends.
    std::lock_guard lock(_mutex);
    return _blocked.value(code);
}

// Signatures and profiles.

void CampusRecord::setSignature(const QString& code, const QString& text) {
    {
        std::lock_guard lock(_mutex);
        _signatures.insert(code, text);
    }
    changed();
}

QString CampusRecord::signatureOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    return _signatures.value(code);
}

void CampusRecord::setProfileField(const QString& code, const QString& key, const QJsonValue& value) {
    {
        std::lock_guard lock(_mutex);
        // Sets one field and leaves the person's others alone; the same key again replaces its
        // value.
        _profiles[code].insert(key, value);
    }
    changed();
}

QJsonObject CampusRecord::profileOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    return _profiles.value(code);
}

// Mentions.

void CampusRecord::addMention(const Mention& mention) {
    {
        std::lock_guard lock(_mutex);
        // No check for duplicates: the same mention added twice is listed twice.
        _mentions.append(mention);
    }
    changed();
}

QList<CampusRecord::Mention> CampusRecord::mentionsOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    QList<Mention> out;
    for (const Mention& m : _mentions)
        if (m.to == code) out.append(m);
    newestFirst(out, &Mention::timestamp);
    return out;
}

// Activities, bound accounts, goods comments.

void CampusRecord::setJoinedActivity(const QString& code, const QString& activityId, bool on, qint64 at) {
    {
        std::lock_guard lock(_mutex);
        // Works as setFavourite does: one entry per activity, joining again takes the new time,
        // and leaving removes it.
        auto& list = _activities[code];
        list.removeIf([&](const QPair<QString, qint64>& a) { return a.first == activityId; });
        if (on) list.append({activityId, at});
    }
    changed();
}

QList<QPair<QString, qint64>> CampusRecord::activitiesOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    return byTimeNewestFirst(_activities.value(code));
}

QStringList CampusRecord::participantsOf(const QString& activityId) const {
    std::lock_guard lock(_mutex);
    // The activities are stored by person, so every person's list is searched. The codes come in
    // the map's order, not by the time they joined.
    QStringList out;
    for (auto it = _activities.begin(); it != _activities.end(); ++it)
        for (const auto& [id, at] : it.value())
            if (id == activityId) out << it.key();
    return out;
}

void CampusRecord::setBound(const QString& code, const QString& source, bool on) {
    {
        std::lock_guard lock(_mutex);
        QStringList& list = _bound[code];
        // Removing first keeps a source from being listed twice when it is bound again.
        list.removeAll(source);
        if (on) list.append(source);
    }
    changed();
}

QStringList CampusRecord::boundOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    return _bound.value(code);
}

void CampusRecord::addGoodsComment(const QString& goodsId, const QJsonObject& comment) {
    {
        std::lock_guard lock(_mutex);
        // Put at the front, so goodsCommentsOf reads newest first without sorting, whereas posts
        // are appended and read oldest first.
        _goodsComments[goodsId].prepend(comment);
    }
    changed();
}

QList<QJsonObject> CampusRecord::goodsCommentsOf(const QString& goodsId) const {
    std::lock_guard lock(_mutex);
    return _goodsComments.value(goodsId);
}

void CampusRecord::addPost(const QJsonObject& post) {
    {
        std::lock_guard lock(_mutex);
        // A post needs a non-empty text id to last: fromJson skips those without one.
        _posts.append(post);
    }
    changed();
}

QList<QJsonObject> CampusRecord::posts() const {
    std::lock_guard lock(_mutex);
    return _posts;
}

// The state file's part.

CampusRecord CampusRecord::copied() const {
    // The lock covers the whole copy, so its parts belong to one moment. Qt's containers share
    // their data when copied, which keeps this short. The copy is for encoding and for the keeper:
    // its comment indexes are empty, so a lookup through them would find nothing.
    std::lock_guard lock(_mutex);
    CampusRecord copy(*this);
    // The indexes are not written: the copy lets go of them before the lock does, so the record's
    // next change does not copy them.
    copy._commentsOn = {};
    copy._commentsOnBy = {};
    copy._commentsBy = {};
    copy._answersTo = {};
    copy._commentIds = {};
    return copy;
}

// Goes by way of the bytes because encoded() alone leaves out the comments and the chats.
QJsonObject CampusRecord::toJson() const { return QJsonDocument::fromJson(toJsonBytes()).object(); }

// Every copy made by copied() should end here, not by simply going out of scope, so that its
// shares are given back under the lock.
void CampusRecord::letGo(std::unique_ptr<CampusRecord> copy) const {
    // Declared outside the locked block so that it outlives the lock: what it still holds is freed
    // when the method returns.
    std::shared_ptr<const Comments::ByArrival> comments;
    {
        std::lock_guard lock(_mutex);
        // The copy's shares go back under the lock: a change that then finds a part the record's
        // alone changes it in place, and the lock orders that after every read of the copy.
        comments = copy->_comments.takeShare();
        // A count above 1 means someone else still shares the comments, so giving up this share
        // frees nothing and is done under the lock. At 1 the pointer is kept, and the long list is
        // freed without making others wait.
        if (comments.use_count() > 1) comments.reset();
        copy.reset();
    }
    // Comments the copy alone still held (a change copied them away meanwhile) are freed after the
    // lock: nothing changes a comment's texts in place.
}

QByteArray CampusRecord::toJsonBytes() const {
    // The copy is let go of under the lock once it is encoded (letGo).
    std::unique_ptr<CampusRecord> kept(new CampusRecord(copied()));
    const CampusRecord& copy = *kept;
    // The record's other parts as an object, then its long lists, written straight to bytes, in
    // the object before its closing brace.
    QByteArray out = QJsonDocument(copy.encoded()).toJson(QJsonDocument::Compact);
    // Takes off the closing brace so that more members can follow: {"version":1} becomes
    // {"version":1 and then goes on with ,"comments":[ and the rest. The leading comma is right
    // because encoded() always has members.
    out.chop(1);
    // Room for the long lists at once (a comment or a message takes some 150 bytes).
    out.reserve(out.size() + (copy._comments.size() + copy._chatIds.size()) * 192);
    out += ",\"comments\":";
    JsonBytes comments(out);
    comments.beginArray();
    // The keys must be those fromJson reads. It takes the time as text and the mentions as an
    // array, and skips a comment whose id or author is empty.
    for (const Comment& c : copy._comments) {
        comments.beginObject()
            .field("id", c.id)
            .field("kind", c.kind)
            .field("target", c.targetId)
            .field("author", c.author)
            .field("content", c.content)
            .field("at", c.timestamp)
            .field("replyTo", c.replyTo)
            .field("mentions", c.mentions);
        // Only a comment that carries them writes its voice note and picture.
        if (!c.audio.isEmpty()) comments.field("audio", c.audio).field("audioTime", c.audioTime);
        if (!c.picture.isEmpty()) comments.field("picture", c.picture);
        comments.endObject();
    }
    comments.endArray();
    out += ",\"chats\":";
    copy.chatsTo(out);
    out += '}';
    // Only after the last use of copy, which refers to the object handed over here.
    letGo(std::move(kept));
    return out;
}

// Takes no lock, as toJsonBytes calls it on a copy no other thread sees. Comments and chats are
// not in the result; toJsonBytes adds them.
QJsonObject CampusRecord::encoded() const {
    QJsonObject favourites;
    for (auto it = _favourites.begin(); it != _favourites.end(); ++it)
        favourites.insert(it.key(), stampedArray(it.value()));
    QJsonObject votes;
    for (auto it = _votes.begin(); it != _votes.end(); ++it) {
        QJsonObject who;
        for (auto v = it.value().begin(); v != it.value().end(); ++v)
            who.insert(v.key(), stringArray(v.value()));
        votes.insert(it.key(), who);
    }
    QJsonObject circles;
    for (auto it = _circles.begin(); it != _circles.end(); ++it) {
        const Circle& c = it.value();
        // Written from order, not from the standings map, so that an array keeps the sequence
        // peopleOf gives and loading restores it.
        QJsonArray people;
        for (const QString& code : c.order)
            people.append(QJsonObject{{"code", code},
                                      {"standing", standingName(c.standings.value(code))},
                                      {"message", c.messages.value(code)},
                                      {"name", c.blacklistedNames.value(code)}});
        // Sorted so that an unchanged set is written the same way each time.
        QStringList muted = c.muted.values();
        muted.sort();
        // All the names, also those of people who are no longer in order; it is this object that
        // fromJson restores them from.
        QJsonObject names;
        for (auto n = c.blacklistedNames.begin(); n != c.blacklistedNames.end(); ++n)
            names.insert(n.key(), n.value());
        circles.insert(it.key(),
                       QJsonObject{{"people", people}, {"muted", stringArray(muted)}, {"names", names}});
    }
    QJsonArray follows;
    for (const Follow& f : _follows)
        follows.append(QJsonObject{{"from", f.from}, {"to", f.to}, {"at", QString::number(f.timestamp)}});
    QJsonObject blocked;
    for (auto it = _blocked.begin(); it != _blocked.end(); ++it)
        blocked.insert(it.key(), stringArray(it.value()));
    QJsonObject signatures;
    for (auto it = _signatures.begin(); it != _signatures.end(); ++it)
        signatures.insert(it.key(), it.value());
    QJsonObject profiles;
    for (auto it = _profiles.begin(); it != _profiles.end(); ++it) profiles.insert(it.key(), it.value());
    QJsonArray mentions;
    for (const Mention& m : _mentions)
        mentions.append(QJsonObject{{"to", m.to},
                                    {"from", m.from},
                                    {"post", m.postId},
                                    {"comment", m.commentId},
                                    {"text", m.text},
                                    {"at", QString::number(m.timestamp)}});
    QJsonObject activities;
    for (auto it = _activities.begin(); it != _activities.end(); ++it)
        activities.insert(it.key(), stampedArray(it.value()));
    QJsonObject bound;
    for (auto it = _bound.begin(); it != _bound.end(); ++it) bound.insert(it.key(), stringArray(it.value()));
    QJsonObject goods;
    for (auto it = _goodsComments.begin(); it != _goodsComments.end(); ++it) {
        QJsonArray list;
        for (const QJsonObject& c : it.value()) list.append(c);
        goods.insert(it.key(), list);
    }
    QJsonArray posts;
    for (const QJsonObject& post : _posts) posts.append(post);
    QJsonObject json{{"version", kRecordVersion},   {"favourites", favourites},
                     {"nextComment", _nextComment}, {"votes", votes},
                     {"circles", circles},          {"follows", follows},
                     {"blocked", blocked},          {"signatures", signatures},
                     {"profiles", profiles},        {"mentions", mentions},
                     {"activities", activities},    {"bound", bound},
                     {"goodsComments", goods},      {"posts", posts}};
    json["shoppings"] = shoppingsJson();
    json["goodsSales"] = goodsSalesJson();
    json["moderation"] = moderationJson();
    json["circleFacts"] = circleFactsJson();
    activityPartsTo(json);
    peopleToJson(json);
    json["subjects"] = subjectsJson();
    chatUploadsTo(json);
    json["factTimes"] = factTimesJson();
    noticesTo(json);
    visitsTo(json);
    return json;
}

// Replaces what the record holds with the file's contents. The lock is held throughout, so other
// callers see the old state or the new one, never a mix. It does not call changed(), so loading
// does not by itself set off the callback.
void CampusRecord::fromJson(const QJsonObject& json) {
    std::lock_guard lock(_mutex);
    if (json.value("version").toInt() != kRecordVersion) return;
    _favourites.clear();
    const QJsonObject favourites = json.value("favourites").toObject();
    for (auto it = favourites.begin(); it != favourites.end(); ++it)
        _favourites.insert(it.key(), stampedList(it.value()));
    _comments.clear();
    for (const QJsonValue& v : json.value("comments").toArray()) {
        const QJsonObject o = v.toObject();
        Comment c{o.value("id").toString(),      o.value("kind").toString(),
                  o.value("target").toString(),  o.value("author").toString(),
                  o.value("content").toString(), o.value("at").toString().toLongLong(),
                  o.value("replyTo").toString(), stringList(o.value("mentions")),
                  o.value("audio").toString(),   o.value("audioTime").toString(),
                  o.value("picture").toString()};
        if (!c.id.isEmpty() && !c.author.isEmpty()) _comments.append(c);
    }
    // A missing or zero value becomes 1. With 5 in the file and a comment rc9 in the list, the
    // loop below raises it to 10; an id whose rest is not a number parses as 0 and raises nothing.
    _nextComment = std::max(1, json.value("nextComment").toInt());
    // Past every id made before, whatever the file says of the next one.
    for (const Comment& c : _comments)
        if (c.id.startsWith(QLatin1String("rc")))
            _nextComment = std::max(_nextComment, c.id.mid(2).toInt() + 1);
    // The indexes are not in the file, so they are built anew, and only once the list is complete.
    indexComments();
    _votes.clear();
    const QJsonObject votes = json.value("votes").toObject();
    for (auto it = votes.begin(); it != votes.end(); ++it) {
        const QJsonObject who = it.value().toObject();
        for (auto v = who.begin(); v != who.end(); ++v)
            _votes[it.key()].insert(v.key(), stringList(v.value()));
    }
    _circles.clear();
    const QJsonObject circles = json.value("circles").toObject();
    for (auto it = circles.begin(); it != circles.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        // Indexing adds the circle even when the file gives it no people, so one added by
        // markCircle is still known after a restart.
        Circle& c = _circles[it.key()];
        for (const QJsonValue& p : o.value("people").toArray()) {
            const QJsonObject person = p.toObject();
            const QString code = person.value("code").toString();
            if (code.isEmpty()) continue;
            const Standing standing = standingNamed(person.value("standing").toString());
            // Also catches a standing whose word is unknown, so standings and order get no entry
            // for a visitor, as in setStanding.
            if (standing == Standing::Visitor) continue;
            c.standings.insert(code, standing);
            c.order.append(code);
            if (standing == Standing::Applicant) c.messages.insert(code, person.value("message").toString());
        }
        for (const QString& code : stringList(o.value("muted"))) c.muted.insert(code);
        const QJsonObject names = o.value("names").toObject();
        for (auto n = names.begin(); n != names.end(); ++n)
            c.blacklistedNames.insert(n.key(), n.value().toString());
    }
    _follows.clear();
    for (const QJsonValue& v : json.value("follows").toArray()) {
        const QJsonObject o = v.toObject();
        // A follow needs both ends; one without them is dropped, while one without a time is kept
        // with 0.
        if (!o.value("from").toString().isEmpty() && !o.value("to").toString().isEmpty())
            _follows.append({o.value("from").toString(), o.value("to").toString(),
                             o.value("at").toString().toLongLong()});
    }
    _blocked.clear();
    const QJsonObject blocked = json.value("blocked").toObject();
    for (auto it = blocked.begin(); it != blocked.end(); ++it)
        _blocked.insert(it.key(), stringList(it.value()));
    _signatures.clear();
    const QJsonObject signatures = json.value("signatures").toObject();
    for (auto it = signatures.begin(); it != signatures.end(); ++it)
        _signatures.insert(it.key(), it.value().toString());
    _profiles.clear();
    const QJsonObject profiles = json.value("profiles").toObject();
    for (auto it = profiles.begin(); it != profiles.end(); ++it)
        _profiles.insert(it.key(), it.value().toObject());
    _mentions.clear();
    for (const QJsonValue& v : json.value("mentions").toArray()) {
        const QJsonObject o = v.toObject();
        _mentions.append({o.value("to").toString(), o.value("from").toString(), o.value("post").toString(),
                          o.value("comment").toString(), o.value("text").toString(),
                          o.value("at").toString().toLongLong()});
    }
    _activities.clear();
    const QJsonObject activities = json.value("activities").toObject();
    for (auto it = activities.begin(); it != activities.end(); ++it)
        _activities.insert(it.key(), stampedList(it.value()));
    _bound.clear();
    const QJsonObject bound = json.value("bound").toObject();
    for (auto it = bound.begin(); it != bound.end(); ++it) _bound.insert(it.key(), stringList(it.value()));
    _goodsComments.clear();
    const QJsonObject goods = json.value("goodsComments").toObject();
    for (auto it = goods.begin(); it != goods.end(); ++it)
        for (const QJsonValue& c : it.value().toArray()) _goodsComments[it.key()].append(c.toObject());
    _posts.clear();
    for (const QJsonValue& post : json.value("posts").toArray())
        if (post.isObject() && !post.toObject().value("id").toString().isEmpty())
            _posts.append(post.toObject());
    activityPartsFrom(json);
    shoppingsFromJson(json.value("shoppings").toObject());
    goodsSalesFromJson(json.value("goodsSales").toObject());
    readCircleFacts(json.value("circleFacts").toObject());
    peopleFromJson(json);
    moderationFromJson(json.value("moderation").toObject());
    subjectsFromJson(json.value("subjects").toObject());
    chatsFromJson(json.value("chats").toObject());
    chatUploadsFrom(json);
    factTimesFromJson(json.value("factTimes").toObject());
    noticesFrom(json);
    visitsFrom(json);
    // Reached only when the version matched; a refused file leaves the flag as it was.
    _seeding = false;
}

// Empties the record's facts without calling changed(). The callback, the hold and the rules
// keeper are not reset here, so they go on working for what is added next.
void CampusRecord::clear() {
    std::lock_guard lock(_mutex);
    _favourites.clear();
    _comments.clear();
    // Follows the emptied list, so that the indexes do not point at comments that are gone.
    indexComments();
    // Numbering can start again at 1 because no comment is left whose id could clash.
    _nextComment = 1;
    _votes.clear();
    _circles.clear();
    _follows.clear();
    _blocked.clear();
    _signatures.clear();
    _profiles.clear();
    _mentions.clear();
    _activities.clear();
    _bound.clear();
    _goodsComments.clear();
    _posts.clear();
    clearActivityParts();
    _shoppings.clear();
    _goodsSales.clear();
    clearCircleFacts();
    clearPeople();
    clearModeration();
    clearSubjects();
    clearChats();
    clearChatUploads();
    clearFactTimes();
    clearNotices();
    _visits.clear();
    _seeding = true;
}

CampusRecord& campusRecord() {
    // Made on the first call, which C++ guarantees happens once even with several threads, and
    // alive until the program ends. All callers share this one record, so a change made through
    // one is seen by the others.
    static CampusRecord record;
    return record;
}

}  // namespace peers::demo
