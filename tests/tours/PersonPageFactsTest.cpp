// A person's page tells what every other screen tells of them: its post rows carry the posts' own
// pictures (addresses a client can load, as the posts' pages give them), its signature is the one
// the user centre's rows, the people search and their own screens show (and the one they last
// saved), its comments are in the lists of what they comment on, and its rows name the person, the
// circles they joined and the people they follow as those screens do. Read as each demo student,
// for the students, a schoolmate, a person 找朋友 finds and a circle member.
#include "CampusRecordReads.h"
#include "peers/ActivitiesPeer.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/PostDetailPeer.h"
#include "peers/UserCenterPeer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::eachObject;
using campus_record_reads::envelope;
using campus_record_reads::everyFeedEntry;
using campus_record_reads::firstOtherPerson;
using campus_record_reads::kCircles;
using campus_record_reads::kHong;
using campus_record_reads::kMing;
using campus_record_reads::personPage;
using campus_record_reads::text;
using testing_support::tourPeers;

// The data of an answer as it is (an object, a list or none), for the walks that read a list as well.
QJsonValue data(QNetworkAccessManager& manager, const QString& path, const QByteArray& student,
                const QUrlQuery& fields = {}, const QByteArray& method = "POST") {
    return envelope(manager, path, student, fields, method).value("data");
}

// Every row of a list paged by the last row's time stamp ("more": older), at most 20 pages.
QList<QJsonObject> everyRow(QNetworkAccessManager& manager, const QString& path, const QByteArray& reader,
                            const QUrlQuery& fields, const char* list) {
    QList<QJsonObject> rows;
    QString stamp;
    for (int page = 0; page < 20; ++page) {
        QUrlQuery asked = fields;
        if (!stamp.isEmpty()) {
            asked.addQueryItem("pageType", "more");
            asked.addQueryItem("timestamp", stamp);
        }
        const QJsonArray found =
            data(manager, path, reader, asked).toObject().value(QLatin1String(list)).toArray();
        if (found.isEmpty()) break;
        for (const QJsonValue& row : found) rows << row.toObject();
        const QString last = text(found.last().toObject().value("timestamp"));
        if (last == stamp) break;
        stamp = last;
    }
    return rows;
}

// The people whose pages are read: the students, a schoolmate who follows 小明 (and comments), one
// a search in 找朋友 finds, a member of a circle.
struct Person {
    const char* what;
    QString code;
};
QList<Person> peopleRead(QNetworkAccessManager& manager, const QByteArray& reader) {
    return {
        {"小明", QString::fromLatin1(kMing)},
        {"小红", QString::fromLatin1(kHong)},
        {"a schoolmate", QStringLiteral("20002")},
        {"a 找朋友 person",
         firstOtherPerson(data(manager, "/sid/findPersonService/vid/findPerson", reader, {{"key", "孙"}}),
                          "codeUser")},
        {"a circle member",
         firstOtherPerson(data(manager, kCircles + "/hostelCircleMemberList", reader, {{"idCircle", "31"}}),
                          "codeUser")},
    };
}

// Runs check for each reader and person read; a check returns what differs.
void forEveryPage(const std::function<QStringList(QNetworkAccessManager&, const QByteArray& reader,
                                                  const Person& person)>& check) {
    QNetworkAccessManager manager;
    for (const char* reader : {kMing, kHong}) {
        for (const Person& person : peopleRead(manager, reader)) {
            SCOPED_TRACE(std::string(person.what) + " as " + reader);
            ASSERT_FALSE(person.code.isEmpty());
            const QStringList wrong = check(manager, reader, person);
            EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " differ, among them:\n"
                                         << wrong.mid(0, 12).join('\n').toStdString();
        }
    }
}

#define NEEDS_TOUR_PEERS()                                                      \
    if (!tourPeers()) {                                                         \
        if (HasFailure()) return; /* the peers did not start: failed already */ \
        GTEST_SKIP() << "the chat server (prosody) cannot run here";            \
    }

