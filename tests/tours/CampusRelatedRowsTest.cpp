// 与我相关 and the friends' feed against what their rows open: as each demo student, every row of
// every page of both lists is opened as the client opens it (the post's page, the activity, the
// subject, the circle, the person's page) and must tell what that page tells (the person's name,
// photo, sex and department; the object's title, text, time, counts and circle), and must be true of
// the record (a comment row's comment is in its thread and names the reader where the row says it
// does; a post that mentions the reader names them; a comment on "my post" is on a post of the
// reader's; a "joined a circle" row's person is a member now). Then the students act (a comment
// naming the other, a circle joined, a vote, a comment taken back) and the lists are audited again,
// and again after the peers started again from their state file.
#include "CampusRecordReads.h"
#include "demo/CircleCounts.h"
#include "peers/ActivitiesPeer.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/PostDetailPeer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::envelopeOf;
using campus_record_reads::kHong;
using campus_record_reads::kMing;
using campus_record_reads::StateFilePeers;
using campus_record_reads::text;

const QString kFeed = QStringLiteral("/sid/feedService/vid/sevenFeedList");
const QString kSubjectPage = QStringLiteral("/sid/subjectService/vid/details");
const QString kCirclePage = QStringLiteral("/sid/circleService/vid/getCircleInfo4New");
const QString kMembers = QStringLiteral("/sid/circleService/vid/hostelCircleMemberList");

// The peers as a student asks them: the envelope of the answer to a POST (or a GET of a path with
// its query).
using Ask = std::function<QJsonObject(const QByteArray& student, const QString& path, const QUrlQuery& fields,
                                      const QByteArray& method)>;

// The body of a page of the peers (a path with its query), as text.
using Fetch = std::function<QString(const QString& path)>;

QJsonObject dataOf(const Ask& ask, const QByteArray& student, const QString& path,
                   const QUrlQuery& fields = {}) {
    return ask(student, path, fields, "POST").value("data").toObject();
}

// Every row of a list (scope "1" the friends' feed, "2" 与我相关) as reader reads it, page by page.
QList<QJsonObject> rowsOf(const Ask& ask, const QByteArray& reader, const char* scope) {
    QList<QJsonObject> rows;
    QString cursor = QStringLiteral("0");
    for (int pages = 0; pages < 20; ++pages) {
        const QJsonArray page =
            dataOf(ask, reader, kFeed, {{"scope", scope}, {"timestamp", cursor}}).value("list").toArray();
        if (page.isEmpty()) return rows;
        for (const QJsonValue& row : page) rows.append(row.toObject());
        const QString next = text(page.last().toObject().value("timestamp"));
        if (next == cursor) break;
        cursor = next;
    }
    ADD_FAILURE() << "the list " << scope << " never ends";
    return rows;
}

// The kinds of row by what they open.
bool madeAPost(int type) { return type == 107 || type == 207 || type == 401; }
bool commentedAPost(int type) { return type == 105 || type == 205 || type == 302 || type == 402; }
bool opensAnActivity(int type) { return (type >= 108 && type <= 111) || (type >= 208 && type <= 211); }
bool onAnActivity(int type) { return type == 115 || type == 403 || type == 405; }
bool onASubject(int type) { return type == 116 || type == 404 || type == 406; }
bool aCircle(int type) { return (type >= 101 && type <= 103) || (type >= 201 && type <= 203); }
bool joinedACircle(int type) { return type == 102 || type == 202; }

