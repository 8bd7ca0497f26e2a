// The circles students make and edit on the demo peers: what the forms may send and who may edit
// (a refusal changes nothing), and a circle made, its icon and its members after a restart of the
// peers with a state file.
#include "CampusRecordReads.h"

#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "peers/HttpTestServer.h"
#include "peers/ProsodyServer.h"
#include "peers/ThriftTestServer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <functional>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;

const QString kCircle = QStringLiteral("/sid/circleService/vid");
const QString kMyCircles = kCircle + "/newIndex/";

QByteArray sessionCookie(const QByteArray& student) {
    return "idSession=" + QByteArray(peers::demo::kSessionPrefix) + student;
}

// The community envelope of a form POST to server with a demo student's session.
QJsonObject envelopeOf(QNetworkAccessManager& manager, peers::HttpTestServer& server, const QString& path,
                       const QByteArray& student, const QUrlQuery& fields = {}) {
    QNetworkRequest request(server.url(path));
    request.setRawHeader("Cookie", sessionCookie(student));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply* reply = manager.post(request, fields.toString(QUrl::FullyEncoded).toUtf8());
    EXPECT_TRUE(testing_support::spinUntil([reply] { return reply->isFinished(); }));
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return QJsonDocument::fromJson(body).object().value("json").toObject();
}

// What the circle tab says of a student's making circles: how many they may still make ("num") and
// the limit ("desc").
QJsonObject makingFor(QNetworkAccessManager& manager, peers::HttpTestServer& server,
                      const QByteArray& student) {
    QNetworkRequest request(server.url(kCircle + "/getNumCircleForCreate"));
    request.setRawHeader("Cookie", sessionCookie(student));
    QNetworkReply* reply = manager.get(request);
    EXPECT_TRUE(testing_support::spinUntil([reply] { return reply->isFinished(); }));
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return QJsonDocument::fromJson(body).object().value("json").toObject().value("data").toObject();
}