// Every post row of a page (and of the person's list of posts) carries the post's own pictures as
// its page gives them: the first picture's address, loadable and a picture, and how many there are;
// a post whose page has none shows none. The page's rows carried "/fs/people/photo-1.png", an
// address relative to nothing, for posts whose pages had no picture at all, before.
TEST(PersonPageFacts, APagesPostRowsCarryThePostsOwnPictures) {
    NEEDS_TOUR_PEERS();
    QMap<QString, QJsonObject> pages;
    QMap<QString, bool> loads;
    int pictured = 0;
    forEveryPage([&](QNetworkAccessManager& manager, const QByteArray& reader, const Person& person) {
        QStringList wrong;
        QList<QJsonObject> rows = everyFeedEntry(manager, reader, person.code);
        rows << everyRow(manager, peers::UserCenterPeer::kUserPost, reader, {{"codeUser", person.code}},
                         "postList");
        for (const QJsonObject& row : rows) {
            const QString id = text(row.value("idPost"));
            if (id.isEmpty()) continue;
            if (!pages.contains(id))
                pages.insert(
                    id, data(manager, peers::PostDetailPeer::kDetail, reader, {{"idPost", id}}).toObject());
            const QJsonArray posters = pages.value(id).value("posters").toArray();
            const QJsonObject first = posters.first().toObject();
            const QString expected = text(first.value("posterSmallURI")).isEmpty()
                                         ? text(first.value("posterMidURI"))
                                         : text(first.value("posterSmallURI"));
            const QString shown = text(row.value("posterMinURI"));
            const QString where = id + ": ";
            if (shown != expected)
                wrong << where + "the row's picture is \"" + shown + "\", the page's \"" + expected + "\"";
            if (text(row.value("posterNum")).toInt() != posters.size())
                wrong << where + "the row counts " + text(row.value("posterNum")) +
                             " pictures, the page has " + QString::number(posters.size());
            if (shown.isEmpty()) continue;
            ++pictured;
            if (!loads.contains(shown)) {
                QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(shown)));
                testing_support::spinUntil([reply] { return reply->isFinished(); });
                loads.insert(shown, !QImage::fromData(reply->readAll()).isNull());
                reply->deleteLater();
            }
            if (!loads.value(shown)) wrong << where + "\"" + shown + "\" gives no picture";
        }
        return wrong;
    });
    EXPECT_GT(pictured, 0) << "no row with a picture was read";
}

// The signatures every screen shows of a person: their page and details, the rows of the user
// centre's lists that name them (fans and follows of both students and their own), the people
// search, and for a student their own profile editor and home.
QStringList signaturesShown(QNetworkAccessManager& manager, const QByteArray& reader, const QString& code,
                            const QString& told) {
    QStringList wrong;
    const auto same = [&](const QString& where, const QString& shown) {
        if (shown != told) wrong << where + " says \"" + shown + "\", the page \"" + told + "\"";
    };
    same("the details", text(data(manager, peers::PeopleDetailPeer::kUserDetail, reader, {{"codeUser", code}})
                                 .toObject()
                                 .value("introduce")));
    const QList<QPair<QString, QString>> lists{
        {peers::UserCenterPeer::kFanList, kMing}, {peers::UserCenterPeer::kAttentionList, kMing},
        {peers::UserCenterPeer::kFanList, kHong}, {peers::UserCenterPeer::kAttentionList, kHong},
        {peers::UserCenterPeer::kFanList, code},  {peers::UserCenterPeer::kAttentionList, code},
    };
    for (const auto& [path, of] : lists)
        for (const QJsonObject& row : everyRow(manager, path, reader, {{"codeUser", of}}, "list"))
            if (text(row.value("codeUser")) == code && row.contains("introduction"))
                same(path.section('/', -1) + " of " + of, text(row.value("introduction")));
    for (const QString& key : {QStringLiteral("孙"), QStringLiteral("同学")})
        eachObject(data(manager, "/sid/findPersonService/vid/findPerson", reader, {{"key", key}}),
                   [&](const QJsonObject& row) {
                       if (text(row.value("codeUser")) == code && row.contains("introduction"))
                           same("找朋友", text(row.value("introduction")));
                   });
    if (code == QLatin1String(reader)) {
        same("资料编辑", text(data(manager, peers::UserCenterPeer::kGetUserInfo, reader, {}, "GET")
                                  .toObject()
                                  .value("introduction")));
        same("我的家", text(data(manager, "/sid/userCenterService/vid/index", reader, {}, "GET")
                                .toObject()
                                .value("introduction")));
    }
    return wrong;
}

// A person has one signature: the one their page shows is the one every other screen shows of
// them. A schoolmate's page said "第2位同学的签名：热爱生活，天天向上" where the fans lists said
// "第2位同学的签名", and a found person's page another than the search's, before.
TEST(PersonPageFacts, APersonHasOneSignatureOnEveryScreen) {
    NEEDS_TOUR_PEERS();
    forEveryPage([](QNetworkAccessManager& manager, const QByteArray& reader, const Person& person) {
        const QString told = text(personPage(manager, reader, person.code).value("introduce"));
        return signaturesShown(manager, reader, person.code, told);
    });
}

