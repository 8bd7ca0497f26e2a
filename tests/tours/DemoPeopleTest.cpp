// The demo people are one record each: every module of the demo peers that names 小红, the
// answering schoolmate or a circle member gives the same name and sex.
#include "demo/DemoAccounts.h"
#include "demo/UserCenterDemo.h"
#include "peers/HttpTestServer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QUrlQuery>

namespace {

using testing_support::tourPeers;

// The "data" of a community answer to the request, asked with a demo student's session.
QJsonValue ask(QNetworkAccessManager& manager, const QByteArray& method, const QString& path,
               const QByteArray& student, const QUrlQuery& fields = {}) {
    QNetworkRequest request(tourPeers()->http.url(path));
    request.setRawHeader("Cookie", "idSession=" + QByteArray(peers::demo::kSessionPrefix) + student);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply* reply = method == "GET"
                               ? manager.get(request)
                               : manager.post(request, fields.toString(QUrl::FullyEncoded).toUtf8());
    EXPECT_TRUE(testing_support::spinUntil([reply] { return reply->isFinished(); }));
    const QJsonObject root = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return root.value("json").toObject().value("data");
}

QJsonObject rowOf(const QJsonArray& rows, const QString& code) {
    for (const QJsonValue& row : rows)
        if (row.toObject().value("codeUser").toVariant().toString() == code) return row.toObject();
    return {};
}

int sexOf(const QJsonObject& o) { return o.value("codeSex").toVariant().toInt(); }

TEST(DemoPeople, EveryModuleGivesAPersonTheSameNameAndSex) {
    if (!tourPeers()) {
        if (HasFailure()) return;  // the peers did not start: failed already
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    struct Person {
        QString code;
        QString name;
        int sex;
    };
    const Person people[] = {
        {"10002", QStringLiteral("小红"), 2},
        {peers::demo::kChatPartner.userCode, QStringLiteral("王子涵"), peers::demo::kChatPartner.sex}};
    const QJsonArray friends =
        ask(manager, "POST", "/sid/imService/vid/chatFriends", "10001").toObject().value("list").toArray();
    // Fans of both students: 小红 follows 小明, the schoolmate follows 小红.
    QJsonArray fans;
    for (const QByteArray student : {"10001", "10002"})
        for (const QJsonValue& row : ask(manager, "POST", "/sid/userCenterService/vid/getFanList", student,
                                         QUrlQuery{{"codeUser", QString::fromLatin1(student)}})
                                         .toObject()
                                         .value("list")
                                         .toArray())
            fans.append(row);
    for (const Person& person : people) {
        SCOPED_TRACE(person.code.toStdString());
        struct Answer {
            const char* where;
            QJsonObject row;
            const char* nameKey;
        };
        const Answer answers[] = {
            {"chat friends", rowOf(friends, person.code), "nameUser"},
            {"fans", rowOf(fans, person.code), "nameUser"},
            {"chat profile",
             ask(manager, "POST", "/sid/findPersonService/vid/userInfo", "10001",
                 QUrlQuery{{"codeUser", person.code}})
                 .toObject(),
             "nameUser"},
            {"user page",
             ask(manager, "POST", "/sid/userDetailService/vid/getUserInfo4New", "10001",
                 QUrlQuery{{"codeUser", person.code}})
                 .toObject(),
             "nameUser"},
        };
        for (const Answer& answer : answers) {
            SCOPED_TRACE(answer.where);
            ASSERT_FALSE(answer.row.isEmpty());
            EXPECT_EQ(answer.row.value(answer.nameKey).toString(), person.name);
            EXPECT_EQ(sexOf(answer.row), person.sex);
        }
    }
    // 小红's own home page.
    EXPECT_EQ(sexOf(ask(manager, "GET", "/sid/userCenterService/vid/index", "10002").toObject()), 2);
}

TEST(DemoPeople, CircleMembersHaveTheirOwnNamesEverywhere) {
    if (!tourPeers()) GTEST_SKIP() << "the chat server (prosody) cannot run here";
    QNetworkAccessManager manager;
    const QJsonArray members = ask(manager, "POST", "/sid/circleService/vid/hostelCircleMemberList", "10001",
                                   QUrlQuery{{"idCircle", "31"}})
                                   .toObject()
                                   .value("list")
                                   .toArray();
    QSet<QString> names;
    for (const int member : {1, 3, 5}) {
        const QString code = peers::circleMemberCode(member);
        SCOPED_TRACE(code.toStdString());
        const QJsonObject row = rowOf(members, code);
        ASSERT_FALSE(row.isEmpty());
        const QString name = row.value("nameUser").toString();
        EXPECT_FALSE(name.startsWith(QStringLiteral("同学"))) << name.toStdString();
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
        // A post of theirs in the circle names its writer the same.
        const QJsonObject post = ask(manager, "POST", "/sid/postService/vid/postInfo", "10001",
                                     QUrlQuery{{"idPost", QStringLiteral("31-new-%1").arg(member)}})
                                     .toObject();
        EXPECT_EQ(post.value("codeCreator").toString(), code);
        EXPECT_EQ(post.value("nameCreator").toString(), name);
        EXPECT_EQ(sexOf(post), sexOf(row));
    }
    // No schoolmate of the user centre shares a circle member's name.
    for (int schoolmate = 0; schoolmate < peers::kKnownSchoolmates; ++schoolmate)
        EXPECT_FALSE(names.contains(peers::knownSchoolmateName(schoolmate)));
}

}  // namespace
