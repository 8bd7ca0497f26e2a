// The post details behind the feed's posts: p0 a full post in 摄影协会, a circle that takes
// applications (pictures, one of them an animated ".GIF", voice note, place, 60 comments, 30
// participants), p1 an own post of student1 with a video and an attachment, p2 and p3 votes (single
// and multiple choice), p4 a post in 读书会, a public circle, p5 a removed post, p6 to p8 short
// posts. p1 to p3 and p5 to p8 are in no circle. The posts in a circle are the circle pages' own
// circles' and moderated by their managers.
#include "demo/CampusNotices.h"
#include "demo/CampusRecord.h"
#include "demo/CampusRows.h"
#include "demo/CircleCounts.h"
#include "demo/CircleRules.h"
#include "demo/CircleTabData.h"
#include "demo/CommentMedia.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/FeedRows.h"
#include "demo/PublishedPosts.h"
#include "demo/UserCenterDemo.h"
#include "peers/PostComposerPeer.h"
#include "peers/PostDetailPeer.h"
#include "peers/UserCenterPeer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <iterator>
#include <memory>
#include <utility>

namespace peers {

namespace {

// The post pages of the running peers: each install starts on a peer of its own.
std::unique_ptr<PostDetailPeer>& postDetailSlot() {
    static auto peer = std::make_unique<PostDetailPeer>();
    return peer;
}
const DemoModule::Forgetting kForgetPostDetail([] { postDetailSlot() = std::make_unique<PostDetailPeer>(); });

}  // namespace

PostDetailPeer& demo::postDetailDemoPeer() { return *postDetailSlot(); }

namespace {

using demo::postDetailDemoPeer;

constexpr qint64 kDay = 24LL * 3600 * 1000;
constexpr qint64 kStart = 1765000000000LL;

// The server's address, completed when answered (its port is known once it runs).
QString linkBase() { return QString::fromLatin1(PostDetailPeer::kLinkBaseMarker); }

QJsonObject demoUser(int index) {
    const demo::Person person = *demo::demoPerson(schoolmateCode(index));
    return QJsonObject{{"codeUser", person.code},
                       {"nameUser", person.name},
                       {"codeSex", person.sex},
                       {"iconUser", linkBase() + person.photo}};
}

PostDetailPeer::Post basePost(const QString& creator, const QString& name, const QString& title,
                              const QString& text, qint64 at, const QString& fs) {
    PostDetailPeer::Post post;
    // A demo person's facts are their record's; anyone else keeps the name given.
    const auto person = demo::demoPerson(creator);
    post.fields = QJsonObject{{"codeCreator", creator},
                              {"nameCreator", person ? person->name : name},
                              {"iconCreator", person ? linkBase() + person->photo : fs + "avatar-1.png"},
                              {"codeSex", person ? person->sex : 1},
                              {"grade", person ? person->gradeText() : QStringLiteral("2012级")},
                              {"nameDepartment", person ? person->department : QStringLiteral("计算机学院")},
                              {"timestamp", at},
                              {"source", "Android客户端"},
                              {"typePost", 1},
                              {"titlePost", title},
                              {"contentPost", text}};
    return post;
}

// A thread of the demo's: by code only (every thread goes into the record, and a thread shows its
// people's names as their pages give them when it is read).
QList<PostDetailPeer::Comment> demoComments(int count, const QString& creator, qint64 at) {
    QList<PostDetailPeer::Comment> comments;
    for (int i = 0; i < count; ++i) {
        PostDetailPeer::Comment c;
        c.id = QStringLiteral("c%1").arg(i + 1);
        const bool byCreator = i % 7 == 3;
        const bool byStudent = i % 10 == 5;
        c.codeUser = byCreator ? creator : (byStudent ? QString("10001") : QString::number(20001 + i % 30));
        c.content = QStringLiteral("第%1楼的评论[微笑]").arg(i + 1);
        c.timestamp = at + (i + 1) * 60000;
        if (i % 9 == 8) c.replyCodeUser = QString::number(20001 + (i - 1) % 30);
        comments.append(c);
    }
    return comments;
}

// The thread the demo gives a post is the campus record's, like every comment after it: it goes
// in as seeds (each comment under an id of the post's, "p0-c6"), so its comments are listed where
// their authors' comments are, and one deleted stays deleted. The post keeps none.
void threadIntoTheRecord(const QString& postid, PostDetailPeer::Post& post, bool seeded) {
    const QList<PostDetailPeer::Comment> thread = std::exchange(post.comments, {});
    if (!seeded) return;
    demo::CampusRecord& record = demo::campusRecord();
    for (const PostDetailPeer::Comment& c : thread) {
        demo::CampusRecord::Comment comment;
        comment.id = postid + '-' + c.id;
        comment.kind = QStringLiteral("1");
        comment.targetId = postid;
        comment.author = c.codeUser;
        comment.content = c.content;
        comment.timestamp = c.timestamp;
        comment.replyTo = c.replyCodeUser;
        record.addComment(comment);
    }
}

// A person's post says what their list of posts says of it (its title, text, time and pictures:
// as many as the list counts), when the list has it.
void asListed(PostDetailPeer::Post& post, const QString& postid) {
    const std::optional<UserCenterPeer::Post> listed = userCenterDemoPeer().postOf(postid);
    if (!listed) return;
    post.fields["titlePost"] = listed->title;
    post.fields["contentPost"] = listed->content;
    post.fields["timestamp"] = listed->timestamp;
    QString picture = listed->extra.value("posterMinURI").toString();
    if (picture.isEmpty() || !post.posters.isEmpty()) return;
    if (picture.startsWith('/')) picture.prepend(QString::fromLatin1(PostDetailPeer::kLinkBaseMarker));
    const int pictures = listed->extra.value("posterNum").toInt(1);
    for (int i = 0; i < pictures; ++i) post.posters.append(QJsonObject{{"posterMidURI", picture}});
}

// A two-frame animated picture of one pixel, black then white, under the feed's file folder.
void writeMovingPicture(const QString& folder) {
    QDir().mkpath(folder);
    QFile file(folder + "/moving.GIF");
    if (!file.open(QIODevice::WriteOnly)) return;
    // Header, a two-colour table, then two frames of half a second each.
    file.write(
        QByteArray::fromHex("47494638396101000100800000000000ffffff"
                            "21f9040032000000"
                            "2c000000000100010000"
                            "0202440100"
                            "21f9040032000000"
                            "2c000000000100010000"
                            "02024c0100"
                            "3b"));
}

// The posts of the circle pages ("<circle>-<order>-<n>", "<circle>-top1") and of the circle tab's
// recent list ("recent-<n>"), as those lists describe them, a person's posts and the feed's, each with
// the thread the demo gives it; nullopt for an id of none of them. The files are under fs.
std::optional<PostDetailPeer::Post> madeUpPost(const QString& postid, const QString& fs) {
    static const QRegularExpression circlePost(QStringLiteral("^(\\d+)-([A-Za-z]+)-(\\d+)$"));
    static const QRegularExpression stickPost(QStringLiteral("^(\\d+)-top([12])$"));
    static const QRegularExpression recentPost(QStringLiteral("^recent-(\\d+)$"));
    if (const auto m = circlePost.match(postid); m.hasMatch()) {
        const int n = m.captured(3).toInt();
        // By one of the circle's members, as its list names them.
        const int author = demo::circlePostAuthor(m.captured(1), n);
        PostDetailPeer::Post post =
            basePost(circleMemberCode(author), circleMemberName(author), QStringLiteral("帖子 %1").arg(n),
                     demo::circlePostText(m.captured(1), n), demo::circlePostTime(n), fs);
        post.circleId = m.captured(1);
        // The essence list's posts are its essence.
        post.essence = m.captured(2) == QLatin1String("best");
        post.comments =
            demoComments(n % 5, post.fields.value("codeCreator").toString(), demo::circlePostTime(n));
        return post;
    }
    if (const auto m = stickPost.match(postid); m.hasMatch()) {
        const bool rules = m.captured(2) == QLatin1String("1");
        // Its owner's, who posts a circle's rules and notices.
        const QString owner = demo::circleManagers(m.captured(1)).value(0, QStringLiteral("10001"));
        PostDetailPeer::Post post = basePost(owner, {}, rules ? "圈规" : "活动通知",
                                             rules ? "请友善交流" : "周末活动", 1700000000000LL, fs);
        post.circleId = m.captured(1);
        // Pinned, as the circle's list shows them; the rules are its essence too.
        post.top = true;
        post.essence = rules;
        return post;
    }
    if (const auto m = recentPost.match(postid); m.hasMatch()) {
        const int n = m.captured(1).toInt();
        PostDetailPeer::Post post =
            basePost(circleMemberCode(n), circleMemberName(n), QStringLiteral("刚刚发生的事 %1").arg(n),
                     QStringLiteral("这是第 %1 条最近的帖子，来圈子里聊聊吧。").arg(n),
                     1700000000000LL - n * 600000LL, fs);
        post.comments =
            demoComments(n % 4, post.fields.value("codeCreator").toString(), 1700000000000LL - n * 600000LL);
        // In the circle its row names (moderated by that circle's managers as they are when asked).
        post.circleId = demo::recentPostCircle(n);
        post.rangeCircle = demo::tabCircleRange(demo::tabCircleIndex(post.circleId));
        return post;
    }
    // A person's own posts as their user page lists them ("up<user code>-<n>"), in no circle.
    static const QRegularExpression personPost(QStringLiteral("^up(\\d+)-(\\d+)$"));
    if (const auto m = personPost.match(postid); m.hasMatch() && demo::demoPerson(m.captured(1))) {
        const int n = m.captured(2).toInt();
        PostDetailPeer::Post post = basePost(m.captured(1), {}, demo::personPostTitle(m.captured(1), n),
                                             QStringLiteral("第%1条动态：今天的夕阳很美").arg(n + 1),
                                             demo::personPostTime(m.captured(1), n), fs);
        asListed(post, postid);
        post.comments = demoComments(n % 5, m.captured(1), demo::personPostTime(m.captured(1), n));
        // Every fourth has a photo (of the people pages' files); every row of it shows that one.
        if (n % 4 == 0) {
            const QString photo = linkBase() + "/fs/people/photo-" + QString::number(n / 4 % 6 + 1);
            post.posters = QJsonArray{QJsonObject{{"posterSmallURI", photo + ".png"},
                                                  {"posterMidURI", photo + "-large.png"},
                                                  {"posterMaxURI", photo + "-large.png"}}};
        }
        return post;
    }
    // A person's vote posts as their user page lists them ("v<user code>-<n>"), in no circle.
    static const QRegularExpression personVote(QStringLiteral("^v(\\d+)-(\\d+)$"));
    if (const auto m = personVote.match(postid); m.hasMatch() && demo::demoPerson(m.captured(1))) {
        const int n = m.captured(2).toInt();
        PostDetailPeer::Post post =
            basePost(m.captured(1), {}, QStringLiteral("周末去哪里自习？"), QStringLiteral("投票选一个地方"),
                     demo::personPostTime(m.captured(1), n), fs);
        asListed(post, postid);
        post.voteType = 1;
        post.voteOptions = {{"1", "图书馆"}, {"2", "教室"}};
        return post;
    }
    // The feed's further posts ("p<n>" past the ones above) and its vote posts ("v<n>"), as its
    // rows show them.
    static const QRegularExpression feedPost(QStringLiteral("^p(\\d+)$"));
    static const QRegularExpression votePost(QStringLiteral("^v(\\d+)$"));
    if (const auto m = feedPost.match(postid); m.hasMatch()) {
        // Row i of the feed names "p<100 + i>": its author and time are the row's.
        const int row = m.captured(1).toInt() - 100;
        const QString author = row >= 0 ? demo::feedRowAuthor(row) : QStringLiteral("20002");
        const qint64 at = row >= 0 ? demo::feedRowTime(row) : kStart - kDay;
        PostDetailPeer::Post post = basePost(
            author, row >= 0 ? demo::feedRowAuthorName(row) : QStringLiteral("同学2"), "周末去紫金山[微笑]",
            "天气很好，一起去爬山吧 http://127.0.0.1/trail 有兴趣的@小明 @小红 报名", at, fs);
        // In the feed's circle when a row names it.
        post.circleId = demo::feedPostCircle(postid);
        if (!post.circleId.isEmpty()) post.fields["nameCircle"] = demo::circleName(post.circleId);
        // A sign-up post: its participants show under it.
        post.fields["typePost"] = 2;
        // The three pictures its rows count.
        for (int i = 0; i < 3; ++i) post.posters.append(QJsonObject{{"posterMidURI", fs + "poster.png"}});
        post.comments = demoComments(3, author, at);
        for (int i = 0; i < 12; ++i) post.participants.append(demoUser(i));
        return post;
    }
    if (const auto m = votePost.match(postid); m.hasMatch()) {
        // Row n of the feed: its author and time are the row's.
        const int row = m.captured(1).toInt();
        PostDetailPeer::Post post = basePost(demo::feedRowAuthor(row), demo::feedRowAuthorName(row),
                                             "去哪里自习？", "投票选一个地方", demo::feedRowTime(row), fs);
        post.circleId = demo::feedPostCircle(postid);
        if (!post.circleId.isEmpty()) post.fields["nameCircle"] = demo::circleName(post.circleId);
        post.voteType = 2;
        post.voteOptions = {{"1", "图书馆"}, {"2", "教学楼"}, {"3", "咖啡馆"}};
        // Its participants are those who voted, read from the campus record on every answer.
        return post;
    }
    return std::nullopt;
}

// The orders the application asks a circle's posts in, as their ids name them.
constexpr const char* kCircleOrders[] = {"commentType", "timeCreate", "best"};

// Every post the demo's lists make up: each demo circle's posts in the orders the application asks
// for, 刚刚发生's, the feed's, the posts of everyone's list of posts (their pages' among them) and
// every post a comment of the record names (the rows of 与我相关 on a student's own post). The post
// pages' own p0 to p8 are not made up. A post of a made-up form that no list names has no thread:
// the set is bounded, so the campus starts with every thread in and a restart adds none.
QStringList madeUpPostIds() {
    static const QRegularExpression own(QStringLiteral("^p[0-8]$"));
    QStringList ids;
    QSet<QString> seen;
    const auto add = [&](const QString& id) {
        if (own.match(id).hasMatch() || seen.contains(id)) return;
        seen.insert(id);
        ids << id;
    };
    QStringList circles;
    for (int i = 0; i < int(std::size(demo::kPageCircleNames)); ++i) circles << demo::pageCircleId(i);
    for (int i = 0; i < demo::kTabCircles; ++i) circles << demo::tabCircleId(i);
    const int essenceStep = demo::kCirclePosts / demo::kCircleEssence;
    for (const QString& circle : circles)
        for (const char* order : kCircleOrders) {
            const bool best = qstrcmp(order, "best") == 0;
            for (int n = best ? essenceStep - 1 : 0; n < demo::kCirclePosts; n += best ? essenceStep : 1)
                add(QStringLiteral("%1-%2-%3").arg(circle, QLatin1String(order)).arg(n));
        }
    for (int n = 0; n < demo::kTabRecentPosts; ++n) add(demo::recentPostId(n));
    for (const QString& id : demo::feedPostIds()) add(id);
    for (const QString& id : userCenterDemoPeer().postIds()) add(id);
    for (const demo::CampusRecord::Comment& c : demo::campusRecord().commentsOf(QStringLiteral("1")))
        add(c.targetId);
    return ids;
}

// The threads of the made-up posts go into the record as the seeds do, once every list has its posts
// (a record of older peers without them is given them once).
void madeUpThreads(const QString& fs) {
    demo::CampusRecord& record = demo::campusRecord();
    if (!record.seeding() && record.threadsMadeUp()) return;
    for (const QString& id : madeUpPostIds())
        if (std::optional<PostDetailPeer::Post> post = madeUpPost(id, fs))
            threadIntoTheRecord(id, *post, true);
    record.setThreadsMadeUp();
}

const DemoModule::Registration kPostDetail("post details", [](DemoPeers& peers) {
    PostDetailPeer& peer = postDetailDemoPeer();
    // The server's port is known once it runs: addresses are completed when answered.
    const QString fs = QString::fromLatin1(PostDetailPeer::kLinkBaseMarker) + "/fs/feed/";
    HttpTestServer* http = &peers.http;
    peer.setLinkBase([http] { return http->baseUrl(); });
    // A comment row carries its author's head as their page shows it.
    peer.setPersonHead([](const QString& code) {
        QJsonObject head;
        demo::putHead(head, code, linkBase(), "iconUser");
        return head;
    });
    writeMovingPicture(peers.dataFolder + "/fs/feed");
    QJsonArray participants;
    for (int i = 0; i < 30; ++i) participants.append(demoUser(i));
    const bool seeding = demo::campusRecord().seeding();

    PostDetailPeer::Post full =
        basePost("20002", "同学2", "周末去看樱花", "图书馆门口的樱花开了，@小明 一起去吧 http://127.0.0.1/",
                 kStart - kDay, fs);
    full.fields["audioPost"] = fs + "note.aac";
    full.fields["audioTime"] = 12;
    full.fields["nameLocation"] = "图书馆";
    full.fields["longitude"] = 121.43;
    full.fields["latitude"] = 31.02;
    full.circleId = demo::pagePostCircle("p0");
    full.fields["nameCircle"] = demo::circleName(full.circleId);
    full.fields["atList"] = QJsonArray{QJsonObject{{"codeUser", "10001"}, {"nameUser", "小明"}}};
    full.posters = QJsonArray{QJsonObject{{"posterMidURI", fs + "poster.png"}},
                              QJsonObject{{"posterMidURI", fs + "activity.png"}},
                              QJsonObject{{"posterMidURI", fs + "moving.GIF"}}};
    full.rangeCircle = 2;
    full.comments = demoComments(60, "20002", kStart - kDay);
    full.participants = participants;
    threadIntoTheRecord("p0", full, seeding);
    peer.addPost("p0", full);

    PostDetailPeer::Post own =
        basePost("10001", "小明", "社团招新视频", "欢迎大家来看看", kStart - 2 * kDay, fs);
    own.fields["videoName"] = "招新宣传片";
    own.fields["videoUrl"] = "http://127.0.0.1/video";
    own.fields["attachName"] = "报名表.doc";
    own.comments = demoComments(5, "10001", kStart - 2 * kDay);
    own.participants = QJsonArray{participants[0], participants[1], participants[2]};
    threadIntoTheRecord("p1", own, seeding);
    peer.addPost("p1", own);

    PostDetailPeer::Post single =
        basePost("20003", "同学3", "食堂哪家好吃", "投一票吧", kStart - 3 * kDay, fs);
    single.voteType = 1;
    single.voteOptions = {{"v11", "一食堂"}, {"v12", "二食堂"}, {"v13", "清真食堂"}};
    single.comments = demoComments(3, "20003", kStart - 3 * kDay);
    threadIntoTheRecord("p2", single, seeding);
    peer.addPost("p2", single);

    PostDetailPeer::Post multiple = basePost("20004", "同学4", "周末活动", "可以多选", kStart - 4 * kDay, fs);
    multiple.voteType = 2;
    multiple.voteOptions = {{"v21", "爬山"}, {"v22", "看电影"}, {"v23", "自习"}, {"v24", "打球"}};
    peer.addPost("p3", multiple);
    // A vote post's participants are those who voted (the campus record's): the demo's first voters.
    if (demo::campusRecord().seeding()) {
        demo::CampusRecord& record = demo::campusRecord();
        record.vote("p2", schoolmateCode(3), {"v11"});
        record.vote("p2", schoolmateCode(4), {"v12"});
        record.vote("p3", schoolmateCode(5), {"v21", "v22"});
        record.vote("p3", schoolmateCode(6), {"v22"});
        record.vote("p3", schoolmateCode(7), {"v23", "v24"});
    }

    PostDetailPeer::Post applied =
        basePost("20005", "同学5", "读书会第三期", "本期读《百年孤独》", kStart - 5 * kDay, fs);
    applied.circleId = demo::pagePostCircle("p4");
    applied.fields["nameCircle"] = demo::circleName(applied.circleId);
    applied.comments = demoComments(2, "20005", kStart - 5 * kDay);
    applied.participants = QJsonArray{participants[8], participants[9]};
    threadIntoTheRecord("p4", applied, seeding);
    peer.addPost("p4", applied);

    PostDetailPeer::Post removed = basePost("20006", "同学6", "", "", kStart - 6 * kDay, fs);
    removed.refused = true;
    peer.addPost("p5", removed);

    for (int i = 6; i <= 8; ++i) {
        PostDetailPeer::Post post =
            basePost(QString::number(20001 + i), QStringLiteral("同学%1").arg(i + 1), {},
                     QStringLiteral("第%1条动态").arg(i + 1), kStart - i * kDay, fs);
        post.comments = demoComments(i, QString::number(20001 + i), kStart - i * kDay);
        post.participants = QJsonArray{participants[i], participants[i + 10]};
        threadIntoTheRecord(QStringLiteral("p%1").arg(i), post, seeding);
        peer.addPost(QStringLiteral("p%1").arg(i), post);
    }

    // The posts the lists make up, their threads the record's (madeUpThreads).
    peer.setPostSource([fs](const QString& postid) {
        std::optional<PostDetailPeer::Post> post = madeUpPost(postid, fs);
        if (post) post->comments.clear();
        return post;
    });
    DemoModule::lastly([fs] { madeUpThreads(fs); });

    // Favourites, votes and comments are the campus record's.
    peer.useLedger(demo::campusLedger());
    const auto caller = demo::callerCode;
    peer.install(peers.http, caller);

    // A comment the composers' endpoint takes is the campus record's: it shows under its post, in
    // its author's comment list and counts, and in the 与我相关 of everyone it mentions, with its
    // voice note and picture. One that carries nothing is refused before anything else is asked.
    DemoModule::whenAllInstalled([server = &peers.http, caller] {
        const QString path = QString::fromLatin1(PostComposerPeer::kCommentPost);
        const HttpTestServer::Handler before = server->handlerFor("POST", path);
        server->handle("POST", path, [before, caller](const HttpTestServer::Request& request) {
            if (const QString empty = PostComposerPeer::emptyCommentRefusal(request); !empty.isEmpty())
                return HttpTestServer::Reply::envelope(0, 1, empty);
            const QString code = caller(request);
            const QString postId = request.field("idPost");
            const auto facts = code.isEmpty() ? std::nullopt : postDetailDemoPeer().postFacts(postId);
            if (!code.isEmpty() && !facts)
                return HttpTestServer::Reply::envelope(0, 1, QStringLiteral("帖子不存在"));
            // The circle's black list keeps its people from commenting on its posts.
            if (const QString refusal =
                    facts ? demo::CircleRules::commentRefusal(facts->post.circleId, code) : QString();
                !refusal.isEmpty())
                return HttpTestServer::Reply::envelope(0, 1, refusal);
            // Its voice note and picture are kept with it: one these peers do not hold refuses it.
            const demo::CommentMedia media(request);
            if (!code.isEmpty() && !media.refusal().isEmpty())
                return HttpTestServer::Reply::envelope(0, 1, media.refusal());
            const HttpTestServer::Reply reply =
                before ? before(request) : HttpTestServer::Reply::envelope(1, 1, QStringLiteral("发布成功"));
            if (reply.status != 200 || !reply.body.contains("\"state\":1") || code.isEmpty()) return reply;
            demo::CampusRecord::Comment comment;
            comment.kind = QStringLiteral("1");
            comment.targetId = postId;
            comment.author = code;
            comment.content = request.field("comments");
            // An answer to a comment names the comment's author.
            if (const QString answered = request.field("idComments"); !answered.isEmpty())
                comment.replyTo = postDetailDemoPeer().commentAuthor(postId, answered);
            comment.timestamp = QDateTime::currentMSecsSinceEpoch();
            media.keepInto(comment);
            const QString id = demo::campusRecord().addComment(comment);
            // The post's author and everyone it names are told (their reminders allowing).
            demo::noticeComment(code, postId, comment.content);
            demo::noticeMentions(code,
                                 demo::recordMentions(code, postId, id, comment.content, comment.timestamp),
                                 comment.kind, postId, comment.content);
            // The first comment on a post (not an answer to one) earns its author the point the
            // post's page tells them of, once.
            if (request.field("idComments").isEmpty())
                demo::campusRecord().pointFirstComment(code, postId, id);
            return reply;
        });
        // A post its reader has commented on before tells them so, whatever became of that comment:
        // the point of a first comment is given once.
        demo::wrapHandler(
            *server, "POST", PostDetailPeer::kDetail,
            [caller](const HttpTestServer::Handler& before, const HttpTestServer::Request& request) {
                const QString me = caller(request);
                const QString postId = request.field("idPost");
                if (me.isEmpty() || !demo::campusRecord().pointedFor(me, postId)) return before(request);
                return demo::withData(before(request), [](QJsonValue& data) {
                    if (!data.isObject()) return;
                    QJsonObject o = data.toObject();
                    o["isComment"] = 1;
                    data = o;
                });
            });
    });
});

}  // namespace
}  // namespace peers