// The signature 小红 saves in 资料编辑 is the one every screen shows of her, to 小明 and to herself:
// her page and details, the rows of the fans and follows lists that name her, her home. The
// follows and fans rows kept the one she started with, before.
TEST(PersonPageFacts, ASavedSignatureShowsOnEveryScreen) {
    NEEDS_TOUR_PEERS();
    QNetworkAccessManager manager;
    const QString was = text(data(manager, peers::UserCenterPeer::kGetUserInfo, kHong, {}, "GET")
                                 .toObject()
                                 .value("introduction"));
    const auto save = [&](const QString& signature) {
        return envelope(manager, peers::UserCenterPeer::kSaveUserInfo, kHong, {{"introduction", signature}})
            .value("state")
            .toInt();
    };
    const QString saved = QStringLiteral("周末一起去图书馆吧");
    ASSERT_EQ(save(saved), 1);
    for (const char* reader : {kMing, kHong}) {
        SCOPED_TRACE(reader);
        EXPECT_EQ(text(data(manager, peers::PeopleDetailPeer::kUserInfo, reader, {{"codeUser", kHong}})
                           .toObject()
                           .value("introduce")),
                  saved);
        const QStringList wrong = signaturesShown(manager, reader, kHong, saved);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    }
    EXPECT_EQ(save(was), 1);
}

// The thread of a post, every page of it.
QList<QJsonObject> postThread(QNetworkAccessManager& manager, const QByteArray& reader,
                              const QString& postId) {
    QList<QJsonObject> comments;
    const QJsonObject page =
        data(manager, peers::PostDetailPeer::kDetail, reader, {{"idPost", postId}}).toObject();
    for (const QJsonValue& c : page.value("commentsList").toArray()) comments << c.toObject();
    QString more = text(page.value("moreComments"));
    for (int pages = 0; pages < 50 && !more.isEmpty(); ++pages) {
        const QUrl next(more);
        const QJsonObject answer =
            data(manager, next.path() + "?" + next.query(), reader, {}, "GET").toObject();
        for (const QJsonValue& c : answer.value("list").toArray()) comments << c.toObject();
        more = text(answer.value("moreComments"));
    }
    return comments;
}

// Whether the list of what a comment is on holds it: a post's thread, an activity's comments, a
// subject's comments (every page of each).
bool listedUnder(QNetworkAccessManager& manager, const QByteArray& reader, const QString& type,
                 const QString& target, const QString& id) {
    QStringList ids;
    if (type == QLatin1String("1")) {
        for (const QJsonObject& c : postThread(manager, reader, target)) ids << text(c.value("idComment"));
    } else if (type == QLatin1String("2")) {
        for (const QJsonObject& c : everyRow(manager, peers::ActivitiesPeer::kComments, reader,
                                             {{"idActivity", target}, {"modeView", "1"}}, "list"))
            ids << text(c.value("idComment"));
    } else {
        QJsonObject page = data(manager, "/sid/subjectService/vid/details", reader, {{"idSubject", target}})
                               .toObject()
                               .value("comment")
                               .toObject();
        for (int pages = 0; pages < 20 && !page.isEmpty(); ++pages) {
            eachObject(page.value("commentList"),
                       [&](const QJsonObject& c) { ids << text(c.value("idComment")); });
            const QUrl next(text(page.value("nextPage")));
            if (next.isEmpty()) break;
            page = data(manager, next.path() + "?" + next.query(), reader, {}).toObject();
        }
    }
    return ids.contains(id);
}

// Every comment a page lists is one the person made: it is in their list of comments, names whose
// post it is on as that list does, and is in the list of what it comments on (a post's thread, an
// activity's comments as its page shows them).
// A schoolmate's page listed five comments on up20001-0, a1 and s1 that no list held, before.
TEST(PersonPageFacts, APagesCommentsAreInTheListsOfWhatTheyComment) {
    NEEDS_TOUR_PEERS();
    int read = 0;
    forEveryPage([&](QNetworkAccessManager& manager, const QByteArray& reader, const Person& person) {
        QStringList wrong;
        const QJsonArray comments =
            personPage(manager, reader, person.code).value("sharedFeedCmtList").toArray();
        QMap<QString, QString> theirs;  // each comment's id, and whose post (activity, subject) it is on
        for (const QJsonObject& row : everyRow(manager, peers::UserCenterPeer::kUserCommentList, reader,
                                               {{"codeUser", person.code}}, "list"))
            theirs.insert(text(row.value("cmtid")), text(row.value("codeUser")));
        for (const QJsonValue& value : comments) {
            const QJsonObject c = value.toObject();
            ++read;
            const QString id = text(c.value("cmtid"));
            const QString where =
                id + " (type " + text(c.value("type")) + " on " + text(c.value("linkId")) + ")";
            if (!theirs.contains(id)) wrong << where + " is not in their list of comments";
            // An entry names whose post it is on (the page draws "评论<them>的帖子"), as their list
            // of comments does; not the page's own person.
            if (text(c.value("codeUser")) != theirs.value(id))
                wrong << where + " names " + text(c.value("codeUser")) +
                             " as the one commented on, their list " + theirs.value(id);
            if (!listedUnder(manager, reader, text(c.value("type")), text(c.value("linkId")), id))
                wrong << where + " is not in the list of what it comments on";
        }
        return wrong;
    });
    EXPECT_GT(read, 0) << "no page listed a comment";
}

