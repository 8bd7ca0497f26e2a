// The demo peers as a process with their chat server, on a state file: a private message the chat
// server took before any list of the chats was read outlives an end signal, and both students find
// it after the peers started again on the file.
#include "peers/ChatRelayBot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <csignal>
#include <functional>
#include <memory>
#include <string>

namespace {
namespace CAMPUS_TEST_FILE {

// A demo student as the peers' process knows them: their user code and chat key.
struct Student {
    const char* userCode;
    const char* chatKey;
};
constexpr Student kMing{"10001", "chat-10001"};  // 小明
constexpr Student kHong{"10002", "chat-10002"};  // 小红

// A run of the peers as a process on a state file, with its chat server, in a folder of its own
// (its home and temporary folder there too, so the chat CA is published there).
class PeersRun {
public:
    // chatPort 0: a free one.
    PeersRun(const QString& folder, const QString& state, quint16 chatPort = 0) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", folder + "/home");
        env.insert("XDG_DATA_HOME", folder + "/home/data");
        env.insert("TMPDIR", folder);
        _peers.setProcessEnvironment(env);
        _peers.setProcessChannelMode(QProcess::MergedChannels);
        _peers.start(QStringLiteral(CAMPUS_PEERS_EXE),
                     {"--http-port", "0", "--thrift-port", "0", "--chat-port", QString::number(chatPort),
                      "--no-notices", "--state-file", state, "--request-log", folder + "/requests.log"});
        _ca = folder + "/campus-peers-chat-ca.crt";
    }
    ~PeersRun() {
        if (_peers.state() != QProcess::NotRunning) {
            _peers.kill();
            _peers.waitForFinished(5000);
        }
    }
    // Waits until the peers serve; false (with what they printed) when they do not.
    bool serving() {
        if (!testing_support::waitUntilPeersServe(_peers, _output)) return false;
        const QString printed = QString::fromUtf8(_output);
        _base = QRegularExpression("push host:\\s*(\\S+)").match(printed).captured(1);
        _chatPort = QRegularExpression("chat server:\\s*127\\.0\\.0\\.1:(\\d+)")
                        .match(printed)
                        .captured(1)
                        .toUShort();
        return _peers.state() == QProcess::Running && !_base.isEmpty() && _chatPort != 0;
    }
    // The community envelope of a request with a demo student's session.
    QJsonObject ask(const QString& path, const QByteArray& student, const QUrlQuery& fields = {}) {
        QNetworkRequest request(QUrl(_base + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        request.setRawHeader("Cookie", "idSession=demo-session-" + student);
        QNetworkReply* reply = _manager.post(request, fields.toString(QUrl::FullyEncoded).toUtf8());
        testing_support::spinUntil([&] { return reply->isFinished(); }, 30000);
        const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object().value("json").toObject();
        reply->deleteLater();
        return json;
    }
    // Sends body from a demo student to the user code through the chat server, as their phone does,
    // and keeps the phone logged in until kept() holds; what went wrong, or empty.
    std::string send(const Student& from, const QString& to, const QVariantMap& body,
                     const std::function<bool()>& kept) {
        peers::ChatRelayBot phone(QString::fromLatin1(from.userCode), QString::fromLatin1(from.chatKey),
                                  QStringLiteral("localhost"));
        phone.setCaCertificates({_ca});
        phone.start(_chatPort);
        if (!testing_support::spinUntil([&] { return phone.isOnline(); }, 30000))
            return "the student did not log in to the chat server";
        phone.send(to, body);
        if (!testing_support::spinUntil(kept, 20000)) return "the chat server did not keep the message";
        return {};
    }
    // Ends the peers with the signal; what they printed, or why they did not end normally.
    std::string end(int signal) {
        ::kill(static_cast<pid_t>(_peers.processId()), signal);
        if (!_peers.waitForFinished(30000)) return "the peers did not end at the signal";
        _output += _peers.readAll();
        if (_peers.exitStatus() != QProcess::NormalExit || _peers.exitCode() != 0)
            return "the peers ended with " + std::to_string(_peers.exitCode()) + ": " + _output.toStdString();
        return {};
    }
    // A student's phone logs in to the chat server; what went wrong, or empty.
    // The phone stays logged in as long as the caller keeps it (when given).
    std::string chatLogin(const Student& student, std::unique_ptr<peers::ChatRelayBot>* kept = nullptr) {
        auto phone = std::make_unique<peers::ChatRelayBot>(QString::fromLatin1(student.userCode),
                                                           QString::fromLatin1(student.chatKey),
                                                           QStringLiteral("localhost"));
        phone->setCaCertificates({_ca});
        phone->start(_chatPort);
        const bool online = testing_support::spinUntil([&] { return phone->isOnline(); }, 30000);
        if (kept) *kept = std::move(phone);
        return online ? std::string() : "the student did not log in to the chat server";
    }
    // Ends the peers at once (SIGKILL): nothing of theirs runs on.
    void hardKill() {
        ::kill(static_cast<pid_t>(_peers.processId()), SIGKILL);
        _peers.waitForFinished(30000);
        _output += _peers.readAll();
    }
    const QByteArray& output() const { return _output; }
    qint64 pid() const { return _peers.processId(); }
    // Waits until the peers end by themselves: their exit code, -1 while they run on.
    int exitCode() {
        if (!_peers.waitForFinished(30000)) return -1;
        _output += _peers.readAll();
        return _peers.exitStatus() == QProcess::NormalExit ? _peers.exitCode() : -1;
    }

private:
    QProcess _peers;
    QNetworkAccessManager _manager;
    QByteArray _output;
    QString _base;
    QString _ca;
    quint16 _chatPort = 0;
};

// Whether a file the chat server keeps its messages in, anywhere in the folder, holds the text.
bool chatServerKept(const QString& folder, const QString& text) {
    for (QDirIterator it(folder, {"messages.jsonl"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(text)) return true;
    }
    return false;
}

// A message through the chat server, before any list of the chats is read, and the peers ended by a
// desktop's logout (SIGTERM) or a terminal's Ctrl-C (SIGINT): after they start again on the state
// file, both students' chat friends name it as the pair's last message and both histories end with
// it; the state file has it a moment after the server kept it, while the peers run. Failed before:
// the chat server's messages reached the campus only when a chat list was read, the stop wrote the
// campus without them and the next start's chat server began in a new folder.
TEST(PeersEndSignal, AMessageTheChatServerTookBeforeAnyListOutlivesTheEnd) {
    const struct Case {
        const char* name;
        int signal;
        const Student& from;
        const Student& to;
        const char* type;
        QString message;
        QString summary;  // what the chat friends tell of it
    } cases[] = {
        {"SIGTERM, a text", SIGTERM, kMing, kHong, "1", QStringLiteral("收工前发的最后一句"), {}},
        {"SIGINT, a picture", SIGINT, kHong, kMing, "2",
         QStringLiteral("http://127.0.0.1/fileserver/file/?filePath=/chat/end-of-run.jpg"),
         QStringLiteral("[图片]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder(testing_support::temporaryHome() + "/peers-chat-end-XXXXXX");
        ASSERT_TRUE(folder.isValid());
        const QString state = folder.path() + "/state.json";
        {
            PeersRun run(folder.path(), state);
            ASSERT_TRUE(run.serving()) << run.output().toStdString();
            const std::string sent = run.send(c.from, QString::fromLatin1(c.to.userCode),
                                              {{"type", c.type}, {"message", c.message}},
                                              [&] { return chatServerKept(folder.path(), c.message); });
            ASSERT_TRUE(sent.empty()) << sent;
            // Folded as the server kept it: the state file has it a moment later, no list read.
            EXPECT_TRUE(testing_support::spinUntil(
                [&] {
                    QFile written(state);
                    return written.open(QIODevice::ReadOnly) &&
                           QString::fromUtf8(written.readAll()).contains(c.message);
                },
                10000))
                << "not in the state file while the peers run";
            const std::string ended = run.end(c.signal);
            ASSERT_TRUE(ended.empty()) << ended;
        }
        QFile file(state);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(c.message)) << "not in the state file";

        PeersRun again(folder.path(), state);
        ASSERT_TRUE(again.serving()) << again.output().toStdString();
        const QString summary = c.summary.isEmpty() ? c.message : c.summary;
        for (const auto* reader : {&c.from, &c.to}) {
            const auto* other = reader == &c.from ? &c.to : &c.from;
            SCOPED_TRACE(reader->userCode);
            QJsonObject row;
            for (const QJsonValue& v : again.ask("/sid/imService/vid/chatFriends", reader->userCode)
                                           .value("data")
                                           .toObject()
                                           .value("list")
                                           .toArray())
                if (v.toObject().value("codeUser").toString() == QLatin1String(other->userCode))
                    row = v.toObject();
            EXPECT_EQ(row.value("lastMsg").toString(), summary);
            EXPECT_EQ(row.value("flagRs").toString(), QLatin1String(reader == &c.from ? "1" : "2"));
            const QJsonArray history = again
                                           .ask("/sid/imService/vid/chatRecords", reader->userCode,
                                                {{"codeUser", QString::fromLatin1(other->userCode)}})
                                           .value("data")
                                           .toObject()
                                           .value("list")
                                           .toArray();
            const QJsonObject last = history.isEmpty() ? QJsonObject() : history.last().toObject();
            EXPECT_EQ(last.value("codeSender").toString(), QLatin1String(c.from.userCode));
            EXPECT_TRUE(last.value("content").toString().endsWith(c.message.section('/', -1)))
                << "the history ends with "
                << QJsonDocument(last).toJson(QJsonDocument::Compact).toStdString();
        }
        EXPECT_TRUE(again.end(SIGTERM).empty());
    }
}

// The chat server of the peers' chat folder that runs, as its process id; 0 when none does.
pid_t chatServerOf(const QString& chatFolder) {
    const QByteArray config = QFile::encodeName(chatFolder + "/prosody.cfg.lua");
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        QFile cmdline("/proc/" + entry + "/cmdline");
        if (number && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').contains(config))
            return pid;
    }
    return 0;
}

// Killed at once (SIGKILL), the peers leave no chat server behind, and the run command started again
// on the same chat port and folder serves chat: a student logs in. A chat server of the folder still
// running when a start comes (one killed peers left, or one of an older build) is ended by the
// start. Failed before for the server left running: the start's own server could not take the port
// and the left one went on serving the folder.
TEST(PeersChatServer, AStartAfterAHardKillServesChatOnTheSamePortAndFolder) {
    QTemporaryDir folder(testing_support::temporaryHome() + "/peers-chat-kill-XXXXXX");
    ASSERT_TRUE(folder.isValid());
    const QString state = folder.path() + "/state.json";
    const QString chatFolder = folder.path() + "/state-chat";
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    // Whatever this test leaves running goes with it.
    const auto endLeft = qScopeGuard([&] {
        if (const pid_t left = chatServerOf(chatFolder)) ::kill(left, SIGKILL);
    });
    {
        PeersRun run(folder.path(), state, port);
        ASSERT_TRUE(run.serving()) << run.output().toStdString();
        // Killed while a student's phone is logged in.
        std::unique_ptr<peers::ChatRelayBot> phone;
        const std::string login = run.chatLogin(kMing, &phone);
        ASSERT_TRUE(login.empty()) << login;
        run.hardKill();
    }
    EXPECT_TRUE(testing_support::spinUntil([&] { return chatServerOf(chatFolder) == 0; }, 15000))
        << "the chat server runs on after the peers were killed: process " << chatServerOf(chatFolder);

    {
        PeersRun again(folder.path(), state, port);
        ASSERT_TRUE(again.serving()) << again.output().toStdString();
        const std::string login = again.chatLogin(kHong);
        EXPECT_TRUE(login.empty()) << login;
        EXPECT_TRUE(again.end(SIGTERM).empty());
    }

    // A chat server of the folder that no peers started holds the port (as one an older build left
    // behind): the next start ends it and serves.
    qint64 left = 0;
    ASSERT_TRUE(QProcess::startDetached("prosody", {"-F", "--config", chatFolder + "/prosody.cfg.lua"},
                                        chatFolder, &left));
    ASSERT_TRUE(testing_support::spinUntil(
        [&] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            return probe.waitForConnected(200);
        },
        30000))
        << "the left chat server did not take the port";
    PeersRun third(folder.path(), state, port);
    ASSERT_TRUE(third.serving()) << third.output().toStdString();
    EXPECT_NE(chatServerOf(chatFolder), pid_t(left)) << "the left chat server runs on";
    const std::string login = third.chatLogin(kMing);
    EXPECT_TRUE(login.empty()) << login;
    EXPECT_TRUE(third.end(SIGTERM).empty());
}

// A second copy of the peers started on the same state file, with other ports and a home of its
// own, stops and names the copy that holds the file; the first copy's chat server runs on, and a
// comment the first answered as published is in the file after it ends. Failed before: the second
// copy ended the first one's chat server as left by an earlier run, served, and its last write of
// the file lost the comment.
TEST(PeersChatServer, ASecondCopyOnTheSameStateFileStopsAndNamesTheOneHoldingIt) {
    QTemporaryDir folder(testing_support::temporaryHome() + "/peers-chat-twice-XXXXXX");
    QTemporaryDir otherHome(testing_support::temporaryHome() + "/peers-chat-twice-XXXXXX");
    ASSERT_TRUE(folder.isValid() && otherHome.isValid());
    const QString state = folder.path() + "/state.json";
    const QString chatFolder = folder.path() + "/state-chat";
    const auto endLeft = qScopeGuard([&] {
        if (const pid_t left = chatServerOf(chatFolder)) ::kill(left, SIGKILL);
    });
    PeersRun first(folder.path(), state);
    ASSERT_TRUE(first.serving()) << first.output().toStdString();
    const pid_t server = chatServerOf(chatFolder);
    ASSERT_NE(server, 0) << "the first copy's chat server does not run";

    PeersRun second(otherHome.path(), state);
    EXPECT_FALSE(second.serving()) << "the second copy serves:\n" << second.output().toStdString();
    if (!second.output().contains("demo modules:")) {
        EXPECT_NE(second.exitCode(), 0);
        const QString said = QString::fromUtf8(second.output());
        EXPECT_TRUE(said.contains(state) && said.contains(QString::number(first.pid())))
            << "not named: the file and the process holding it (" << first.pid() << "):\n"
            << said.toStdString();
    }
    EXPECT_EQ(chatServerOf(chatFolder), server) << "the first copy's chat server was ended";
    const std::string login = first.chatLogin(kHong);
    EXPECT_TRUE(login.empty()) << "on the first copy's chat server: " << login;

    const QString words = QStringLiteral("两个副本之间的评论");
    EXPECT_EQ(
        first.ask("/sid/postService/vid/commentPost", kMing.userCode, {{"idPost", "p0"}, {"comments", words}})
            .value("state")
            .toInt(),
        1);
    // A second copy that serves has a change of its own to write, and writes the file as it ends.
    const bool secondServes = second.output().contains("demo modules:");
    if (secondServes)
        second.ask("/sid/postService/vid/commentPost", kHong.userCode,
                   {{"idPost", "p0"}, {"comments", "另一条"}});
    EXPECT_TRUE(first.end(SIGTERM).empty());
    if (secondServes) second.end(SIGTERM);
    QFile file(state);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(words)) << "the comment is not in the state file";
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