// The pages the rows open, each read once per audit.
class Pages {
public:
    Pages(const Ask& ask, const Fetch& fetch, QByteArray reader)
        : _ask(ask), _fetch(fetch), _reader(std::move(reader)) {}
    // The answer's data, empty when the page refused.
    QJsonObject open(const QString& path, const QString& key, const QString& id) {
        const QString at = path + "?" + key + "=" + id;
        if (!_pages.contains(at)) {
            const QJsonObject answer = _ask(_reader, path, {{key, id}}, "POST");
            _pages.insert(
                at, answer.value("state").toInt() == 1 ? answer.value("data").toObject() : QJsonObject());
        }
        return _pages.value(at);
    }
    // Every comment of a post's thread, every page of it.
    QJsonArray thread(const QString& postId) {
        if (_threads.contains(postId)) return _threads.value(postId);
        QJsonArray all;
        QJsonObject page = open(QString::fromLatin1(peers::PostDetailPeer::kDetail), "idPost", postId);
        const char* list = "commentsList";
        for (int pages = 0; pages < 50 && !page.isEmpty(); ++pages) {
            for (const QJsonValue& c : page.value(QLatin1String(list)).toArray()) all.append(c);
            const QUrl next(text(page.value("moreComments")));
            if (next.isEmpty()) break;
            const QString path =
                next.path() + (next.hasQuery() ? "?" + next.query(QUrl::FullyEncoded) : QString());
            page = _ask(_reader, path, {}, "GET").value("data").toObject();
            list = "list";
        }
        _threads.insert(postId, all);
        return all;
    }
    // Every comment of an activity (oldest first, every page).
    QJsonArray activityComments(const QString& id) {
        if (_threads.contains("a:" + id)) return _threads.value("a:" + id);
        QJsonArray all;
        QUrlQuery fields{{"idActivity", id}};
        for (int pages = 0; pages < 50; ++pages) {
            const QJsonArray page =
                dataOf(_ask, _reader, QString::fromLatin1(peers::ActivitiesPeer::kComments), fields)
                    .value("list")
                    .toArray();
            for (const QJsonValue& c : page) all.append(c);
            if (page.isEmpty()) break;
            fields = {{"idActivity", id},
                      {"pageType", "more"},
                      {"timestamp", text(page.last().toObject().value("timestamp"))}};
        }
        _threads.insert("a:" + id, all);
        return all;
    }
    // The text of an activity's description page (empty for none).
    QString description(const QString& address) {
        if (address.isEmpty()) return {};
        if (!_descriptions.contains(address)) {
            const QUrl url(address);
            _descriptions.insert(address,
                                 _fetch(url.path() + (url.hasQuery() ? "?" + url.query() : QString())));
        }
        return _descriptions.value(address);
    }
    QStringList members(const QString& circle) {
        if (_members.contains(circle)) return _members.value(circle);
        QStringList codes;
        // Only its members read a circle's members: the reader, or the other student, or (a circle
        // neither is in) as its members read them.
        QByteArray reader = _reader;
        const auto mayRead = [&](const QByteArray& who) {
            return !dataOf(_ask, who, kMembers, {{"idCircle", circle}}).isEmpty();
        };
        if (!mayRead(reader)) reader = reader == kMing ? kHong : kMing;
        if (!mayRead(reader)) {
            for (const QJsonObject& row : peers::demo::circleMemberRows(circle, {}))
                codes << text(row.value("codeUser"));
            _members.insert(circle, codes);
            return codes;
        }
        for (int page = 0; page < 20; ++page) {
            const QJsonObject told =
                dataOf(_ask, reader, kMembers + QStringLiteral("?idCircle=%1&page=%2").arg(circle).arg(page),
                       {{"idCircle", circle}});
            for (const QJsonValue& entry : told.value("list").toArray())
                codes << text(entry.toObject().value("codeUser"));
            if (!told.contains("nextPage")) break;
        }
        _members.insert(circle, codes);
        return codes;
    }

private:
    const Ask& _ask;
    const Fetch& _fetch;
    QByteArray _reader;
    QMap<QString, QJsonObject> _pages;
    QMap<QString, QJsonArray> _threads;
    QMap<QString, QStringList> _members;
    QMap<QString, QString> _descriptions;
};

// A comment of the list by code whose text is said; empty for none.
QJsonObject commentIn(const QJsonArray& comments, const QString& code, const QString& said) {
    for (const QJsonValue& value : comments) {
        const QJsonObject c = value.toObject();
        if (text(c.value("codeUser")) == code && text(c.value("commContent")) == said) return c;
    }
    return {};
}

struct Audit {
    QStringList wrong;
    QMap<QString, int> opened;  // rows opened, by what they open
    QList<QJsonObject> related;
    QList<QJsonObject> friends;
};

