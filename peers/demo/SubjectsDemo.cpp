// The subjects (专题): each subject's page with its body and comments, its further comments, the
// comments students write and take back, favourites, and 我的收藏's subjects, all read from and
// written to the campus record for the caller who asks. The demo's subjects: 1 (the home's first
// poster and the curated tiles), 2 and 3 (curated tiles, 小明's favourites) and 41 (the chat's card).
#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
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
         QJsonArray{text("<p>各学院的复习资料在学院网站下载。</p>")}},
        {"3", "校园美食地图", "/fs/culling/poster2.png", "三个食堂的招牌菜和校门外的小店", "10002",
         QJsonArray{text("<p>一食堂的牛肉面、二食堂的麻辣烫、三食堂的煲仔饭，你吃过几样？</p>"),
                    picture("/fs/culling/tile2.png", "3")},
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

// A subject's comments, newest first, each with its floor (the first comment ever is floor 1).
QList<QPair<CampusRecord::Comment, int>> commentsOf(const QString& subjectId) {
    const QList<CampusRecord::Comment> oldestFirst = demo::campusRecord().commentsOn(kKind, subjectId);
    QList<QPair<CampusRecord::Comment, int>> out;
    for (qsizetype i = oldestFirst.size() - 1; i >= 0; --i) out.append({oldestFirst.at(i), int(i + 1)});
    return out;
}

// A comment as the subject's page shows it: its author as every other list tells them.
QJsonObject commentRow(const CampusRecord::Comment& comment, int floor, const QString& base) {
    QJsonObject row{{"codeUser", comment.author},
                    {"nameUser", demo::personName(comment.author)},
                    {"idComment", comment.id},
                    {"commContent", comment.content},
                    {"floor", floor},
                    {"timestamp", QString::number(comment.timestamp)}};
    if (const auto person = demo::demoPerson(comment.author)) {
        row["codeSex"] = person->sex;
        row["iconUser"] = base + person->photo;
        row["nameSchool"] = person->school;
        row["nameDepartment"] = person->department;
        row["grade"] = person->gradeText();
    }
    return row;
}

// One page of a subject's comments, newest first: those older than the stamp (0: from the newest),
// at most kCommentPage of them; the address of the next page when more are left, else empty.
QPair<QJsonArray, QString> commentPage(const QString& subjectId, qint64 olderThan, const QString& base) {
    QJsonArray rows;
    qint64 last = 0;
    bool more = false;
    for (const auto& [comment, floor] : commentsOf(subjectId)) {
        if (olderThan != 0 && comment.timestamp >= olderThan) continue;
        if (rows.size() == kCommentPage) {
            more = true;
            break;
        }
        rows.append(commentRow(comment, floor, base));
        last = comment.timestamp;
    }
    if (!more) return {rows, QString()};
    QUrlQuery next{{"idSubject", subjectId}, {"timestamp", QString::number(last)}};
    return {rows, servicePath("/moreComments?") + next.toString(QUrl::FullyEncoded)};
}

// A subject's page for the caller: its face, body, the other subjects to read on, the first page of
// its comments with their count, and whether the caller keeps it as a favourite and commented on it.
QJsonObject subjectPage(const CampusRecord::Subject& subject, const QString& caller, const QString& base) {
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
    const auto [firstPage, next] = commentPage(subject.id, 0, base);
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
            record.addComment({QStringLiteral("sc%1").arg(i), kKind, QStringLiteral("1"),
                               i < 15 && i % 2 == 0 ? QStringLiteral("10001") : QStringLiteral("10002"),
                               QStringLiteral("第%1条评论").arg(i + 1), 1699000000000LL - i * 60000LL});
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
                               said += 3600000LL});
        // 小明's favourite subjects.
        qint64 at = 1700100000000LL + 40 * 60000LL;
        for (const char* id : {"1", "2", "3"})
            record.setFavouriteSubject(QStringLiteral("10001"), QString::fromLatin1(id), true, at += 60000);
    }

    HttpTestServer* http = &peers.http;
    http->handle("POST", servicePath("/details"), [http](const Request& request) {
        const auto subject = demo::campusRecord().subjectOf(request.field("idSubject"));
        if (!subject) return noSuchSubject();
        return Reply::ok(subjectPage(*subject, demo::callerCode(request), http->baseUrl()));
    });
    http->handle("POST", servicePath("/moreComments"), [http](const Request& request) {
        const QString id = request.field("idSubject");
        if (!demo::campusRecord().subjectOf(id)) return noSuchSubject();
        // Without a time: the page after the first.
        qint64 olderThan = request.field("timestamp").toLongLong();
        if (olderThan == 0) {
            const auto all = commentsOf(id);
            if (all.size() <= kCommentPage) return Reply::ok(QJsonObject{{"commentList", QJsonArray()}});
            olderThan = all.at(kCommentPage - 1).first.timestamp;
        }
        const auto [rows, next] = commentPage(id, olderThan, http->baseUrl());
        return Reply::ok(QJsonObject{{"commentList", rows}, {"nextPage", next}});
    });
    http->handle("POST", servicePath("/comment"), [](const Request& request) {
        const QString me = demo::callerCode(request);
        if (me.isEmpty()) return notSignedIn();
        const QString id = request.field("idSubject");
        if (!demo::campusRecord().subjectOf(id)) return noSuchSubject();
        const QString content = request.field("comments");
        if (content.trimmed().isEmpty()) return Reply::envelope(0, 1, QStringLiteral("评论内容不能为空"));
        CampusRecord::Comment comment{{}, kKind, id, me, content, newCommentTime(id)};
        // A reply names the author of the comment it answers.
        const QString answered = request.field("idComment");
        for (const CampusRecord::Comment& c : demo::campusRecord().commentsOn(kKind, id))
            if (!answered.isEmpty() && c.id == answered) comment.replyTo = c.author;
        const QString made = demo::campusRecord().addComment(comment);
        // Whoever it names finds it in their 与我相关, as with a post's comment.
        demo::recordMentions(me, id, made, content, comment.timestamp);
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
