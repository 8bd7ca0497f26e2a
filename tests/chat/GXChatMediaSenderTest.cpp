// Pictures, voice notes and texts of the private chat through a real chat server and the local
// file server: every send ends sent or visibly failed, never left sending.
#include "chat/GXChatMediaSender.h"

#include "QuietChatHost.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatOutbox.h"
#include "chat/GXChatStore.h"
#include "chat/GXXMPPChatSession.h"
#include "peers/HttpTestServer.h"
#include "peers/ProsodyServer.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestCertificates.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using peers::ProsodyServer;
using testing_support::spinUntil;
using testing_support::TestCertificates;

// One student's chat side logged in to the chat server.
struct Student {
    // Builds one user's whole chain and starts its login. Store, inbox, server and account are set
    // before setupStream() and connect(). The login is not finished on return, so the fixture
    // waits for isOnline(). The user is named on each part because two students share one process.
    Student(const QString& name, const QString& storePath, quint16 port, const QString& ca)
        : user(name), store(storePath), inbox(&store), session(&host) {
        inbox.setCurrentUser(user);
        session.setStore(&store);
        session.setInbox(&inbox);
        session.setCaCertificates({ca});
        session.setServer("127.0.0.1", port);
        // The password follows the "k-" pattern of the accounts the fixture adds to the server.
        session.setAccount(user, "k-" + user);
        session.setupStream();
        session.connect();
        outbox = std::make_unique<GXChatOutbox>(&store, &session, user);
        media = std::make_unique<GXChatMediaSender>(&store, outbox.get(), user);
    }
    // Finds the stored conversation or makes one. A new one is saved at once, because callers use
    // its rowId and look it up again later.
    std::shared_ptr<Chatter> conversationWith(const QString& other) {
        auto chatter = store.conversation(other, user);
        if (chatter) return chatter;
        chatter = store.newChatter();
        chatter->f_id = other;
        chatter->f_receiverId = user;
        store.saveChatter(*chatter);
        return chatter;
    }
    QString user;
    QuietChatHost host;
    // Declaration order matters: the inbox and the sending parts hold pointers to the store, and
    // the session one to the host, so those are built earlier and destroyed later.
    GXChatStore store;
    GXChatInbox inbox;
    GXXMPPChatSession session;
    std::unique_ptr<GXChatOutbox> outbox;
    std::unique_ptr<GXChatMediaSender> media;
};

class GXChatMediaSenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the chat server program the tests are skipped, not failed. The skip leaves SetUp
        // here, so everything below stays unset.
        if (!ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
        certificates = std::make_unique<TestCertificates>(dir.path() + "/certs", "localhost");
        QDir().mkpath(dir.path() + "/certs");
        ASSERT_TRUE(certificates->make()) << certificates->errorString().toStdString();
        ProsodyServer::Options options;
        options.tls = true;
        options.rooms = false;
        options.certificate = certificates->certificate(TestCertificates::Kind::Trusted);
        options.key = certificates->key();
        options.folder = dir.path() + "/prosody";
        chat = std::make_unique<ProsodyServer>(options);
        chat->addAccount("ann", "k-ann");
        chat->addAccount("ben", "k-ben");
        ASSERT_TRUE(chat->start()) << chat->errorString().toStdString();
        ASSERT_TRUE(files.start());
        // The main service host is the local file server, so uploads go there and not to a real
        // service.
        context.emplace(QVariantMap{
            {"chatdomain", "localhost"}, {"chatserver", "127.0.0.1"}, {"mainservicehost", files.baseUrl()}});
        GXFileManager::createAllPath();
        ann = std::make_unique<Student>("ann", dir.path() + "/ann.sqlite", chat->clientPort(),
                                        certificates->caCertificate());
        ben = std::make_unique<Student>("ben", dir.path() + "/ben.sqlite", chat->clientPort(),
                                        certificates->caCertificate());
        // Both must be logged in before a test begins, or its first message could be sent with no
        // connection.
        ASSERT_TRUE(spinUntil([&] { return ann->session.isOnline() && ben->session.isOnline(); }));
    }
    // Also runs after a skipped SetUp, where these are still null and reset() does nothing. The
    // students go before the context they were created under.
    void TearDown() override {
        ann.reset();
        ben.reset();
        context.reset();
    }
    // Stores one of ann's media messages as ready for upload and returns it with its rowId. With
    // withFile false the message exists but its file does not, which is the missing-file case.
    ChatMsg mediaMessage(const QString& type, const QString& address, bool withFile) {
        if (withFile) {
            // The file is put where the address maps to, so that the sender finds it from the
            // message content.
            QFile file(GXFileManager::chatFilePathForURL(QUrl(address)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(type == "2" ? "\xff\xd8jpeg" : "caf-bytes");
        }
        ChatMsg m;
        m.chatter = ann->conversationWith("ben")->rowId;
        m.m_msgType = type;
        m.m_msgContent = address;
        m.m_senderId = "ann";
        m.m_audioDuration = type == "3" ? "00:03" : "";
        m.m_needUpload = ChatMsg::kMediaStored;
        EXPECT_TRUE(ann->store.insertMessage(m));
        return m;
    }
    // Reads the row from the store each time, since the ChatMsg copies held by the tests do not
    // change. The row must exist, as the result is not checked.
    int state(qint64 row) { return ann->store.message(row)->m_needUpload; }
    // True for the three end states. kUploaded is not among them: the file has arrived but the
    // message is still to be sent.
    bool settled(qint64 row) {
        const int s = state(row);
        return s == ChatMsg::kSent || s == ChatMsg::kSendFailed || s == ChatMsg::kUploadFailed;
    }

    testing_support::ManualClock clock;
    QTemporaryDir dir;
    std::unique_ptr<TestCertificates> certificates;
    std::unique_ptr<ProsodyServer> chat;
    HttpTestServer files;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<Student> ann, ben;
};

const char kUploadPath[] = "/file/sid/message/flagTemp/0/";

// An upload answer with two entries. The path wanted is in the second, so a sender that took the
// first would send "ignored". An empty path gives the answer without a usable address.
HttpTestServer::Reply uploaded(const QString& path) {
    return HttpTestServer::Reply::ok(
        QJsonArray{QJsonObject{{"filePath", "ignored"}}, QJsonObject{{"filePath", path}}});
}

TEST_F(GXChatMediaSenderTest, TextGoesFromSendingToSentThroughTheChatServer) {
    QList<int> seen;
    QObject::connect(ann->outbox.get(), &GXChatOutbox::stateChanged, [&](qint64, int s) { seen << s; });
    const ChatMsg sent = ann->outbox->sendText(ann->conversationWith("ben"), "hello ben");
    // The event loop has not run since sendText(), so no answer from the server can have changed
    // the state yet.
    EXPECT_EQ(state(sent.rowId), ChatMsg::kTextSending);
    ASSERT_TRUE(spinUntil([&] { return state(sent.rowId) == ChatMsg::kSent; }));
    // One change is signalled. The initial sending state is not, although the connection was made
    // before the call.
    EXPECT_EQ(seen, QList<int>{ChatMsg::kSent});
    // Sent means that the server has the message; its arrival at ben is a separate event and needs
    // its own wait.
    ASSERT_TRUE(
        spinUntil([&] { return ben->store.privateHistory(*ben->conversationWith("ann")).size() == 1; }));
    EXPECT_EQ(ben->store.privateHistory(*ben->conversationWith("ann")).first().m_msgContent, "hello ben");
}

TEST_F(GXChatMediaSenderTest, MediaStateMachineAgainstTheLocalPeers) {
    // One upload and its expected end. A null partName means no request may reach the file server,
    // and an empty partFile means the file name comes from the message's address.
    struct Row {
        const char* name;
        const char* type;
        bool withFile;
        HttpTestServer::Reply reply;
        bool receiverListens;
        int expected;
        const char* partName;
        const char* partFile;
        const char* partType;
    };
    const QString base = files.baseUrl();
    const Row rows[] = {
        {"picture sent", "2", true, uploaded("/picture/p1.jpg"), true, ChatMsg::kSent, "photo", "myphoto.jpg",
         "image/jpeg"},
        {"voice sent", "3", true, uploaded("/audio/v1.caf"), true, ChatMsg::kSent, "audio", "", "caf"},
        {"missing file", "2", false, uploaded("/picture/x.jpg"), true, ChatMsg::kUploadFailed, nullptr,
         nullptr, nullptr},
        {"upload failed", "2", true, HttpTestServer::Reply::withStatus(500), true, ChatMsg::kUploadFailed,
         "photo", "myphoto.jpg", "image/jpeg"},
        {"upload refused", "3", true, HttpTestServer::Reply::envelope(0, 1, "no"), true,
         ChatMsg::kUploadFailed, "audio", "", "caf"},
        {"reply without a path", "2", true, uploaded(""), true, ChatMsg::kUploadFailed, "photo",
         "myphoto.jpg", "image/jpeg"},
        // Sent means the server has it, whatever the partner's application does with it.
        {"partner keeps nothing", "2", true, uploaded("/picture/p2.jpg"), false, ChatMsg::kSent, "photo",
         "myphoto.jpg", "image/jpeg"},
    };
    int serial = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Forgets the requests of the row before, so the counts below belong to this row alone.
        files.clearRecord();
        files.reply("POST", kUploadPath, row.reply);
        // Without an inbox ben's session has nowhere to hand the message, which stands for a
        // partner whose application does not keep it.
        ben->session.setInbox(row.receiverListens ? &ben->inbox : nullptr);
        // The serial gives each row its own address and file: the first ends in /picture/1.jpg,
        // the second in /audio/2.caf.
        const QString address = QString("%1/fileserver/file/?filePath=/%2/%3.%4")
                                    .arg(base, row.type == QString("2") ? "picture" : "audio")
                                    .arg(++serial)
                                    .arg(row.type == QString("2") ? "jpg" : "caf");
        const ChatMsg m = mediaMessage(row.type, address, row.withFile);
        EXPECT_TRUE(ann->media->start(m.rowId));
        if (row.withFile) {
            EXPECT_FALSE(ann->media->start(m.rowId));  // shown twice: one upload
        }
        // kUploaded is accepted here too, so that a message still waiting to be sent does not hold
        // up the clock step below.
        ASSERT_TRUE(spinUntil([&] { return settled(m.rowId) || state(m.rowId) == ChatMsg::kUploaded; }));
        if (!row.receiverListens) {
            // The condition is never true, so this just runs the event loop for 300 ms and lets
            // the exchange with the server take place. The manual clock then passes the receipt
            // timeout, which must not turn the message into a failed one.
            testing_support::spinUntil([] { return false; }, 300);
            clock.advance(GXXMPPChatSession::kReceiptTimeoutMs);
        }
        ASSERT_TRUE(spinUntil([&] { return settled(m.rowId); }));
        EXPECT_EQ(state(m.rowId), row.expected);
        if (!row.partName) {
            // The missing file is noticed before anything is sent.
            EXPECT_EQ(files.requestCount(kUploadPath), 0);
            continue;
        }
        ASSERT_EQ(files.requestCount(kUploadPath), 1);
        const auto request = files.requests(kUploadPath).first();
        ASSERT_EQ(request.parts.size(), 1);
        EXPECT_EQ(request.parts[0].name, row.partName);
        const QByteArray expectedFile =
            *row.partFile ? QByteArray(row.partFile) : GXFileManager::fileNameFromURL(QUrl(address)).toUtf8();
        EXPECT_EQ(request.parts[0].fileName, expectedFile);
        EXPECT_EQ(request.parts[0].contentType, row.partType);
    }
    // The last row left ben without an inbox, and the retry below has to be stored on ben's side.
    ben->session.setInbox(&ben->inbox);

    // A failed upload is retried from its mark and then sent, to its own conversation, once.
    files.reply("POST", kUploadPath, HttpTestServer::Reply::withStatus(500));
    const ChatMsg retried = mediaMessage("3", base + "/fileserver/file/?filePath=/audio/retry.caf", true);
    ann->media->start(retried.rowId);
    ASSERT_TRUE(spinUntil([&] { return state(retried.rowId) == ChatMsg::kUploadFailed; }));
    files.reply("POST", kUploadPath, uploaded("/audio/retry.caf"));
    // The row is taken up again from kUploadFailed, whereas a sent row is turned away two lines
    // on.
    EXPECT_TRUE(ann->media->start(retried.rowId));
    ASSERT_TRUE(spinUntil([&] { return state(retried.rowId) == ChatMsg::kSent; }));
    EXPECT_FALSE(ann->media->start(retried.rowId));  // sent: nothing more
    ASSERT_TRUE(spinUntil([&] {
        for (const ChatMsg& m : ben->store.privateHistory(*ben->conversationWith("ann")))
            if (m.m_msgContent == "/audio/retry.caf") return true;
        return false;
    }));
    // The wait above stops at the first match, so the copies are counted separately to show a
    // message stored twice.
    int copies = 0;
    for (const ChatMsg& m : ben->store.privateHistory(*ben->conversationWith("ann"))) {
        if (m.m_msgContent == "/audio/retry.caf") {
            ++copies;
            EXPECT_EQ(m.m_msgType, "3");
        }
    }
    EXPECT_EQ(copies, 1);
}

TEST_F(GXChatMediaSenderTest, AnUploadInterruptedByTheEndOfARunIsFailedNotLeftSending) {
    const ChatMsg m = mediaMessage("2", files.baseUrl() + "/fileserver/file/?filePath=/picture/i.jpg", true);
    // Sets the state by hand that a run leaves when it ends in the middle of an upload.
    ann->store.setSendState(m.rowId, ChatMsg::kUploading);
    // Building a second sender on the same store stands for the next start. The event loop does
    // not run before the check, so the constructor itself has to mark the row, and it uses
    // kSendFailed rather than kUploadFailed.
    GXChatMediaSender next(&ann->store, ann->outbox.get(), "ann");
    EXPECT_EQ(state(m.rowId), ChatMsg::kSendFailed);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
