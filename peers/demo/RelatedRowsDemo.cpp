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
#include <functional>
#include <optional>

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
        row["atList"] = demo::personEntries(demo::mentionsIn(said), base);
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

// 与我相关 of a person, a page of it: the mentions of them in the record, the comments of others
// answering theirs or on their posts, the activities and subjects whose own text names them, and
// the demo's rows the record does not make (seeded: a comment on a blocked post, which names the
// reader); newest first, and of one time in that order (each in its own order). Each part is read
// newest first and only as far as the page goes: the comments through the record's indexes, a few
// at a time, as the rows they make fill the page.
QJsonArray demo::relatedTo(const QString& code, const QJsonArray& seeded, const QString& base, qint64 before,
                           int count) {
    const demo::CampusRecord& record = demo::campusRecord();
    const auto timeOf = [](const QJsonObject& row) { return row.value("timestamp").toInteger(); };
    const auto newestFirst = [&](QList<QJsonObject>& rows) {
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const QJsonObject& a, const QJsonObject& b) { return timeOf(a) > timeOf(b); });
    };
    // The mentions of them; the comments they tell are not told again.
    QList<demo::CampusRecord::Mention> mentions = record.mentionsOf(code);
    QSet<QString> told;
    for (const demo::CampusRecord::Mention& m : std::as_const(mentions)) told.insert(m.commentId);
    mentions.removeIf([&](const demo::CampusRecord::Mention& m) { return m.timestamp >= before; });
    std::stable_sort(mentions.begin(), mentions.end(),
                     [](const auto& a, const auto& b) { return a.timestamp > b.timestamp; });
    const auto mentionRow = [&](const demo::CampusRecord::Mention& m) -> QJsonObject {
        if (!m.commentId.isEmpty()) {
            const std::optional<demo::CampusRecord::Comment> c = record.comment(m.commentId);
            const QString kind = c ? c->kind : QString();
            if (kind == QLatin1String("2") || kind == QLatin1String("3"))
                return objectRow(kind == QLatin1String("2") ? 403 : 404, m.from, m.postId, m.timestamp,
                                 m.text, code, base);
            return commentRow(402, m.postId, m.from, m.text, m.timestamp, code, base);
        }
        QJsonObject row = demo::postRow(m.postId, code, base);
        if (row.isEmpty()) return row;
        const auto person = demo::demoPerson(m.from);
        row["feedType"] = 401;
        row["timestamp"] = m.timestamp;
        row["codeUser"] = m.from;
        row["nameUser"] = demo::personName(m.from);
        row["codeSex"] = person ? person->sex : 1;
        if (person) row["iconUser"] = base + person->photo;
        return row;
    };
    // The comments of others: an answer to a comment of theirs ("回复了你的评论"; on a post, an
    // activity or a subject), then a comment on a post of their own.
    QStringList theirPosts;
    for (const QString& post : record.commentedPosts())
        if (demo::postDetailDemoPeer().creatorOf(post) == code) theirPosts.append(post);
    const auto commentRowOf = [&](const demo::CampusRecord::Comment& c) -> QJsonObject {
        if (c.kind != QLatin1String("1"))
            return objectRow(c.kind == QLatin1String("2") ? 403 : 404, c.author, c.targetId, c.timestamp,
                             c.content, code, base);
        return commentRow(c.replyTo == code ? 402 : 302, c.targetId, c.author, c.content, c.timestamp, code,
                          base);
    };
    QList<demo::CampusRecord::Comment> comments;
    qsizetype nextComment = 0;
    qint64 commentsBefore = before;
    bool commentsLeft = true;
    // The next comment row (empty: none left), reading more of the record when those read are used.
    const auto nextCommentRow = [&]() -> QJsonObject {
        for (;;) {
            if (nextComment == comments.size()) {
                if (!commentsLeft) return {};
                comments = record.commentsFor(code, theirPosts, told, commentsBefore, count);
                nextComment = 0;
                if (comments.isEmpty()) {
                    commentsLeft = false;
                    return {};
                }
                commentsBefore = comments.last().timestamp;
            }
            if (QJsonObject row = commentRowOf(comments.at(nextComment++)); !row.isEmpty()) return row;
        }
    };
    qsizetype nextMention = 0;
    const auto nextMentionRow = [&]() -> QJsonObject {
        while (nextMention < mentions.size())
            if (QJsonObject row = mentionRow(mentions.at(nextMention++)); !row.isEmpty()) return row;
        return {};
    };
    // The texts that name them, and the demo's own rows as each reader reads them (the comment names
    // the reader).
    QList<QJsonObject> named;
    for (const QJsonObject& row : contentMentions(code, base))
        if (timeOf(row) < before) named.append(row);
    newestFirst(named);
    QList<QJsonObject> demoRows;
    for (const QJsonValue& value : seeded) {
        QJsonObject row = value.toObject();
        if (timeOf(row) >= before) continue;
        if (row.value("feedType").toInt() == 402)
            row["shareComments"] =
                QStringLiteral("@%1 %2").arg(demo::personName(code), row.value("shareComments").toString());
        demoRows.append(row);
    }
    newestFirst(demoRows);
    // The four parts merged, newest first; of one time, in the order above.
    struct Part {
        std::function<QJsonObject()> next;
        std::optional<QJsonObject> head;  // nullopt: the part is done
    };
    qsizetype nextNamed = 0, nextDemo = 0;
    Part parts[] = {
        {nextMentionRow, {}},
        {nextCommentRow, {}},
        {[&]() -> QJsonObject { return nextNamed < named.size() ? named.at(nextNamed++) : QJsonObject(); },
         {}},
        {[&]() -> QJsonObject {
             return nextDemo < demoRows.size() ? demoRows.at(nextDemo++) : QJsonObject();
         },
         {}},
    };
    // The named and the demo's rows may be empty objects themselves (a row of an object the campus
    // lacks): their ends are their counts.
    const auto left = [&](int part) {
        if (part == 2) return nextNamed < named.size();
        if (part == 3) return nextDemo < demoRows.size();
        return true;
    };
    for (int part = 0; part < 4; ++part) {
        const bool more = left(part);
        QJsonObject row = parts[part].next();
        if (more && (part >= 2 || !row.isEmpty())) parts[part].head = row;
    }
    QJsonArray page;
    for (;;) {
        int best = -1;
        for (int part = 0; part < 4; ++part)
            if (parts[part].head && (best < 0 || timeOf(*parts[part].head) > timeOf(*parts[best].head)))
                best = part;
        if (best < 0) break;
        const QJsonObject row = *parts[best].head;
        if (page.size() >= count && timeOf(row) != page.last().toObject().value("timestamp").toInteger())
            break;
        page.append(row);
        const bool more = left(best);
        QJsonObject next = more ? parts[best].next() : QJsonObject();
        if (more && (best >= 2 || !next.isEmpty()))
            parts[best].head = next;
        else
            parts[best].head.reset();
    }
    return page;
}

}  // namespace peers
