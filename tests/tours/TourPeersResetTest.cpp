// Every tour starts on the campus as the demo peers start it: what a student did on one tour's
// peers (the process's tour peers, stopped as the tour ends) is gone from the next tour's, whatever
// part of the demo kept it (the campus record, a module's own peer, the account store), and peers
// installed again in the same process hold each demo person once.
#include "CampusRecordReads.h"

#include "demo/ChatDemo.h"

#include <QElapsedTimer>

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
        {"a post reported: the next report of it is a second one (the shell module's own)",
         [&] {
             ask("POST", "/sid/accuseService/vid/postAccuse", kHong,
                 form({{"item", "post"}, {"id", "501"}, {"type", "1"}}));
         },
         // The read reports it too: a first report answers "1".
         [&] {
             return text(ask("POST", "/sid/accuseService/vid/postAccuse", kMing,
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

}  // namespace CAMPUS_TEST_FILE
}  // namespace
