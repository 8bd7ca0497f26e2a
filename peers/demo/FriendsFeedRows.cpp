#include "demo/FriendsFeedRows.h"

#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/CircleCounts.h"
#include "demo/DemoActivities.h"
#include "demo/DemoPeople.h"
#include "demo/FeedClaims.h"
#include "demo/PublishedPosts.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>
#include <functional>
#include <vector>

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
    qint64 since = 0;                   // the seeding's end: the demo's own rows tell what came before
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

// The kinds of a person's facts in the order a person's rows of one time come in; comments are read
// from the record a few at a time, the others all at once (a person has few of them).
enum FactOrder {
    kOrderCircleMade,
    kOrderCircleJoined,
    kOrderFollow,
    kOrderComment,
    kOrderVote,
    kOrderPost,
    kOrderActivity
};

// A fact that makes a row (or none, once its row is made: its post or activity has no page).
struct FeedFact {
    qint64 at = 0;
    int person = 0;  // the place of its person: the reader, then those followed
    FactOrder order = kOrderCircleMade;
    std::function<QJsonObject(Rows&)> row;
};

// Whether a fact's row comes before another's: the newer; of one time, the earlier person's, then the
// earlier kind's.
bool rowComesFirst(qint64 at, int person, FactOrder order, qint64 otherAt, int otherPerson,
                   FactOrder otherOrder) {
    if (at != otherAt) return at > otherAt;
    if (person != otherPerson) return person < otherPerson;
    return order < otherOrder;
}

// The row of a comment, or none (not told, or of nothing with a page).
QJsonObject rowOfComment(const CampusRecord::Comment& c, bool own, Rows& rows) {
    const QString& code = c.author;
    if (c.kind == QLatin1String("1")) {
        QJsonObject row = aboutPost(kCommentedPost, code, c.timestamp, c.targetId, rows);
        if (!row.isEmpty()) row["shareComments"] = c.content;
        return row;
    }
    if (own) return {};
    if (c.kind == QLatin1String("2")) {
        const auto activity = demoActivity(c.targetId);
        if (!activity) return {};
        QJsonObject row = byPerson(kCommentedActivity, code, c.timestamp, rows);
        row["idObject"] = activity->id;
        row["nameObject"] = activity->title;
        if (!activity->poster.isEmpty()) row["imagePoster"] = rows.base + activity->poster;
        row["content"] = c.content;
        row["atList"] = personEntries(mentionsIn(c.content), rows.base);
        return row;
    }
    if (c.kind == QLatin1String("3")) {
        const auto subject = campusRecord().subjectOf(c.targetId);
        if (!subject) return {};
        QJsonObject row = byPerson(kCommentedSubject, code, c.timestamp, rows);
        row["idObject"] = subject->id;
        row["nameObject"] = subject->title;
        row["imagePoster"] = rows.base + subject->poster;
        row["content"] = c.content;
        row["atList"] = personEntries(mentionsIn(c.content), rows.base);
        return row;
    }
    return {};
}

// A person's comments since the seeding and older than a time, newest first, read from the record a
// few at a time.
struct CommentsRead {
    static constexpr int kBatch = 32;
    QString code;
    int person = 0;
    qint64 older = 0;  // the next batch is older than this
    qint64 since = 0;
    QList<CampusRecord::Comment> batch;
    qsizetype at = 0;
    bool done = false;

    const CampusRecord::Comment* head() {
        if (at == batch.size() && !done) {
            batch = campusRecord().commentsBy(code, older, kBatch);
            at = 0;
            if (batch.isEmpty())
                done = true;
            else
                older = batch.last().timestamp;
        }
        if (at == batch.size() || batch.at(at).timestamp <= since) return nullptr;
        return &batch.at(at);
    }
};