// What is wrong with one row as reader reads it.
void auditRow(Pages& pages, const QByteArray& reader, const QString& readerName, const QJsonObject& row,
              const QString& where, Audit& audit) {
    const int type = row.value("feedType").toInt();
    const auto wrong = [&](const QString& fault) { audit.wrong << where + fault; };
    const auto same = [&](const QJsonObject& page, const char* rowKey, const char* pageKey,
                          const char* what) {
        if (row.contains(QLatin1String(rowKey)) && text(row.value(rowKey)) != text(page.value(pageKey)))
            wrong(QStringLiteral("%1 \"%2\", its page \"%3\"")
                      .arg(QString::fromUtf8(what), text(row.value(rowKey)), text(page.value(pageKey))));
    };
    // The row's person, as their page shows them.
    const QString person = text(row.value("codeUser"));
    if (!person.isEmpty()) {
        const QJsonObject page =
            pages.open(QString::fromLatin1(peers::PeopleDetailPeer::kUserInfo), "codeUser", person);
        if (page.isEmpty()) {
            wrong("its person " + person + " has no page");
        } else {
            ++audit.opened["a person"];
            same(page, "nameUser", "nameUser", "the person's name");
            same(page, "iconUser", "photoUser", "the person's photo");
            same(page, "codeSex", "codeSex", "the person's sex");
            same(page, "nameDepartment", "nameDepartment", "the person's department");
        }
    }
    // A comment told to the reader names them or answers a comment of theirs ("回复…").
    const auto namesOrAnswers = [&](const QJsonObject& comment) {
        if (!text(comment.value("commContent")).contains("@" + readerName) &&
            text(comment.value("replyCodeUser")) != QString::fromLatin1(reader))
            wrong("its comment neither names the reader nor answers them");
    };
    const QString postId = text(row.value("idPost"));
    if (!postId.isEmpty()) {
        const QJsonObject page =
            pages.open(QString::fromLatin1(peers::PostDetailPeer::kDetail), "idPost", postId);
        if (page.isEmpty()) return wrong("its post " + postId + " opens no page");
        ++audit.opened["a post"];
        same(page, "titlePost", "titlePost", "the title");
        same(page, "contentPost", "contentPost", "the text");
        same(page, "nameCircle", "nameCircle", "the circle");
        same(page, "countComments", "countComments", "the comment count");
        same(page, "namePostCreator", "nameCreator", "the post's author");
        if (madeAPost(type)) {
            same(page, "codeCreator", "codeCreator", "the author");
            same(page, "timestamp", "timestamp", "the time");
        }
        // A vote row's sponsor (the client reads its creator keys) is whoever voted: its person.
        if ((type == 106 || type == 206) && text(row.value("codeCreator")) != person)
            wrong("its sponsor is " + text(row.value("codeCreator")) + ", who voted is " + person);
        // A vote's options count what the page's do.
        QMap<QString, QString> counts;
        for (const QJsonValue& o : page.value("voteInfo").toObject().value("voteList").toArray())
            counts.insert(text(o.toObject().value("idVoteItem")), text(o.toObject().value("voteNum")));
        for (const QJsonValue& o : row.value("voteList").toArray())
            if (const QString item = text(o.toObject().value("idVoteItem"));
                text(o.toObject().value("voteNum")) != counts.value(item))
                wrong("option " + item + " counts " + text(o.toObject().value("voteNum")) + ", its page " +
                      counts.value(item));
        if (type == 401 && !text(page.value("contentPost")).contains("@" + readerName) &&
            !text(page.value("titlePost")).contains("@" + readerName))
            wrong("the post does not name the reader");
        if (type == 302 && text(page.value("codeCreator")) != QString::fromLatin1(reader))
            wrong("a comment on the reader's post, on a post of " + text(page.value("codeCreator")) + "'s");
        if (commentedAPost(type)) {
            const QJsonObject c = commentIn(pages.thread(postId), person, text(row.value("shareComments")));
            if (c.isEmpty()) {
                wrong("its comment \"" + text(row.value("shareComments")) + "\" by " + person +
                      " is not in the post's thread");
            } else if (type == 402) {
                namesOrAnswers(c);
            }
        }
    }
    if (opensAnActivity(type) || onAnActivity(type)) {
        const QString id = text(row.value(opensAnActivity(type) ? "idActivity" : "idObject"));
        const QJsonObject page =
            pages.open(QString::fromLatin1(peers::ActivitiesPeer::kDetail), "idActivity", id);
        if (page.isEmpty()) return wrong("its activity " + id + " opens no page");
        ++audit.opened["an activity"];
        same(page, opensAnActivity(type) ? "nameActivity" : "nameObject", "titleActivity", "the activity");
        same(page, opensAnActivity(type) ? "poster" : "imagePoster", "imagePoster", "the activity's poster");
        if (onAnActivity(type) && type != 405) {
            const QJsonObject c = commentIn(pages.activityComments(id), person, text(row.value("content")));
            if (c.isEmpty())
                wrong("its comment \"" + text(row.value("content")) + "\" is not among the activity's");
            else if (type == 403)
                namesOrAnswers(c);
        }
        // The activity's own text (its description page) names the reader.
        if (type == 405 && !pages.description(text(page.value("descUrl"))).contains("@" + readerName))
            wrong("the activity's description does not name the reader");
    }
    if (onASubject(type)) {
        const QString id = text(row.value("idObject"));
        const QJsonObject page = pages.open(kSubjectPage, "idSubject", id);
        if (page.isEmpty()) return wrong("its subject " + id + " opens no page");
        ++audit.opened["a subject"];
        same(page, "nameObject", "subjectTitle", "the subject");
        same(page, "imagePoster", "subjectPoster", "the subject's poster");
        if (type != 406) {
            QJsonArray comments = page.value("comment").toObject().value("commentList").toArray();
            const QJsonObject c = commentIn(comments, person, text(row.value("content")));
            if (c.isEmpty())
                wrong("its comment \"" + text(row.value("content")) + "\" is not among the subject's");
            else if (type == 404)
                namesOrAnswers(c);
        } else {
            // The subject's own text (the text blocks of its body) names the reader.
            bool named = false;
            for (const char* blocks : {"contentList", "moreContentList"})
                for (const QJsonValue& block : page.value(QLatin1String(blocks)).toArray())
                    named = named || text(block.toObject().value("contentValue")).contains("@" + readerName);
            if (!named) wrong("the subject's text does not name the reader");
        }
    }
    if (aCircle(type)) {
        const QString id = text(row.value("idCircle"));
        // A blocked circle's row names none; it opens nothing.
        if (id.isEmpty()) return;
        // The circle's facts are under "circle" of its page.
        const QJsonObject page = pages.open(kCirclePage, "idCircle", id).value("circle").toObject();
        if (text(page.value("nameCircle")).isEmpty()) return wrong("its circle " + id + " opens no page");
        ++audit.opened["a circle"];
        same(page, "nameCircle", "nameCircle", "the circle's name");
        if (joinedACircle(type) && !pages.members(id).contains(person))
            wrong(person + " is not among the members of " + id);
    }
}

