// Two applications exchange private messages through prosody (stream management on), each behind
// its own loopback proxy, while the table's faults strike mid-stream. A message is sent once the
// server acknowledged it. In every row: nothing marked sent is missing at the peer once the
// sessions are back, nothing is stored twice, nothing stays in a sending state, and resending the
// failed ones delivers each exactly once.
//
// A second table fills the receiver's disk: what arrives while its store cannot write is stored
// once the disk has room again and the stream is resumed or logged in anew, each message once; the
// session comes back for it by itself when nothing else happens, and loses nothing when more
// arrive while its disk is full than the server keeps for a live stream.
#include "ChatSessionSupport.h"
#include "FullDisk.h"
#include "OldChatStore.h"
#include "chat/GXChatBody.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatOutbox.h"
#include "chat/GXChatStore.h"
#include "chat/GXXMPPChatSession.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemSound.h"
#include "platform/UserDefaults.h"
#include "services/GXBuildManager.h"
#include "support/PeersFixture.h"
#include "support/ScopedApplicationContext.h"
#include "support/TcpProxy.h"
#include "support/TestCertificates.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <gloox/client.h>
#include <gloox/message.h>

#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <utility>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::ProsodyServer;
using testing_support::spinUntil;
using testing_support::TcpProxy;
using testing_support::TestCertificates;

namespace {

constexpr int kMessagesEachWay = 200;

class Host final : public GXChatSessionHost {
public:
    bool shouldReconnect() const override { return reconnect; }
    void setShouldReconnect(bool value) override { reconnect = value; }
    bool canTip() const override { return tip; }
    void setCanTip(bool value) override { tip = value; }
    void enableTip() override { tip = true; }
    void handleNotice(const std::shared_ptr<GXIMMessage>&) override {}
    void handleNoticeBody(const QVariantMap&) override {}
    void chatMessagesNotSaved() override { ++toldNotSaved; }
    bool reconnect = false;
    bool tip = false;  // no reminders unless a row wants them
    int toldNotSaved = 0;
};

// One application's chat side; stop() and start() are a restart of the application.
struct Peer {
    Peer(QString user, QString key, QString storePath, QString ca, TcpProxy* proxy)
        : user(std::move(user)),
          key(std::move(key)),
          storePath(std::move(storePath)),
          ca(std::move(ca)),
          proxy(proxy) {}
    QString user, key, storePath, ca;
    TcpProxy* proxy = nullptr;
    Host host;
    std::unique_ptr<GXChatStore> store;
    std::unique_ptr<GXChatInbox> inbox;
    std::unique_ptr<GXXMPPChatSession> session;
    std::unique_ptr<GXChatOutbox> outbox;

