#include "demo/FriendsFeedRows.h"

#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/CircleCounts.h"
#include "demo/DemoActivities.h"
#include "demo/DemoPeople.h"
#include "demo/PublishedPosts.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>

namespace peers::demo {

namespace {

// What a row of someone else's doing is (1xx); the reader's own is 100 on (2xx).
enum Kind {
    kMadeCircle = 101,
    kJoinedCircle = 102,
    kFollowed = 104,
    kCommentedPost = 105,
    kVoted = 106,
    kPosted = 107,
    kJoinedActivity = 110,
    kCommentedActivity = 115,
    kCommentedSubject = 116,
};

// The kinds told of the reader themself, as 2xx rows.
bool toldOfOneself(Kind kind) { return kind != kCommentedActivity && kind != kCommentedSubject; }

struct Rows {
    QString reader;
    QString base;
    qint64 since = 0;  // the seeding's end: the demo's own rows tell what came before
    QList<QJsonObject> out;
    QHash<QString, QJsonObject> posts;  // the post rows made so far, by post (many rows tell one post)
};

int typeOf(Kind kind, const QString& code, const Rows& rows) {
    return code == rows.reader ? int(kind) + 100 : int(kind);
}

// The common part of a row: its kind, time and person (as their page shows them: a demo person, or
// an account made on the spot as its home does), who is also the creator the post and vote rows name
// as their sponsor.
QJsonObject byPerson(Kind kind, const QString& code, qint64 at, const Rows& rows) {
    const auto person = campusPerson(code);
    const QString name = personName(code);
    QJsonObject row{{"feedType", typeOf(kind, code, rows)},
                    {"timestamp", at},
                    {"codeUser", code},
                    {"nameUser", name},
                    {"codeCreator", code},
                    {"nameCreator", name},
                    {"source", "Android客户端"},
                    {"nameSchool", person ? person->school : kUniversity}};
    if (person) putHead(row, *person, rows.base, "iconUser");
    if (row.contains("iconUser")) row["iconCreator"] = row.value("iconUser");
    return row;
}

// A row telling a post: the post's row as its page tells it (the reader's favourite, vote and
// counts), by the person of code; the post's author named beside it. Empty for a post without a
// page (removed, or unknown).
QJsonObject aboutPost(Kind kind, const QString& code, qint64 at, const QString& postId, Rows& rows) {
    if (!rows.posts.contains(postId)) rows.posts.insert(postId, postRow(postId, rows.reader, rows.base));
    QJsonObject row = rows.posts.value(postId);
    if (row.isEmpty()) return row;
    const QString author = row.value("nameCreator").toString();
    const QJsonObject head = byPerson(kind, code, at, rows);
    for (auto it = head.begin(); it != head.end(); ++it) row[it.key()] = it.value();
    if (!head.contains("iconUser")) {
        row.remove("iconUser");
        row.remove("iconCreator");
    }
    if (kind == kCommentedPost) row["namePostCreator"] = author;
    return row;
}

void add(Rows& rows, QJsonObject row) {
    if (!row.isEmpty()) rows.out.append(std::move(row));
}

// What the person of code did since the seeding, as rows.
void doingsOf(const QString& code, Rows& rows) {
    const CampusRecord& record = campusRecord();
    const bool own = code == rows.reader;
    const auto tells = [&](Kind kind, qint64 at) { return at > rows.since && (!own || toldOfOneself(kind)); };
    for (const CampusRecord::CircleFacts& made : record.madeCircles()) {
        if (made.owner != code || !tells(kMadeCircle, made.timestamp)) continue;
        QJsonObject row = byPerson(kMadeCircle, code, made.timestamp, rows);
        const QJsonObject face = circleFace(made.id, rows.base);
        row["idCircle"] = made.id;
        row["nameCircle"] = face.value("nameCircle");
        row["iconCircle"] = face.value("imageCircle");
        add(rows, row);
    }
    for (const auto& [circle, at] : record.circlesJoinedBy(code)) {
        const QJsonObject face = circleFace(circle, rows.base);
        if (!tells(kJoinedCircle, at) || face.isEmpty()) continue;
        QJsonObject row = byPerson(kJoinedCircle, code, at, rows);
        row["idCircle"] = circle;
        row["nameCircle"] = face.value("nameCircle");
        row["iconCircle"] = face.value("imageCircle");
        add(rows, row);
    }
    for (const CampusRecord::Follow& f : record.followsOf(code)) {
        // Nobody is recommended to themself. The new friend as their page shows them (an account
        // made on the spot as its home does: no school, no head until it chose one).
        const auto followed = campusPerson(f.to);
        if (!tells(kFollowed, f.timestamp) || f.to == rows.reader || !followed) continue;
        QJsonObject row = byPerson(kFollowed, code, f.timestamp, rows);
        row["newCodeUser"] = f.to;
        row["newNameUser"] = followed->name;
        row["newCodeSex"] = followed->sex;
        if (!followed->photo.isEmpty()) row["newIconUser"] = rows.base + followed->photo;
        row["school"] = followed->school;
        // The friends in common are the record's, filled as every follow row's are.
        row["sameFriend"] = QJsonObject{{"list", QJsonArray()}, {"more", "/sid/feedService/vid/sameFriends"}};
        add(rows, row);
    }
    for (const CampusRecord::Comment& c : record.commentsBy(code)) {
        if (c.kind == QLatin1String("1") && tells(kCommentedPost, c.timestamp)) {
            QJsonObject row = aboutPost(kCommentedPost, code, c.timestamp, c.targetId, rows);
            if (!row.isEmpty()) row["shareComments"] = c.content;
            add(rows, row);
        } else if (c.kind == QLatin1String("2") && tells(kCommentedActivity, c.timestamp)) {
            const auto activity = demoActivity(c.targetId);
            if (!activity) continue;
            QJsonObject row = byPerson(kCommentedActivity, code, c.timestamp, rows);
            row["idObject"] = activity->id;
            row["nameObject"] = activity->title;
            if (!activity->poster.isEmpty()) row["imagePoster"] = rows.base + activity->poster;
            row["content"] = c.content;
            row["atList"] = mentionsIn(c.content);
            add(rows, row);
        } else if (c.kind == QLatin1String("3") && tells(kCommentedSubject, c.timestamp)) {
            const auto subject = record.subjectOf(c.targetId);
            if (!subject) continue;
            QJsonObject row = byPerson(kCommentedSubject, code, c.timestamp, rows);
            row["idObject"] = subject->id;
            row["nameObject"] = subject->title;
            row["imagePoster"] = rows.base + subject->poster;
            row["content"] = c.content;
            row["atList"] = mentionsIn(c.content);
            add(rows, row);
        }
    }
    for (const auto& [post, at] : record.votesBy(code))
        if (tells(kVoted, at)) add(rows, aboutPost(kVoted, code, at, post, rows));
    for (const QJsonObject& post : record.posts()) {
        if (post.value("author").toString() != code) continue;
        QJsonObject row = aboutPost(kPosted, code, 0, post.value("id").toString(), rows);
        if (row.isEmpty()) continue;
        // At the time its page gives it.
        const qint64 at = post.value("timestamp").toVariant().toLongLong();
        if (!tells(kPosted, at)) continue;
        row["timestamp"] = at;
        add(rows, row);
    }
    for (const auto& [activityId, at] : record.activitiesOf(code)) {
        const auto activity = demoActivity(activityId);
        if (!tells(kJoinedActivity, at) || !activity) continue;
        QJsonObject row = byPerson(kJoinedActivity, code, at, rows);
        row["idActivity"] = activity->id;
        row["nameActivity"] = activity->title;
        if (!activity->poster.isEmpty()) row["poster"] = rows.base + activity->poster;
        add(rows, row);
    }
}

}  // namespace

QList<QJsonObject> friendsFeedRows(const QString& reader, const QString& base) {
    const CampusRecord& record = campusRecord();
    Rows rows{reader, base, record.seededAt(), {}, {}};
    // Before the seeding ends nothing is newer than the demo's own rows.
    if (rows.since == 0 || reader.isEmpty()) return {};
    doingsOf(reader, rows);
    for (const CampusRecord::Follow& f : record.followsOf(reader)) doingsOf(f.to, rows);
    std::stable_sort(rows.out.begin(), rows.out.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value("timestamp").toInteger() > b.value("timestamp").toInteger();
    });
    return rows.out;
}

}  // namespace peers::demo
