// The subjects (专题): each subject's page with its body and comments (in the order asked), its
// further comments, the comments students write (and the people they name) and take back,
// favourites, and 我的收藏's subjects, all read from and written to the campus record for the caller
// who asks. The demo's subjects: 1 (the home's first poster and the curated tiles), 2 and 3
// (curated tiles, 小明's favourites) and 41 (the chat's card).
#include "demo/CampusNotices.h"
#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/CommentMedia.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/PersonRules.h"
#include "demo/PublishedPosts.h"
#include "peers/PostComposerPeer.h"
#include "peers/UserCenterPeer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include <algorithm>

namespace peers {
namespace {

using Reply = HttpTestServer::Reply;
using Request = HttpTestServer::Request;
using demo::CampusRecord;
using demo::CommentMedia;

constexpr char kSubjectService[] = "/sid/subjectService/vid";
// The comments a subject's page gives at once, and a further page.
constexpr int kCommentPage = 15;
const QString kKind = QStringLiteral("3");

QString servicePath(const char* tail) { return QString::fromLatin1(kSubjectService) + QLatin1String(tail); }

Reply notSignedIn() { return Reply::envelope(0, 1, QStringLiteral("请先登录")); }
Reply noSuchSubject() { return Reply::envelope(0, 1, QStringLiteral("专题不存在")); }

// The subjects the demo starts with. The body's pictures are paths on the demo's servers.
QList<CampusRecord::Subject> demoSubjects() {
    const auto text = [](const char* html) {
        return QJsonObject{{"contentType", 1}, {"contentValue", QString::fromUtf8(html)}};
    };
    const auto picture = [](const char* path, const char* album) {
        return QJsonObject{{"contentType", 2},
                           {"contentValue", QString::fromUtf8(path)},
                           {"idObject", QString::fromUtf8(album)},
                           {"typeObject", 4}};
    };
    return {
        {"1", "新生入学指南", "/fs/hometab/poster1.png", "开学第一课 · 从这里认识校园", "10001",
         QJsonArray{text("<p>欢迎来到江屿大学！</p>"), picture("/fs/hometab/poster2.png?x=1&w=640", "1")},
         QJsonArray{text("<p>报到流程见附表。</p>")}},
        {"2", "期末复习专题", "/fs/culling/poster1.png", "各科复习资料与自习室开放时间", "10001",
         QJsonArray{text("<p>期末将至，图书馆和三号楼自习室开放到晚上十一点。</p>"),
                    picture("/fs/culling/tile1.png", "2")},
         QJsonArray{text("<p>各学院的复习资料在学院网站下载。</p>"),
                    text("<p>这份清单由@小明 汇总，谢谢@小红 借出的课堂笔记。</p>")}},
        {"3", "校园美食地图", "/fs/culling/poster2.png", "三个食堂的招牌菜和校门外的小店", "10002",
         QJsonArray{text("<p>一食堂的牛肉面、二食堂的麻辣烫、三食堂的煲仔饭，你吃过几样？</p>"),
                    picture("/fs/culling/tile2.png", "3"),
                    text("<p>地图由@小红 整理，校门外的小店是@小明 一家家尝过的。</p>")},
         QJsonArray{}},
        {"41", "毕业季", "/fs/culling/poster3.png", "写给即将离开校园的你", "10002",
         QJsonArray{text("<p>四年一晃而过，在这里留下你想对学校说的话。</p>"),
                    picture("/fs/culling/tile3.png", "1")},
         QJsonArray{text("<p>毕业典礼在体育馆举行。</p>")}},
    };
}

// A body's blocks with their pictures' paths made addresses of the server.
QJsonArray withAddresses(QJsonArray blocks, const QString& base) {
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        QJsonObject block = blocks.at(i).toObject();
        const QString value = block.value("contentValue").toString();
        if (block.value("contentType").toInt() == 2 && value.startsWith(QLatin1Char('/')))
            block["contentValue"] = base + value;
        blocks.replace(i, block);
    }
    return blocks;
}

// The order a subject's comments are asked in ("modeView"): "1" oldest first, anything else
// (the page's "0") newest first.
bool asksOldestFirst(const Request& request) { return request.field("modeView") == QLatin1String("1"); }

// A subject's comments in the order asked, each with its floor (the first comment ever is floor 1).
using Ordered = QList<QPair<CampusRecord::Comment, int>>;
Ordered commentsOf(const QString& subjectId, bool oldestFirst) {
    const QList<CampusRecord::Comment> byTime = demo::campusRecord().commentsOn(kKind, subjectId);
    Ordered out;
    for (qsizetype i = 0; i < byTime.size(); ++i) out.append({byTime.at(i), int(i + 1)});
    if (!oldestFirst) std::reverse(out.begin(), out.end());
    return out;
}

// A comment as the subject's page shows it: its author as every other list tells them, the
// people it names and, for an answer, whom it answers.
QJsonObject commentRow(const CampusRecord::Comment& comment, int floor, const QString& base) {
    QJsonObject row{{"codeUser", comment.author},
                    {"nameUser", demo::personName(comment.author)},
                    {"idComment", comment.id},
                    {"commContent", comment.content},
                    {"floor", floor},
                    {"timestamp", QString::number(comment.timestamp)},
                    {"atList", demo::mentionsIn(comment.content)}};
    if (!comment.replyTo.isEmpty()) {
        row["replyCodeUser"] = comment.replyTo;
        row["replyNameUser"] = demo::personName(comment.replyTo);
    }
    if (const auto person = demo::campusPerson(comment.author)) {
        row["codeSex"] = person->sex;
        if (!person->photo.isEmpty()) row["iconUser"] = base + person->photo;
        row["nameSchool"] = person->school;
        row["nameDepartment"] = person->department;
        row["grade"] = person->gradeText();
    }
    CommentMedia::addThreadKeys(row, comment, base);
    return row;
}

// Where a page of comments starts in the order asked. The page after a comment: the one its
// "after" names when it is still there with the stamp the client sent (comments of the same time
// keep their places), else the first past the stamp; without either, the page after the first.
struct PageStart {
    qint64 stamp = 0;
    QString after;
};

qsizetype startOf(const Ordered& ordered, const PageStart& at, bool oldestFirst) {
    if (!at.after.isEmpty())
        for (qsizetype i = 0; i < ordered.size(); ++i)
            if (ordered.at(i).first.id == at.after &&
                (at.stamp == 0 || ordered.at(i).first.timestamp == at.stamp))
                return i + 1;
    if (at.stamp == 0) return std::min<qsizetype>(kCommentPage, ordered.size());
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const qint64 t = ordered.at(i).first.timestamp;
        if (oldestFirst ? t > at.stamp : t < at.stamp) return i;
    }
    return ordered.size();
}

