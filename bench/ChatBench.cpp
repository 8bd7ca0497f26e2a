// The chat spine against its floors, in one run:
//  1. 10,000 incoming private messages through the real receive path next to raw SQLite inserts of
//     the same count (WAL, one transaction per row, each synced to the disk before the next: what the
//     store promises of a received message before it counts). Target: at least 0.6x over the TLS stream. The
//     path is the whole one: a chat server on loopback (StreamFloodServer) writes the messages down a TLS
//     stream as fast as the socket takes them; the session decrypts, parses, routes and stores them and
//     acknowledges each one once it is committed. Done when every receipt is back. The router is also called
//     directly in bursts of 1, 10 and 100 messages per loop turn, done once the store's last commit is on the
//     disk: that shows what a commit costs. Targets: at least 0.9x in bursts of 100 and 0.3x in bursts of 1.
//  2. Two chat sessions exchanging 2,000 messages through a local prosody (TLS, stream management)
//     next to two bare gloox clients exchanging the same messages with stream management on both
//     sides: done when each side received all and the server acknowledged all it was sent (the
//     sessions' "sent"). Target: at least 0.9x. Also printed: bare clients without stream
//     management, which wait for nothing but the messages.
// Each side runs five times; the best time counts. Prints every run, the best times and the ratios
// (floor / ours); the exchange also prints each run's CPU time here and in the chat server. A run
// that does not finish is printed as FAILED and the program exits with status 1.
// "campus_bench chat incoming", "campus_bench chat stream" or "campus_bench chat exchange" runs one part.
// Each run of the floor and of the router also prints the largest size its write-ahead log (the -wal
// file) reached, and each burst size the largest of the router's runs beside the floor's: the store
// writes its log into its file at SQLite's own checkpoint size, as the floor's SQLite does.
//
// A message committed alone writes three WAL pages (the message row, its index entry and the
// conversation row with its summary) where the floor's row writes one; a flood's socket reads carry
// many messages, and each read is committed once. The store's connection commits without waiting
// for the disk and its syncing thread syncs the log after the commits (one sync covers every commit
// before it); a received message counts (its acknowledgement and receipt go out) once its commit
// is on the disk. The floor promises the same of each row: its commit returns once the row is on the
// disk (synchronous FULL), so the ratios compare like with like.
#include "BenchChatClients.h"
#include "Benches.h"
#include "StreamFloodServer.h"
#include "chat/GXChatBody.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatStore.h"
#include "chat/GXXMPPChatSession.h"
#include "chat/GlooxQtDriver.h"
#include "peers/ProsodyServer.h"
#include "platform/NotificationCenter.h"
#include "services/GXBuildManager.h"

#include <gloox/client.h>
#include <gloox/message.h>
#include <gloox/messagehandler.h>
#include <gloox/receipt.h>
#include <gloox/tag.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace CAMPUS_TEST_FILE {

using bench_chat::BareClient;
using bench_chat::serverCpuMs;

class Host final : public GXChatSessionHost {
public:
    bool shouldReconnect() const override { return true; }
    void setShouldReconnect(bool) override {}
    bool canTip() const override { return false; }
    void setCanTip(bool) override {}
    void enableTip() override {}
    void handleNotice(const std::shared_ptr<GXIMMessage>&) override {}
    void handleNoticeBody(const QVariantMap&) override {}
};

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Runs that did not finish; main() fails when there is one.
int failedRuns = 0;
// The largest size the run's write-ahead log reached (its -wal file), printed with the run; -1 where
// the run does not measure it. The largest of every run of a side is kept by the side.
qint64 runLogPeak = -1;
qint64 sideLogPeak = 0;

// Notes the log's size now into the run's peak.
void noteLog(const QByteArray& log) {
    struct stat st {};
    if (::stat(log.constData(), &st) == 0) runLogPeak = std::max(runLogPeak, qint64(st.st_size));
}

// The best of runs; every run is printed, and one that did not finish (negative) is counted as a
// failure.
qint64 best(const char* label, int runs, const std::function<qint64()>& run) {
    qint64 fastest = -1;
    for (int i = 1; i <= runs; ++i) {
        const qint64 ms = run();
        if (ms < 0) {
            ++failedRuns;
            std::printf("  %s, run %d: FAILED, did not finish\n", label, i);
        } else if (runLogPeak >= 0) {
            std::printf("  %s, run %d: %lld ms, log peak %.2f MiB\n", label, i, static_cast<long long>(ms),
                        double(runLogPeak) / (1024 * 1024));
        } else {
            std::printf("  %s, run %d: %lld ms\n", label, i, static_cast<long long>(ms));
        }
        sideLogPeak = std::max(sideLogPeak, runLogPeak);
        runLogPeak = -1;
        std::fflush(stdout);
        if (ms >= 0 && (fastest < 0 || ms < fastest)) fastest = ms;
    }
    return fastest;
}

