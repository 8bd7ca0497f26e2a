// The automatic re-login against broken community endpoints, counted at the peers over 90 s of the
// application's clock: the whole application, logged in with its own chat session on a real chat
// server (behind a proxy that counts the streams opened), the community service on the local HTTP
// server and the Thrift logins on the local Thrift server.
#include "ShellTestSupport.h"

#include "chat/GXXMPPChatSession.h"
#include "peers/ProsodyServer.h"
#include "platform/NotificationCenter.h"
#include "services/GXCrypto.h"
#include "services/GXSessionState.h"
#include "session/GXUserCenterModel.h"
#include "support/TcpProxy.h"

#include "OIdentityService.h"

#include <QFile>
#include <QJsonObject>
#include <QLoggingCategory>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {
namespace CAMPUS_TEST_FILE {

using Reply = peers::HttpTestServer::Reply;

const QString kCurrentUser = "/sid/userCenterService/vid/index";
const QString kLogin = "/sns/login";
constexpr qint64 kWindowMs = 90000;
constexpr qint64 kStepMs = 1000;
// Far beyond any sound count: a storm is cut short there so the run stays short.
constexpr int kStormCutOff = 400;

// How the community service misbehaves during the window.
enum class Fault {
    OneEndpointHtml,        // the current user's endpoint answers a portal page with status 200
    EveryEndpointHtml,      // every community endpoint does, the login included
    EveryEndpointButLogin,  // every one but the login
    OneEndpointRefused,     // the current user's endpoint refuses ("status" 0)
    OneEndpointGarbage,     // the current user's endpoint answers bytes that are no JSON
    SessionExpired,         // the service forgot the session: a re-login cures it
};

Reply portalPage() {
    return Reply::raw("<html><body>Please sign in to the network</body></html>", "text/html");
}

// The community service as the window sees it. Handlers run on the server's thread.
class CommunityPeer {
public:
    void install(peers::HttpTestServer& server) {
        server.handle("*", kLogin, [this](const peers::HttpTestServer::Request&) {
            std::lock_guard lock(_mutex);
            ++_logins;
            if (_fault == Fault::EveryEndpointHtml) return portalPage();
            _session = "sess-10001-" + QByteArray::number(_logins);
            return Reply::ok(
                       QJsonObject{{"codeUser", "10001"}, {"key", "chat-10001"}, {"token", "auto-10001"}})
                .setCookie("idSession", _session, "Path=/");
        });
        server.handle("*", kCurrentUser, [this](const peers::HttpTestServer::Request& request) {
            std::lock_guard lock(_mutex);
            if (_fault) {
                switch (*_fault) {
                    case Fault::OneEndpointHtml:
                    case Fault::EveryEndpointHtml:
                    case Fault::EveryEndpointButLogin:
                        return portalPage();
                    case Fault::OneEndpointRefused:
                        return Reply::envelope(0, 0, "系统繁忙");
                    case Fault::OneEndpointGarbage:
                        return Reply::raw(QByteArray("\x1f\x8b\x08garbage{{", 12), "application/json");
                    case Fault::SessionExpired:
                        break;
                }
            }
            if (request.cookie("idSession") != _session) return Reply::envelope(0, 0, "请先登录");
            return Reply::ok(QJsonObject{{"nameUser", "小明"}, {"codeUser", "10001"}});
        });
        // Everything else: a valid session with nothing to show.
        server.handlePrefix("*", "/", [this](const peers::HttpTestServer::Request&) {
            std::lock_guard lock(_mutex);
            if (_fault == Fault::EveryEndpointHtml || _fault == Fault::EveryEndpointButLogin)
                return portalPage();
            return Reply::envelope(0, 1);
        });
    }
    void breakWith(Fault fault) {
        std::lock_guard lock(_mutex);
        _fault = fault;
        if (fault == Fault::SessionExpired) _session = "forgotten";
    }
    void recover() {
        std::lock_guard lock(_mutex);
        _fault.reset();
    }
    int logins() {
        std::lock_guard lock(_mutex);
        return _logins;
    }

private:
    std::mutex _mutex;
    std::optional<Fault> _fault;
    int _logins = 0;
    QByteArray _session;
};

// The identity service's Thrift logins with a community session id ("sess-..."), counted.
class CountingIdentity final : public ::Identity::OIdentityServiceNull {
public:
    std::atomic<int> logins{0};
    void login(std::string& token, const ::Identity::TCredential& credential, const int64_t) override {
        if (credential.type == 8 && credential.name.rfind("sess-", 0) == 0) {
            ++logins;
            token = "zul-st-" + credential.name.substr(5);
            return;
        }
        ::Type::TZulException error;
        error.__set_code(401);
        error.__set_msg("refused");
        throw error;
    }
};

// Every log line while the window runs (the peers' threads log too).
std::mutex g_linesMutex;
QStringList g_lines;
void keepLine(QtMsgType, const QMessageLogContext&, const QString& line) {
    std::lock_guard lock(g_linesMutex);
    g_lines << line;
}

// A student logged in with a stored account: the automatic login at launch, the chat stream
// online on the real chat server, the Thrift session open.
class LoggedInChatTest : public ShellTest {
protected:
    void SetUp() override {
        if (!peers::ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
        ShellTest::SetUp();
        peers::ProsodyServer::Options options;
        options.tls = true;
        options.rooms = false;
        chatServer = std::make_unique<peers::ProsodyServer>(options);
        chatServer->addAccount("10001", "chat-10001");
        ASSERT_TRUE(chatServer->start()) << chatServer->errorString().toStdString();
        chatProxy = std::make_unique<testing_support::TcpProxy>(chatServer->clientPort());
        QVariantMap config = launchConfig();
        config.insert(QVariantMap{
            {"chatserver", "127.0.0.1"},
            {"chatport", QString::number(chatPort())},
            {"chatdomain", chatServer->host()},
            {"chatcafile", chatServer->caCertificatePath()},
        });
        GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(config, GXBuildManager::Options{}));
        identity = std::make_shared<CountingIdentity>();
        thrift.setProcessor("oIdentityService",
                            std::make_shared<::Identity::OIdentityServiceProcessor>(identity));
        community.install(server);
        defaults().setObject(QStringLiteral("student1"), "loingName");
        defaults().setObject(GXCrypto::aesEncrypt("campus123", GXBuildManager::passwordAESKey()), "password");
        for (const char* name : {"userDetailsAcquireSuccessful", "userDetailsAcquireFailed"}) {
            pf::NotificationCenter::defaultCenter().addObserver(
                this, name, [this](const pf::Notification& note) {
                    if (note.name == "userDetailsAcquireFailed")
                        ++failuresShown;
                    else
                        ++usersShown;
                });
        }

        // Launched with the application's own chat session; the automatic login runs.
        application = std::make_unique<pf::Application>(std::make_unique<AppDelegate>());
        delegate = AppDelegate::app();
        application->launch({});
        clock.advance(1500);
        flush();
        ASSERT_TRUE(waitForChat());
        // The work that follows a login (the device report comes 20 s after it) is over.
        runFor(25000);
        ASSERT_TRUE(xmpp()->isOnline());
    }
    void TearDown() override {
        if (!chatServer) return;
        ShellTest::TearDown();
        // The handlers use the community peer, which ends before the server does.
        server.clearScript();
        chatProxy.reset();
        chatServer.reset();
    }
    virtual quint16 chatPort() const { return chatProxy->port(); }

