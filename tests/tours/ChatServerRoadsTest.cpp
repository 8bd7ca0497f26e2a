// Roads to a student's stream besides the private messages, through the demo peers' chat server:
// the room service nobody of the campus uses lets no student make a room and push an invitation
// into her stream; a greeting goes as the greeter without a login of theirs (their presence stays
// as it was) and is carried off the thread that answers everyone, so another student is answered
// while the chat server keeps a greeting waiting.
#include "CampusRecordReads.h"

#include "peers/ChatRelayBot.h"
#include "peers/UserCenterPeer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>

#include <csignal>
#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_record_reads;

// A chat client of a demo student that keeps what every other user sends it, by sender.
struct Phone {
    std::unique_ptr<peers::ChatRelayBot> bot;
    QList<std::pair<QString, QVariantMap>> heard;
};
std::unique_ptr<Phone> phoneOf(int student) {
    peers::ProsodyServer& chat = tourPeers()->chat;
    const peers::demo::Account& account = peers::demo::kStudents[student];
    auto phone = std::make_unique<Phone>();
    phone->bot = std::make_unique<peers::ChatRelayBot>(QString::fromLatin1(account.userCode),
                                                       QString::fromLatin1(account.chatKey), chat.host());
    phone->bot->setCaCertificates({chat.caCertificatePath()});
    Phone* raw = phone.get();
    QObject::connect(raw->bot.get(), &peers::ChatRelayBot::bodyReceived,
                     [raw](const QString& from, const QVariantMap& body) {
                         raw->heard.append({from, body});
                     });
    phone->bot->start(chat.clientPort());
    if (!testing_support::spinUntil([raw] { return raw->bot->isOnline(); }, 20000)) return nullptr;
    return phone;
}

// The lines of the chat server's message log written since it held this many bytes.
QList<QJsonObject> logLinesSince(qint64 offset) {
    QFile log(tourPeers()->chat.messageLogPath());
    QList<QJsonObject> lines;
    if (!log.open(QIODevice::ReadOnly) || !log.seek(offset)) return lines;
    for (const QByteArray& line : log.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) lines.append(QJsonDocument::fromJson(line).object());
    return lines;
}

// 小明 makes a room of the chat server's room service and invites 小红 into it, his words in the
// invitation (as its reason and as a body of the client's form): nothing of it reaches her stream,
// which his next private message shows (it comes after on the same road). Failed before: "heard
// from the room: 1" (the room service made the room and handed her his invitation, his words in it).
TEST(ChatServerRoads, AStudentMakesNoRoomAndInvitesNobodyThroughIt) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (::testing::Test::HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    const std::unique_ptr<Phone> his = phoneOf(0), hers = phoneOf(1);
    ASSERT_TRUE(his && hers) << "the students did not log in to the chat server";
    const QString room = QStringLiteral("study@conference.") + tourPeers()->chat.host();
    const QString words = QStringLiteral("他的话");
    his->bot->sendStanza(QStringLiteral("<presence to='%1/ming'><x xmlns='http://jabber.org/protocol/muc'/>"
                                        "</presence>")
                             .arg(room));
    his->bot->sendStanza(
        QStringLiteral("<message to='%1'><body>{\"type\":\"1\",\"message\":\"%2\"}</body>"
                       "<x xmlns='http://jabber.org/protocol/muc#user'><invite to='10002@%3'>"
                       "<reason>%2</reason></invite></x></message>")
            .arg(room, words, tourPeers()->chat.host()));
    const QString after = QStringLiteral("之后的话");
    his->bot->send(QStringLiteral("10002"), {{"type", "1"}, {"message", after}});
    ASSERT_TRUE(testing_support::spinUntil(
        [&] {
            for (const auto& [from, body] : hers->heard)
                if (from == QLatin1String("10001") && body.value("message") == after) return true;
            return false;
        },
        10000))
        << "his private message never reached her";
    int fromTheRoom = 0;
    for (const auto& [from, body] : hers->heard)
        if (from == QLatin1String("study")) ++fromTheRoom;
    EXPECT_EQ("heard from the room: " + std::to_string(fromTheRoom), std::string("heard from the room: 0"));
}