// CPU time in ms: of this process, and of the chat server (from its pid file), so the exchange
// shows which side the time goes to.
qint64 ownCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

struct CpuSplit {
    qint64 own = 0;
    qint64 server = 0;
};
CpuSplit lastSplit;
QString serverPidFile;

class CpuWatch {
public:
    CpuWatch() : _own(ownCpuMs()), _server(serverCpuMs(serverPidFile)) {}
    void stop() { lastSplit = {ownCpuMs() - _own, serverCpuMs(serverPidFile) - _server}; }

private:
    qint64 _own;
    qint64 _server;
};

// A run's own folder, removed with what the run wrote once the run is over: no run pays for the
// write-back of the ones before it.
class RunFolder {
public:
    RunFolder(const QString& parent, int run) : _path(QStringLiteral("%1/run-%2").arg(parent).arg(run)) {
        QDir().mkpath(_path);
    }
    ~RunFolder() { QDir(_path).removeRecursively(); }
    QString file(const QString& name) const { return _path + QLatin1Char('/') + name; }

private:
    QString _path;
};

constexpr int kIncoming = 10000;
// The floor's rows reach the disk at each commit, as a received message must before it counts (the
// store's own connection is at GXChatStore::kSynchronous, "OFF": its syncing thread syncs instead).
constexpr char kFloorSynchronous[] = "FULL";
constexpr int kExchanged = 2000;

qint64 rawInserts(const QString& folder, int run) {
    const QString name = QStringLiteral("raw-%1").arg(run);
    const RunFolder dir(folder, run);
    qint64 ms = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(dir.file("raw.sqlite"));
        db.open();
        QSqlQuery q(db);
        q.exec("PRAGMA journal_mode=WAL");
        // At the store's promise: each row on the disk before it counts.
        q.exec(QStringLiteral("PRAGMA synchronous=%1").arg(QLatin1String(kFloorSynchronous)));
        q.exec("CREATE TABLE m (id INTEGER PRIMARY KEY, sender TEXT, content TEXT, t INTEGER, stanza TEXT)");
        const QByteArray log = QFile::encodeName(dir.file("raw.sqlite-wal"));
        runLogPeak = 0;
        QElapsedTimer timer;
        timer.start();
        q.prepare("INSERT INTO m (sender, content, t, stanza) VALUES (?, ?, ?, ?)");
        for (int i = 0; i < kIncoming; ++i) {
            q.addBindValue(QStringLiteral("u%1").arg(i % 20));
            q.addBindValue(QStringLiteral("message number %1").arg(i));
            q.addBindValue(1700000000000LL + i);
            q.addBindValue(QStringLiteral("id-%1").arg(i));
            q.exec();  // autocommit: one transaction per row
            noteLog(log);
        }
        ms = timer.elapsed();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ms;
}

// The receiving side of one run: "me" with a store, an inbox and a chat session.
struct Receiver {
    explicit Receiver(const QString& storePath) : store(storePath), inbox(&store), session(&host) {
        inbox.setCurrentUser("me");
        session.setStore(&store);
        session.setInbox(&inbox);
    }
    Host host;
    GXChatStore store;
    GXChatInbox inbox;
    GXXMPPChatSession session;
};

// The body of the i-th incoming message.
QString incomingBody(int i) {
    return GXChatBody::toText({{"type", "1"},
                               {"message", QStringLiteral("message number %1").arg(i)},
                               {"timestamp", QString::number(1700000000000LL + i)}});
}

