// 与我相关 (the feed's scope 2) as the campus record tells it for the person who asks: the rows of
// what others did that concerns them, each as the page it opens shows it.
#include "demo/RelatedRows.h"

#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoActivities.h"
#include "demo/DemoPeople.h"
#include "demo/FeedClaims.h"
#include "demo/PublishedPosts.h"
#include "demo/UserCenterDemo.h"
#include "peers/ActivitiesPeer.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace peers {
namespace {

// A row of 与我相关 about an activity or a subject, by the person of code from as their page shows
// them, with the object as its page names it (id, title, poster); empty when the campus has no such
// object. A comment on it (403 an activity's, 404 a subject's) carries its text and the people the
// text names; a row telling that the object's own text names the reader (405, 406) names the reader.
QJsonObject objectRow(int type, const QString& from, const QString& objectId, qint64 at, const QString& said,
                      const QString& reader, const QString& base) {
    QString title, poster;
    if (type == 403 || type == 405) {
        const auto activity = demo::demoActivity(objectId);
        if (!activity) return {};
        title = activity->title;
        poster = activity->poster;
    } else {
        const auto subject = demo::campusRecord().subjectOf(objectId);
        if (!subject) return {};
        title = subject->title;
        poster = subject->poster;
    }
    const auto person = demo::demoPerson(from);
    QJsonObject row{{"feedType", type},
                    {"timestamp", at},
                    {"codeUser", from},
                    {"nameUser", demo::personName(from)},
                    {"codeSex", person ? person->sex : 1},
                    {"nameSchool", person ? person->school : demo::kUniversity},
                    {"idObject", objectId},
                    {"nameObject", title}};
    if (type == 403 || type == 404) {
        row["content"] = said;
        row["atList"] = demo::mentionsIn(said);
    } else {
        // The cell names the last person of the list: the reader.
        row["atList"] = QJsonArray{demo::personEntry(reader, base)};
    }
    if (!poster.isEmpty()) row["imagePoster"] = base + poster;
    demo::putHead(row, from, base, "iconUser");
    return row;
}

// Whether a text names the person of code with "@" and the name their page gives.
bool names(const QString& text, const QString& code) {
    return text.contains(QLatin1Char('@') + demo::personName(code));
}

// Subjects keep no time of their own: a subject's text is as old as its place among the record's
// subjects, an hour apart, before any comment on a subject.
constexpr qint64 kSubjectsWritten = 1697000000000LL;
constexpr qint64 kHour = 3600000LL;

// The rows telling that the own text of an activity (405, its description page's) or of a subject
// (406, the text blocks of its body) names the person of code; never one of their own subjects.
QList<QJsonObject> contentMentions(const QString& code, const QString& base) {
    QList<QJsonObject> rows;
    const QString creator = QString::fromLatin1(ActivitiesPeer::kCreatorCode);
    for (const demo::ActivityFace& activity : demo::demoActivities())
        if (creator != code && names(activity.text, code))
            rows.append(objectRow(405, creator, activity.id, activity.timestamp, {}, code, base));
    const QList<demo::CampusRecord::Subject> subjects = demo::campusRecord().subjects();
    for (qsizetype i = 0; i < subjects.size(); ++i) {
        const demo::CampusRecord::Subject& subject = subjects.at(i);
        if (subject.author == code) continue;
        bool named = false;
        for (const QJsonArray* blocks : {&subject.content, &subject.moreContent})
            for (const QJsonValue& block : *blocks)
                if (block.toObject().value("contentType").toInt() == 1 &&
                    names(block.toObject().value("contentValue").toString(), code))
                    named = true;
        if (named)
            rows.append(
                objectRow(406, subject.author, subject.id, kSubjectsWritten + i * kHour, {}, code, base));
    }
    return rows;
}

// A comment row (302, 402) is drawn as its commenter's, above the post it concerns: the row's
// creator is the commenter, as in the demo's own comment rows, and the post's author is named
// beside the post.
void asCommentRow(QJsonObject& row, const QString& commenter, const QString& base) {
    row["namePostCreator"] = row.value("nameCreator");
    const auto person = demo::demoPerson(commenter);
    row["codeCreator"] = commenter;
    row["nameCreator"] = demo::personName(commenter);
    if (!person) return;
    row["iconCreator"] = base + person->photo;
    row["codeSex"] = person->sex;
    row["nameDepartment"] = person->department;
}

// A row of a comment on a post (302, 402) as the person of code reads it: the post's row drawn as
// the commenter's. Empty when the post has no page.
QJsonObject commentRow(int type, const QString& postId, const QString& commenter, const QString& said,
                       qint64 at, const QString& code, const QString& base) {
    QJsonObject row = demo::postRow(postId, code, base);
    if (row.isEmpty()) return row;
    const auto person = demo::demoPerson(commenter);
    row["feedType"] = type;
    row["timestamp"] = at;
    row["shareComments"] = said;
    asCommentRow(row, commenter, base);
    row["codeUser"] = commenter;
    row["nameUser"] = demo::personName(commenter);
    row["codeSex"] = person ? person->sex : 1;
    if (person) row["iconUser"] = base + person->photo;
    return row;
}

// What the seeded rows tell people wrote: a comment on a post of the reader's, one naming them (on a
// post; on an activity or a subject), and a schoolmate's answer to a comment of theirs.
constexpr char kSaidOnTheirPost[] = "说得好[得意]";
constexpr char kSaidNamingThemOnAPost[] = "@%1 说得好[得意]";
constexpr char kSaidNamingThem[] = "@%1 这个不错[微笑]";
constexpr char kAnswered[] = "同感，一起加油[微笑]";
constexpr char kAnsweredSubject[] = "41";
constexpr qint64 kMinute = 60000LL;
// A comment a row tells on a feed post comes after the post's own three (a minute apart from the
// post's time), so its floor and its time agree.
constexpr qint64 kAfterThePostsComments = 4 * kMinute;

// A comment of the record, with the mentions of its text.
void seedRelatedComment(const QString& kind, const QString& target, const QString& author,
                        const QString& said, qint64 at, const QString& replyTo = {}) {
    if (target.isEmpty()) return;
    const QString id = demo::campusRecord().addComment({{}, kind, target, author, said, at, replyTo, {}});
    demo::recordMentions(author, target, id, said, at);
}

}  // namespace