// The facts of the person of code but their comments, since the seeding and older than a time.
void feedFactsOf(const QString& code, int person, qint64 older, Rows& rows, std::vector<FeedFact>& facts) {
    const CampusRecord& record = campusRecord();
    const bool own = code == rows.reader;
    const auto tells = [&](Kind kind, qint64 at) {
        return at > rows.since && at < older && (!own || toldOfOneself(kind));
    };
    for (const CampusRecord::CircleFacts& made : record.madeCircles()) {
        if (made.owner != code || !tells(kMadeCircle, made.timestamp)) continue;
        facts.push_back({made.timestamp, person, kOrderCircleMade, [code, made](Rows& rows) {
                             QJsonObject row = byPerson(kMadeCircle, code, made.timestamp, rows);
                             const QJsonObject face = circleFace(made.id, rows.base);
                             row["idCircle"] = made.id;
                             row["nameCircle"] = face.value("nameCircle");
                             row["iconCircle"] = face.value("imageCircle");
                             return row;
                         }});
    }
    for (const auto& [circle, at] : record.circlesJoinedBy(code)) {
        if (!tells(kJoinedCircle, at)) continue;
        facts.push_back({at, person, kOrderCircleJoined, [code, circle, at](Rows& rows) {
                             const QJsonObject face = circleFace(circle, rows.base);
                             if (face.isEmpty()) return QJsonObject();
                             QJsonObject row = byPerson(kJoinedCircle, code, at, rows);
                             row["idCircle"] = circle;
                             row["nameCircle"] = face.value("nameCircle");
                             row["iconCircle"] = face.value("imageCircle");
                             return row;
                         }});
    }
    for (const CampusRecord::Follow& f : record.followsOf(code)) {
        // Nobody is recommended to themself.
        if (!tells(kFollowed, f.timestamp) || f.to == rows.reader) continue;
        facts.push_back({f.timestamp, person, kOrderFollow, [code, f](Rows& rows) {
                             // The new friend as their page shows them (an account made on the spot
                             // as its home does: no school, no head until it chose one).
                             const auto followed = campusPerson(f.to);
                             if (!followed) return QJsonObject();
                             QJsonObject row = byPerson(kFollowed, code, f.timestamp, rows);
                             row["newCodeUser"] = f.to;
                             row["newNameUser"] = followed->name;
                             row["newCodeSex"] = followed->sex;
                             if (!followed->photo.isEmpty()) row["newIconUser"] = rows.base + followed->photo;
                             row["school"] = followed->school;
                             // The friends in common are the record's, filled as every follow row's are.
                             row["sameFriend"] = QJsonObject{{"list", QJsonArray()},
                                                             {"more", "/sid/feedService/vid/sameFriends"}};
                             return row;
                         }});
    }
    for (const auto& [post, at] : record.votesBy(code))
        if (tells(kVoted, at))
            facts.push_back({at, person, kOrderVote, [code, post, at](Rows& rows) {
                                 return aboutPost(kVoted, code, at, post, rows);
                             }});
    for (const QJsonObject& post : record.posts()) {
        // At the time its page gives it.
        const qint64 at = post.value("timestamp").toVariant().toLongLong();
        if (post.value("author").toString() != code || !tells(kPosted, at)) continue;
        facts.push_back({at, person, kOrderPost, [code, id = post.value("id").toString(), at](Rows& rows) {
                             QJsonObject row = aboutPost(kPosted, code, 0, id, rows);
                             if (!row.isEmpty()) row["timestamp"] = at;
                             return row;
                         }});
    }
    for (const auto& [activityId, at] : record.activitiesOf(code)) {
        if (!tells(kJoinedActivity, at)) continue;
        facts.push_back({at, person, kOrderActivity, [code, activityId, at](Rows& rows) {
                             const auto activity = demoActivity(activityId);
                             if (!activity) return QJsonObject();
                             QJsonObject row = byPerson(kJoinedActivity, code, at, rows);
                             row["idActivity"] = activity->id;
                             row["nameActivity"] = activity->title;
                             if (!activity->poster.isEmpty()) row["poster"] = rows.base + activity->poster;
                             return row;
                         }});
    }
}

}  // namespace

struct FriendsFeedRows::Reading {
    Rows rows;
    std::vector<FeedFact> facts;  // newest first
    std::size_t nextFact = 0;
    std::vector<CommentsRead> comments;  // one reading a person
};

FriendsFeedRows::FriendsFeedRows(const QString& reader, const QString& base, qint64 before)
    : _reading(std::make_unique<Reading>()) {
    const CampusRecord& record = campusRecord();
    Reading& r = *_reading;
    r.rows = Rows{reader, base, record.seededAt(), {}};
    // Before the seeding ends nothing is newer than the demo's own rows.
    if (r.rows.since == 0 || reader.isEmpty()) return;
    QStringList people{reader};
    for (const CampusRecord::Follow& f : record.followsOf(reader)) people << f.to;
    for (int person = 0; person < people.size(); ++person) {
        feedFactsOf(people[person], person, before, r.rows, r.facts);
        r.comments.push_back({people[person], person, before, r.rows.since, {}, 0, false});
    }
    std::stable_sort(r.facts.begin(), r.facts.end(), [](const FeedFact& a, const FeedFact& b) {
        return rowComesFirst(a.at, a.person, a.order, b.at, b.person, b.order);
    });
}

FriendsFeedRows::~FriendsFeedRows() = default;

QJsonObject FriendsFeedRows::next() {
    Reading& r = *_reading;
    for (;;) {
        // The newest of the next fact and every person's next comment.
        const FeedFact* fact = r.nextFact < r.facts.size() ? &r.facts[r.nextFact] : nullptr;
        CommentsRead* newest = nullptr;
        for (CommentsRead& c : r.comments) {
            const CampusRecord::Comment* head = c.head();
            if (!head) continue;
            const CampusRecord::Comment* best = newest ? newest->head() : nullptr;
            if (!best || rowComesFirst(head->timestamp, c.person, kOrderComment, best->timestamp,
                                       newest->person, kOrderComment))
                newest = &c;
        }
        const CampusRecord::Comment* comment = newest ? newest->head() : nullptr;
        if (!fact && !comment) return {};
        QJsonObject row;
        if (fact && (!comment || rowComesFirst(fact->at, fact->person, fact->order, comment->timestamp,
                                               newest->person, kOrderComment))) {
            row = fact->row(r.rows);
            ++r.nextFact;
        } else {
            row = rowOfComment(*comment, newest->code == r.rows.reader, r.rows);
            ++newest->at;
        }
        if (!row.isEmpty()) return row;
    }
}

}  // namespace peers::demo