qint64 receivePath(const QString& folder, int run, int burst) {
    const RunFolder dir(folder, run);
    Receiver me(dir.file("moraq.sqlite"));
    GXXMPPChatSession& session = me.session;
    QStringList bodies;
    for (int i = 0; i < kIncoming; ++i) bodies << incomingBody(i);
    // The log's size after each burst (the floor's after each row): SQLite writes a log through at
    // its commits, so its peak is after one.
    const QByteArray log = QFile::encodeName(dir.file("moraq.sqlite-wal"));
    runLogPeak = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kIncoming; ++i) {
        session.routeMessage(QStringLiteral("u%1@localhost/phone").arg(i % 20), "me@localhost/iphone", "chat",
                             bodies[i], QStringLiteral("id-%1").arg(i), false);
        // Messages come in bursts of one socket read; each burst is committed once.
        if (i % burst == burst - 1) {
            QCoreApplication::processEvents();
            noteLog(log);
        }
    }
    // Every message is stored (one that came while the log was being written into the file waits in
    // the session until it was), and done once every commit is on the disk, as the floor's are when
    // its loop ends.
    if (!spinUntil(
            [&] {
                noteLog(log);
                return me.inbox.unreadTotal() >= kIncoming;
            },
            60000))
        return -1;
    QObject owner;
    std::optional<bool> durable;
    me.store.whenDurable(&owner, [&](bool onDisk) { durable = onDisk; });
    if (!spinUntil([&] { return durable.has_value(); }, 60000) || !*durable) return -1;
    const qint64 ms = timer.elapsed();
    noteLog(log);
    return ms;
}

qint64 bareExchange(peers::ProsodyServer& server, const QString& a, const QString& b, bool managed) {
    BareClient ca(a, "pw-" + a, server.caCertificatePath(), managed),
        cb(b, "pw-" + b, server.caCertificatePath(), managed);
    ca.driver.connectToHost("127.0.0.1", server.clientPort());
    cb.driver.connectToHost("127.0.0.1", server.clientPort());
    if (!spinUntil([&] { return ca.up && cb.up; }, 15000)) return -1;
    const std::string body =
        GXChatBody::toText(GXChatBody::privateMessage("1", "hello there", {}, {})).toStdString();
    QElapsedTimer timer;
    timer.start();
    CpuWatch cpu;
    for (int i = 0; i < kExchanged / 2; ++i) {
        ca.sendTo(b, body);
        cb.sendTo(a, body);
        if (i % 50 == 49) {
            ca.askForAcknowledgement();
            cb.askForAcknowledgement();
            QCoreApplication::processEvents();
        }
    }
    ca.askForAcknowledgement();
    cb.askForAcknowledgement();
    const int half = kExchanged / 2;
    if (!spinUntil(
            [&] {
                // A bare client leaves without acknowledging what it handled, so the server may hand
                // an earlier run's last messages to the next one: at least all of this run's.
                return ca.received >= half && cb.received >= half && ca.allAcknowledged() &&
                       cb.allAcknowledged();
            },
            60000))
        return -1;
    const qint64 ms = timer.elapsed();
    cpu.stop();
    std::printf("  bare run%s %lld ms: cpu here %lld ms, server %lld ms\n",
                managed ? " with stream management" : "", static_cast<long long>(ms),
                static_cast<long long>(lastSplit.own), static_cast<long long>(lastSplit.server));
    return ms;
}

qint64 sessionExchange(peers::ProsodyServer& server, const QString& folder, const QString& a,
                       const QString& b, int run) {
    Host ha, hb;
    const RunFolder dir(folder, run);
    GXChatStore sa(dir.file(a + ".sqlite"));
    GXChatStore sb(dir.file(b + ".sqlite"));
    GXChatInbox ia(&sa), ib(&sb);
    ia.setCurrentUser(a);
    ib.setCurrentUser(b);
    GXXMPPChatSession pa(&ha), pb(&hb);
    for (auto [session, store, inbox, user] : {std::tuple{&pa, &sa, &ia, a}, std::tuple{&pb, &sb, &ib, b}}) {
        session->setStore(store);
        session->setInbox(inbox);
        session->setCaCertificates({server.caCertificatePath()});
        session->setServer("127.0.0.1", server.clientPort());
        session->setAccount(user, "pw-" + user);
        session->setupStream();
        session->connect();
    }
    if (!spinUntil([&] { return pa.isOnline() && pb.isOnline() && pa.streamManaged() && pb.streamManaged(); },
                   15000))
        return -1;
    int confirmed = 0;
    // Each side's messages kept by the other (the router's announcement per stored message).
    int receivedA = 0, receivedB = 0;
    const auto countA = pf::NotificationCenter::defaultCenter().addObserver(
        &receivedA, QStringLiteral("chatMsg"), &ha, [&](const pf::Notification&) { ++receivedA; });
    const auto countB = pf::NotificationCenter::defaultCenter().addObserver(
        &receivedB, QStringLiteral("chatMsg"), &hb, [&](const pf::Notification&) { ++receivedB; });
    const QVariantMap body = GXChatBody::privateMessage("1", "hello there", {}, {});
    QElapsedTimer timer;
    timer.start();
    CpuWatch cpu;
    for (int i = 0; i < kExchanged / 2; ++i) {
        pa.sendWithReceipt(b, body, GXXMPPChatSession::newStanzaId(),
                           [&](int state) { confirmed += state == 0; });
        pb.sendWithReceipt(a, body, GXXMPPChatSession::newStanzaId(),
                           [&](int state) { confirmed += state == 0; });
        if (i % 50 == 0) QCoreApplication::processEvents();
    }
    const bool done = spinUntil(
        [&] { return confirmed == kExchanged && receivedA == kExchanged / 2 && receivedB == kExchanged / 2; },
        60000);
    pf::NotificationCenter::defaultCenter().removeObserverToken(countA);
    pf::NotificationCenter::defaultCenter().removeObserverToken(countB);
    if (!done) return -1;
    const qint64 ms = timer.elapsed();
    cpu.stop();
    std::printf("  session run %lld ms: cpu here %lld ms, server %lld ms\n", static_cast<long long>(ms),
                static_cast<long long>(lastSplit.own), static_cast<long long>(lastSplit.server));
    return ms;
}

