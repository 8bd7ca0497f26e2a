// An account registered on the spot is a person of the friends' feed like the demo's own: its
// follows are told (204 to itself, 104 to those who follow it), and a student who follows it is told
// so (204); each row names it as its home (我的家, the one page it has) does: its name, head, sex,
// department and school.
#include "CampusRecordReads.h"
#include "demo/DemoPeople.h"
#include "peers/UserHomePeer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrlQuery>

#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::envelopeOf;
using campus_record_reads::friendsFeedOf;
using campus_record_reads::kHong;
using campus_record_reads::kIndex;
using campus_record_reads::kMing;
using campus_record_reads::text;
using testing_support::tourPeers;

// The follow rows of that kind by person of followed.
QList<QJsonObject> followRows(const QList<QJsonObject>& rows, int type, const QString& person,
                              const QString& followed) {
    QList<QJsonObject> found;
    for (const QJsonObject& row : rows)
        if (row.value("feedType").toInt() == type && text(row.value("codeUser")) == person &&
            text(row.value("newCodeUser")) == followed)
            found.append(row);
    return found;
}

// Where a row names the person it differs from their home: "key \"row's\", the home \"home's\"".
// Each pair is (the row's key, the home's key).
QStringList unlikeTheHome(const QJsonObject& row, const QJsonObject& home,
                          const QList<std::pair<const char*, const char*>>& keys) {
    QStringList wrong;
    for (const auto& [rowKey, homeKey] : keys)
        if (text(row.value(QLatin1String(rowKey))) != text(home.value(QLatin1String(homeKey))))
            wrong << QStringLiteral("%1 \"%2\", the home \"%3\"")
                         .arg(QLatin1String(rowKey), text(row.value(QLatin1String(rowKey))),
                              text(home.value(QLatin1String(homeKey))));
    return wrong;
}

// The row's person (the one who followed) as the client draws them: name, head, department, school.
const QList<std::pair<const char*, const char*>> kSponsor{{"nameUser", "nameUser"},
                                                          {"iconUser", "photoUser"},
                                                          {"codeSex", "codeSex"},
                                                          {"nameDepartment", "nameDepartment"},
                                                          {"nameSchool", "nameSchool"}};
// The new friend as the follow card draws them: name, head (its default by sex), school.
const QList<std::pair<const char*, const char*>> kNewFriend{{"newNameUser", "nameUser"},
                                                            {"newIconUser", "photoUser"},
                                                            {"newCodeSex", "codeSex"},
                                                            {"school", "nameSchool"}};

// Registered by e-mail (its department and sex kept as its home's), named, of a sex saved later in
// 资料编辑 and with a head of its own, the account
// follows someone 推荐关注 offers: its own feed tells it (204). Then each student follows the account:
// their feed tells that (204, the account the new friend) and the account's follow (104). Every row
// names the account as its home does, and so do the friends in common of a row. Before, a student's follow of
// the account was never told, and the account's rows gave the university for the school its home leaves empty
// and no head, sex or department.
TEST(CampusFeedRows, AnAccountRegisteredOnTheSpotIsToldAsItsHomeTellsIt) {
    // On peers of their own: the account made here is not the next test's.
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    peers::HttpTestServer& http = tourPeers()->http;
    const auto ask = [&](const QByteArray& as, const QString& path, const QUrlQuery& fields) {
        return envelopeOf(manager, http, "POST", path, as, fields);
    };
    const QByteArray code = campus_record_reads::registerOnTheSpot(http);
    ASSERT_FALSE(code.isEmpty());
    {
        // What the registration took is its home's: the department of the form, the sex of the
        // completion. Before, both were answered and dropped: sex 0 and no department.
        const QJsonObject registered =
            envelopeOf(manager, http, "GET", kIndex, code, {}).value("data").toObject();
        EXPECT_EQ(text(registered.value("codeSex")), QStringLiteral("1"));
        EXPECT_EQ(text(registered.value("codeDepartment")), QStringLiteral("03"));
        EXPECT_EQ(text(registered.value("nameDepartment")), QStringLiteral("机械工程学院"));
    }
    ASSERT_EQ(ask(code, QStringLiteral("/sid/userCenterService/vid/saveUserInfo"), {{"codeSex", "2"}})
                  .value("state")
                  .toInt(),
              1);
    ASSERT_TRUE(campus_record_reads::chooseHead(manager, http, code));
    const QString followed = peers::demo::foundPersonCode(25);
    ASSERT_EQ(ask(code, QStringLiteral("/sid/friendService/vid/attention"),
                  {{"action", "1"}, {"codeUsers", followed}})
                  .value("state")
                  .toInt(),
              1);
    const QJsonObject home = envelopeOf(manager, http, "GET", kIndex, code, {}).value("data").toObject();
    ASSERT_EQ(text(home.value("nameUser")), QStringLiteral("小新同学"));
    ASSERT_EQ(text(home.value("codeSex")), "2");
    ASSERT_FALSE(text(home.value("photoUser")).isEmpty());

    {
        SCOPED_TRACE("its own 好友动态");
        const QList<QJsonObject> own =
            followRows(friendsFeedOf(manager, tourPeers()->http, code), 204, code, followed);
        ASSERT_EQ(own.size(), 1);
        EXPECT_EQ(unlikeTheHome(own.first(), home, kSponsor), QStringList());
    }
    for (const char* student : {kMing, kHong}) {
        SCOPED_TRACE(student);
        const QJsonObject follow = ask(student, QStringLiteral("/sid/userCenterService/vid/addAttention"),
                                       {{"codeUser", QString::fromLatin1(code)}});
        ASSERT_EQ(follow.value("state").toInt(), 1) << text(follow.value("msg")).toStdString();
        const QList<QJsonObject> rows = friendsFeedOf(manager, tourPeers()->http, student);
        const QList<QJsonObject> theirs = followRows(rows, 204, QString::fromLatin1(student), code);
        ASSERT_EQ(theirs.size(), 1) << "the student's follow of the account";
        EXPECT_EQ(unlikeTheHome(theirs.first(), home, kNewFriend), QStringList());
        const QList<QJsonObject> its = followRows(rows, 104, code, followed);
        ASSERT_EQ(its.size(), 1) << "the account's follow";
        EXPECT_EQ(unlikeTheHome(its.first(), home, kSponsor), QStringList());
    }
    {
        // Both follow the account: the rows of 小明's feed telling of a follow of 小红 name it among
        // their friends in common, as its home does. Before, friends in common were demo people only.
        SCOPED_TRACE("friends in common");
        QList<QJsonObject> rows;
        for (const QJsonObject& row : friendsFeedOf(manager, tourPeers()->http, kMing))
            if (text(row.value("newCodeUser")) == QLatin1String(kHong)) rows.append(row);
        ASSERT_FALSE(rows.isEmpty());
        for (const QJsonObject& row : rows) {
            const QJsonObject common = campus_record_reads::rowWith(
                row.value("sameFriend").toObject().value("list"), "codeUser", QString::fromLatin1(code));
            ASSERT_FALSE(common.isEmpty())
                << "not among the friends in common of " << text(row.value("codeUser")).toStdString();
            EXPECT_EQ(unlikeTheHome(common, home, {{"nameUser", "nameUser"}, {"iconUser", "photoUser"}}),
                      QStringList());
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
