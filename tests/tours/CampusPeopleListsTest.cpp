// The people lists read the campus record as it is when they are asked: a fact one demo student
// saves is what every list that selects by it reads as the other student, and still after the
// peers start again from their state file (where the fact is kept there). Failed before: the
// search found 小红 only by the name she had at the start, 老乡 read the seeded home towns for
// everyone but the caller and coded 苏州市 320500 where the client's district list says 320200, 附近
// gave the same people from Nanjing and from Sydney, online state was seeded, the friends in common
// were seeded, and the level stood still while the points grew. A batch order left what it ordered
// in the cart.
#include "CampusRecordReads.h"
#include "TakeawayPlatform.h"

#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include "demo/CampusRecord.h"
#include "demo/ChatDemo.h"
#include "demo/DemoAccounts.h"
#include "demo/PeoplePresence.h"
#include "peers/ChatRelayBot.h"
#include "peers/PeopleDetailPeer.h"
#include "peers/PeopleFindPeer.h"
#include "peers/ProsodyServer.h"
#include "peers/UserCenterPeer.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSet>

#include <functional>
#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;
using peers::PeopleFindPeer;
using takeaway_platform::Platform;
using takeaway_platform::platformSession;

// Nanjing's campus and Sydney.
const QUrlQuery kAtCampus{{"latitude", "32.058400"}, {"longitude", "118.796470"}};
const QUrlQuery kInSydney{{"latitude", "-33.868800"}, {"longitude", "151.209300"}};

// One student's view of the running peers.
struct Peers {
    QNetworkAccessManager& manager;
    peers::HttpTestServer& http;

    QJsonObject ask(const char* student, const QString& path, const QUrlQuery& fields = {}) const {
        const QJsonObject answer = envelopeOf(manager, http, "POST", path, student, fields);
        EXPECT_EQ(answer.value("state").toInt(), 1)
            << path.toStdString() << " as " << student << ": " << text(answer.value("msg")).toStdString();
        return answer.value("data").toObject();
    }
    // Every row of a paged people list (its "more" pages too), by code.
    QMap<QString, QJsonObject> rows(const char* student, QString path, const QUrlQuery& fields = {}) const {
        QMap<QString, QJsonObject> all;
        for (int page = 1; page <= 20 && !path.isEmpty(); ++page) {
            const QJsonObject data = ask(student, path, fields);
            for (const QJsonValue& row : data.value("list").toArray())
                all.insert(text(row.toObject().value("codeUser")), row.toObject());
            path = text(data.value("more"));  // the next page's path and query
        }
        return all;
    }
    // The codes of a circle's members online, every page.
    QSet<QString> onlineMembers(const char* student, const QString& circle) const {
        QSet<QString> codes;
        QString path = kCircles + "/hostelCircleOnlineMemberList";
        for (int page = 0; page < 10 && !path.isEmpty(); ++page) {
            const QJsonObject data = ask(student, path, {{"idCircle", circle}});
            for (const QJsonValue& row : data.value("list").toArray())
                codes.insert(text(row.toObject().value("codeUser")));
            path = text(data.value("nextPage"));
        }
        return codes;
    }
    // Everybody 随机在线 shows in as many batches as it takes to go round.
    QSet<QString> randomOnline(const char* student) const {
        QSet<QString> codes;
        for (int batch = 0; batch < 20; ++batch)
            for (const QJsonValue& row : ask(student, PeopleFindPeer::kRandomOnline).value("list").toArray())
                codes.insert(text(row.toObject().value("codeUser")));
        return codes;
    }
    QJsonObject page(const char* reader, const char* of) const {
        return ask(reader, peers::PeopleDetailPeer::kUserInfo, {{"codeUser", of}});
    }
    QJsonObject home(const char* student) const {
        const QJsonObject answer =
            envelopeOf(manager, http, "GET", QStringLiteral("/sid/userCenterService/vid/index"), student, {});
        return answer.value("data").toObject();
    }
};

// One fact: what a student does, and what the other student's lists must read then ("" when they
// do; else what they read).
struct Fact {
    const char* what;
    std::function<void(const Peers&)> save;
    std::function<QStringList(const Peers&)> read;
    bool kept = true;        // in the state file: read again after the restart
    bool doneAgain = false;  // not kept (who is online): done again after the restart, then read
};