    void start() {
        chat_session_testing::wireChatSide(user, storePath, &host, ca, proxy->port(), store, inbox, session);
        session->setAccount(user, key);
        outbox = std::make_unique<GXChatOutbox>(store.get(), session.get(), user);
        session->setupStream();
        session->connect();
    }
    void stop() {
        outbox.reset();
        session.reset();
        inbox.reset();
        store.reset();
    }
    bool online() const { return session && session->isOnline(); }
    std::shared_ptr<Chatter> conversationWith(const QString& code) {
        if (auto c = inbox->getSpecificUser(code)) return c;
        auto c = store->newChatter();
        c->f_id = code;
        c->f_receiverId = user;
        store->saveChatter(*c);
        return c;
    }
    // Own messages to code, by state.
    QList<ChatMsg> sent(const QString& code) {
        QList<ChatMsg> own;
        for (const ChatMsg& m : store->privateHistory(*conversationWith(code))) {
            if (m.m_senderId == user) own << m;
        }
        return own;
    }
    QList<ChatMsg> received(const QString& code) {
        QList<ChatMsg> theirs;
        for (const ChatMsg& m : store->privateHistory(*conversationWith(code))) {
            if (m.m_senderId == code) theirs << m;
        }
        return theirs;
    }
};

struct Tally {
    int sentButMissing = 0;  // marked sent, not stored by the peer
    int duplicates = 0;
    int phantoms = 0;  // stored by the peer, never sent
    int stillSending = 0;
    int failed = 0;
    int delivered = 0;
};

Tally tally(Peer& from, Peer& to) {
    Tally t;
    QSet<QString> stored;
    for (const ChatMsg& m : to.received(from.user)) {
        if (stored.contains(m.m_stanzaId)) ++t.duplicates;
        stored.insert(m.m_stanzaId);
    }
    QSet<QString> own;
    for (const ChatMsg& m : from.sent(to.user)) {
        own.insert(m.m_stanzaId);
        if (m.m_needUpload == ChatMsg::kSent) {
            ++t.delivered;
            if (!stored.contains(m.m_stanzaId)) ++t.sentButMissing;
        } else if (m.m_needUpload == ChatMsg::kSendFailed) {
            ++t.failed;
        } else {
            ++t.stillSending;
        }
    }
    for (const QString& id : stored) {
        if (!own.contains(id)) ++t.phantoms;
    }
    return t;
}

enum class Fault {
    CutBeforeWrite,
    CutAfterWrite,
    ServerRestart,
    ReceiverRestart,
    NoAcknowledgement,
    PartnerOffline,
    ShortCutResumes,
    ResumedStreamUnread
};

// A chat server over TLS with the trusted certificate, without rooms, holding ann and ben, in the
// test's folder, and the application context that points the sessions at it. start() fails the
// test when the certificates or the server cannot be made.
struct TlsChatServer {
    explicit TlsChatServer(const QString& folder)
        : folder(folder), certificates(folder + "/certs", "localhost") {}
    void start() {
        QDir().mkpath(folder + "/certs");
        ASSERT_TRUE(certificates.make()) << certificates.errorString().toStdString();
        ProsodyServer::Options options;
        options.tls = true;
        options.rooms = false;
        options.certificate = certificates.certificate(TestCertificates::Kind::Trusted);
        options.key = certificates.key();
        options.folder = folder + "/prosody";
        // Kept through the server's restarts: a port let go would be free for any other process.
        options.clientPort = port.port();
        server = std::make_unique<ProsodyServer>(options);
        server->addAccount("ann", "k-ann");
        server->addAccount("ben", "k-ben");
        server->addAccount(Chatter::kSystemUser, "k-system");
        ASSERT_TRUE(server->start()) << server->errorString().toStdString();
        context.emplace(QVariantMap{
            {"chatdomain", "localhost"}, {"chatserver", "127.0.0.1"}, {"tarvelproductcode", "p42"}});
    }
    QString folder;
    testing_support::PortLease port;
    TestCertificates certificates;
    std::unique_ptr<ProsodyServer> server;
    std::optional<testing_support::ScopedApplicationContext> context;
};

class ChatFaultTableTest : public ::testing::TestWithParam<Fault> {};

TEST_P(ChatFaultTableTest, NothingLostDuplicatedOrFalselyMarkedSent) {
    if (!ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
    const Fault fault = GetParam();
    testing_support::ManualClock clock;
    QTemporaryDir dir;
    TlsChatServer chat(dir.path());
    ASSERT_NO_FATAL_FAILURE(chat.start());
    ProsodyServer& server = *chat.server;
    const TestCertificates& certificates = chat.certificates;

    TcpProxy proxyA(server.clientPort()), proxyB(server.clientPort());
    Peer a{"ann", "k-ann", dir.path() + "/ann.sqlite", certificates.caCertificate(), &proxyA};
    Peer b{"ben", "k-ben", dir.path() + "/ben.sqlite", certificates.caCertificate(), &proxyB};
    a.start();
    b.start();
    ASSERT_TRUE(spinUntil([&] { return a.online() && b.online(); }));
    auto aToB = a.conversationWith("ben");
    auto bToA = b.conversationWith("ann");

    const auto sendSome = [&](int from, int count) {
        for (int i = from; i < from + count; ++i) {
            if (a.outbox) a.outbox->sendText(a.conversationWith("ben"), QString("a%1").arg(i));
            if (b.outbox) b.outbox->sendText(b.conversationWith("ann"), QString("b%1").arg(i));
        }
    };
    const int half = kMessagesEachWay / 2;
    bool unread = false;
    sendSome(0, half);
    testing_support::spinUntil([] { return false; }, 200);

    switch (fault) {
        case Fault::CutBeforeWrite:
            proxyA.cutAll();
            sendSome(half, half);
            break;
        case Fault::CutAfterWrite:
            proxyA.setDroppingServerBytes(true);
            sendSome(half, half);
            testing_support::spinUntil([] { return false; }, 500);
            ASSERT_TRUE(proxyA.waitUntilClientsQuiet());
            proxyA.cutAll();
            proxyA.setDroppingServerBytes(false);
            break;
        case Fault::ServerRestart:
            sendSome(half, half / 2);
            server.stop();
            sendSome(half + half / 2, half - half / 2);
            ASSERT_TRUE(server.start()) << server.errorString().toStdString();
            break;
        case Fault::ReceiverRestart:
            sendSome(half, half / 2);
            b.stop();
            for (int i = half + half / 2; i < kMessagesEachWay; ++i)
                a.outbox->sendText(aToB, QString("a%1").arg(i));
            b.start();
            bToA = b.conversationWith("ann");
            for (int i = half + half / 2; i < kMessagesEachWay; ++i)
                b.outbox->sendText(bToA, QString("b%1").arg(i));
            break;
        case Fault::NoAcknowledgement:
            // Nothing comes back from the server for longer than the wait, then the line breaks.
            proxyA.setDroppingServerBytes(true);
            sendSome(half, half);
            testing_support::spinUntil([] { return false; }, 300);
            ASSERT_TRUE(proxyA.waitUntilClientsQuiet());
            clock.advance(GXXMPPChatSession::kReceiptTimeoutMs);
            proxyA.cutAll();
            proxyA.setDroppingServerBytes(false);
            break;
        case Fault::PartnerOffline: {
            // Ben is away: what ann sends is sent as soon as the server has it, and reaches ben
            // when he logs in.
            ASSERT_TRUE(spinUntil([&] { return b.session->pendingReceipts() == 0; }));
            b.stop();
            for (int i = half; i < kMessagesEachWay; ++i) a.outbox->sendText(aToB, QString("a%1").arg(i));
            ASSERT_TRUE(spinUntil([&] { return a.session->pendingReceipts() == 0; }));
            int sentAtOnce = 0;
            for (const ChatMsg& m : a.sent("ben")) sentAtOnce += m.m_needUpload == ChatMsg::kSent ? 1 : 0;
            EXPECT_EQ(sentAtOnce, kMessagesEachWay);
            b.start();
            bToA = b.conversationWith("ann");
            for (int i = half; i < kMessagesEachWay; ++i) b.outbox->sendText(bToA, QString("b%1").arg(i));
            break;
        }
        case Fault::ShortCutResumes:
            // Everything so far was acknowledged; the line breaks for less than the server keeps
            // a stream, and the session resumes it.
            ASSERT_TRUE(spinUntil([&] { return a.session->pendingReceipts() == 0; }));
            proxyA.cutAll();
            sendSome(half, half);
            break;
        case Fault::ResumedStreamUnread:
            // The server resumes the cut stream, then reads nothing more of it (prosody, when the cut
            // left half a stanza in its parser, takes all that follows for the rest of that stanza).
            QObject::connect(a.session.get(), &GXXMPPChatSession::online, &proxyA, [&] {
                if (a.session->resumptions() != 1 || std::exchange(unread, true)) return;
                proxyA.stopReadingOpenConnections();
            });
            proxyA.cutAll();
            sendSome(half, half);
            break;
    }

    // Let the sessions come back, the waits end, and the failed ones be resent until all arrived.
    bool firstPass = true;
    for (int round = 0; round < 10; ++round) {
        // One reconnection attempt may meet a server still starting: the next tick tries again,
        // as the ten-second timer does in the application.
        bool online = false;
        for (int tick = 0; tick < 15 && !online; ++tick) {
            clock.advance(GXXMPPChatSession::kReconnectIntervalMs);
            online = spinUntil([&] { return a.online() && b.online(); }, 1000);
        }
        ASSERT_TRUE(online) << "round " << round;
        // The server answers in real time: give a busy machine time to, before the test clock says
        // the wait is over (a slow acknowledgement would otherwise count as a lost one and be resent).
        testing_support::spinUntil(
            [&] { return a.session->pendingReceipts() == 0 && b.session->pendingReceipts() == 0; }, 15000);
        clock.advance(GXXMPPChatSession::kReceiptTimeoutMs);
        testing_support::spinUntil([] { return false; }, 300);
        for (auto [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            const Tally t = tally(*from, *to);
            SCOPED_TRACE(from->user.toStdString());
            EXPECT_EQ(t.sentButMissing, 0);
            EXPECT_EQ(t.duplicates, 0);
            EXPECT_EQ(t.phantoms, 0);
            EXPECT_EQ(t.stillSending, 0);
            if (firstPass) {
                std::printf("[ fault ] row %d %s: delivered %d, visibly failed %d before resending\n",
                            static_cast<int>(fault), qPrintable(from->user), t.delivered, t.failed);
            }
        }
        firstPass = false;
        const Tally ta = tally(a, b), tb = tally(b, a);
        if (ta.delivered == kMessagesEachWay && tb.delivered == kMessagesEachWay) break;
        for (Peer* p : {&a, &b}) {
            const QString other = p == &a ? "ben" : "ann";
            for (const ChatMsg& m : p->sent(other)) {
                if (m.m_needUpload == ChatMsg::kSendFailed) p->outbox->resend(m.rowId);
            }
        }
    }
    if (fault == Fault::ShortCutResumes || fault == Fault::CutBeforeWrite ||
        fault == Fault::NoAcknowledgement) {
        // The cut stream was resumed, and nothing was written twice. A cut that caught a burst on
        // its way may leave the server's parser in mid-stanza, and then the server loses the
        // resumed stream (as in the row below): a new login writes again what it never had.
        EXPECT_EQ(a.session->resumptions(), 1);
        std::printf("[ fault ] row %d: logins %d, messages written %d\n", static_cast<int>(fault),
                    a.session->logins(), a.session->messagesWritten());
        if (a.session->logins() == 1) {
            EXPECT_EQ(a.session->messagesWritten(), kMessagesEachWay);
        }
    }
    if (fault == Fault::ResumedStreamUnread) {
        // The silent resumed stream was given up for a new login.
        EXPECT_TRUE(unread);
        EXPECT_EQ(a.session->resumptions(), 1);
        EXPECT_EQ(a.session->logins(), 2);
    }
    for (auto [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        SCOPED_TRACE(from->user.toStdString());
        const Tally t = tally(*from, *to);
        EXPECT_EQ(t.delivered, kMessagesEachWay);
        EXPECT_EQ(to->received(from->user).size(), kMessagesEachWay);
        EXPECT_EQ(t.duplicates, 0);
    }
    a.stop();
    b.stop();
}

INSTANTIATE_TEST_SUITE_P(Faults, ChatFaultTableTest,
                         ::testing::Values(Fault::CutBeforeWrite, Fault::CutAfterWrite, Fault::ServerRestart,
                                           Fault::ReceiverRestart, Fault::NoAcknowledgement,
                                           Fault::PartnerOffline, Fault::ShortCutResumes,
                                           Fault::ResumedStreamUnread),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             switch (info.param) {
                                 case Fault::CutBeforeWrite:
                                     return std::string("CutBeforeAWrite");
                                 case Fault::CutAfterWrite:
                                     return std::string("CutAfterAWriteBeforeTheReceipt");
                                 case Fault::ServerRestart:
                                     return std::string("ServerRestarted");
                                 case Fault::ReceiverRestart:
                                     return std::string("ReceivingAppRestarted");
                                 case Fault::NoAcknowledgement:
                                     return std::string("AcknowledgementNeverComing");
                                 case Fault::PartnerOffline:
                                     return std::string("PartnerOfflineGetsItAtLogin");
                                 case Fault::ShortCutResumes:
                                     return std::string("ShortCutResumesTheStream");
                                 case Fault::ResumedStreamUnread:
                                     return std::string("ResumedStreamThatReadsNothing");
                             }
                             return std::string("unknown");
                         });

}  // namespace

namespace {

// How the receiver's session comes back once its disk has room again: by a cut and a resumption, a
// new login, a restart of the application, by itself with nothing else happening, or by a login
// after the student logged out while it was away for its store.
enum class Recovery { StreamResumed, FreshLogin, AppRestarted, ByItself, LoginAfterLogout };

struct FullDiskRow {
    const char* name;
    Recovery recovery;
    int whileFull;   // messages that arrive while the disk is full
    int afterwards;  // stored at once, behind the ones still missing
    // Ben's store is a version 4 file with a history, and the disk is full from before the launch:
    // its upgrade cannot finish.
    bool oldStore = false;
    // A system message comes while the disk is full (the system conversation is made then), and
    // another one after ann's first message (ann's conversation is new then).
    bool system = false;
    // Ann's messages carry no stanza id.
    bool withoutIds = false;
};

// More than prosody keeps unacknowledged for a live stream (smacks_max_queue_size, 500 by default).
constexpr int kFlood = 600;

const FullDiskRow kFullDiskRows[] = {
    {"StreamResumed", Recovery::StreamResumed, 3, 3},
    {"FreshLogin", Recovery::FreshLogin, 3, 3},
    {"AppRestarted", Recovery::AppRestarted, 3, 3},
    // The disk frees and no further message comes: nothing but the session's own retry.
    {"DiskFreesAndNothingMoreComes", Recovery::ByItself, 3, 0},
    // More arrive while the disk is full than the server keeps for a live stream.
    {"MoreThanTheServerQueueWhileFull", Recovery::ByItself, kFlood, 0},
    // The same flood, then a logout: the session's work ends with it, the next login gets all.
    {"LogoutWhileAwayThenLogin", Recovery::LoginAfterLogout, kFlood, 0},
    {"UpgradeOnAShortDisk", Recovery::ByItself, 3, 0, true},
    // Nothing arrives until the disk has room: the upgrade finishes by itself all the same.
    {"UpgradeOnAShortDiskWithNothingArriving", Recovery::ByItself, 0, 1, true},
    {"SystemConversationMadeWhileFull", Recovery::ByItself, 0, 1, false, true},
    {"MessagesWithoutIds", Recovery::FreshLogin, 3, 3, false, false, true},
};

constexpr int kOldHistory = 50;

void PrintTo(const FullDiskRow& row, std::ostream* out) { *out << row.name; }

class ChatFullDiskTableTest : public ::testing::TestWithParam<FullDiskRow> {};

TEST_P(ChatFullDiskTableTest, EveryMessageIsStoredOnceAfterTheDiskFrees) {
    if (!ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
    const FullDiskRow row = GetParam();
    const Recovery recovery = row.recovery;
    testing_support::ManualClock clock;
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/ben");
    FullDisk disk(dir.path() + "/ben");
    TlsChatServer chat(dir.path());
    ASSERT_NO_FATAL_FAILURE(chat.start());
    ProsodyServer& server = *chat.server;
    const TestCertificates& certificates = chat.certificates;
    pf::UserDefaults::standardUserDefaults().setBool(true, "voiceMode");

    TcpProxy proxyA(server.clientPort()), proxyB(server.clientPort()), proxyC(server.clientPort());
    Peer a{"ann", "k-ann", dir.path() + "/ann.sqlite", certificates.caCertificate(), &proxyA};
    const QString benStore = dir.path() + "/ben/ben.sqlite";
    Peer b{"ben", "k-ben", benStore, certificates.caCertificate(), &proxyB};
    Peer system{Chatter::kSystemUser, "k-system", dir.path() + "/system.sqlite", certificates.caCertificate(),
                &proxyC};
    b.host.tip = true;
    if (row.oldStore) {
        ASSERT_NO_FATAL_FAILURE(writeVersion4Layout(benStore, "ben's old store"));
        ASSERT_NO_FATAL_FAILURE(addVersion4History(benStore, kOldHistory));
        disk.setFull(true);
    }
    a.start();
    b.start();
    if (row.system) system.start();
    ASSERT_TRUE(spinUntil([&] { return a.online() && b.online() && (!row.system || system.online()); }));
    auto aToB = a.conversationWith("ben");
    // Ben's conversations held as the messages tab holds them: the list read again whenever it changed.
    QList<std::shared_ptr<Chatter>> tab;
    const auto watchTab = [&] {
        tab = b.inbox->conversationList();
        QObject::connect(b.inbox.get(), &GXChatInbox::conversationsChanged, b.inbox.get(),
                         [&] { tab = b.inbox->conversationList(); });
    };
    if (!row.oldStore && !row.system) b.conversationWith("ann");
    watchTab();
    // Ann's (and the system's) messages read by ben's session, whether kept or not.
    int read = 0;
    int readSystem = 0;
    QObject watching;
    pf::NotificationCenter::defaultCenter().addObserver(&watching, "chatMsg", [&](const pf::Notification& n) {
        if (n.userInfo.value("senderId") == "ann") ++read;
        if (n.userInfo.value("senderId") == Chatter::kSystemUser) ++readSystem;
    });
    // One at a time: each is a burst of its own, stored (or not) by a commit of its own.
    const auto send = [&](int from, int count) {
        for (int i = from; i < from + count; ++i) {
            if (row.withoutIds) {
                // Written as another client would, with the sender's time but without an id.
                const QString body =
                    GXChatBody::toText({{"type", "1"},
                                        {"message", QString("a%1").arg(i)},
                                        {"timestamp", QString::number(1700000000000LL + i)}});
                a.session->client()->send(
                    gloox::Message(gloox::Message::Chat, gloox::JID("ben@localhost"), body.toStdString()));
            } else {
                a.outbox->sendText(aToB, QString("a%1").arg(i));
            }
            // The server has it, and ben read it.
            ASSERT_TRUE(spinUntil([&] { return a.session->pendingReceipts() == 0 && read > i; }));
            testing_support::spin();
        }
    };
    const auto sendSystem = [&](const QString& words) {
        const int before = readSystem;
        system.outbox->sendText(system.conversationWith("ben"), words);
        ASSERT_TRUE(spinUntil([&] { return system.session->pendingReceipts() == 0 && readSystem > before; }));
        testing_support::spin();
    };
    // A flood in bursts, each taken by the server; ben reads what reaches him while he stays.
    const auto flood = [&](int count) {
        constexpr int kBurst = 50;
        for (int i = 0; i < count; i += kBurst) {
            for (int j = i; j < std::min(count, i + kBurst); ++j)
                a.outbox->sendText(aToB, QString("a%1").arg(j));
            ASSERT_TRUE(spinUntil([&] { return a.session->pendingReceipts() == 0; }));
        }
        // Ben read them all, or as many as he held back before he left.
        ASSERT_TRUE(spinUntil([&] { return b.session->isAwayForStore() || read >= count; }));
    };

    pf::SystemSound::resetForTesting();
    disk.setFull(true);
    const bool floods = row.whileFull > GXXMPPChatSession::kHeldBackLimit;
    if (floods) {
        flood(row.whileFull);
    } else {
        send(0, row.whileFull);
    }
    if (row.system) sendSystem("s0");
    // (A store not on its file has no conversation to look in.)
    const qsizetype storedWhileFull = b.store->isPersistent() && !row.system ? b.received("ann").size() : 0;
    const qsizetype remindersWhileFull = pf::SystemSound::shared().requests().size();
    const int refused = disk.refusedWrites();
    const bool awayWhileFull = b.session->isAwayForStore();
    // The student heard at once that nothing can be kept, messages or not.
    const int toldWhileFull = b.host.toldNotSaved;
    disk.setFull(false);
    clock.advance(GXChatSessionHost::kEnableTipDelayMs);
    if (row.oldStore) {
        // The upgrade finishes once the disk has room, before anything else comes.
        for (int tick = 0; tick < 3 && !b.store->isPersistent(); ++tick) {
            clock.advance(GXXMPPChatSession::kStoreRetryMs);
            spinUntil([&] { return b.store->isPersistent() && b.online(); }, 3000);
        }
        EXPECT_TRUE(b.store->isPersistent());
        ASSERT_TRUE(spinUntil([&] { return b.online(); }));
    }
    send(row.whileFull, row.afterwards);
    if (row.system) sendSystem("s1");

    switch (recovery) {
        case Recovery::StreamResumed:
            proxyB.cutAll();
            ASSERT_TRUE(spinUntil([&] { return !b.online(); }));
            break;
        case Recovery::FreshLogin:
            b.session->disconnect();
            ASSERT_TRUE(spinUntil([&] { return !b.online(); }));
            b.session->connect();
            break;
        case Recovery::AppRestarted:
            b.stop();
            b.start();
            watchTab();
            break;
        case Recovery::ByItself:
            break;
        case Recovery::LoginAfterLogout:
            // Nothing of the logged-out session's work answers later, the disk free or not.
            b.session->teardownStream();
            for (int tick = 0; tick < 3; ++tick) clock.advance(GXXMPPChatSession::kStoreRetryMs);
            testing_support::spinUntil([] { return false; }, 300);
            EXPECT_FALSE(b.online());
            EXPECT_FALSE(b.session->isAwayForStore());
            EXPECT_EQ(b.session->logins(), 1);
            EXPECT_EQ(b.received("ann").size(), 0);
            b.session->setupStream();
            b.session->connect();
            break;
    }
    const int total = row.whileFull + row.afterwards;
    const auto systemMessages = [&](GXChatStore& store) {
        QStringList found;
        for (const auto& c : store.chattersById(Chatter::kSystemUser)) {
            for (const ChatMsg& m : store.privateHistory(*c)) found << m.m_msgContent;
        }
        found.sort();  // s0 comes again after s1
        return found;
    };
    const auto allIn = [&] {
        return b.store->isPersistent() && b.received("ann").size() >= total &&
               (!row.system || systemMessages(*b.store).size() >= 2);
    };
    if (recovery == Recovery::ByItself) {
        // Only the clock moves: the session finds its store writing again and fetches what the
        // server kept.
        for (int tick = 0; tick < 6 && !allIn(); ++tick) {
            clock.advance(GXXMPPChatSession::kStoreRetryMs);
            spinUntil([&] { return b.online() && allIn(); }, 3000);
        }
    } else {
        bool online = false;
        for (int tick = 0; tick < 10 && !online; ++tick) {
            clock.advance(GXXMPPChatSession::kReconnectIntervalMs);
            online = spinUntil([&] { return b.online(); }, 1000);
        }
        ASSERT_TRUE(online);
        // What the server kept for ben comes again: everything from the first message not stored
        // (after a flood, everything from there on).
        spinUntil([&] { return (floods || read >= 2 * total) && allIn(); });
    }
    testing_support::spin();

    // What the messages tab shows of ann's conversation: the row it holds and the summary.
    int shownUnread = -1;
    for (const auto& c : tab) {
        if (c->f_id == "ann") shownUnread = c->f_unreadCount;
    }
    const Tally t = tally(a, b);
    const bool online = b.online();
    const int resumptions = b.session->resumptions();
    const int logins = b.session->logins();
    a.stop();
    b.stop();
    system.stop();
    // What ben's file holds.
    GXChatStore file(benStore);
    const auto annRow = file.conversation("ann", "ben");
    QStringList annTexts;
    if (annRow) {
        for (const ChatMsg& m : file.privateHistory(*annRow)) annTexts << m.m_msgContent;
    }
    const qsizetype stored = QSet<QString>(annTexts.cbegin(), annTexts.cend()).size();
    const qsizetype twice = annTexts.size() - stored;
    const int fileUnread = annRow ? annRow->f_unreadCount : -1;
    const auto summary = annRow ? file.latestMessage(*annRow) : std::nullopt;
    const QString newest = annTexts.isEmpty() ? QString() : annTexts.last();
    std::printf(
        "[ full disk ] row %s: refused writes %d, stored %lld of %d, lost %lld, twice %lld, unread shown %d "
        "and filed %d, summary %s (newest %s), system %s, reminders while full %lld, told %d, away while "
        "full %d, resumptions %d, logins %d\n",
        row.name, refused, static_cast<long long>(stored), total, static_cast<long long>(total - stored),
        static_cast<long long>(twice), shownUnread, fileUnread,
        qPrintable(summary ? summary->m_msgContent : QString("-")), qPrintable(newest),
        qPrintable(systemMessages(file).join(',')), static_cast<long long>(remindersWhileFull),
        b.host.toldNotSaved, awayWhileFull ? 1 : 0, resumptions, logins);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(storedWhileFull, 0);
    EXPECT_EQ(stored, total);
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(shownUnread, stored);
    EXPECT_EQ(fileUnread, stored);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->m_msgContent, newest);
    if (!row.withoutIds) {
        EXPECT_EQ(t.delivered, total);  // the server took every one of them
        EXPECT_EQ(t.sentButMissing, 0);
        EXPECT_EQ(t.duplicates, 0);
        EXPECT_EQ(t.phantoms, 0);
    }
    if (row.system) {
        EXPECT_EQ(systemMessages(file), (QStringList{"s0", "s1"}));
    }
    if (row.oldStore) {
        EXPECT_EQ(file.privateHistory(*file.conversation("u1", "me")).size(), kOldHistory + 1);
    }
    EXPECT_EQ(remindersWhileFull, 0);
    EXPECT_GT(pf::SystemSound::shared().requests().size(), 0);  // once stored, they remind
    EXPECT_EQ(b.host.toldNotSaved, 1);
    EXPECT_EQ(toldWhileFull, 1);
    // A flood beyond what the server keeps for a live stream sends the session away until its
    // store writes; a few held messages do not.
    EXPECT_EQ(awayWhileFull, floods);
    EXPECT_TRUE(online);
    if (recovery == Recovery::StreamResumed) {
        EXPECT_EQ(resumptions, 1);
    }
    if (recovery == Recovery::FreshLogin) {
        EXPECT_EQ(logins, 2);
    }
    if (recovery == Recovery::ByItself || recovery == Recovery::LoginAfterLogout) {
        // Back once, by a new login that the server answered with what it kept.
        EXPECT_EQ(logins, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Recoveries, ChatFullDiskTableTest, ::testing::ValuesIn(kFullDiskRows),
                         [](const ::testing::TestParamInfo<FullDiskRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