// The stanzas of the stream flood: the same messages as the direct calls, each asking for a receipt.
QByteArray floodStanzas() {
    QByteArray stanzas;
    for (int i = 0; i < kIncoming; ++i) {
        const QString body = incomingBody(i);
        stanzas += QStringLiteral(
                       "<message type='chat' from='u%1@localhost/phone' to='me@localhost' id='id-%2'>"
                       "<body>%3</body><request xmlns='urn:xmpp:receipts'/></message>")
                       .arg(i % 20)
                       .arg(i)
                       .arg(body.toHtmlEscaped())
                       .toUtf8();
    }
    return stanzas;
}

qint64 streamReceive(StreamFloodServer& flood, quint16 port, const QString& ca, const QString& folder,
                     int run) {
    qint64 ms = -1;
    {
        const RunFolder dir(folder, run);
        Receiver me(dir.file("stream.sqlite"));
        GXXMPPChatSession& session = me.session;
        session.setCaCertificates({ca});
        session.setServer("127.0.0.1", port);
        session.setAccount("me", "pw-me");
        session.setupStream();
        // The flood goes to this session's connection: the one that logs in after this count.
        const int loginsBefore = flood.logins();
        session.connect();
        if (!spinUntil([&] { return session.isOnline() && flood.logins() > loginsBefore; }, 15000)) {
            std::printf("  stream run: no login (online %d, server logins %d, before %d)\n",
                        int(session.isOnline()), flood.logins(), loginsBefore);
            return -1;
        }
        QElapsedTimer timer;
        timer.start();
        flood.flood();
        const bool done = spinUntil([&] { return flood.receipts() >= kIncoming; }, 60000);
        ms = timer.elapsed();
        const int stored = me.inbox.unreadTotal();
        if (!done || stored != kIncoming) {
            std::printf("  stream run: %d receipts and %d messages stored of %d after %lld ms\n",
                        flood.receipts(), stored, kIncoming, static_cast<long long>(ms));
            return -1;
        }
    }
    // The session is gone with its connection: the server sees the close without waiting for it.
    QElapsedTimer closing;
    closing.start();
    if (!spinUntil([&] { return flood.openConnections() == 0; }, 10000)) {
        std::printf("  stream run: the server still holds %d connection(s) 10 s after the session ended\n",
                    flood.openConnections());
        return -1;
    }
    std::printf("  stream run: the server saw the close %lld ms after the session ended\n",
                static_cast<long long>(closing.elapsed()));
    return ms;
}