QStringList expectIn(const QMap<QString, QJsonObject>& rows, const QString& code, const QString& where) {
    return rows.contains(code) ? QStringList() : QStringList{where + " lacks " + code};
}
QStringList expectNotIn(const QMap<QString, QJsonObject>& rows, const QString& code, const QString& where) {
    return rows.contains(code) ? QStringList{where + " has " + code} : QStringList();
}

// His friends in common with her before her follow, read once and compared after the restart too.
int& commonBefore() {
    static int common = 0;
    return common;
}

QList<Fact> facts() {
    using UC = peers::UserCenterPeer;
    return {
        {"小红's new nickname and department, in 找朋友's search",
         [](const Peers& p) {
             p.ask(kHong, UC::kSaveUserInfo, {{"nameUser", "红红同学"}, {"codeDepartment", "06"}});
         },
         [](const Peers& p) {
             return expectIn(p.rows(kMing, PeopleFindPeer::kFindPerson, {{"key", "红红"}}), kHong,
                             "the search for 红红") +
                    expectIn(p.rows(kMing, PeopleFindPeer::kFindPerson, {{"key", "艺术学院"}}), kHong,
                             "the search for 艺术学院") +
                    expectNotIn(p.rows(kMing, PeopleFindPeer::kFindPerson, {{"key", "小红"}}), kHong,
                                "the search for 小红");
         }},
        {"小红's home town 南京市, in both students' 老乡",
         [](const Peers& p) {
             p.ask(kHong, UC::kSaveUserInfo, {{"districtCode", "320100"}});
         },
         [](const Peers& p) {
             const auto his = p.rows(kMing, PeopleFindPeer::kTownsman);
             QStringList wrong = expectIn(his, kHong, "his 老乡") +
                                 expectIn(p.rows(kHong, PeopleFindPeer::kTownsman), kMing, "her 老乡");
             if (text(his.value(kHong).value("nameDistrict")) != QStringLiteral("南京市"))
                 wrong << "his 老乡 names her town \"" + text(his.value(kHong).value("nameDistrict")) + "\"";
             return wrong;
         },
         false},
        {"小明's home town 苏州市 (the client's 320200), in 老乡",
         [](const Peers& p) {
             p.ask(kMing, UC::kSaveUserInfo, {{"districtCode", "320200"}});
         },
         [](const Peers& p) {
             const auto his = p.rows(kMing, PeopleFindPeer::kTownsman);
             QStringList wrong = expectNotIn(p.rows(kHong, PeopleFindPeer::kTownsman), kMing, "her 老乡");
             // The demo's people of 苏州市 are his fellow townsmen, each named so.
             if (!his.contains(QStringLiteral("40002"))) wrong << "his 老乡 lacks 40002 of 苏州市";
             for (auto it = his.begin(); it != his.end(); ++it)
                 if (text(it.value().value("nameDistrict")) != QStringLiteral("苏州市"))
                     wrong << "his 老乡 has " + it.key() + " of " + text(it.value().value("nameDistrict"));
             return wrong;
         }},
        {"where 小明 says he is, in 附近",
         [](const Peers& p) { p.ask(kMing, PeopleFindPeer::kNearby, kAtCampus); },
         [](const Peers& p) {
             const auto atCampus = p.rows(kHong, PeopleFindPeer::kNearby, kAtCampus);
             const auto inSydney = p.rows(kHong, PeopleFindPeer::kNearby, kInSydney);
             QStringList wrong = expectIn(atCampus, kMing, "附近 at the campus") +
                                 expectIn(atCampus, QStringLiteral("40001"), "附近 at the campus") +
                                 expectNotIn(inSydney, kMing, "附近 in Sydney") +
                                 expectNotIn(inSydney, QStringLiteral("40001"), "附近 in Sydney");
             if (text(atCampus.value("40001").value("distance")) != QStringLiteral("80米"))
                 wrong << "40001 is " + text(atCampus.value("40001").value("distance")) + " from the campus";
             return wrong;
         }},
        {"小红 online (her client asks), on her page, in 随机在线 and 棋艺社's members online",
         [](const Peers& p) { p.ask(kHong, QStringLiteral("/sid/imService/vid/chatFriends")); },
         [](const Peers& p) {
             QStringList wrong;
             if (p.page(kMing, kHong).value("isOnline").toInt() != 1) wrong << "her page says offline";
             if (!p.randomOnline(kMing).contains(kHong)) wrong << "随机在线 lacks her";
             if (!p.onlineMembers(kMing, QStringLiteral("31")).contains(kHong))
                 wrong << "棋艺社's members online lack her";
             return wrong;
         },
         false, true},
        // The friends in common before her follow (none: she is not listed), one more after.
        {"小红 follows one whom 小明 follows, in his 可能认识",
         [](const Peers& p) {
             commonBefore() =
                 p.rows(kMing, PeopleFindPeer::kMaybeKnow).value(kHong).value("sameFriend").toInt();
             p.ask(kHong, UC::kAddAttention, {{"codeUser", "20011"}});
         },
         [](const Peers& p) {
             const auto his = p.rows(kMing, PeopleFindPeer::kMaybeKnow);
             QStringList wrong = expectIn(his, kHong, "his 可能认识");
             if (his.value(kHong).value("sameFriend").toInt() != commonBefore() + 1)
                 wrong << "his 可能认识 counts " + text(his.value(kHong).value("sameFriend")) +
                              " in common, before her follow " + QString::number(commonBefore());
             return wrong;
         }},
        {"小红's points, in her level on her home and her page",
         [](const Peers& p) {
             // Points of days gone by, enough for the next level.
             peers::demo::campusRecord().scoreDailyLogin(kHong, QStringLiteral("2020-01-01"), 45);
             (void)p;
         },
         [](const Peers& p) {
             const QJsonObject home = p.home(kHong);
             QStringList wrong;
             const int points = home.value("point").toInt();
             if (points != 105 || text(home.value("grade")) != QStringLiteral("3") ||
                 home.value("nextPoint").toInt() != 200)
                 wrong << "her home: " + QString::number(points) + " points, level " +
                              text(home.value("grade")) + ", next " + text(home.value("nextPoint"));
             if (text(p.page(kMing, kHong).value("grade")) != QStringLiteral("3"))
                 wrong << "her page: level " + text(p.page(kMing, kHong).value("grade"));
             return wrong;
         }},
    };
}