    // The stream online (a real TLS login on the chat server) and the Thrift session open.
    bool waitForChat() {
        return testing_support::spinUntil(
            [&] { return xmpp() && xmpp()->isOnline() && GXSessionState::token().has_value(); }, 20000);
    }
    GXXMPPChatSession* xmpp() const { return dynamic_cast<GXXMPPChatSession*>(delegate->chatSession()); }

    // Nothing of the application is on its way: no HTTP request, no Thrift call.
    static bool idle() {
        GXHTTPQueue& queue = GXHTTPQueue::shared();
        return queue.runningCount() == 0 && queue.waitingCount() == 0 &&
               pf::Dispatcher::backgroundPending() == 0;
    }
    // Lets the real peers answer what the application started, and what their answers start.
    static void settleNetwork() {
        for (int round = 0; round < 3; ++round) {
            testing_support::spinUntil(idle, 3000);
            testing_support::spin();
            if (idle()) return;
        }
    }
    // Moves the application's clock on in steps of a second, the peers answering after each.
    void runFor(qint64 ms) {
        for (qint64 t = 0; t < ms; t += kStepMs) {
            clock.advance(kStepMs);
            settleNetwork();
            if (community.logins() > kStormCutOff) return;
        }
    }

    std::unique_ptr<peers::ProsodyServer> chatServer;
    std::unique_ptr<testing_support::TcpProxy> chatProxy;
    std::shared_ptr<CountingIdentity> identity;
    CommunityPeer community;
    int failuresShown = 0;
    int usersShown = 0;
};

struct StormCase {
    const char* name;
    Fault fault;
    int failuresShown;  // the current user's failure, shown once (none when a re-login cures it)
    friend void PrintTo(const StormCase& c, std::ostream* os) { *os << c.name; }
};

class ReloginStormTest : public LoggedInChatTest, public ::testing::WithParamInterface<StormCase> {};

// For 90 s one or every community endpoint is broken, starting with the student's tap that asks
// for the current user. At most the one request's three attempts and one more round after the
// pause go to the peers, the chat stream stays up while the student stays the same, the failure is
// shown once, and the first request after the service is back is served.
TEST_P(ReloginStormTest, ABrokenEndpointCostsAFewLoginsAndNoChatReconnect) {
    const StormCase& c = GetParam();
    const int communityBefore = community.logins();
    const int thriftBefore = identity->logins;
    const int chatBefore = chatProxy->acceptedConnections();
    failuresShown = 0;
    usersShown = 0;
    {
        std::lock_guard lock(g_linesMutex);
        g_lines.clear();
    }
    QLoggingCategory::setFilterRules("campus.*=true");
    const QtMessageHandler previous = qInstallMessageHandler(keepLine);

    community.breakWith(c.fault);
    delegate->refreshRootAtIndex(GXTabBar::Me);
    settleNetwork();
    runFor(kWindowMs);
    const int communityLogins = community.logins() - communityBefore;
    const int thriftLogins = identity->logins - thriftBefore;
    const int chatStreams = chatProxy->acceptedConnections() - chatBefore;
    const int failures = failuresShown;
    const bool chatOnline = xmpp()->isOnline();

    // The service is back: the next request the application makes by itself is served.
    community.recover();
    usersShown = 0;
    failuresShown = 0;
    delegate->acquireCurrentUser(false, true);
    settleNetwork();
    testing_support::spinUntil([&] { return usersShown + failuresShown > 0; });
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    const QStringList lines = [] {
        std::lock_guard lock(g_linesMutex);
        return g_lines;
    }();
    const bool recovered = usersShown == 1 && failuresShown == 0 && delegate->modelUser() &&
                           delegate->modelUser()->mdlNameUser == "小明";

    std::printf(
        "[storm] %-26s community logins %3d%s  Thrift logins %3d  chat streams %3d  failures shown %3d  "
        "chat online %s  served after recovery %s\n",
        c.name, communityLogins, communityLogins > kStormCutOff ? "+ (cut short)" : "", thriftLogins,
        chatStreams, failures, chatOnline ? "yes" : "no", recovered ? "yes" : "no");
    std::fflush(stdout);

    EXPECT_LE(communityLogins, 6);
    EXPECT_LE(thriftLogins, 6);
    EXPECT_EQ(chatStreams, 0);
    EXPECT_EQ(failures, c.failuresShown);
    EXPECT_TRUE(chatOnline);
    EXPECT_TRUE(recovered);
    // The login attempts carry the password and token in their query; no line of ours holds them.
    for (const QString& line : lines) {
        for (const char* secret : {"campus123", "auto-10001", "chat-10001", "password=", "token="}) {
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ReloginStormTest,
                         ::testing::Values(StormCase{"one endpoint HTML 200", Fault::OneEndpointHtml, 1},
                                           StormCase{"every endpoint HTML 200", Fault::EveryEndpointHtml, 1},
                                           StormCase{"every endpoint but login", Fault::EveryEndpointButLogin,
                                                     1},
                                           StormCase{"one endpoint status 0", Fault::OneEndpointRefused, 1},
                                           StormCase{"one endpoint garbage", Fault::OneEndpointGarbage, 1},
                                           StormCase{"session expired, cured", Fault::SessionExpired, 0}),
                         [](const auto& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

// The chat stream of a logout, straight to the chat server (no proxy between): the server reads
// the stream's closing element and ends the connection itself, every time; a stream cut before it
// read the close shows in its log as an unexpected end.
class ChatLogoutTest : public LoggedInChatTest {
protected:
    quint16 chatPort() const override { return chatServer->clientPort(); }
    // How the chat server saw each authenticated stream end, in order ("" while it has not ended).
    QStringList streamEnds() const {
        QFile file(chatServer->logPath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList order;
        QHash<QString, QString> ends;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QStringList fields = QString::fromUtf8(raw).split('\t');
            if (fields.size() < 3) continue;
            const QString session = fields[0].section(' ', -1);
            if (fields[2].startsWith("Authenticated as ")) {
                order << session;
                ends.insert(session, QString());
            } else if (fields[2].startsWith("Client disconnected: ") && ends.contains(session)) {
                ends[session] = fields[2].mid(int(qstrlen("Client disconnected: ")));
            }
        }
        QStringList result;
        for (const QString& session : order) result << ends.value(session);
        return result;
    }
};

TEST_F(ChatLogoutTest, ALogoutClosesTheChatStreamBeforeTearingItDown) {
    constexpr int kLogouts = 4;
    for (int round = 1; round <= kLogouts; ++round) {
        SCOPED_TRACE(round);
        if (round > 1) {
            delegate->autoLogin(false);
            ASSERT_TRUE(waitForChat());
        }
        delegate->endUserSession();
        ASSERT_TRUE(testing_support::spinUntil([&] {
            const QStringList ends = streamEnds();
            return ends.size() == round && !ends.last().isEmpty();
        }));
        EXPECT_FALSE(xmpp()->isOnline());
    }
    EXPECT_EQ(streamEnds().join(" | ").toStdString(),
              QStringList(kLogouts, "connection closed").join(" | ").toStdString());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