// 小明 greets 小红, neither of them logged in to the chat server: the greeting is kept as his, and the
// message log tells of no connection of his. Failed before: "his presence: on,off" (a login of
// his account carried it, and went).
TEST(ChatServerRoads, AGreetingGoesAsTheGreeterWithoutALoginOfHis) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (::testing::Test::HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    const qint64 offset = QFileInfo(tourPeers()->chat.messageLogPath()).size();
    QNetworkAccessManager network;
    const QJsonObject answer = envelopeOf(network, tourPeers()->http, "POST",
                                          QString::fromLatin1(peers::PeopleDetailPeer::kSayHello), kMing,
                                          {{"codeUser", QString::fromLatin1(kHong)}});
    ASSERT_EQ(answer.value("state").toInt(), 1) << QJsonDocument(answer).toJson().toStdString();
    QList<QJsonObject> lines;
    const auto greeting = [&] {
        lines = logLinesSince(offset);
        for (const QJsonObject& line : lines)
            if (text(line.value("from")) == QLatin1String(kMing) &&
                text(line.value("to")) == QLatin1String(kHong) &&
                text(line.value("body")).contains(QLatin1String("\"extensionType\":\"2\"")))
                return true;
        return false;
    };
    ASSERT_TRUE(testing_support::spinUntil(greeting, 10000)) << "the message log kept no greeting of his";
    QStringList presence;
    for (const QJsonObject& line : lines)
        if (text(line.value("user")) == QLatin1String(kMing)) presence << text(line.value("presence"));
    EXPECT_EQ("his presence: " + presence.join(',').toStdString(), std::string("his presence: "));
}

// While the chat server stands still (stopped), 小明's greeting waits for it; 小红 asks for her
// 我的关注 meanwhile and is answered while his greeting still waits. Once the server runs again the
// greeting is answered too, by its own deadline. Failed before: "hers answered first: no" (her list
// waited behind his greeting on the thread that answers everyone).
TEST(ChatServerRoads, AnotherStudentIsAnsweredWhileAGreetingWaitsOnTheChatServer) {
    testing_support::TourPeersSetAside aside;
    if (!tourPeers()) {
        if (::testing::Test::HasFailure()) return;
        GTEST_SKIP() << "the chat server (prosody) cannot run here";
    }
    QFile pidFile(tourPeers()->chat.folder() + QStringLiteral("/peers-prosody.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly)) << "the chat server's process is not known";
    // The file names the server first, then the peers that started it.
    const pid_t server = pid_t(pidFile.readAll().simplified().split(' ').value(0).toLongLong());
    ASSERT_GT(server, 1);
    // The server runs again however the test ends.
    struct Resume {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{server};
    ASSERT_EQ(::kill(server, SIGSTOP), 0);

    QNetworkAccessManager network;
    peers::HttpTestServer& http = tourPeers()->http;
    const auto post = [&](const char* path, const char* student, const QUrlQuery& fields) {
        QNetworkRequest request(http.url(QString::fromLatin1(path)));
        request.setRawHeader("Cookie", "idSession=" + QByteArray(peers::demo::kSessionPrefix) + student);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        return std::unique_ptr<QNetworkReply>(
            network.post(request, fields.toString(QUrl::FullyEncoded).toUtf8()));
    };
    const std::unique_ptr<QNetworkReply> greeting =
        post(peers::PeopleDetailPeer::kSayHello, kMing, {{"codeUser", QString::fromLatin1(kHong)}});
    // Hers goes once the peers hold his.
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return http.requestCount(QString::fromLatin1(peers::PeopleDetailPeer::kSayHello)) == 1; }));
    const std::unique_ptr<QNetworkReply> hers = post(peers::UserCenterPeer::kMyAttentionList, kHong, {});
    testing_support::spinUntil([&] { return hers->isFinished() || greeting->isFinished(); }, 30000);
    const bool first = hers->isFinished() && !greeting->isFinished();
    EXPECT_EQ(std::string("hers answered first: ") + (first ? "yes" : "no"), "hers answered first: yes");
    EXPECT_EQ(
        QJsonDocument::fromJson(hers->readAll()).object().value("json").toObject().value("state").toInt(), 1);

    ::kill(server, SIGCONT);
    ASSERT_TRUE(testing_support::spinUntil([&] { return greeting->isFinished(); }, 30000))
        << "the greeting was never answered";
    EXPECT_EQ(greeting->error(), QNetworkReply::NoError) << greeting->errorString().toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