// One page of a subject's comments (ordered: all of them in the order asked), at most kCommentPage
// from start; the address of the next page when more are left (it names the order and the page's
// last comment), else empty.
QPair<QJsonArray, QString> commentPage(const QString& subjectId, const Ordered& ordered, bool oldestFirst,
                                       qsizetype start, const QString& base) {
    QJsonArray rows;
    const qsizetype end = std::min<qsizetype>(start + kCommentPage, ordered.size());
    for (qsizetype i = start; i < end; ++i)
        rows.append(commentRow(ordered.at(i).first, ordered.at(i).second, base));
    if (end >= ordered.size() || rows.isEmpty()) return {rows, QString()};
    const CampusRecord::Comment& last = ordered.at(end - 1).first;
    const QUrlQuery next{{"idSubject", subjectId},
                         {"modeView", oldestFirst ? QStringLiteral("1") : QStringLiteral("0")},
                         {"timestamp", QString::number(last.timestamp)},
                         {"after", last.id}};
    return {rows, servicePath("/moreComments?") + next.toString(QUrl::FullyEncoded)};
}

// A subject's page for the caller: its face, body, the other subjects to read on, the first page of
// its comments with their count, and whether the caller keeps it as a favourite and commented on it.
QJsonObject subjectPage(const CampusRecord::Subject& subject, const QString& caller, bool oldestFirst,
                        const QString& base) {
    QJsonArray others;
    for (const CampusRecord::Subject& other : demo::campusRecord().subjects())
        if (other.id != subject.id)
            others.append(QJsonObject{{"titleSubject", other.title}, {"idSubject", other.id}});
    const QList<CampusRecord::Comment> comments = demo::campusRecord().commentsOn(kKind, subject.id);
    const bool commented = std::any_of(comments.begin(), comments.end(),
                                       [&](const CampusRecord::Comment& c) { return c.author == caller; });
    const auto favourites = demo::campusRecord().favouriteSubjectsOf(caller);
    const bool favourite = std::any_of(favourites.begin(), favourites.end(),
                                       [&](const auto& f) { return f.first == subject.id; });
    const auto [firstPage, next] =
        commentPage(subject.id, commentsOf(subject.id, oldestFirst), oldestFirst, 0, base);
    return QJsonObject{
        {"subjectTitle", subject.title},
        {"subjectPoster", base + subject.poster},
        {"authorList", QJsonArray{QJsonObject{{"codeUser", subject.author},
                                              {"nameUser", demo::personName(subject.author)}}}},
        {"contentList", withAddresses(subject.content, base)},
        {"moreContentList", withAddresses(subject.moreContent, base)},
        {"wonderfulList", others},
        {"comment",
         QJsonObject{{"numComment", int(comments.size())}, {"commentList", firstPage}, {"nextPage", next}}},
        {"isFavorite", favourite ? "1" : "0"},
        {"isComment", commented ? 1 : 0},
    };
}