TEST(CampusPeopleLists, EachListReadsTheFactAStudentSavedAsTheOtherAlsoAfterARestart) {
    StateFilePeers peersOnFile("campus-people-lists");
    QNetworkAccessManager manager;
    peersOnFile.run([&](peers::HttpTestServer& http) {
        const Peers p{manager, http};
        // Before: 小红 has 60 points, level 2 (the next at 100).
        const QJsonObject home = p.home(kHong);
        EXPECT_EQ(home.value("point").toInt(), 60);
        EXPECT_EQ(text(home.value("grade")), QStringLiteral("2"));
        for (const Fact& fact : facts()) {
            SCOPED_TRACE(fact.what);
            fact.save(p);
            const QStringList wrong = fact.read(p);
            EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
        }
        // Her client quiet for as long as the presence waits: offline, and since when, in minutes as
        // the application tells an age under the hour.
        peers::demo::peoplePresence().setClock(
            [] { return QDateTime::currentMSecsSinceEpoch() + peers::demo::PeoplePresence::kOnlineForMs; });
        EXPECT_EQ(p.page(kMing, kHong).value("isOnline").toInt(), 0);
        EXPECT_EQ(text(p.page(kMing, kHong).value("onlineTimeStr")), QStringLiteral("10分钟前在线"));
        peers::demo::peoplePresence().setClock({});
    });
    peersOnFile.run([&](peers::HttpTestServer& http) {
        SCOPED_TRACE("after the restart");
        const Peers p{manager, http};
        for (const Fact& fact : facts()) {
            if (!fact.kept && !fact.doneAgain) continue;
            SCOPED_TRACE(fact.what);
            if (fact.doneAgain) fact.save(p);
            const QStringList wrong = fact.read(p);
            EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
        }
    });
}

