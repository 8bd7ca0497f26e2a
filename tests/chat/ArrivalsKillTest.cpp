// A student's client killed (SIGKILL) while its store writes a full log into its file under a
// steady stream of messages: the next start holds every message sent, once each and in order, with
// and without stream management. The client is this test program again, told what to be by
// kClientVariable; it prints "online" once logged in and "held" once a checkpoint is held.
#include "ChatSessionSupport.h"
#include "ChatStoreFill.h"
#include "RawChatUser.h"
#include "chat/GXChatBody.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatStore.h"
#include "chat/GXChatStoreSyncer.h"
#include "chat/GXXMPPChatSession.h"

#include "support/PeersFixture.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestCertificates.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gloox/tag.h>

#include <atomic>
#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>

#include <sqlite3.h>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace chat_session_testing;
using testing_support::ProsodyServer;
using testing_support::spinUntil;
using testing_support::TestCertificates;

// "<port>|<CA file>|<user>|<store path>|<hold or run>"
constexpr char kClientVariable[] = "CAMPUS_TEST_ARRIVALS_CLIENT";
constexpr int kRounds = 10;

// The client: logs in, stores what comes. With hold, its log is filled to just under a full log's
// first checkpoint first, and once it is online every checkpoint is held for good (a disk that does
// not answer); killed by the test.
void runClient(const QStringList& args) {
    const quint16 port = args[0].toUShort();
    const QString user = args[2];
    const QString path = args[3];
    const bool hold = args[4] == QLatin1String("hold");
    testing_support::ScopedApplicationContext context(chatConfiguration(port));
    auto armed = std::make_shared<std::atomic<bool>>(false);
    if (hold) {
        GXChatStoreSyncer::setBeforeCheckpointForTesting([armed](const QString&) {
            if (!*armed) return;
            std::cout << "held" << std::endl;
            std::mutex mutex;
            std::condition_variable never;
            std::unique_lock lock(mutex);
            never.wait(lock, [] { return false; });
        });
    }
    GXChatStore store(path);
    ASSERT_TRUE(store.isPersistent());
    // Frames of a 4 KiB page and their header, just under where a full log's checkpoint starts.
    const qint64 fill = (GXChatStore::kLogFullPages - 40) * qint64(4096 + 24);
    for (int first = 0; hold && QFileInfo(path + "-wal").size() < fill; first += 2)
        writeMessages(store, first, 2, 3000);
    GXChatInbox inbox(&store);
    inbox.setCurrentUser(user);
    FakeHost host;
    GXXMPPChatSession session(&host);
    session.setStore(&store);
    session.setInbox(&inbox);
    session.setCaCertificates({args[1]});
    session.setServer("127.0.0.1", port);
    session.setAccount(user, "k-" + user);
    session.setupStream();
    session.connect();
    ASSERT_TRUE(spinUntil([&] { return session.isOnline(); }, 30000));
    *armed = true;
    std::cout << "online" << std::endl;
    spinUntil([] { return false; }, 600000);
}

// The sender's texts in the client's store, in the order it keeps them (none: not readable now).
std::optional<QStringList> storedTexts(const QString& path, const QString& sender) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* statement = nullptr;
    std::optional<QStringList> texts;
    if (sqlite3_prepare_v2(db,
                           "SELECT m_msgContent FROM ChatMsg WHERE chatter IN "
                           "(SELECT z_id FROM Chatter WHERE f_id = ?) ORDER BY m_recvTime, z_id",
                           -1, &statement, nullptr) == SQLITE_OK) {
        const QByteArray code = sender.toUtf8();
        sqlite3_bind_text(statement, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        texts.emplace();
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW)
            *texts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        if (step != SQLITE_DONE) texts.reset();
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return texts;
}

class Client {
public:
    Client(const QString& mode, quint16 port, const QString& ca, const QString& user, const QString& path) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A kill leaves the client's temporary home behind: it is made in the test's folder.
        environment.insert("TMPDIR", QFileInfo(path).absolutePath());
        environment.insert(kClientVariable,
                           QStringList{QString::number(port), ca, user, path, mode}.join('|'));
        _process.setProcessEnvironment(environment);
        _process.setProcessChannelMode(QProcess::MergedChannels);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        _process.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    }
    ~Client() { kill(); }
    bool said(const char* line) {
        _output += _process.readAll();
        return _output.contains(QByteArray(line) + '\n');
    }
    bool running() const { return _process.state() != QProcess::NotRunning; }
    void kill() {
        if (_process.state() == QProcess::NotRunning) return;
        _process.kill();  // SIGKILL
        _process.waitForFinished(10000);
    }
    QByteArray output() {
        _output += _process.readAll();
        return _output;
    }

