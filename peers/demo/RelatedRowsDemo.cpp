// 与我相关 (the feed's scope 2) as the campus record tells it for the person who asks: the rows of
// what others did that concerns them, each as the page it opens shows it.
#include "demo/RelatedRows.h"

#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoActivities.h"
#include "demo/DemoPeople.h"
#include "demo/PublishedPosts.h"

#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace peers {
namespace {

// A comment naming the reader on an activity (403) or a subject (404): the comment, its author as
// their page shows them and the object as its page names it (id, title, poster).
QJsonObject objectMention(int type, const demo::CampusRecord::Mention& m, const QString& id,
                          const QString& title, const QString& poster, const QString& base) {
    const auto person = demo::demoPerson(m.from);
    QJsonObject row{{"feedType", type},
                    {"timestamp", m.timestamp},
                    {"codeUser", m.from},
                    {"nameUser", demo::personName(m.from)},
                    {"codeSex", person ? person->sex : 1},
                    {"nameSchool", person ? person->school : demo::kUniversity},
                    {"idObject", id},
                    {"nameObject", title},
                    {"content", m.text},
                    {"atList", demo::mentionsIn(m.text)}};
    if (!poster.isEmpty()) row["imagePoster"] = base + poster;
    demo::putHead(row, m.from, base, "iconUser");
    return row;
}

// Empty when the activity is not the demo's.
QJsonObject activityMention(const demo::CampusRecord::Mention& m, const QString& base) {
    const auto activity = demo::demoActivity(m.postId);
    return activity ? objectMention(403, m, activity->id, activity->title, activity->poster, base)
                    : QJsonObject{};
}

// Empty when the campus has no such subject.
QJsonObject subjectMention(const demo::CampusRecord::Mention& m, const QString& base) {
    const auto subject = demo::campusRecord().subjectOf(m.postId);
    return subject ? objectMention(404, m, subject->id, subject->title, subject->poster, base)
                   : QJsonObject{};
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

}  // namespace

// 与我相关 of a person: what the campus record says concerns them (a post or a comment on a post, an
// activity or a subject naming them, an answer to a comment of theirs on a post, a comment on their
// post), with the demo's own rows the record does not make, which are addressed to the first
// student and to nobody else; newest first.
QJsonArray demo::relatedTo(const QString& code, const QJsonArray& seeded, const QString& base) {
    QList<QJsonObject> rows;
    const demo::CampusRecord& record = demo::campusRecord();
    QSet<QString> onActivities, onSubjects;
    for (const demo::CampusRecord::Comment& c : record.commentsOf(QStringLiteral("2")))
        onActivities.insert(c.id);
    for (const demo::CampusRecord::Comment& c : record.commentsOf(QStringLiteral("3")))
        onSubjects.insert(c.id);
    QSet<QString> told;  // the comments told once already
    for (const demo::CampusRecord::Mention& m : record.mentionsOf(code)) {
        told.insert(m.commentId);
        if (!m.commentId.isEmpty() &&
            (onActivities.contains(m.commentId) || onSubjects.contains(m.commentId))) {
            const QJsonObject row =
                onActivities.contains(m.commentId) ? activityMention(m, base) : subjectMention(m, base);
            if (!row.isEmpty()) rows.append(row);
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
    for (const demo::CampusRecord::Comment& c : record.commentsOf(QStringLiteral("1"))) {
        if (c.author == code || told.contains(c.id)) continue;
        // An answer to a comment of theirs ("回复了你的评论"), then a comment on their own post.
        int type = 0;
        if (c.replyTo == code) {
            type = 402;
        } else if (const auto post = demo::postDetailDemoPeer().post(c.targetId);
                   post && post->fields.value("codeCreator").toString() == code) {
            type = 302;
        }
        if (type == 0) continue;
        if (const QJsonObject row =
                commentRow(type, c.targetId, c.author, c.content, c.timestamp, code, base);
            !row.isEmpty())
            rows.append(row);
    }
    // In one order of time with the record's, so the pages by time stamp hold each row once.
    if (code == QLatin1String(demo::kStudents[0].userCode))
        for (const QJsonValue& row : seeded) rows.append(row.toObject());
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value("timestamp").toInteger() > b.value("timestamp").toInteger();
    });
    QJsonArray all;
    for (const QJsonObject& row : rows) all.append(row);
    return all;
}

}  // namespace peers
