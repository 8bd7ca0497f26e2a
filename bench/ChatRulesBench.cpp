// The chat server's filter of private messages against the same server without it: two bare gloox
// clients exchange 2,000 private messages (TLS, stream management on both sides; done when each
// received all of the other's of this run, which their ids name, and the server acknowledged all it
// was sent; what an earlier run left on the server is counted apart) through a prosody with
// the rules module and through one without it, in the same run, the runs of the two alternating
// (each goes first every other time). The rules are the demo's as its peers write them at start (the
// demo's modules installed on a record of their own), then the same with 1,000 people on each
// receiver's black list, which every message is looked up against. Target: at least 0.9x (without /
// with) at both. CHAT_RULES_SERVER_CPU=n pins both servers to that processor (the bench itself is
// pinned by its command: taskset -c m). Each side runs five times (CHAT_RULES_RUNS=n); every run is
// printed with its CPU time here and in the server, and the best time counts. A run that does not
// finish is printed as FAILED and the program exits with status 1.
#include "BenchChatClients.h"
#include "Benches.h"
#include "chat/GXChatBody.h"
#include "chat/GlooxQtDriver.h"
#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/PersonRules.h"
#include "peers/HttpTestServer.h"
#include "peers/ProsodyServer.h"
#include "peers/ThriftTestServer.h"

#include <gloox/client.h>
#include <gloox/message.h>
#include <gloox/messagehandler.h>
#include <gloox/tag.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

#include <sched.h>
#include <unistd.h>

namespace {
namespace CAMPUS_TEST_FILE {

using bench_chat::BareClient;
using bench_chat::serverCpuMs;

constexpr int kExchanged = 2000;
constexpr int kBlacklisted = 1000;

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

qint64 ownCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// One exchange through the server; its time in ms, or -1 when it did not finish.
qint64 exchange(peers::ProsodyServer& server, const char* label) {
    // Both sides count this run's messages alone.
    const QString run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    BareClient a("ba", "pw-ba", server.caCertificatePath(), true, run),
        b("bb", "pw-bb", server.caCertificatePath(), true, run);
    a.driver.connectToHost("127.0.0.1", server.clientPort());
    b.driver.connectToHost("127.0.0.1", server.clientPort());
    if (!spinUntil([&] { return a.up && b.up; }, 15000)) return -1;
    const std::string body =
        GXChatBody::toText(GXChatBody::privateMessage("1", "hello there", {}, {})).toStdString();
    const QString pidFile = server.folder() + QStringLiteral("/prosody.pid");
    const qint64 ownBefore = ownCpuMs(), serverBefore = serverCpuMs(pidFile);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kExchanged / 2; ++i) {
        a.sendTo("bb", body);
        b.sendTo("ba", body);
        if (i % 50 == 49) {
            a.client.reqStreamManagement();
            b.client.reqStreamManagement();
            QCoreApplication::processEvents();
        }
    }
    a.client.reqStreamManagement();
    b.client.reqStreamManagement();
    const int half = kExchanged / 2;
    const bool done = spinUntil(
        [&] {
            return a.received >= half && b.received >= half && a.allAcknowledged() && b.allAcknowledged();
        },
        60000);
    const qint64 ms = timer.elapsed();
    std::printf(
        "  %s: %s %lld ms, cpu here %lld ms, server %lld ms (received %d and %d of this run, %d and %d of an "
        "earlier one, refused %d)\n",
        label, done ? "run" : "FAILED run", static_cast<long long>(ms),
        static_cast<long long>(ownCpuMs() - ownBefore),
        static_cast<long long>(serverCpuMs(pidFile) - serverBefore), a.received, b.received, a.earlier,
        b.earlier, a.refused + b.refused);
    std::fflush(stdout);
    return done && a.refused + b.refused == 0 ? ms : -1;
}

std::unique_ptr<peers::ProsodyServer> server(bool rules) {
    peers::ProsodyServer::Options options;
    options.tls = true;
    options.rooms = false;
    auto chat = std::make_unique<peers::ProsodyServer>(options);
    if (rules) chat->filterPrivateMessages();
    for (const char* user : {"ba", "bb"}) chat->addAccount(user, QStringLiteral("pw-") + user);
    if (!chat->start()) {
        std::printf("no chat server: %s\n", qPrintable(chat->errorString()));
        return nullptr;
    }
    if (const QByteArray cpu = qgetenv("CHAT_RULES_SERVER_CPU"); !cpu.isEmpty()) {
        QFile pidFile(chat->folder() + QStringLiteral("/prosody.pid"));
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu.toInt(), &set);
        if (!pidFile.open(QIODevice::ReadOnly) ||
            sched_setaffinity(pid_t(pidFile.readAll().trimmed().toLongLong()), sizeof(set), &set) != 0)
            std::printf("the server could not be pinned to processor %s\n", cpu.constData());
    }
    return chat;
}