// The time of a new comment: now, and after every comment the subject has.
qint64 newCommentTime(const QString& subjectId) {
    qint64 at = QDateTime::currentMSecsSinceEpoch();
    for (const CampusRecord::Comment& c : demo::campusRecord().commentsOn(kKind, subjectId))
        at = std::max(at, c.timestamp + 1);
    return at;
}

const DemoModule::Registration kSubjects("subjects", [](DemoPeers& peers) {
    CampusRecord& record = demo::campusRecord();
    // The subjects are the campus office's: a record read from a state file made before it kept
    // them is given them too. What people did with them goes in only while seeding.
    if (record.seeding() || record.subjects().isEmpty())
        for (const CampusRecord::Subject& subject : demoSubjects()) record.putSubject(subject);
    if (record.seeding()) {
        // Subject 1's comments: 22, newest first the even ones of the first 15 by 小明, the rest by
        // 小红; the demo's comments on subjects are older than the students' other comments.
        for (int i = 0; i < 22; ++i)
            record.addComment({QStringLiteral("sc%1").arg(i),
                               kKind,
                               QStringLiteral("1"),
                               i < 15 && i % 2 == 0 ? QStringLiteral("10001") : QStringLiteral("10002"),
                               QStringLiteral("第%1条评论").arg(i + 1),
                               1699000000000LL - i * 60000LL,
                               {},
                               {}});
        // Subjects 3 and 41: a few comments of the students and their schoolmates, oldest first.
        const struct {
            const char* subject;
            const char* author;
            const char* text;
        } others[] = {{"3", "20001", "二食堂的麻辣烫排队太长了"},
                      {"3", "10002", "校门口那家煎饼果子才是第一"},
                      {"41", "20002", "舍不得宿舍楼下的那棵银杏"},
                      {"41", "10001", "谢谢每一位一起熬过期末的室友"},
                      {"41", "10002", "毕业快乐，我们江湖再见"}};
        qint64 said = 1698000000000LL;
        for (const auto& comment : others)
            record.addComment({{},
                               kKind,
                               QString::fromLatin1(comment.subject),
                               QString::fromLatin1(comment.author),
                               QString::fromUtf8(comment.text),
                               said += 3600000LL,
                               {},
                               {}});
        // 小明's favourite subjects.
        qint64 at = 1700100000000LL + 40 * 60000LL;
        for (const char* id : {"1", "2", "3"})
            record.setFavouriteSubject(QStringLiteral("10001"), QString::fromLatin1(id), true, at += 60000);
    }

    HttpTestServer* http = &peers.http;
    http->handle("POST", servicePath("/details"), [http](const Request& request) {
        const auto subject = demo::campusRecord().subjectOf(request.field("idSubject"));
        if (!subject) return noSuchSubject();
        return Reply::ok(
            subjectPage(*subject, demo::callerCode(request), asksOldestFirst(request), http->baseUrl()));
    });
    http->handle("POST", servicePath("/moreComments"), [http](const Request& request) {
        const QString id = request.field("idSubject");
        if (!demo::campusRecord().subjectOf(id)) return noSuchSubject();
        const bool ascending = asksOldestFirst(request);
        const auto ordered = commentsOf(id, ascending);
        const qsizetype start = startOf(
            ordered, {request.field("timestamp").toLongLong(), request.queryItem("after")}, ascending);
        const auto [rows, next] = commentPage(id, ordered, ascending, start, http->baseUrl());
        return Reply::ok(QJsonObject{{"commentList", rows}, {"nextPage", next}});
    });
    http->handle("POST", servicePath("/comment"), [](const Request& request) {
        const QString me = demo::callerCode(request);
        if (me.isEmpty()) return notSignedIn();
        const QString id = request.field("idSubject");
        if (!demo::campusRecord().subjectOf(id)) return noSuchSubject();
        // A comment that carries nothing is refused; one that carries anything asks the same rules.
        if (const QString empty = PostComposerPeer::emptyCommentRefusal(request); !empty.isEmpty())
            return Reply::envelope(0, 1, empty);
        const QString content = request.field("comments");
        CampusRecord::Comment comment{{}, kKind, id, me, content, newCommentTime(id), {}, {}};
        // A reply names the author of the comment it answers.
        const QString answered = request.field("idComment");
        for (const CampusRecord::Comment& c : demo::campusRecord().commentsOn(kKind, id))
            if (!answered.isEmpty() && c.id == answered) comment.replyTo = c.author;
        // Not to someone whose black list holds the caller.
        if (const QString why =
                demo::personRules().refusal(demo::PersonRules::Act::Comment, me, comment.replyTo);
            !why.isEmpty())
            return Reply::envelope(0, 1, why);
        // Its voice note and picture are kept with it: one these peers do not hold refuses it.
        const CommentMedia media(request);
        if (!media.refusal().isEmpty()) return Reply::envelope(0, 1, media.refusal());
        media.keepInto(comment);
        const QString commentId = demo::campusRecord().addComment(comment);
        // Whoever it names finds it in their 与我相关 and is told, as with a post's or an activity's
        // comment.
        demo::noticeMentions(me, demo::recordMentions(me, id, commentId, content, comment.timestamp), kKind,
                             id, content);
        return Reply::ok();
    });
    http->handle("POST", servicePath("/delComment"), [](const Request& request) {
        const QString me = demo::callerCode(request);
        if (me.isEmpty()) return notSignedIn();
        const QString id = request.field("idSubjectcomment");
        if (demo::campusRecord().removeComment(id, me)) return Reply::ok();
        const QList<CampusRecord::Comment> all = demo::campusRecord().commentsOf(kKind);
        const bool someoneElses =
            std::any_of(all.begin(), all.end(), [&](const CampusRecord::Comment& c) { return c.id == id; });
        return Reply::envelope(
            0, 1, someoneElses ? QStringLiteral("只能删除自己的评论") : QStringLiteral("评论不存在"));
    });
    http->handle("POST", servicePath("/favorite"), [](const Request& request) {
        const QString me = demo::callerCode(request);
        if (me.isEmpty()) return notSignedIn();
        const bool on = request.field("action") != QLatin1String("0");
        if (!demo::campusRecord().setFavouriteSubject(me, request.field("idSubject"), on,
                                                      QDateTime::currentMSecsSinceEpoch()))
            return noSuchSubject();
        return Reply::ok();
    });

    // 我的收藏's subjects: the caller's favourites in the record, each with the count of comments its
    // page tells, newest first a page at a time.
    demo::wrapHandler(
        peers.http, "POST", QString::fromLatin1(UserCenterPeer::kFavoriteSubjectList),
        [http](const HttpTestServer::Handler& before, const Request& request) {
            if (!before) return Reply::notFound();
            const QString me = demo::callerCode(request);
            if (me.isEmpty()) return before(request);
            return demo::withData(before(request), [&](QJsonValue& data) {
                QJsonArray rows;
                for (const auto& [id, at] : demo::pageByStamp(
                         demo::campusRecord().favouriteSubjectsOf(me),
                         request.field("action") == QLatin1String("more"),
                         request.field("timeFavorite").toLongLong(), UserCenterPeer::kListPage)) {
                    const auto subject = demo::campusRecord().subjectOf(id);
                    if (!subject) continue;
                    rows.append(QJsonObject{
                        {"idSubject", subject->id},
                        {"titleSubject", subject->title},
                        {"descSubject", subject->summary},
                        {"posterUrl", http->baseUrl() + subject->poster},
                        {"numCommet", int(demo::campusRecord().commentsOn(kKind, subject->id).size())},
                        {"timeFavorite", QString::number(at)}});
                }
                QJsonObject answer = data.toObject();
                answer["subjectList"] = rows;
                data = answer;
            });
        });
    // 我的收藏's count of subjects.
    demo::wrapHandler(peers.http, "POST", QString::fromLatin1(UserCenterPeer::kFavoriteList),
                      [](const HttpTestServer::Handler& before, const Request& request) {
                          if (!before) return Reply::notFound();
                          const QString me = demo::callerCode(request);
                          if (me.isEmpty()) return before(request);
                          return demo::withData(before(request), [&](QJsonValue& data) {
                              QJsonObject answer = data.toObject();
                              answer["numFavoriteSubject"] =
                                  QString::number(demo::campusRecord().favouriteSubjectsOf(me).size());
                              data = answer;
                          });
                      });
});

}  // namespace
}  // namespace peers