void demo::seedRelatedRows(const QList<RelatedSeed>& seeds) {
    demo::CampusRecord& record = demo::campusRecord();
    if (!record.seeding()) return;
    for (qsizetype k = 0; k < qsizetype(demo::kStudents.size()); ++k) {
        const QString reader = QLatin1String(demo::kStudents[k].userCode);
        const QString name = demo::personName(reader);
        // The second student's comments come a minute after the first's, so no two are at once.
        const qint64 later = k * kMinute;
        for (const RelatedSeed& seed : seeds) {
            switch (seed.type) {
                case 302:
                    seedRelatedComment(QStringLiteral("1"),
                                       QStringLiteral("up%1-%2").arg(reader, seed.target), seed.author,
                                       QString::fromUtf8(kSaidOnTheirPost), seed.at + later);
                    break;
                case 401:
                    // The mention keeps the post's time, as its page gives it.
                    if (const auto page = demo::postDetailDemoPeer().post(seed.target)) {
                        const QString text = page->fields.value("contentPost").toString();
                        if (names(text, reader))
                            record.addMention({reader, seed.author, seed.target, {}, text, seed.at});
                    }
                    break;
                case 402:
                    seedRelatedComment(QStringLiteral("1"), seed.target, seed.author,
                                       QString::fromUtf8(kSaidNamingThemOnAPost).arg(name),
                                       seed.at + kAfterThePostsComments + later);
                    break;
                case 403:
                case 404:
                    seedRelatedComment(seed.type == 403 ? QStringLiteral("2") : QStringLiteral("3"),
                                       seed.target, seed.author, QString::fromUtf8(kSaidNamingThem).arg(name),
                                       seed.at + later);
                    break;
                default:
                    break;
            }
        }
        // A schoolmate answers the student's comment on 毕业季 (41), ten minutes after it.
        for (const demo::CampusRecord::Comment& c :
             record.commentsOn(QStringLiteral("3"), QString::fromLatin1(kAnsweredSubject)))
            if (c.author == reader) {
                seedRelatedComment(c.kind, c.targetId, schoolmateCode(int(k) + 2),
                                   QString::fromUtf8(kAnswered), c.timestamp + 10 * kMinute, reader);
                break;
            }
    }
}