// Both lists as reader reads them, every row opened.
Audit auditAs(const Ask& ask, const Fetch& fetch, const QByteArray& reader) {
    Audit audit;
    Pages pages(ask, fetch, reader);
    const QString readerName = text(pages
                                        .open(QString::fromLatin1(peers::PeopleDetailPeer::kUserInfo),
                                              "codeUser", QString::fromLatin1(reader))
                                        .value("nameUser"));
    for (const char* scope : {"1", "2"}) {
        const QList<QJsonObject> rows = rowsOf(ask, reader, scope);
        (scope == std::string("1") ? audit.friends : audit.related) = rows;
        for (const QJsonObject& row : rows)
            auditRow(
                pages, reader, readerName, row,
                QStringLiteral("%1 %2 %3 at %4: ")
                    .arg(QString::fromLatin1(reader), scope == std::string("1") ? "好友动态" : "与我相关")
                    .arg(row.value("feedType").toInt())
                    .arg(text(row.value("timestamp"))),
                audit);
    }
    return audit;
}

// The audit of both students: empty when every row tells what it opens.
QString auditBoth(const Ask& ask, const Fetch& fetch, const char* when,
                  QMap<QByteArray, Audit>* kept = nullptr) {
    QStringList wrong;
    for (const QByteArray& reader : {QByteArray(kMing), QByteArray(kHong)}) {
        Audit audit = auditAs(ask, fetch, reader);
        // 小明 reads rows of every kind the demo makes: each kind of page is opened.
        for (const char* what : {"a person", "a post", "an activity", "a subject", "a circle"}) {
            if (reader == kMing || QByteArray(what) == "a post") {
                EXPECT_GT(audit.opened.value(QString::fromUtf8(what)), 0)
                    << when << " as " << reader.constData() << ": no row opens " << what;
            }
        }
        // Each student's 与我相关 holds rows of every kind the record makes for them: a comment on a
        // post of theirs, a post and comments on a post, an activity and a subject naming them or
        // answering them, an activity's and a subject's own text naming them.
        QSet<int> kinds;
        for (const QJsonObject& row : audit.related) kinds.insert(row.value("feedType").toInt());
        for (const int kind : {302, 401, 402, 403, 404, 405, 406})
            EXPECT_TRUE(kinds.contains(kind))
                << when << " as " << reader.constData() << ": 与我相关 has no row of kind " << kind;
        wrong << audit.wrong;
        if (kept) kept->insert(reader, audit);
    }
    if (wrong.isEmpty()) return {};
    return QStringLiteral("%1: %2 rows differ from what they open, among them:\n%3")
        .arg(QString::fromUtf8(when))
        .arg(wrong.size())
        .arg(wrong.mid(0, 60).join('\n'));
}