private:
    QProcess _process;
    QByteArray _output;
};

TEST(ArrivalsKillTest, EveryMessageSentOutlivesAKillDuringAHeldCheckpoint) {
    if (const QString client = qEnvironmentVariable(kClientVariable); !client.isEmpty()) {
        runClient(client.split('|'));
        return;
    }
    if (!ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
    QTemporaryDir folder;
    TestCertificates certificates(folder.path(), "localhost");
    ASSERT_TRUE(certificates.make()) << certificates.errorString().toStdString();
    struct Row {
        const char* name;
        bool managed;
    };
    for (const Row& row : {Row{"with stream management", true}, Row{"without stream management", false}}) {
        SCOPED_TRACE(row.name);
        ProsodyServer::Options options;
        options.tls = true;
        options.rooms = false;
        options.streamManagement = row.managed;
        options.certificate = certificates.certificate(TestCertificates::Kind::Trusted);
        options.key = certificates.key();
        ProsodyServer server(options);
        server.addAccount("sender", "k-sender");
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        const quint16 port = server.clientPort();
        const QString ca = certificates.caCertificate();
        testing_support::ScopedApplicationContext context(chatConfiguration(port));
        RawUser sender("sender", ca, port);
        ASSERT_TRUE(spinUntil([&] { return sender.online; }, 30000));
        int whole = 0;
        for (int round = 0; round < kRounds; ++round) {
            const QString path = folder.path() + QStringLiteral("/%1-%2.sqlite").arg(row.managed).arg(round);
            // A student of the round's own: nothing of an earlier round is hers.
            const QString target = QStringLiteral("target%1").arg(round);
            ASSERT_TRUE(server.addAccount(target, "k-" + target));
            QStringList sent;
            // A burst of a few messages, then the loop turns for a moment (or until the client
            // says what is awaited): a steady stream.
            const auto send = [&](int count, Client* client, const char* until) {
                for (int i = 0; i < count; ++i) {
                    const QString id = QStringLiteral("r%1-%2").arg(round).arg(sent.size());
                    gloox::Tag message("message");
                    message.addAttribute("type", "chat");
                    message.addAttribute("id", id.toStdString());
                    message.addAttribute("to", (target + "@localhost").toStdString());
                    new gloox::Tag(
                        &message, "body",
                        GXChatBody::toText(GXChatBody::privateMessage("1", id, {}, {})).toStdString());
                    sender.write(QString::fromStdString(message.xml()));
                    sent << id;
                }
                spinUntil([&] { return client && until && client->said(until); }, 40);
            };
            {
                Client first("hold", port, ca, target, path);
                ASSERT_TRUE(spinUntil([&] { return first.said("online") || !first.running(); }, 60000))
                    << first.output().toStdString();
                ASSERT_TRUE(first.said("online")) << first.output().toStdString();
                while (!first.said("held") && sent.size() < 2000) send(3, &first, "held");
                ASSERT_TRUE(first.said("held")) << first.output().toStdString();
                // The stream goes on while the checkpoint is held.
                for (int i = 0; i < 10; ++i) send(3, &first, nullptr);
                if (!row.managed) {
                    // Without stream management what the server wrote is its client's: killed once
                    // the client has read it all (stored, or waiting in its memory).
                    spinUntil(
                        [&] {
                            return storedTexts(path, "sender").value_or(QStringList()).size() >= sent.size();
                        },
                        5000);
                }
                first.kill();
            }
            // The server keeps these for the client's next login (a managed stream's session
            // waits for its resumption meanwhile).
            if (row.managed) send(20, nullptr, nullptr);
            Client second("run", port, ca, target, path);
            ASSERT_TRUE(spinUntil([&] { return second.said("online") || !second.running(); }, 60000))
                << second.output().toStdString();
            spinUntil(
                [&] { return storedTexts(path, "sender").value_or(QStringList()).size() >= sent.size(); },
                15000);
            second.kill();
            const QStringList stored = storedTexts(path, "sender").value_or(QStringList());
            int missing = 0;
            for (const QString& id : sent) missing += stored.contains(id) ? 0 : 1;
            std::cout << row.name << ", round " << round << ": " << sent.size() << " sent, " << stored.size()
                      << " stored, " << missing << " missing" << std::endl;
            EXPECT_EQ(stored, sent) << "round " << round;
            whole += stored == sent ? 1 : 0;
        }
        EXPECT_EQ(whole, kRounds);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
