#include "demo/FeedClaims.h"

#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/CircleCounts.h"
#include "demo/DemoPeople.h"

#include <QJsonArray>
#include <QSet>
#include <QStringList>

#include <functional>

namespace peers::demo {

namespace {

QString text(const QJsonValue& value) { return value.toVariant().toString(); }

bool madeCircle(int type) { return type == 101 || type == 201; }
bool joinedCircle(int type) { return type == 102 || type == 202; }
bool followedOne(int type) { return type == 104 || type == 204; }
bool voted(int type) { return type == 106 || type == 206; }

// The campus knows the circle (its page answers).
bool knownCircle(const QString& id) { return !id.isEmpty() && !circleFace(id, {}).isEmpty(); }

// One of the circle's members (a vice-owner too, not its owner) as its member list and the person's
// own circles tell it.
bool memberOf(const QString& circleId, const QString& code) {
    return userCircles(code).contains(circleId) && circleRelation(circleId, code).isJoin != 4;
}

// The row tells someone else did it: its person (and, where the row tells no post, its creator).
void nowBy(QJsonObject& row, const QString& code) {
    row["codeUser"] = code;
    if (!row.contains("idPost")) row["codeCreator"] = code;
}

// The first demo person of codes for whom held holds; empty for none.
QString firstHeld(const QStringList& codes, const std::function<bool(const QString&)>& held) {
    for (const QString& code : codes)
        if (demoPerson(code) && held(code)) return code;
    return {};
}

QStringList codesOf(const QList<CampusRecord::Follow>& follows, bool from) {
    QStringList codes;
    for (const CampusRecord::Follow& f : follows) codes << (from ? f.from : f.to);
    return codes;
}

}  // namespace

void seedFeedClaims(const QList<QJsonObject>& rows) {
    CampusRecord& record = campusRecord();
    if (!record.seeding()) return;
    for (const QJsonObject& row : rows) {
        const int type = row.value("feedType").toInt();
        const QString person = text(row.value("codeUser"));
        const qint64 at = row.value("timestamp").toInteger();
        if (joinedCircle(type)) {
            const QString circle = text(row.value("idCircle"));
            // Not a circle's owner, applicant or blacklisted person: those stay as the circle has them.
            if (knownCircle(circle) && circleRelation(circle, person).isJoin == 1)
                record.setStanding(circle, person, CampusRecord::Standing::Member);
        } else if (type == 113) {
            for (const QJsonValue& entry : row.value("joinCircleList").toArray()) {
                const QString circle = text(entry.toObject().value("idCircle"));
                if (knownCircle(circle) && circleRelation(circle, person).isJoin == 1)
                    record.setStanding(circle, person, CampusRecord::Standing::Member);
            }
        } else if (followedOne(type)) {
            const QString followed = text(row.value("newCodeUser"));
            if (!followed.isEmpty() && followed != person) record.follow(person, followed, at);
        } else if (type == 112) {
            for (const QJsonValue& entry : row.value("attentList").toArray())
                if (const QString to = text(entry.toObject().value("codeUser")); to != person)
                    record.follow(person, to, at);
        } else if (voted(type)) {
            const QString post = text(row.value("idPost"));
            const QStringList choices = text(row.value("idVote")).split(',', Qt::SkipEmptyParts);
            if (!post.isEmpty() && !choices.isEmpty()) record.vote(post, person, choices);
        }
    }
}

bool toldTo(const QJsonObject& row, const QString& reader) {
    const int type = row.value("feedType").toInt();
    const QString person = text(row.value("codeUser"));
    if (type >= 200 && type < 300) return person == reader;
    return person != reader && campusRecord().follows(reader, person);
}

QJsonObject personEntry(const QString& code, const QString& base) {
    QJsonObject entry{{"codeUser", code}, {"nameUser", personName(code)}};
    if (const auto person = campusPerson(code)) putHead(entry, *person, base, "iconUser");
    return entry;
}

QJsonArray personEntries(const QJsonArray& people, const QString& base) {
    QJsonArray entries;
    for (const QJsonValue& person : people)
        entries.append(personEntry(person.toObject().value("codeUser").toVariant().toString(), base));
    return entries;
}

bool heldByRecord(QJsonObject& row, const QString& reader, const QString& base) {
    const CampusRecord& record = campusRecord();
    const int type = row.value("feedType").toInt();
    const QString person = text(row.value("codeUser"));
    if (madeCircle(type) || joinedCircle(type)) {
        const QString circle = text(row.value("idCircle"));
        // A blocked circle, or one the campus does not know: the row is left as it names it.
        if (!knownCircle(circle)) return true;
        if (madeCircle(type)) {
            const QString owner = circleManagers(circle).value(0);
            if (owner.isEmpty() || !demoPerson(owner)) return false;
            nowBy(row, owner);
            return true;
        }
        if (memberOf(circle, person)) return true;
        const auto member = [&](const QString& code) { return memberOf(circle, code); };
        const QString other = firstHeld(record.peopleOf(circle, CampusRecord::Standing::Member) +
                                            record.peopleOf(circle, CampusRecord::Standing::Vice),
                                        member);
        if (other.isEmpty()) return false;
        nowBy(row, other);
        return true;
    }
    if (type == 113) {
        // The circles the person joined, of those the row names (one the campus does not know is
        // left as the row names it).
        QJsonArray held;
        for (const QJsonValue& entry : row.value("joinCircleList").toArray())
            if (const QString circle = text(entry.toObject().value("idCircle"));
                !knownCircle(circle) || memberOf(circle, person))
                held.append(entry);
        // None of them (a circle the campus does not know): the circles the person is in, as their
        // page lists them.
        const bool named = !held.isEmpty();
        for (const QString& circle : userCircles(person)) {
            if (named || held.size() == 2) break;
            if (!memberOf(circle, person)) continue;
            const QJsonObject face = circleFace(circle, base);
            held.append(QJsonObject{{"idCircle", circle},
                                    {"nameCircle", face.value("nameCircle")},
                                    {"imageCircle", face.value("imageCircle")}});
        }
        if (held.isEmpty()) return false;
        row["joinCircleList"] = held;
        return true;
    }
    if (followedOne(type)) {
        const QString followed = text(row.value("newCodeUser"));
        // Nobody is recommended to themself.
        if (followed.isEmpty() || followed == reader) return false;
        if (!record.follows(person, followed)) {
            const QString other = firstHeld(codesOf(record.fansOf(followed), true),
                                            [&](const QString& code) { return code != followed; });
            if (other.isEmpty()) return false;
            nowBy(row, other);
        }
        // Friends in common: those the reader and the new friend both follow, never either of them.
        const QStringList theirs = codesOf(record.followsOf(followed), false);
        QJsonArray common;
        for (const QString& code : codesOf(record.followsOf(reader), false))
            if (theirs.contains(code) && code != reader && code != followed && campusPerson(code))
                common.append(personEntry(code, base));
        QJsonObject same = row.value("sameFriend").toObject();
        same["list"] = common;
        row["sameFriend"] = same;
        return true;
    }
    if (type == 112) {
        QJsonArray held;
        for (const QJsonValue& entry : row.value("attentList").toArray())
            if (record.follows(person, text(entry.toObject().value("codeUser")))) held.append(entry);
        if (held.isEmpty()) return false;
        row["attentList"] = held;
        return true;
    }
    if (voted(type)) {
        const QString post = text(row.value("idPost"));
        if (post.isEmpty()) return true;
        const QMap<QString, QStringList> votes = record.votesOn(post);
        if (!votes.contains(person)) {
            const QString other = firstHeld(votes.keys(), [](const QString&) { return true; });
            if (other.isEmpty()) return false;
            nowBy(row, other);
        }
        QJsonArray voters;
        for (auto it = votes.begin(); it != votes.end(); ++it)
            if (campusPerson(it.key())) voters.append(personEntry(it.key(), base));
        row["joinList"] = voters;
        // The options' counts, how many voted and the reader's own choices, as the post's page has them.
        row = withPageFacts(row, reader, base);
        return true;
    }
    return true;
}

}  // namespace peers::demo