int run(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(
        QVariantMap{{"chatdomain", "localhost"}, {"chatserver", "127.0.0.1"}, {"tarvelproductcode", "bench"}},
        GXBuildManager::Options{}));

    // "incoming" or "exchange" runs one half alone (profiling); "incoming N" only the direct router
    // calls in bursts of N; "stream" only the stream flood. No argument runs everything.
    // CHAT_BENCH_RUNS=n runs each side n times instead of five (profiling under valgrind).
    const int runs = qEnvironmentVariableIntValue("CHAT_BENCH_RUNS") > 0
                         ? qEnvironmentVariableIntValue("CHAT_BENCH_RUNS")
                         : 5;
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool incoming = only != QLatin1String("exchange");
    const bool exchange = only.isEmpty() || only == QLatin1String("exchange");
    QList<int> bursts{1, 10, 100};
    if (only == QLatin1String("stream")) bursts.clear();
    const bool burstOnly = !exchange && argc > 2;
    if (burstOnly) bursts = {std::max(1, std::atoi(argv[2]))};
    int run = 0;
    if (incoming)
        std::printf(
            "floor: raw SQLite inserts, one transaction per row, synchronous=%s (each row on the disk "
            "at its commit)\n",
            kFloorSynchronous);
    sideLogPeak = 0;
    const qint64 raw =
        incoming ? best("raw SQLite inserts", runs, [&] { return rawInserts(folder.path(), ++run); }) : 0;
    const qint64 rawLogPeak = sideLogPeak;
    for (const int burst : bursts) {
        if (!incoming) break;
        const QByteArray label = "router in bursts of " + QByteArray::number(burst);
        sideLogPeak = 0;
        const qint64 ours =
            best(label.constData(), runs, [&] { return receivePath(folder.path(), ++run, burst); });
        std::printf(
            "incoming %d, router called directly in bursts of %d: raw SQLite inserts %lld ms, receive path "
            "%lld ms, ratio %.2f%s\n",
            kIncoming, burst, static_cast<long long>(raw), static_cast<long long>(ours),
            ours > 0 ? double(raw) / double(ours) : 0.0,
            burst >= 100 ? " (target >= 0.9)"
            : burst == 1 ? " (target >= 0.3)"
                         : "");
        std::printf(
            "incoming %d, router called directly in bursts of %d: log peak (the -wal file, largest of the "
            "runs) raw SQLite inserts %.2f MiB, receive path %.2f MiB, %.2fx the floor's\n",
            kIncoming, burst, double(rawLogPeak) / (1024 * 1024), double(sideLogPeak) / (1024 * 1024),
            rawLogPeak > 0 ? double(sideLogPeak) / double(rawLogPeak) : 0.0);
    }
    if (burstOnly) return failedRuns ? 1 : 0;

    peers::ProsodyServer::Options options;
    options.tls = true;
    options.rooms = false;
    peers::ProsodyServer server(options);
    for (const char* user : {"ba", "bb", "sa", "sb"}) server.addAccount(user, QStringLiteral("pw-") + user);
    serverPidFile = server.folder() + QStringLiteral("/prosody.pid");
    if (!server.start()) {
        std::printf("no chat server: %s\n", qPrintable(server.errorString()));
        return 0;
    }

    if (incoming) {
        // The whole receive path: TLS, the stream parser, the router and the store, with the
        // batching a flood's socket reads give; done when every receipt is back at the sender.
        StreamFloodServer flood(QStringLiteral("localhost"),
                                server.folder() + QStringLiteral("/certs/server.crt"),
                                server.folder() + QStringLiteral("/certs/server.key"));
        const quint16 port = flood.start();
        flood.setFlood(floodStanzas());
        const qint64 ours = best("TLS stream", runs, [&] {
            return streamReceive(flood, port, server.caCertificatePath(), folder.path(), ++run);
        });
        std::printf(
            "incoming %d over a TLS stream: raw SQLite inserts %lld ms, receive path %lld ms, ratio %.2f "
            "(target >= 0.6)\n",
            kIncoming, static_cast<long long>(raw), static_cast<long long>(ours),
            ours > 0 ? double(raw) / double(ours) : 0.0);
    }
    if (!exchange) return failedRuns ? 1 : 0;

    const qint64 bare = best("bare exchange", runs, [&] { return bareExchange(server, "ba", "bb", false); });
    const qint64 bareManaged = best("bare exchange with stream management", runs,
                                    [&] { return bareExchange(server, "ba", "bb", true); });
    const qint64 sessions = best("session exchange", runs,
                                 [&] { return sessionExchange(server, folder.path(), "sa", "sb", ++run); });
    std::printf(
        "exchange %d: bare gloox clients with stream management %lld ms, sessions %lld ms, ratio %.2f "
        "(target >= 0.9)\n",
        kExchanged, static_cast<long long>(bareManaged), static_cast<long long>(sessions),
        sessions > 0 ? double(bareManaged) / double(sessions) : 0.0);
    std::printf(
        "exchange %d: bare gloox clients without stream management %lld ms, sessions %lld ms, ratio "
        "%.2f\n",
        kExchanged, static_cast<long long>(bare), static_cast<long long>(sessions),
        sessions > 0 ? double(bare) / double(sessions) : 0.0);
    if (failedRuns) std::printf("%d run(s) FAILED\n", failedRuns);
    return failedRuns ? 1 : 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::chatMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