// The rows of a page's feed name the person as the page does (name, sex, department, head), a
// circle they joined as one of their circles by its name, a person they made friends with as one
// they follow, a comment on a post as one its thread has and a vote's voters as many as it counts.
// The rows named circles c2 and c4 nobody had, 小红 as everyone's new friend (hers too), comments on
// 小明's posts their threads never had and 小明 and 小红 as voters of votes with none, before.
TEST(PersonPageFacts, APagesRowsNameWhatOtherScreensName) {
    NEEDS_TOUR_PEERS();
    forEveryPage([](QNetworkAccessManager& manager, const QByteArray& reader, const Person& person) {
        QStringList wrong;
        const QJsonObject page = personPage(manager, reader, person.code);
        QMap<QString, QString> circles;
        QString next = kCircles + "/getCreateCircleList4New";
        for (int pages = 0; pages < 20 && !next.isEmpty(); ++pages) {
            const QJsonObject answer = data(manager, next, reader, {{"codeUser", person.code}}).toObject();
            for (const QJsonValue& row : answer.value("list").toArray())
                circles.insert(text(row.toObject().value("idCircle")),
                               text(row.toObject().value("nameCircle")));
            const QUrl url(text(answer.value("nextPage")));
            next = url.isEmpty() ? QString() : url.path() + (url.hasQuery() ? "?" + url.query() : QString());
        }
        QSet<QString> follows;
        for (const QJsonObject& row : everyRow(manager, peers::UserCenterPeer::kAttentionList, reader,
                                               {{"codeUser", person.code}}, "list"))
            follows << text(row.value("codeUser"));
        for (const QJsonObject& row : everyFeedEntry(manager, reader, person.code)) {
            const int type = row.value("feedType").toVariant().toInt();
            const QString where = QString::number(type) + " " + text(row.value("timestamp")) + ": ";
            if (text(row.value("codeUser")) != person.code) continue;
            for (const auto& [rowKey, pageKey] :
                 QList<QPair<const char*, const char*>>{{"nameUser", "nameUser"},
                                                        {"codeSex", "codeSex"},
                                                        {"nameDepartment", "nameDepartment"},
                                                        {"iconUser", "photoUser"},
                                                        {"iconCreator", "photoUser"}})
                if (row.contains(QLatin1String(rowKey)) &&
                    text(row.value(rowKey)) != text(page.value(pageKey)))
                    wrong << where + rowKey + " \"" + text(row.value(rowKey)) + "\", the page's \"" +
                                 text(page.value(pageKey)) + "\"";
            if (type == 101) {
                const QString circle = text(row.value("idCircle"));
                if (!circles.contains(circle))
                    wrong << where + "joined " + circle + ", not among their circles";
                else if (circles.value(circle) != text(row.value("nameCircle")))
                    wrong << where + circle + " named \"" + text(row.value("nameCircle")) +
                                 "\", their list's \"" + circles.value(circle) + "\"";
            }
            if (type == 302) {
                const QList<QJsonObject> thread = postThread(manager, reader, text(row.value("idPost")));
                if (std::none_of(thread.begin(), thread.end(), [&](const QJsonObject& c) {
                        return text(c.value("codeUser")) == person.code;
                    }))
                    wrong << where + "commented on " + text(row.value("idPost")) +
                                 ", whose thread has nothing of theirs";
            }
            if (type == 106 &&
                row.value("joinList").toArray().size() != row.value("joinNum").toVariant().toInt())
                wrong << where + "names " + QString::number(row.value("joinList").toArray().size()) +
                             " voters of " + text(row.value("joinNum"));
            if (type == 104 && !follows.contains(text(row.value("newCodeUser"))))
                wrong << where + "made friends with " + text(row.value("newCodeUser")) +
                             ", whom they do not follow";
        }
        return wrong;
    });
}

#undef NEEDS_TOUR_PEERS

}  // namespace CAMPUS_TEST_FILE
}  // namespace
