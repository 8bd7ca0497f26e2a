// An account registered on the spot is one person to everyone: the other students open its page and
// its details, greet it and see it in their lists of follows and fans, each telling it as its home
// (我的家) does, before and after it changes its sex in 资料编辑 and after a restart of the peers.
#include "CampusRecordReads.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/UserCenterPeer.h"
#include "peers/UserHomePeer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrlQuery>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::envelopeOf;
using campus_record_reads::kHong;
using campus_record_reads::kIndex;
using campus_record_reads::kMing;
using campus_record_reads::StateFilePeers;
using campus_record_reads::text;

// (what a screen's answer calls a fact, what the home calls it)
using Keys = QList<std::pair<const char*, const char*>>;
// A person's page and details: name, sex, department, head and school.
const Keys kPage{{"nameUser", "nameUser"},
                 {"codeSex", "codeSex"},
                 {"nameDepartment", "nameDepartment"},
                 {"photoUser", "photoUser"},
                 {"nameSchool", "nameSchool"}};
// A row of a list of people: name, sex, department and head.
const Keys kRow{{"nameUser", "nameUser"},
                {"codeSex", "codeSex"},
                {"nameDepartment", "nameDepartment"},
                {"iconUser", "photoUser"}};

// Where an answer tells the account unlike its home: "where: key \"answer's\", the home \"home's\"".
QStringList unlikeTheHome(const QString& where, const QJsonObject& told, const QJsonObject& home,
                          const Keys& keys) {
    QStringList wrong;
    for (const auto& [key, homeKey] : keys)
        if (text(told.value(QLatin1String(key))) != text(home.value(QLatin1String(homeKey))))
            wrong << QStringLiteral("%1: %2 \"%3\", the home \"%4\"")
                         .arg(where, QLatin1String(key), text(told.value(QLatin1String(key))),
                              text(home.value(QLatin1String(homeKey))));
    return wrong;
}

// Every screen of the other students that tells the account, against its home: the page and the
// details as each student reads them, 小红's list of follows (she follows it) and 小明's list of fans
// (it follows him).
QStringList everyoneAgainstTheHome(QNetworkAccessManager& manager, peers::HttpTestServer& http,
                                   const QByteArray& code) {
    const QJsonObject home = envelopeOf(manager, http, "GET", kIndex, code, {}).value("data").toObject();
    QStringList wrong;
    if (text(home.value("nameUser")).isEmpty()) return {"its home tells no name"};
    for (const char* reader : {kMing, kHong}) {
        for (const char* path : {peers::PeopleDetailPeer::kUserInfo, peers::PeopleDetailPeer::kUserDetail}) {
            const QString where =
                QStringLiteral("%1 for %2")
                    .arg(QString::fromLatin1(path).split(u'/').last(), QLatin1String(reader));
            const QJsonObject answer = envelopeOf(manager, http, "POST", QString::fromLatin1(path), reader,
                                                  {{"codeUser", QString::fromLatin1(code)}});
            if (answer.value("state").toInt() != 1) {
                wrong << where + ": refused \"" + text(answer.value("msg")) + "\"";
                continue;
            }
            wrong << unlikeTheHome(where, answer.value("data").toObject(), home, kPage);
        }
    }
    const QList<std::tuple<const char*, const char*, QString>> lists{
        {kHong, peers::UserCenterPeer::kMyAttentionList, QStringLiteral("小红's follows")},
        {kMing, peers::UserCenterPeer::kFanList, QStringLiteral("小明's fans")}};
    for (const auto& [reader, path, where] : lists) {
        const QJsonObject list = envelopeOf(manager, http, "POST", QString::fromLatin1(path), reader,
                                            {{"codeUser", QString::fromLatin1(reader)}, {"timestamp", "0"}})
                                     .value("data")
                                     .toObject();
        const QJsonObject row =
            campus_record_reads::rowWith(list.value("list"), "codeUser", QString::fromLatin1(code));
        if (row.isEmpty())
            wrong << where + ": not listed";
        else
            wrong << unlikeTheHome(where, row, home, kRow);
    }
    return wrong;
}

