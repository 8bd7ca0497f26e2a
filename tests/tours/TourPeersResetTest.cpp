// Every tour starts on the campus as the demo peers start it: what a student did on one tour's
// peers (the process's tour peers, stopped as the tour ends) is gone from the next tour's, whatever
// part of the demo kept it (the campus record, a module's own peer, the account store), and peers
// installed again in the same process hold each demo person once and write the demo's pictures as
// a first start draws them.
#include "CampusRecordReads.h"

#include "demo/ChatDemo.h"
#include "peers/ProsodyServer.h"
#include "peers/ThriftTestServer.h"
#include "peers/UserCenterPeer.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;
using peers::kCircleService;

// What the next tour's fixture does between two tours: the tour's peers stop, the next start
// their own.
testing_support::TourPeers* nextToursPeers() {
    testing_support::stopTourPeers();
    return tourPeers();
}

QString stateOf(const QJsonObject& envelope) { return text(envelope.value("state")); }

TEST(TourPeersReset, WhatOneTourDidIsNotOnTheNextToursCampus) {
    if (!tourPeers()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QNetworkAccessManager manager;
    const auto ask = [&](const char* method, const QString& path, const QByteArray& student,
                         const QUrlQuery& fields = {}) {
        return envelopeOf(manager, tourPeers()->http, method, path, student, fields);
    };
    const auto form = [](std::initializer_list<std::pair<QString, QString>> pairs) {
        QUrlQuery query;
        for (const auto& [key, value] : pairs) query.addQueryItem(key, value);
        return query;
    };
    struct Case {
        const char* what;
        // Done on one tour's peers (nothing: what the peers' start does is the change).
        std::function<void()> act;
        // Read on fresh peers, after the action, and on the next tour's peers.
        std::function<QString()> read;
    };
    const Case cases[] = {
        {"a chat room's notice saved by its owner (the room module's own)",
         [&] {
             ask("POST", kCircleService + "/modifyCircleNotice", kMing,
                 form({{"idCircle", "31"}, {"content", "今晚停一次"}, {"isShowNotice", "1"}}));
         },
         [&] {
             return text(ask("POST", kCircleService + "/getCircleNotice", kMing, form({{"idCircle", "31"}}))
                             .value("data")
                             .toObject()
                             .value("content"));
         }},
        {"a post reported: her next report of it is a second one (the campus record's)",
         [&] {
             ask("POST", "/sid/accuseService/vid/postAccuse", kHong,
                 form({{"item", "post"}, {"id", "501"}, {"type", "1"}}));
         },
         // The read reports it too: a first report answers "1". Each reporter's own: hers.
         [&] {
             return text(ask("POST", "/sid/accuseService/vid/postAccuse", kHong,
                             form({{"item", "post"}, {"id", "501"}, {"type", "1"}}))
                             .value("data"));
         }},
        {"a demo student's new password (the account store keeps it in memory only)",
         [&] {
             ask("POST", "/sid/userCenterService/vid/saveAccountInfo", kMing,
                 form({{"password", "campus123"}, {"passwordNew", "changed456"}}));
         },
         [&] {
             return stateOf(
                 ask("POST", "/sns/login", {}, form({{"name", "student1"}, {"password", "campus123"}})));
         }},
        {"an account registered by e-mail (the account store's)",
         [&] {
             ask("POST", "/sid/registerTokenService/vid/snsUserRegister", {},
                 form({{"mail", "next-tour@school.example"},
                       {"password", "secret77"},
                       {"codeDepartment", "01"}}));
         },
         [&] {
             return stateOf(ask("POST", "/sns/login", {},
                                form({{"name", "next-tour@school.example"}, {"password", "secret77"}})));
         }},
        {"the chat-friend list's fault a tour set (the chat module's own)",
         [&] {
             peers::demo::setChatFriendsFault(
                 peers::HttpTestServer::Reply::envelope(0, 1, QStringLiteral("服务器维护中")));
         },
         [&] { return stateOf(ask("POST", "/sid/imService/vid/chatFriends", kMing)); }},
        {"the people found by the name 小红: the same rows, however often the demo was installed (the find "
         "module's own)",
         {},
         [&] {
             return QString::number(
                 ask("POST", "/sid/findPersonService/vid/findPerson", kMing, form({{"key", "小红"}}))
                     .value("data")
                     .toObject()
                     .value("list")
                     .toArray()
                     .size());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(nextToursPeers());
        const QString fresh = c.read();
        if (c.act) {
            c.act();
            // The action shows on its own tour's peers: the case proves something.
            ASSERT_NE(c.read(), fresh);
        }
        QElapsedTimer start;
        start.start();
        ASSERT_TRUE(nextToursPeers());
        std::printf("[ tour peers ] the next tour's campus in %lld ms\n", start.elapsed());
        EXPECT_EQ(c.read(), fresh);
    }
}

// The pictures of a start's folder (PNG, JPEG and GIF files), by their path in it. Not the
// takeaway home's posters: their big title's glyphs come out otherwise from one drawing to the next,
// and each start draws them.
QMap<QString, QByteArray> picturesOf(const QString& folder) {
    QMap<QString, QByteArray> pictures;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        const QString path = QDir(folder).relativeFilePath(file.fileName());
        if (path.startsWith(QLatin1String("fs/index-poster/")) || !file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        if (bytes.startsWith("\x89PNG") || bytes.startsWith("\xff\xd8") || bytes.startsWith("GIF8"))
            pictures.insert(path, bytes);
    }
    return pictures;
}

// The paths whose pictures differ between two starts' folders (or are in one only).
QStringList differing(const QMap<QString, QByteArray>& one, const QMap<QString, QByteArray>& other) {
    QStringList paths;
    for (auto it = one.begin(); it != one.end(); ++it)
        if (other.value(it.key()) != it.value()) paths << it.key();
    for (auto it = other.begin(); it != other.end(); ++it)
        if (!one.contains(it.key())) paths << it.key();
    return paths;
}

// The demo's pictures are encoded once and written again from the bytes kept (in memory, and in a
// folder for the processes after): a start writes, picture for picture and byte for byte, what a
// start that draws and encodes every picture anew writes.
TEST(TourPeersReset, AStartWritesThePicturesAStartThatDrawsThemWrites) {
    QTemporaryDir kept;
    ASSERT_TRUE(kept.isValid());
    // This test's own folder of kept pictures, empty; the first start draws and encodes every
    // picture and keeps none.
    testing_support::stopTourPeers();
    peers::keepDemoPicturesIn(kept.path());
    peers::forgetDemoPictures(true);
    struct Restore {
        ~Restore() {
            testing_support::stopTourPeers();
            peers::forgetDemoPictures();
            peers::keepDemoPicturesIn(testing_support::tourPicturesFolder());
        }
    } restore;
    const auto startedPictures = [](const char* start) {
        QElapsedTimer took;
        took.start();
        testing_support::TourPeers* peers = nextToursPeers();
        std::printf("[ tour peers ] %s in %lld ms\n", start, took.elapsed());
        return peers ? picturesOf(QFileInfo(peers->requestLog).path()) : QMap<QString, QByteArray>();
    };
    const QMap<QString, QByteArray> drawn = startedPictures("a start drawing and encoding every picture");
    if (drawn.isEmpty()) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    // Every module's pictures: the people, the goods, the shops, the circles, the posters.
    EXPECT_GT(drawn.size(), 200);
    const auto same = [&](const char* start) {
        const QStringList paths = differing(drawn, startedPictures(start));
        EXPECT_TRUE(paths.isEmpty()) << paths.size() << " pictures differ, among them "
                                     << paths.mid(0, 8).join(", ").toStdString();
    };
    peers::forgetDemoPictures();
    same("a start keeping the pictures it encodes");
    same("a start in the same process");
    // A process after this one: nothing in memory, the kept folder.
    peers::forgetDemoPictures();
    same("a start of the next process");
}

// The ports the tour peers listen on stay theirs through a restart: between the stop and the start
// no other process may be given them, neither a server asking the system for a free port nor a
// connection's own end (both come from the kernel's ephemeral range), nor another test process's
// peers. A port only probed free was such a port: under load another test took the Thrift peer's
// port while it restarted ("the Thrift peer did not start").
TEST(TourPeersReset, ARestartFindsItsPortsStillItsOwn) {
    testing_support::TourPeers* peers = nextToursPeers();
    if (!peers) {
        if (HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    ASSERT_TRUE(range.open(QIODevice::ReadOnly));
    const QList<QByteArray> bounds = range.readAll().simplified().split(' ');
    ASSERT_EQ(bounds.size(), 2);
    const int low = bounds[0].toInt();
    const int high = bounds[1].toInt();
    const QList<std::pair<const char*, quint16>> ports{
        {"HTTP", peers->http.port()}, {"Thrift", peers->thrift.port()}, {"chat", peers->chat.clientPort()}};
    for (const auto& [name, port] : ports) {
        EXPECT_TRUE(port < low || port > high)
            << name << " port " << port << " is one the system hands out (" << low << "-" << high << ")";
        // Another lease of the tests (another process's peers) is never given it.
        const testing_support::PortLease other;
        EXPECT_NE(other.port(), port) << name;
    }
    peers = testing_support::restartTourPeers();
    ASSERT_NE(peers, nullptr);
    EXPECT_EQ(peers->http.port(), ports[0].second);
    EXPECT_EQ(peers->thrift.port(), ports[1].second);
    EXPECT_EQ(peers->chat.clientPort(), ports[2].second);
    testing_support::stopTourPeers();
}

// A tour after a test that is not one (such a test reads and changes the campus through the
// process's tour peers and leaves them running) starts on the campus as the demo starts it, and
// the peers' answers it holds are its own: 小红's fans, read with her session before it, are among
// none of them, nor is her unfollowing 小明 on its campus (a shuffled run once gave 小明's 我的家
// 粉丝 27 against 33 people in the answers to the fan list: his 27 and her 6).
class TourAfterAPlainTest : public testing_support::TourTest {
protected:
    void SetUp() override {
        if (testing_support::TourPeers* peers = tourPeers()) {
            // What the plain test before it did.
            QNetworkAccessManager manager;
            const QUrlQuery none;
            envelopeOf(manager, peers->http, "POST", peers::UserCenterPeer::kFanList, kHong, none);
            envelopeOf(manager, peers->http, "POST", peers::UserCenterPeer::kRemoveAttention, kHong,
                       QUrlQuery{{"codeUser", kMing}});
            ASSERT_FALSE(peers::demo::campusRecord().follows(kHong, kMing));
        }
        TourTest::SetUp();
    }
};

TEST_F(TourAfterAPlainTest, StartsOnTheDemosCampusWithAnswersOfItsOwn) {
    for (const peers::HttpTestServer::Exchange& exchange : http().exchanges())
        EXPECT_NE(exchange.path.toStdString(), peers::UserCenterPeer::kFanList)
            << "answer #" << exchange.index << ": " << exchange.body.left(200).toStdString();
    EXPECT_TRUE(peers::demo::campusRecord().follows(kHong, kMing));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