// A batch order from the cart ("购买成功") takes what it ordered out of the cart: the goods of the
// order leave it, the pieces beyond the order stay, the rest of the cart is untouched; the same
// after a restart.
TEST(CampusPeopleLists, ABatchOrderTakesWhatItOrderedOutOfTheCart) {
    StateFilePeers peersOnFile("campus-cart-ordered");
    using takeaway_platform::Takeaway;
    const auto lines = [](const QJsonObject& cart) {
        QMap<QString, int> quantities;
        for (const QJsonValue& line : cart.value("data").toObject().value("lines").toArray())
            quantities[text(line.toObject().value("productId"))] +=
                text(line.toObject().value("quantity")).toInt();
        return quantities;
    };
    QMap<QString, int> before;
    peersOnFile.run([&](peers::HttpTestServer&, peers::ThriftTestServer& thrift) {
        const Platform hers{thrift, platformSession(thrift, kHong)};
        before = lines(Takeaway::cart()(hers));
        for (const auto& [goods, pieces] : {std::pair{3004, 3}, std::pair{3006, 1}})
            ASSERT_EQ(Takeaway::addItem(goods, pieces)(hers).value("state").toInt(), 1);
        Takeaway takeaway;
        ASSERT_EQ(takeaway.submitLines(2002, {{3004, 2}, {3006, 1}}, "小红")(hers).value("state").toInt(), 1);
        const QMap<QString, int> after = lines(Takeaway::cart()(hers));
        // What the cart held and was given, less what was ordered: one milk tea of the three stays.
        QMap<QString, int> expected = before;
        expected["3004"] += 3 - 2;
        expected["3006"] += 1 - 1;
        for (const QString& goods : expected.keys())
            if (expected.value(goods) == 0) expected.remove(goods);
        EXPECT_EQ(after, expected);
        before = expected;
    });
    peersOnFile.run([&](peers::HttpTestServer&, peers::ThriftTestServer& thrift) {
        const Platform hers{thrift, platformSession(thrift, kHong)};
        EXPECT_EQ(lines(Takeaway::cart()(hers)), before) << "after the restart";
    });
}

// The system cards the relay "100" sent each student, as the chat server kept them (its file of
// messages outlives a restart of the peers, as the run command's chat folder does).
int cardsTo(const QString& student) {
    QFile log(tourPeers()->chat.messageLogPath());
    if (!log.open(QIODevice::ReadOnly)) return 0;
    int cards = 0;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value("from").toString() == QLatin1String("100") && o.value("to").toString() == student)
            ++cards;
    }
    return cards;
}

// Waits until the relay "100" of the running peers is logged in and has done what its login does
// (the cards go out as it logs in): a note of its own reaches the chat server's file after them.
bool relayDone() {
    const QString probe = QStringLiteral("probe-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    if (!testing_support::spinUntil(
            [&] {
                return peers::demo::sendChatFrom("100", "102", {{"type", "0"}, {"message", probe}});
            },
            20000))
        return false;
    return testing_support::spinUntil(
        [&] {
            QFile log(tourPeers()->chat.messageLogPath());
            return log.open(QIODevice::ReadOnly) && log.readAll().contains(probe.toUtf8());
        },
        20000);
}

// Each system card goes to each student once: twelve the first start, none more at the next two
// starts on the same state file and chat folder. Failed before: every start sent twelve more (36
// after two restarts).
TEST(CampusPeopleLists, TheSystemCardsGoToEachStudentOnceAcrossRestarts) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        if (start > 0) ASSERT_TRUE(testing_support::restartTourPeers());
        ASSERT_TRUE(relayDone()) << "the relay did not log in";
        for (const char* student : {kMing, kHong})
            EXPECT_EQ(cardsTo(QString::fromLatin1(student)), 12) << student;
    }
}

// 小红 chatting from her phone, her client asking nothing else of the peers, is online for 小明: on
// her page and in 随机在线, from the moment her client is connected. Failed before: her page said what
// the demo seeded.
TEST(CampusPeopleLists, AStudentChattingIsOnlineForTheOther) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const Peers p{manager, tourPeers()->http};
    peers::ProsodyServer& chat = tourPeers()->chat;
    peers::ChatRelayBot hers(QStringLiteral("10002"), QString::fromLatin1(peers::demo::kStudents[1].chatKey),
                             chat.host());
    hers.setCaCertificates({chat.caCertificatePath()});
    hers.start(chat.clientPort());
    ASSERT_TRUE(testing_support::spinUntil([&] { return hers.isOnline(); }, 20000));
    EXPECT_TRUE(testing_support::spinUntil(
        [&] { return p.page(kMing, kHong).value("isOnline").toInt() == 1; }, 20000))
        << "not online while connected";
    hers.send(QStringLiteral("10001"), {{"type", "1"}, {"message", QStringLiteral("在吗？")}});
    // Her message taken by the chat server and read by the peers.
    EXPECT_TRUE(testing_support::spinUntil(
        [&] { return p.page(kMing, kHong).value("isOnline").toInt() == 1; }, 20000));
    EXPECT_TRUE(p.randomOnline(kMing).contains(kHong));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