// The text of a page of the server (a path with its query).
QString pageText(QNetworkAccessManager& manager, peers::HttpTestServer& http, const QString& path) {
    QNetworkReply* reply = manager.get(QNetworkRequest(http.url(path)));
    EXPECT_TRUE(testing_support::spinUntil([reply] { return reply->isFinished(); }));
    const QString body = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    return body;
}

// The row of a list by its person whose comment text is said; empty for none.
QJsonObject rowSaying(const QList<QJsonObject>& rows, const QString& person, const QString& said) {
    for (const QJsonObject& row : rows)
        if (text(row.value("codeUser")) == person &&
            (text(row.value("shareComments")) == said || text(row.value("content")) == said))
            return row;
    return {};
}

// 与我相关 and 好友动态 of both students, every row opened, on the demo's campus, after the students
// act and after the peers start again from their state file.
TEST(CampusRelatedRows, EveryRowTellsWhatItOpensBeforeAndAfterActionsAndARestart) {
    StateFilePeers peers("related-rows");
    QNetworkAccessManager manager;
    const QString hisPost = QStringLiteral("up10001-0");
    const QString herPost = QStringLiteral("up10002-0");
    const QString hers = QStringLiteral("@小明 这张照片拍得真好");
    const QString his = QStringLiteral("@小红 你也来看看");
    const QString kept = QStringLiteral("下次一起去");
    const QString reply = QStringLiteral("好呀，周六见");
    const QString onSubject = QStringLiteral("@小明 这家店我去过");
    QString voted;
    QMap<QByteArray, Audit> acted;
    peers.run([&](peers::HttpTestServer& http) {
        const Ask ask = [&](const QByteArray& student, const QString& path, const QUrlQuery& fields,
                            const QByteArray& method) {
            return envelopeOf(manager, http, method, path, student, fields);
        };
        const Fetch fetch = [&](const QString& path) { return pageText(manager, http, path); };
        const auto act = [&](const QByteArray& student, const char* path, const QUrlQuery& fields) {
            return ask(student, QString::fromLatin1(path), fields, "POST").value("state").toInt() == 1;
        };
        // 小明's comment naming 小红, to be taken back later.
        ASSERT_TRUE(act(kMing, "/sid/postService/vid/commentPost", {{"idPost", herPost}, {"comments", his}}));
        ASSERT_TRUE(
            act(kMing, "/sid/postService/vid/commentPost", {{"idPost", herPost}, {"comments", kept}}));
        QMap<QByteArray, Audit> first;
        const QString demo = auditBoth(ask, fetch, "on the demo's campus", &first);
        EXPECT_TRUE(demo.isEmpty()) << demo.toStdString();
        EXPECT_FALSE(rowSaying(first.value(kHong).related, kMing, his).isEmpty())
            << "小明's comment naming 小红 is not in her 与我相关";

        // 小红 comments on 小明's post naming him, joins 读书会, votes, names him on a subject and
        // answers a comment of his; 小明 takes a comment back.
        ASSERT_TRUE(
            act(kHong, "/sid/postService/vid/commentPost", {{"idPost", hisPost}, {"comments", hers}}));
        ASSERT_TRUE(
            act(kHong, "/sid/circleService/vid/postJoinCircle", {{"action", "join"}, {"idCircle", "34"}}));
        for (const QJsonObject& row : first.value(kHong).friends)
            if (const int type = row.value("feedType").toInt();
                voted.isEmpty() && (type == 106 || type == 206) &&
                campus_record_reads::rowWith(row.value("joinList"), "codeUser", kHong).isEmpty())
                voted = text(row.value("idPost"));
        ASSERT_FALSE(voted.isEmpty()) << "no vote row in her feed";
        ASSERT_TRUE(act(kHong, "/sid/postService/vid/vote", {{"idPost", voted}, {"idVoteItem", "2"}}));
        QString taken;
        QString answered;
        for (const QJsonValue& c :
             dataOf(ask, kMing, QString::fromLatin1(peers::PostDetailPeer::kDetail), {{"idPost", herPost}})
                 .value("commentsList")
                 .toArray())
            if (const QString said = text(c.toObject().value("commContent")); said == his)
                taken = text(c.toObject().value("idComment"));
            else if (said == kept)
                answered = text(c.toObject().value("idComment"));
        ASSERT_FALSE(taken.isEmpty()) << "his comment is not in the thread";
        ASSERT_TRUE(act(kMing, "/sid/postService/vid/delComment", {{"idPostcomment", taken}}));
        // 小红 names him in a comment on a subject.
        ASSERT_TRUE(
            act(kHong, "/sid/subjectService/vid/comment", {{"idSubject", "3"}, {"comments", onSubject}}));
        // 小红 answers his other comment, naming nobody.
        ASSERT_FALSE(answered.isEmpty()) << "his other comment is not in the thread";
        ASSERT_TRUE(act(kHong, "/sid/postService/vid/commentPost",
                        {{"idPost", herPost}, {"comments", reply}, {"idComments", answered}}));

        const QString after = auditBoth(ask, fetch, "after the students acted", &acted);
        EXPECT_TRUE(after.isEmpty()) << after.toStdString();
        const QJsonObject told = rowSaying(acted.value(kMing).related, kHong, hers);
        EXPECT_FALSE(told.isEmpty()) << "小红's comment naming 小明 is not in his 与我相关";
        EXPECT_EQ(text(told.value("idPost")), hisPost);
        const QJsonObject subjectRow = rowSaying(acted.value(kMing).related, kHong, onSubject);
        EXPECT_EQ(text(subjectRow.value("idObject")), "3")
            << "小红's comment on a subject naming 小明 is not in his 与我相关";
        // An answer to his comment is his to see: "回复了你的评论".
        EXPECT_FALSE(rowSaying(acted.value(kMing).related, kHong, reply).isEmpty())
            << "小红's answer to 小明's comment is not in his 与我相关";
        EXPECT_TRUE(rowSaying(acted.value(kHong).related, kMing, his).isEmpty())
            << "the comment 小明 took back is still in her 与我相关";
        // What she did is in his 好友动态 (he follows her), and in hers as her own: the audit above
        // opened those rows too.
        const struct {
            QByteArray reader;
            int type;
            const char* key;
            QString value;
        } inFeeds[] = {{kMing, 102, "idCircle", "34"},      {kHong, 202, "idCircle", "34"},
                       {kMing, 106, "idPost", voted},       {kHong, 206, "idPost", voted},
                       {kMing, 105, "shareComments", hers}, {kHong, 205, "shareComments", hers}};
        for (const auto& row : inFeeds) {
            const auto& rows = acted.value(row.reader).friends;
            EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                    [&](const QJsonObject& r) {
                                        return r.value("feedType").toInt() == row.type &&
                                               text(r.value("codeUser")) == QLatin1String(kHong) &&
                                               text(r.value(QLatin1String(row.key))) == row.value;
                                    }),
                      1)
                << row.reader.constData() << "'s 好友动态 does not tell " << row.type << " once";
        }
    });
    peers.run([&](peers::HttpTestServer& http) {
        const Ask ask = [&](const QByteArray& student, const QString& path, const QUrlQuery& fields,
                            const QByteArray& method) {
            return envelopeOf(manager, http, method, path, student, fields);
        };
        const Fetch fetch = [&](const QString& path) { return pageText(manager, http, path); };
        QMap<QByteArray, Audit> restarted;
        const QString again = auditBoth(ask, fetch, "after a restart", &restarted);
        EXPECT_TRUE(again.isEmpty()) << again.toStdString();
        for (const QByteArray& reader : {QByteArray(kMing), QByteArray(kHong)}) {
            SCOPED_TRACE(reader.constData());
            const auto ids = [](const QList<QJsonObject>& rows) {
                QStringList out;
                for (const QJsonObject& row : rows)
                    out << QStringLiteral("%1/%2/%3/%4")
                               .arg(row.value("feedType").toInt())
                               .arg(text(row.value("timestamp")), text(row.value("codeUser")),
                                    text(row.value("idPost")) + text(row.value("idCircle")) +
                                        text(row.value("idActivity")) + text(row.value("idObject")));
                return out;
            };
            EXPECT_EQ(ids(restarted.value(reader).related), ids(acted.value(reader).related));
            EXPECT_EQ(ids(restarted.value(reader).friends), ids(acted.value(reader).friends));
        }
    });
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