// Registered by e-mail with a department, completed with a sex, given a head; 小红 follows it and it
// follows 小明; 小明 greets it. Then it is a woman in 资料编辑. Then the peers start again from their
// file. Before, its page and details refused every other student ("用户不存在"), and the rows of it
// gave the copy the user centre made at its registration (a man of 计算机学院, no head).
TEST(CampusPeople, AnAccountRegisteredOnTheSpotIsOnePersonToEveryone) {
    StateFilePeers peersOnFile("registered-person", StateFilePeers::Chat::Running);
    QNetworkAccessManager manager;
    QByteArray code;
    peersOnFile.run([&](peers::HttpTestServer& http) {
        const auto ask = [&](const QByteArray& as, const QString& path, const QUrlQuery& fields) {
            return envelopeOf(manager, http, "POST", path, as, fields);
        };
        code = campus_record_reads::registerOnTheSpot(http);
        ASSERT_FALSE(code.isEmpty());
        ASSERT_TRUE(campus_record_reads::chooseHead(manager, http, code));
        ASSERT_EQ(ask(kHong, QString::fromLatin1(peers::UserCenterPeer::kAddAttention),
                      {{"codeUser", QString::fromLatin1(code)}})
                      .value("state")
                      .toInt(),
                  1);
        ASSERT_EQ(ask(code, QString::fromLatin1(peers::UserCenterPeer::kAddAttention),
                      {{"codeUser", QString::fromLatin1(kMing)}})
                      .value("state")
                      .toInt(),
                  1);
        const QJsonObject hello = ask(kMing, QString::fromLatin1(peers::PeopleDetailPeer::kSayHello),
                                      {{"codeUser", QString::fromLatin1(code)}});
        EXPECT_EQ(hello.value("state").toInt(), 1) << text(hello.value("msg")).toStdString();
        {
            SCOPED_TRACE("registered: a man of 机械工程学院 with a head of his own");
            const QJsonObject home =
                envelopeOf(manager, http, "GET", kIndex, code, {}).value("data").toObject();
            EXPECT_EQ(text(home.value("codeSex")), QStringLiteral("1"));
            EXPECT_EQ(text(home.value("nameDepartment")), QStringLiteral("机械工程学院"));
            EXPECT_FALSE(text(home.value("photoUser")).isEmpty());
            EXPECT_EQ(everyoneAgainstTheHome(manager, http, code), QStringList());
        }
        ASSERT_EQ(ask(code, QString::fromLatin1(peers::UserCenterPeer::kSaveUserInfo), {{"codeSex", "2"}})
                      .value("state")
                      .toInt(),
                  1);
        {
            SCOPED_TRACE("a woman in 资料编辑");
            EXPECT_EQ(text(envelopeOf(manager, http, "GET", kIndex, code, {})
                               .value("data")
                               .toObject()
                               .value("codeSex")),
                      QStringLiteral("2"));
            EXPECT_EQ(everyoneAgainstTheHome(manager, http, code), QStringList());
        }
    });
    if (HasFatalFailure()) return;
    peersOnFile.run([&](peers::HttpTestServer& http) {
        SCOPED_TRACE("after a restart of the peers");
        EXPECT_EQ(
            text(
                envelopeOf(manager, http, "GET", kIndex, code, {}).value("data").toObject().value("codeSex")),
            QStringLiteral("2"));
        EXPECT_EQ(everyoneAgainstTheHome(manager, http, code), QStringList());
        // 小明's greeting was said.
        const QJsonObject again =
            envelopeOf(manager, http, "POST", QString::fromLatin1(peers::PeopleDetailPeer::kSayHello), kMing,
                       {{"codeUser", QString::fromLatin1(code)}});
        EXPECT_EQ(text(again.value("msg")), QStringLiteral("你已经打过招呼了"));
    });
}

// An account is complete (我的家 asks nothing of it) once it has the nickname, the sex and the head
// the completion after a registration saves, and stays so after a restart. Before, only the first
// demo student was ever complete, and the completion's head ("fileId") was dropped.
TEST(CampusPeople, AnAccountIsCompleteOnceItsCompletionSavedNameSexAndHead) {
    StateFilePeers peersOnFile("completed-person");
    QNetworkAccessManager manager;
    QByteArray code;
    const auto home = [&](peers::HttpTestServer& http) {
        return envelopeOf(manager, http, "GET", kIndex, code, {}).value("data").toObject();
    };
    peersOnFile.run([&](peers::HttpTestServer& http) {
        const QJsonObject made = envelopeOf(
            manager, http, "POST", QStringLiteral("/sid/registerTokenService/vid/snsUserRegister"), {},
            {{"mail", "complete@example.edu"}, {"password", "done12345"}, {"codeDepartment", "02"}});
        code = text(made.value("data").toObject().value("codeUser")).toLatin1();
        ASSERT_FALSE(code.isEmpty()) << text(made.value("msg")).toStdString();
        EXPECT_EQ(text(home(http).value("flagFinish")), QStringLiteral("0")) << "nothing completed yet";
        const QString head = campus_record_reads::uploadPicture(
            manager, http, code, QString::fromLatin1(peers::UserHomePeer::kPhotoUpload));
        ASSERT_FALSE(head.isEmpty());
        const QJsonObject completed =
            envelopeOf(manager, http, "POST", QStringLiteral("/sid/registerTokenService/vid/saveUserInfo"),
                       code, {{"nameUser", QStringLiteral("完整同学")}, {"fileId", head}, {"codeSex", "2"}});
        ASSERT_EQ(completed.value("state").toInt(), 1) << text(completed.value("msg")).toStdString();
        const QJsonObject after = home(http);
        EXPECT_EQ(text(after.value("flagFinish")), QStringLiteral("1"));
        EXPECT_FALSE(text(after.value("photoUser")).isEmpty()) << "the completion's head is not its head";
    });
    if (HasFatalFailure()) return;
    peersOnFile.run([&](peers::HttpTestServer& http) {
        SCOPED_TRACE("after a restart of the peers");
        EXPECT_EQ(text(home(http).value("flagFinish")), QStringLiteral("1"));
    });
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