// What the forms check is checked again, and only the owner edits: each refusal says why and
// changes nothing; a student makes two circles at most, and the tab's description of the limit and
// the refusal of a third say two (both said three before, while the rule allowed two).
TEST(CampusRecord, ACircleIsMadeAndEditedOnlyAsItsFormAndItsOwnerMay) {
    // On peers of its own from the seeds: her two circles are not the tours' after it.
    testing_support::TourPeersSetAside aside;
    peers::HttpTestServer* http =
        testing_support::tourPeers() ? &testing_support::tourPeers()->http : nullptr;
    if (!http) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const QString create = kCircle + "/postCreateCircle";
    const QString edit = kCircle + "/postEditCircle";
    const QString limit = QStringLiteral("每位同学最多创建两个圈子");
    const QJsonObject before = makingFor(manager, *http, kHong);
    EXPECT_EQ(before.value("num").toInt(), 2);
    EXPECT_EQ(before.value("desc").toString(), limit);
    // 小红 makes the two circles she may.
    for (const char* name : {"晨读会", "夜跑团"})
        ASSERT_EQ(envelopeOf(manager, *http, create, kHong, {{"nameCircle", name}}).value("state").toInt(),
                  1);
    struct Case {
        const char* what;
        const char* student;
        QString path;
        QUrlQuery fields;
        const char* refusal;
    };
    const QString tooLong(11, QChar(0x4e00));
    const Case cases[] = {
        {"no name", kMing, create, {{"nameCircle", "  "}}, "请填写圈子名称"},
        {"a name past 20", kMing, create, {{"nameCircle", tooLong}}, "圈子名称过长"},
        {"an introduction past 140",
         kMing,
         create,
         {{"nameCircle", "书法社"}, {"descCircle", QString(141, 'x')}},
         "圈子介绍内容过长哦"},
        {"a third circle of hers", kHong, create, {{"nameCircle", "第三个圈子"}}, "每位同学最多创建两个圈子"},
        {"an edit by a member", kHong, edit, {{"idCircle", "31"}, {"nameCircle", "改名的圈子"}}, "没有权限"},
        {"an edit by a vice-owner",
         kMing,
         edit,
         {{"idCircle", "32"}, {"nameCircle", "改名的圈子"}},
         "没有权限"},
        {"an edit of no circle",
         kMing,
         edit,
         {{"idCircle", "999"}, {"nameCircle", "改名的圈子"}},
         "该圈子不存在"},
        {"an edit without a name", kMing, edit, {{"idCircle", "31"}, {"nameCircle", ""}}, "请填写圈子名称"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonObject reply = envelopeOf(manager, *http, c.path, c.student, c.fields);
        EXPECT_EQ(reply.value("state").toInt(), 0);
        EXPECT_EQ(reply.value("msg").toString(), QString::fromUtf8(c.refusal));
    }
    // Nothing changed: 棋艺社 and 摄影协会 keep their names, no refused circle is found, and she may
    // make no more.
    for (const auto& [id, name] : {std::pair{"31", "棋艺社"}, std::pair{"32", "摄影协会"}})
        EXPECT_EQ(text(envelopeOf(manager, *http, kCircle + "/getCircleInfo4New", kMing, {{"idCircle", id}})
                           .value("data")
                           .toObject()
                           .value("circle")
                           .toObject()
                           .value("nameCircle")),
                  QString::fromUtf8(name));
    for (const QString& name :
         {QStringLiteral("书法社"), QStringLiteral("第三个圈子"), QStringLiteral("改名的圈子")})
        EXPECT_TRUE(rowWith(envelopeOf(manager, *http, kCircle + "/getSearchCircleList", kHong,
                                       {{"nameCircle", name}})
                                .value("data"),
                            "nameCircle", name)
                        .isEmpty())
            << name.toStdString();
    const QJsonObject after = makingFor(manager, *http, kHong);
    EXPECT_EQ(after.value("num").toInt(), 0);
    EXPECT_EQ(after.value("desc").toString(), limit);
}

// A circle made, given an uploaded icon and joined is there after the peers start again from
// their state file: in both students' 我的圈子 with its new face, its icon served as it was
// uploaded; a circle made after the restart is a new one.
TEST(CampusRecord, ACircleMadeOutlivesARestartOfThePeers) {
    StateFilePeers peersOnFile("campus-circles");
    QNetworkAccessManager manager;
    const QString service = kCircle;
    const QByteArray png = pngOf(QColor("#c04020"));
    const auto circleNamed = [&](peers::HttpTestServer& http, const char* student, const QString& name) {
        return rowWith(envelopeOf(manager, http, kMyCircles, student, {}).value("data"), "nameCircle", name);
    };
    QString made;
    peersOnFile.run([&](peers::HttpTestServer& http) {
        const auto asks = [&](const char* student, const QString& path, const QUrlQuery& fields) {
            return envelopeOf(manager, http, path, student, fields).value("state").toInt();
        };
        EXPECT_EQ(asks(kMing, service + "/postCreateCircle",
                       {{"nameCircle", "夜跑团"}, {"descCircle", "晚上一起跑"}, {"rangeCircle", "1"}}),
                  1);
        made = text(circleNamed(http, kMing, QStringLiteral("夜跑团")).value("idCircle"));
        ASSERT_FALSE(made.isEmpty());
        const QString icon = uploadCircleIcon(manager, http, kMing, png);
        EXPECT_EQ(asks(kMing, service + "/postEditCircle",
                       {{"idCircle", made},
                        {"nameCircle", "夜跑俱乐部"},
                        {"idImage", icon},
                        {"descCircle", "每晚九点"},
                        {"rangeCircle", "1"}}),
                  1);
        EXPECT_EQ(asks(kHong, service + "/postJoinCircle", {{"action", "join"}, {"idCircle", made}}), 1);
    });
    peersOnFile.run([&](peers::HttpTestServer& http) {
        const QJsonObject his = circleNamed(http, kMing, QStringLiteral("夜跑俱乐部"));
        EXPECT_EQ(text(his.value("idCircle")), made);
        EXPECT_EQ(text(his.value("typeCircle")), "1");
        EXPECT_EQ(text(his.value("numMember")), "2");
        EXPECT_EQ(text(his.value("descCircle")), QStringLiteral("每晚九点"));
        EXPECT_EQ(bytesAt(manager, text(his.value("imageCircle"))), png)
            << "the icon is not served as uploaded";
        EXPECT_EQ(text(circleNamed(http, kHong, QStringLiteral("夜跑俱乐部")).value("typeCircle")), "2");
        EXPECT_EQ(envelopeOf(manager, http, service + "/postCreateCircle", kHong, {{"nameCircle", "晨读会"}})
                      .value("state")
                      .toInt(),
                  1);
        const QString next = text(circleNamed(http, kHong, QStringLiteral("晨读会")).value("idCircle"));
        EXPECT_FALSE(next.isEmpty());
        EXPECT_NE(next, made);
    });
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