int run(int argc, char** argv) {
    QGuiApplication app(argc, argv);  // the demo draws its pictures as it installs
    const int runs = qEnvironmentVariableIntValue("CHAT_RULES_RUNS") > 0
                         ? qEnvironmentVariableIntValue("CHAT_RULES_RUNS")
                         : 5;
    // The demo's rules, as its peers write them at start: its modules installed on a campus of
    // their own (the chat server of these peers is never started).
    QTemporaryDir folder;
    peers::HttpTestServer http;
    peers::ThriftTestServer thrift;
    peers::ProsodyServer::Options demoChat;
    demoChat.folder = folder.filePath("demo-chat");
    peers::ProsodyServer unused(demoChat);
    peers::demo::campusRecord().clear();
    peers::DemoPeers demo{http, thrift, unused, folder.path(), false};
    peers::DemoModule::installAll(demo);
    peers::demo::CampusRecord& record = peers::demo::campusRecord();

    const std::unique_ptr<peers::ProsodyServer> plain = server(false);
    const std::unique_ptr<peers::ProsodyServer> filtered = server(true);
    if (!plain || !filtered) return 1;
    int failed = 0;
    const auto measure = [&](const char* what) {
        std::printf("%s: the rules file is %lld bytes\n", what,
                    static_cast<long long>(QFileInfo(filtered->privateRulesPath()).size()));
        qint64 without = -1, with = -1;
        for (int i = 1; i <= runs; ++i) {
            // Each goes first every other run: neither pays for coming after the other.
            qint64 a = -1, b = -1;
            if (i % 2) {
                a = exchange(*plain, "without the rules module");
                b = exchange(*filtered, "with the rules module   ");
            } else {
                b = exchange(*filtered, "with the rules module   ");
                a = exchange(*plain, "without the rules module");
            }
            if (a < 0 || b < 0) ++failed;
            if (a >= 0 && (without < 0 || a < without)) without = a;
            if (b >= 0 && (with < 0 || b < with)) with = b;
        }
        std::printf(
            "exchange %d, %s: without the rules module %lld ms, with it %lld ms, ratio %.2f "
            "(target >= 0.9)\n",
            kExchanged, what, static_cast<long long>(without), static_cast<long long>(with),
            with > 0 ? double(without) / double(with) : 0.0);
        std::fflush(stdout);
    };
    const auto writeRules = [&] {
        QString why;
        if (!peers::ProsodyServer::replacePrivateRules(filtered->privateRulesPath(),
                                                       peers::demo::personRules().chatRules(), &why)) {
            std::printf("the rules cannot be written: %s\n", qPrintable(why));
            return false;
        }
        return true;
    };
    if (!writeRules()) return 1;
    measure("the demo's rules");
    // 1,000 people on the black list of each of the two, which every message is looked up against.
    for (const char* receiver : {"ba", "bb"})
        for (int i = 0; i < kBlacklisted; ++i)
            record.setBlocked(QString::fromLatin1(receiver),
                              QStringLiteral("9%1").arg(i, 6, 10, QLatin1Char('0')), true);
    if (!writeRules()) return 1;
    measure("1,000 on each receiver's black list");
    peers::DemoModule::forgetAll();
    record.clear();
    if (failed) std::printf("%d run(s) FAILED\n", failed);
    return failed ? 1 : 0;
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace

int bench::chatRulesMain(int argc, char** argv) { return CAMPUS_TEST_FILE::run(argc, argv); }