// 与我相关 of a person: the mentions of them in the record, the comments of others answering theirs
// or on their posts, the activities and subjects whose own text names them, and the demo's rows the
// record does not make (seeded: a comment on a blocked post, which names the reader); newest first.
QJsonArray demo::relatedTo(const QString& code, const QJsonArray& seeded, const QString& base) {
    QList<QJsonObject> rows;
    const demo::CampusRecord& record = demo::campusRecord();
    const QString onAnActivity = QStringLiteral("2");
    const QString onASubject = QStringLiteral("3");
    QSet<QString> onActivities, onSubjects;
    for (const demo::CampusRecord::Comment& c : record.commentsOf(onAnActivity)) onActivities.insert(c.id);
    for (const demo::CampusRecord::Comment& c : record.commentsOf(onASubject)) onSubjects.insert(c.id);
    QSet<QString> told;  // the comments told once already
    for (const demo::CampusRecord::Mention& m : record.mentionsOf(code)) {
        told.insert(m.commentId);
        if (!m.commentId.isEmpty() &&
            (onActivities.contains(m.commentId) || onSubjects.contains(m.commentId))) {
            const int type = onActivities.contains(m.commentId) ? 403 : 404;
            if (const QJsonObject row = objectRow(type, m.from, m.postId, m.timestamp, m.text, code, base);
                !row.isEmpty())
                rows.append(row);
            continue;
        }
        if (!m.commentId.isEmpty()) {
            if (const QJsonObject row = commentRow(402, m.postId, m.from, m.text, m.timestamp, code, base);
                !row.isEmpty())
                rows.append(row);
            continue;
        }
        QJsonObject row = demo::postRow(m.postId, code, base);
        if (row.isEmpty()) continue;
        const auto person = demo::demoPerson(m.from);
        row["feedType"] = 401;
        row["timestamp"] = m.timestamp;
        row["codeUser"] = m.from;
        row["nameUser"] = demo::personName(m.from);
        row["codeSex"] = person ? person->sex : 1;
        if (person) row["iconUser"] = base + person->photo;
        rows.append(row);
    }
    QHash<QString, QString> creators;  // each post's author, asked once
    for (const demo::CampusRecord::Comment& c : record.commentsOf(QStringLiteral("1"))) {
        if (c.author == code || told.contains(c.id)) continue;
        // An answer to a comment of theirs ("回复了你的评论"), then a comment on their own post.
        int type = 0;
        if (c.replyTo == code) {
            type = 402;
        } else {
            auto creator = creators.constFind(c.targetId);
            if (creator == creators.cend())
                creator = creators.insert(c.targetId, demo::postDetailDemoPeer().creatorOf(c.targetId));
            if (*creator == code) type = 302;
        }
        if (type == 0) continue;
        if (const QJsonObject row =
                commentRow(type, c.targetId, c.author, c.content, c.timestamp, code, base);
            !row.isEmpty())
            rows.append(row);
    }
    // An answer to a comment of theirs on an activity or a subject: the row of a comment there.
    for (const QString& kind : {onAnActivity, onASubject})
        for (const demo::CampusRecord::Comment& c : record.commentsOf(kind)) {
            if (c.author == code || c.replyTo != code || told.contains(c.id)) continue;
            if (const QJsonObject row = objectRow(kind == onAnActivity ? 403 : 404, c.author, c.targetId,
                                                  c.timestamp, c.content, code, base);
                !row.isEmpty())
                rows.append(row);
        }
    rows << contentMentions(code, base);
    // The demo's own rows, as each reader reads them: the comment names the reader.
    for (const QJsonValue& value : seeded) {
        QJsonObject row = value.toObject();
        if (row.value("feedType").toInt() == 402)
            row["shareComments"] =
                QStringLiteral("@%1 %2").arg(demo::personName(code), row.value("shareComments").toString());
        rows.append(row);
    }
    // In one order of time, so the pages by time stamp hold each row once.
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value("timestamp").toInteger() > b.value("timestamp").toInteger();
    });
    QJsonArray all;
    for (const QJsonObject& row : rows) all.append(row);
    return all;
}

}  // namespace peers
