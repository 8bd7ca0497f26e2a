/*
 * Exercises ServiceAPIManager end to end against a local Thrift test server, from the request
 * headers to the result handed to a completion. The fixture's hooks, notification observer and
 * completions all write to one event list, so a test can check their order relative to each other.
 * A fixture test arranges the server, the identity handler or the stored defaults, starts a call
 * on a hub, and lets finish() drain the workers and the main thread before it reads the shared
 * records. Broken replies are built byte by byte with Thrift's own writer. The last test stands
 * outside the fixture and checks URL building alone.
 */
#include "HubTestPeer.h"

#include "interfaces/identity/Identity.h"
#include "interfaces/identity/Session.h"
#include "peers/ThriftTestServer.h"
#include "platform/Dispatcher.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/UserDefaults.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceHubHooks.h"
#include "services/ThriftHTTPClient.h"
#include "services/ThriftResult.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <functional>
#include <optional>

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::ThriftTestServer;
using testing_support::spinUntil;

namespace {

// A getSimpleUser REPLY whose result holder opens its success structure, followed by `rest`:
// what a broken or hostile server could send after a valid start.
QByteArray userReplyStartingWith(const std::function<void(apache::thrift::protocol::TProtocol&)>& rest) {
    using namespace apache::thrift::protocol;
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    TBinaryProtocol out(buffer);
    out.writeMessageBegin("getSimpleUser", T_REPLY, 0);
    out.writeStructBegin("GetSimpleUser_result");
    // Thrift carries a method's return value in field 0 of the result structure, so a reader that
    // gets this far is already decoding a user when it meets the bytes from `rest`.
    out.writeFieldBegin("success", T_STRUCT, 0);
    out.writeStructBegin("OUser");
    // Both structures are still open here. In the binary protocol a structure ends with a stop
    // byte, so `rest` must write two of them for a well-formed reply, or leave them out to break
    // it.
    rest(out);
    return QByteArray::fromStdString(buffer->getBufferAsString());
}

// A complete reply carrying a user, cut in the middle of its last number.
QByteArray truncatedUserReply() {
    using namespace apache::thrift::protocol;
    const QByteArray whole = userReplyStartingWith([](TProtocol& out) {
        out.writeFieldBegin("id", T_I64, 1);
        out.writeI64(10001);
        // The fields need not follow the order of their ids, because a Thrift reader goes by the
        // id in each field header. The number is written last on purpose of the cut below: it has
        // to be the value next to the stop bytes.
        out.writeFieldBegin("nickname", T_STRING, 9);
        out.writeString(std::string(64, 'n'));
        out.writeFieldBegin("number", T_I64, 7);
        out.writeI64(20260001);
        out.writeFieldStop();
        out.writeStructEnd();
        out.writeFieldStop();
    });
    // An i64 takes 8 bytes and each stop byte 1, so dropping 6 leaves 4 bytes of the number. The
    // reader sees a valid field header and then runs out of data inside the value. Fields added
    // after the number would move the cut elsewhere.
    return whole.left(whole.size() - 6);  // both stop bytes and half of the number
}

// How far peak memory may rise above a reply's size while a call reads it: the peer's and Qt's
// buffers and a thread's stack, a few MiB.
constexpr qint64 kPeakAllowance = 4 * 1024 * 1024;

// The defaults are process-wide, so a value left by one test would change the next one, for
// example by making an automatic login possible. A key that a test here starts to write belongs in
// this list.
const QStringList kHubDefaults{"username",       "password",           "zuzOraIdSession",
                               "udSessionToken", "zuzOraSessionToken", "tokenfromplatform"};

// Everything the hub did that the user could notice, in order.
class HubRecordingHooks final : public ServiceHubHooks {
public:
    // Not owned, and used without a null check, so it must point at a live list before the hooks
    // are installed. SetUp sets it first for that reason.
    QStringList* events = nullptr;
    void hideProgress() override { *events << "hideProgress"; }
    void showToast(const QString& text) override { *events << "toast:" + text; }
    void startAutoLogin() override { *events << "autoLogin"; }
    void postDeviceInfoZuzOra() override { *events << "postDeviceInfo"; }
    void registerAPNS() override { *events << "registerAPNS"; }
};

// Runs one server and one identity handler per test. The completion, the hooks and the observer
// all refer back to the fixture's members, so no call may still be running when the fixture goes
// away; TearDown waits for that.
class ServiceAPIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_server.start());
        _identity = std::make_shared<hub_test::RecordingIdentity>();
        // The processor decodes real Thrift requests and passes them to the recording identity, so
        // the arguments that tests compare have gone through encoding, HTTP and decoding.
        _server.setProcessor("oIdentityService",
                             std::make_shared<::Identity::OIdentityServiceProcessor>(_identity));
        _hooks.events = &_events;
        _context.emplace();
        ServiceAPIManager::setHooks(&_hooks);
        // Tests that expect no toast rely on this reset, since a status set by an earlier test
        // would otherwise still apply.
        pf::Reachability::resetForTesting();
        pf::NotificationCenter::defaultCenter().addObserver(
            this, ServiceAPIManager::kSessionUpdatedNotification,
            [this](const pf::Notification& note) { _events << "notification:" + note.name; });
        clearDefaults();
    }
    void TearDown() override {
        // Waiting comes first: a call still in flight could reach the hooks, the observer or a
        // completion, and each of these writes to members of this fixture.
        spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; });
        // Must be the same pointer that SetUp registered with, as it identifies the observer whose
        // lambda captured this fixture.
        pf::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
        _context.reset();
        pf::Reachability::resetForTesting();
        clearDefaults();
    }
    static void clearDefaults() {
        for (const QString& key : kHubDefaults)
            pf::UserDefaults::standardUserDefaults().removeObjectForKey(key);
    }

    // Builds a hub for the fixture's server unless a base URL is given. A missing session token
    // and an empty one are different inputs, which is why the parameter is optional instead of
    // defaulting to an empty string.
    std::unique_ptr<ServiceAPIManager> manager(
        std::optional<QString> sessionToken = std::nullopt, QString base = {},
        std::int32_t replyLimit = ThriftHTTPClient::kDefaultReplyLimit) {
        ServiceAPIManager::Config config;
        config.serviceIP = base.isEmpty() ? _server.baseUrl() : base;
        config.fileServerIP = "http://files.test";
        config.zul_at = "app-token";
        config.zul_dm = "product-code";
        config.zul_st = std::move(sessionToken);
        config.replyLimit = replyLimit;
        return std::make_unique<ServiceAPIManager>(std::move(config));
    }

    // A completion that records its result, its thread, and its place among the events.
    ServiceCompletion completion() {
        // The lambda captures the fixture and takes no lock. That works as long as completions run
        // on the main thread, which is also where the tests read these lists; the recorded flag
        // lets a test check it.
        return [this](std::shared_ptr<ServiceObject> object) {
            _results.push_back(object);
            _onMainThread.push_back(QThread::currentThread() == qApp->thread());
            _events << "completion";
        };
    }
    // Waits until every call (and what it chains) has finished on its worker.
    void finish() {
        // A failed ASSERT returns from finish() only, not from the calling test, so a test that
        // goes on must still check the number of results before it uses one.
        ASSERT_TRUE(spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }));
        // The workers may be done while their last completions still wait in the main thread's
        // queue, so the event loop gets one more turn.
        testing_support::spin();
    }

    ThriftTestServer _server;
    std::shared_ptr<hub_test::RecordingIdentity> _identity;
    HubRecordingHooks _hooks;
    QStringList _events;
    std::vector<std::shared_ptr<ServiceObject>> _results;
    std::vector<bool> _onMainThread;
    // Declared last, so it would be destroyed first if TearDown had not already reset it. It is
    // optional because SetUp creates it only after the server is running.
    std::optional<testing_support::ScopedApplicationContext> _context;
};

TEST_F(ServiceAPIManagerTest, RequestsCarryTheTokenHeadersAndTheSessionTokenOnlyWhenThereIsOne) {
    struct Case {
        std::optional<QString> sessionToken;
    };
    for (const Case& c : {Case{std::nullopt}, Case{QString("")}, Case{QString("st-123")}}) {
        // Without this, lastCall() could return the request of the previous round if the current
        // one never arrived, and the check would pass on old data.
        _server.clearRecord();
        auto hub = manager(c.sessionToken);
        hub->getSimpleUser(completion());
        finish();
        const auto call = _server.lastCall();
        SCOPED_TRACE(c.sessionToken.value_or("(none)").toStdString());
        EXPECT_EQ(call.service, "oIdentityService");
        EXPECT_EQ(call.method, "getSimpleUser");
        EXPECT_EQ(call.header("Content-Type"), "application/x-thrift");
        EXPECT_EQ(call.header("ZUL-AT"), "app-token");
        EXPECT_EQ(call.header("ZUL-DM"), "product-code");
        // The header follows the presence of the token, not its content: no token sends no header,
        // while an empty token sends an empty ZUL-ST header. Checking the value alone could not
        // tell these two apart.
        EXPECT_EQ(call.hasHeader("ZUL-ST"), c.sessionToken.has_value());
        if (c.sessionToken) {
            EXPECT_EQ(call.header("ZUL-ST"), c.sessionToken->toUtf8());
        }
    }
}

TEST_F(ServiceAPIManagerTest, EveryCallHandsExactlyOneResultToItsCompletionOnTheMainThread) {
    auto hub = manager(QString("st"));
    for (int i = 0; i < 4; ++i) hub->getSimpleUser(completion());
    hub->createCredentialWithName("nick", "secret", completion());
    finish();

    ASSERT_EQ(_results.size(), 5u);
    for (bool onMain : _onMainThread) EXPECT_TRUE(onMain);
    // The calls run concurrently, so their results come in any order.
    int users = 0;
    int credentials = 0;
    for (const auto& result : _results) {
        ASSERT_TRUE(result);
        EXPECT_EQ(result->state(), 1);
        EXPECT_FALSE(result->error());
        // The type of the data tells the two kinds of call apart, because dataAs gives null for a
        // type the result does not hold. A result of some third type would raise neither counter
        // and show up in the totals below.
        if (const auto* user = result->dataAs<std::shared_ptr<IdentityOUser>>()) {
            ASSERT_TRUE(*user);
            EXPECT_EQ((*user)->id0(), 10001);
            EXPECT_EQ((*user)->nickname().value_or(""), "小明");
            ++users;
        } else if (const auto* id = result->dataAs<QString>()) {
            EXPECT_EQ(*id, "42");  // the new credential's id as decimal text
            ++credentials;
        }
    }
    EXPECT_EQ(users, 4);
    EXPECT_EQ(credentials, 1);
    // Five calls make five requests, so nothing was sent twice and no call was answered without
    // the server.
    EXPECT_EQ(_server.callCount(), 5);
}

TEST_F(ServiceAPIManagerTest, TransportAndProtocolFailuresBecomeAnErrorWithCodeZero) {
    using Fault = ThriftTestServer::Fault;
    // A case needs either a fault or serverDown. Rows that leave out the last value get the
    // default reply limit, and only the row about the cap lowers it.
    struct Case {
        const char* name;
        std::optional<Fault> fault;
        bool serverDown;
        const char* messagePart;
        std::int32_t replyLimit = ThriftHTTPClient::kDefaultReplyLimit;
    };
    using apache::thrift::protocol::TProtocol;
    using apache::thrift::protocol::TType;
    QByteArray htmlPage = "<!DOCTYPE html><html><head><title>Campus Wi-Fi</title></head><body>";
    htmlPage += QByteArray(2048, ' ') + "Please sign in to continue.</body></html>";
    // An unknown field is skipped, and skipping checks its lengths like reading does.
    const auto stringOf = [](std::int32_t length) {
        return userReplyStartingWith([length](TProtocol& out) {
            out.writeFieldBegin("unknown", apache::thrift::protocol::T_STRING, 200);
            // Writes the length prefix by hand, since writeString would give a truthful one. Only
            // the 8 bytes of the next i64 follow, so a length of 1000000 passes the 16777216 limit
            // and must fail against the bytes left, while 0x7ffffff0 (2147483632) already fails at
            // the limit.
            out.writeI32(length);
            out.writeI64(0);
        });
    };
    const auto listOf = [](std::uint32_t count) {
        return userReplyStartingWith([count](TProtocol& out) {
            out.writeFieldBegin("unknown", apache::thrift::protocol::T_LIST, 201);
            out.writeByte(apache::thrift::protocol::T_I64);
            // The count travels as a signed 32-bit value: 0x80000000 turns into -2147483648 and
            // meets the negative check, 0x7fffffff stays positive and exceeds the limit, and
            // 100000 is within the limit but has just one 8-byte element behind it.
            out.writeI32(std::int32_t(count));
            out.writeI64(1);
        });
    };
    // This is 262144 bytes, four times the 65536 bytes that its case allows, so the size is
    // refused before the content matters.
    const QByteArray overCap(256 * 1024, 'x');
    const Case cases[] = {
        {"status 500", Fault::status(500), false, "500"},
        {"status 404", Fault::status(404), false, "404"},
        {"dropped connection", Fault::dropped(), false, "HTTP request failed"},
        {"server down", std::nullopt, true, "HTTP request failed"},
        {"application exception",
         Fault::exception(apache::thrift::TApplicationException::INTERNAL_ERROR, "boom inside"), false,
         "boom inside"},
        {"empty result holder", Fault::emptyResult(), false, "getSimpleUser failed: unknown result"},
        // Hostile or broken replies: each fails without allocating what its lengths claim.
        {"HTML page with status 200", Fault::raw(htmlPage), false, "Not a Thrift message"},
        {"reply truncated mid-structure", Fault::raw(truncatedUserReply()), false, "No more data to read"},
        {"string longer than the reply", Fault::raw(stringOf(1000000)), false, "bytes left in the message"},
        {"string length near 2^31", Fault::raw(stringOf(0x7ffffff0)), false,
         "over the limit of 16777216 bytes"},
        {"container count 2^31", Fault::raw(listOf(0x80000000u)), false, "Negative container size"},
        {"container count 2^31 - 1", Fault::raw(listOf(0x7fffffffu)), false, "over the limit of 16777216"},
        {"container longer than the reply", Fault::raw(listOf(100000)), false, "bytes left in the message"},
        {"reply over the cap", Fault::raw(overCap), false, "Reply larger than the limit of 65536 bytes",
         65536},
    };
    // Starting and stopping a second server yields a well-formed local address where nothing
    // listens any more, so the connection itself fails while the fixture's server stays up for the
    // other cases.
    ThriftTestServer closed;
    ASSERT_TRUE(closed.start());
    const QString downBase = closed.baseUrl();
    closed.stop();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _events.clear();
        _results.clear();
        // Faults stay in place until cleared or replaced, so a case without one must not inherit
        // that of the case before.
        _server.clearFaults();
        if (c.fault) _server.setFault("oIdentityService", "getSimpleUser", *c.fault);
        auto hub = manager(QString("st"), c.serverDown ? downBase : QString(), c.replyLimit);
        // Created after the hub and the fault, right before the call, so the growth measured is
        // that of the call and not of the setup.
        const testing_support::PeakMemory memory;
        hub->getSimpleUser(completion());
        finish();

        // Reading a reply never costs much more than the reply itself.
        const qint64 replyBytes = c.fault ? c.fault->bytes.size() : 0;
        // A reader that trusted a claimed length of 2147483632 would go far beyond the 4194304
        // bytes allowed on top of the reply. A case without a fault counts as a reply of 0 bytes
        // and has just the allowance.
        EXPECT_LT(memory.growthBytes(), replyBytes + kPeakAllowance) << "peak memory growth";
        ASSERT_EQ(_results.size(), 1u);
        const auto& result = _results.front();
        EXPECT_EQ(result->state(), 0);
        EXPECT_FALSE(result->hasData());
        ASSERT_TRUE(result->error());
        EXPECT_EQ(result->error()->code(), 0);
        EXPECT_TRUE(result->error()->message().contains(c.messagePart))
            << result->error()->message().toStdString();
        EXPECT_EQ(_events, QStringList{"completion"});  // online: nothing more
    }
}

TEST_F(ServiceAPIManagerTest,
       PlatformExceptionsGiveTheirCodeAndMessageAndTheSessionCodesReactOnlyWithTheCheck) {
    // The session reaction depends on two things, the code and whether the call asks for the
    // check, so both session codes also appear with the check off, where the completion must be
    // the sole event.
    struct Case {
        const char* name;
        std::int32_t code;
        bool sessionCheck;  // getSimpleUser checks, the campus login does not
        const char* username;
        const char* password;
        QStringList events;
    };
    const QString notification = QString("notification:") + ServiceAPIManager::kSessionUpdatedNotification;
    const Case cases[] = {
        {"205 hides the progress and posts", 205, true, "", "", {"completion", "hideProgress", notification}},
        {"205 without the check", 205, false, "", "", {"completion"}},
        {"202 with a stored account", 202, true, "10001", "c2VjcmV0", {"completion", "autoLogin"}},
        {"202 without a password", 202, true, "10001", "", {"completion"}},
        {"202 without a user", 202, true, "", "c2VjcmV0", {"completion"}},
        {"202 without the check", 202, false, "10001", "c2VjcmV0", {"completion"}},
        {"another code", 500, true, "10001", "c2VjcmV0", {"completion"}},
    };
    auto hub = manager(QString("st"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _events.clear();
        _results.clear();
        auto& defaults = pf::UserDefaults::standardUserDefaults();
        // Written for every case, also when empty, so no account is left over from the case
        // before. The 202 rows show that an empty user or an empty password is enough to prevent
        // the automatic login.
        defaults.setObject(QString(c.username), "username");
        defaults.setObject(QString(c.password), "password");
        // Makes the identity handler answer with a platform exception of this code. Unlike the
        // failures of the previous test, the code and message then reach the caller unchanged.
        _identity->failCode = c.code;
        if (c.sessionCheck) {
            hub->getSimpleUser(completion());
        } else {
            hub->login("20260001", "demo123", completion());
        }
        finish();

        ASSERT_EQ(_results.size(), 1u);
        EXPECT_EQ(_results.front()->state(), 0);
        EXPECT_FALSE(_results.front()->hasData());
        ASSERT_TRUE(_results.front()->error());
        EXPECT_EQ(_results.front()->error()->code(), c.code);
        EXPECT_EQ(_results.front()->error()->message(), "platform says no");
        // Compares the whole list, so it also proves the order: the completion runs before the hub
        // reacts to the session code.
        EXPECT_EQ(_events, c.events);
    }
}

TEST_F(ServiceAPIManagerTest, FailuresWhileOfflineShowTheToastAfterTheScreensBlock) {
    const QString toast = "toast:" + ServiceAPIManager::kOfflineToast;
    // Changes only what the app believes about the network. The local server can still be reached,
    // so the calls below fail through their faults and the last one can succeed.
    pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::NotReachable);
    auto hub = manager(QString("st"));

    _server.setFault("oIdentityService", "getSimpleUser", ThriftTestServer::Fault::status(503));
    hub->getSimpleUser(completion());
    finish();
    // The toast needs both a failed call and the offline status, and it comes after the
    // completion.
    EXPECT_EQ(_events, (QStringList{"completion", toast}));

    // A call without a block still tells the user.
    _events.clear();
    // Faults are set per service and method, so this one leaves the getSimpleUser fault in place;
    // clearFaults() below removes both before the successful call.
    _server.setFault("oIdentityService", "logSessionTerminal", ThriftTestServer::Fault::dropped());
    hub->postDeviceInfo(std::make_shared<SessionTTerminalEnvironment>());
    finish();
    EXPECT_EQ(_events, QStringList{toast});

    // A success while offline is just a success.
    _events.clear();
    _server.clearFaults();
    hub->getSimpleUser(completion());
    finish();
    EXPECT_EQ(_events, QStringList{"completion"});
}

TEST_F(ServiceAPIManagerTest, IdentityCallsSendTheirArgumentsAsTheServerDecodesThem) {
    // Lists what the server should decode for each call. An empty optional means that the field
    // must not be sent at all, which differs from sending an empty string.
    struct Case {
        const char* name;
        std::function<void(ServiceAPIManager&)> act;
        const char* storedSession;  // "zuzOraIdSession", or null
        std::string method;
        std::int32_t credentialType;  // 0: no credential
        std::optional<std::string> credentialName;
        std::optional<std::string> credentialValue;
        std::int64_t ttl;
    };
    // Larger than the 32-bit maximum of 2147483647, so a narrowing anywhere on the way to the
    // server would change the value and fail the comparison.
    constexpr std::int64_t kTtl = 2592000000LL;
    auto noBlock = [](std::shared_ptr<ServiceObject>) {};
    const Case cases[] = {
        {"campus login", [&](ServiceAPIManager& m) { m.login("20260001", "demo123", noBlock); }, nullptr,
         "login", 7, "20260001", "demo123", kTtl},
        {"community session login", [&](ServiceAPIManager& m) { m.loginBlock(noBlock, false); }, "sid-77",
         "login", 8, "sid-77", "sid-77", kTtl},
        {"community login without a session id", [&](ServiceAPIManager& m) { m.loginBlock(noBlock, false); },
         nullptr, "login", 8, std::nullopt, std::nullopt, kTtl},
        {"new credential", [&](ServiceAPIManager& m) { m.createCredentialWithName("nick", "pw", noBlock); },
         nullptr, "createCredential", 16, "nick", "pw", 0},
        {"guest session", [&](ServiceAPIManager& m) { m.refreshGuestToken(noBlock); }, nullptr,
         "createGuestSession", 0, std::nullopt, std::nullopt, kTtl},
        {"simple user", [&](ServiceAPIManager& m) { m.getSimpleUser(noBlock); }, nullptr, "getSimpleUser", 0,
         std::nullopt, std::nullopt, 0},
    };
    auto hub = manager(QString("st"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDefaults();
        if (c.storedSession)
            pf::UserDefaults::standardUserDefaults().setObject(QString(c.storedSession), "zuzOraIdSession");
        // The identity's record grows over all cases, so each case compares with the count before
        // it. Exactly one more call also shows that a community login reports the device through
        // the hook, which here only records it, and not by a second request of its own.
        const size_t before = _identity->calls().size();
        c.act(*hub);
        finish();
        const auto calls = _identity->calls();
        ASSERT_EQ(calls.size(), before + 1);
        const auto& call = calls.back();
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.ttl, c.ttl);
        if (c.credentialType == 0) continue;
        const auto& credential = call.credential;
        // The ids are sent explicitly even though they are 0. The set flags are needed to see
        // that, as an unsent number would also read as 0.
        EXPECT_TRUE(credential.__isset.id && credential.__isset.accountId && credential.__isset.type);
        EXPECT_EQ(credential.id, 0);
        EXPECT_EQ(credential.accountId, 0);
        EXPECT_EQ(credential.type, c.credentialType);
        // The flag separates an absent name from an empty one; the plain member is an empty string
        // in both cases.
        EXPECT_EQ(credential.__isset.name, c.credentialName.has_value());
        EXPECT_EQ(credential.name, c.credentialName.value_or(""));
        EXPECT_EQ(credential.__isset.value, c.credentialValue.has_value());
        EXPECT_EQ(credential.value, c.credentialValue.value_or(""));
        EXPECT_FALSE(credential.__isset.attributes);
    }
}

TEST_F(ServiceAPIManagerTest, TheTerminalEnvironmentTravelsUnchanged) {
    auto terminal = SessionTTerminal::initWithId0(7, 1, std::string("iPhone6,2"), 640, 1136, 2);
    auto environment = SessionTTerminalEnvironment::initWithSid(
        0, terminal, std::string("iphone"), std::string("7.0"), std::string("1.0"), 1, 2, std::nullopt,
        std::string("imei-1"), std::string("push-token"), 118.78, 32.04);
    // The hub is a temporary and is destroyed at the end of this statement, before finish() runs.
    // The request must therefore be able to complete without it.
    manager(QString("st"))->postDeviceInfo(environment);
    finish();
    const auto calls = _identity->calls();
    ASSERT_EQ(calls.size(), 1u);
    const auto& decoded = calls.front().environment;
    EXPECT_EQ(calls.front().method, "logSessionTerminal");
    EXPECT_EQ(decoded.terminal.deviceModel, "iPhone6,2");
    EXPECT_EQ(decoded.terminal.screenY, 1136);
    EXPECT_EQ(decoded.clientVersion, "1.0");
    EXPECT_FALSE(decoded.__isset.ip);
    EXPECT_EQ(decoded.deviceToken, "push-token");
    EXPECT_DOUBLE_EQ(decoded.longtitude, 118.78);
    EXPECT_TRUE(_events.isEmpty());  // nothing is reported on success
}

TEST_F(ServiceAPIManagerTest, ACommunityLoginReportsTheDeviceAfterItsBlockAndAFailedOneDoesNot) {
    auto hub = manager();
    hub->loginBlock(completion(), false);
    finish();
    ASSERT_EQ(_results.size(), 1u);
    EXPECT_EQ(_results.front()->state(), 1);
    ASSERT_TRUE(_results.front()->dataAs<QString>());
    EXPECT_EQ(*_results.front()->dataAs<QString>(), "session-token-1");
    // The login's token goes to the block first, and the device is reported afterwards. The second
    // half of the test sets a failure code and expects the block alone.
    EXPECT_EQ(_events, (QStringList{"completion", "postDeviceInfo"}));

    _events.clear();
    _identity->failCode = 401;
    hub->loginBlock(completion(), false);
    finish();
    EXPECT_EQ(_events, QStringList{"completion"});
}

TEST_F(ServiceAPIManagerTest, GuestSessionCalls) {
    auto hub = manager();
    auto& defaults = pf::UserDefaults::standardUserDefaults();

    // No guest token: the validity check never calls its block nor the server.
    hub->validSession(completion());
    finish();
    EXPECT_TRUE(_results.empty());
    EXPECT_EQ(_server.callCount(), 0);

    // A new guest token is stored, push is registered, and the token handed on.
    hub->refreshGuestToken(completion());
    finish();
    ASSERT_EQ(_results.size(), 1u);
    EXPECT_EQ(*_results.back()->dataAs<QString>(), "guest-token-1");
    EXPECT_EQ(defaults.stringForKey("udSessionToken"), "guest-token-1");
    // The opposite order to the community login: here the hook runs before the completion.
    EXPECT_EQ(_events, (QStringList{"registerAPNS", "completion"}));

    // Validity: 0 is state 1, anything else state 0 without an error.
    for (auto [validity, state] : {std::pair{0, 1}, std::pair{3, 0}}) {
        _identity->validity = validity;
        hub->validSession(completion());
        finish();
        EXPECT_EQ(_results.back()->state(), state);
        // The missing error is what tells an invalid session from a failed call, since state 0
        // alone covers both.
        EXPECT_FALSE(_results.back()->error());
    }

    // An empty guest token hands nil.
    _results.clear();
    _identity->guestToken = "";
    hub->refreshGuestToken(completion());
    finish();
    ASSERT_EQ(_results.size(), 1u);
    // The completion still runs once, but with a null object instead of a failure, so a block
    // passed to refreshGuestToken must check the pointer before using it.
    EXPECT_EQ(_results.front(), nullptr);

    // Logging out forgets the community session and checks the (still valid) guest session.
    _results.clear();
    _identity->validity = 0;
    defaults.setObject(QString("sid-9"), "zuzOraIdSession");
    hub->logout(completion());
    finish();
    EXPECT_FALSE(defaults.objectForKey("zuzOraIdSession").isValid());
    ASSERT_EQ(_results.size(), 1u);
    // Although two requests are made, the caller's completion runs once and gets null, so it
    // learns nothing of the guest session's validity from its argument.
    EXPECT_EQ(_results.front(), nullptr);
    const auto calls = _identity->calls();
    // Looks at the last two recorded calls, because the record already holds those made earlier in
    // this test. The logout has to reach the server before the validation.
    EXPECT_EQ(calls[calls.size() - 2].method, "logout");
    EXPECT_EQ(calls.back().method, "validateSession");
}

TEST_F(ServiceAPIManagerTest, IdentityCallsHandOverTypedByTheirSuccessRule) {
    using Layer = ServiceFailure::Layer;
    using Invoke = std::function<void(ServiceAPIManager&, ServiceCompletion)>;
    // What thriftResult<T> hands the caller.
    using Typed = std::function<ServiceFailure(std::shared_ptr<ServiceObject>)>;
    // The pointer argument exists only so that T can be deduced from it; it is null and never
    // dereferenced. Each use returns a function that converts an untyped result into the failure
    // seen by a caller expecting a T.
    const auto typed = []<class T>(T*) -> Typed {
        return [](std::shared_ptr<ServiceObject> object) {
            // The code -1 matches no row, so a handler that is never called fails the code check
            // even in rows that expect Layer::None. The reference capture and the immediate return
            // rely on thriftResult calling its handler before it returns.
            ServiceFailure failure{Layer::None, -1, "not handed over"};
            thriftResult<T>(nullptr,
                            [&failure](T, const ServiceFailure& f) { failure = f; })(std::move(object));
            return failure;
        };
    };
    const Typed text = typed(static_cast<QString*>(nullptr));
    const Typed nothing = typed(static_cast<ThriftVoid*>(nullptr));
    // Arrange changes the identity's answers, invoke starts the call, and typed picks the data
    // type the caller expects. A missing token and an expired session are thus failures for a
    // typed caller, although the server threw no exception.
    struct Row {
        const char* what;
        std::function<void(hub_test::RecordingIdentity&)> arrange;
        Invoke invoke;
        Typed typed;
        Layer layer;
        int code;
    };
    const auto none = [](hub_test::RecordingIdentity&) {};
    const std::vector<Row> rows{
        {"campus login", none, [](auto& m, auto c) { m.login("n", "p", c); }, text, Layer::None, 0},
        {"community login", none, [](auto& m, auto c) { m.loginBlock(c, false); }, text, Layer::None, 0},
        {"community login without a token", [](auto& i) { i.token.clear(); },
         [](auto& m, auto c) { m.loginBlock(c, false); }, text, Layer::Thrift, 1},
        {"community login refused", [](auto& i) { i.failCode = 401; },
         [](auto& m, auto c) { m.loginBlock(c, false); }, text, Layer::Thrift, 401},
        {"new credential", none, [](auto& m, auto c) { m.createCredentialWithName("nick", "pw", c); }, text,
         Layer::None, 0},
        {"guest session", none, [](auto& m, auto c) { m.refreshGuestToken(c); }, text, Layer::None, 0},
        {"valid session", none, [](auto& m, auto c) { m.validSession(c); }, nothing, Layer::None, 0},
        {"expired session", [](auto& i) { i.validity = 3; }, [](auto& m, auto c) { m.validSession(c); },
         nothing, Layer::Thrift, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Puts back the answers that the rows may alter before arrange runs, so the rows do not
        // depend on their order. The token row, for instance, would otherwise make the following
        // logins fail too.
        _identity->token = "session-token-1";
        _identity->failCode.reset();
        _identity->validity = 0;
        // validSession does nothing without a stored guest token, so its rows would end with no
        // result. It is set again for every row because refreshing the guest session overwrites
        // it.
        pf::UserDefaults::standardUserDefaults().setObject(QString("guest-0"), "udSessionToken");
        row.arrange(*_identity);
        _results.clear();
        auto hub = manager();
        row.invoke(*hub, completion());
        finish();
        ASSERT_EQ(_results.size(), 1u);
        const ServiceFailure failure = row.typed(_results.front());
        EXPECT_EQ(failure.layer(), row.layer) << failure.description().toStdString();
        EXPECT_EQ(failure.code(), row.code);
    }
}

// Uses a plain TEST because these methods only join strings from the configuration; nothing is
// sent, so the hosts need not exist.
TEST(ServiceAPIManagerOfflineTest, EndpointsAndFileUrls) {
    ServiceAPIManager::Config config;
    config.serviceIP = "http://svc";
    config.fileServerIP = "http://fs.host";
    ServiceAPIManager hub(config);
    struct Endpoint {
        QString url;
        const char* name;
    };
    const Endpoint endpoints[] = {
        {hub.identityService(), "oIdentityService"},
        {hub.rootService(), "oTakeawayIndexService"},
        {hub.shopListService(), "oShopListService"},
        {hub.shopIndexService(), "oShopIndexService"},
        {hub.shopService(), "oShopService"},
        {hub.productService(), "oProductService"},
        {hub.productListService(), "oProductListService"},
        {hub.cartService(), "oCartService"},
        {hub.orderService(), "oOrderService"},
        {hub.receivingService(), "oReceivingService"},
        {hub.domainService(), "oDomainService"},
        {hub.imageService(), "oImageListService"},
        {hub.newsService(), "oNewsService"},
        {hub.announceService(), "oAnnouncementService"},
        {hub.profileService(), "oProfileService"},
        {hub.scoreService(), "oScoreService"},
        {hub.categoryService(), "oCategoryService"},
        {hub.wordsService(), "oWordListService"},
    };
    for (const auto& e : endpoints) EXPECT_EQ(e.url, QString("http://svc/service/") + e.name);
    EXPECT_EQ(hub.fileUplodService(), "http://fs.host/fs/api/upload");

    struct FileCase {
        // The type selects the path segment, as 5 gives user-avatar and 14 gives product-detail.
        // The values 15 and -1 have no segment, which leaves two slashes in a row instead of an
        // error.
        int type;
        qint64 id;
        // A zoom of -1 leaves the zoom part out, while 0 is a real level and gives z0, so a test
        // for zero would be the wrong way to detect a missing zoom.
        int zoom;
        const char* url;
    };
    const FileCase files[] = {
        {5, 123, 2, "http://fs.host/fs/user-avatar/z2/123"},
        {5, 123, -1, "http://fs.host/fs/user-avatar/123"},
        {0, 1, 0, "http://fs.host/fs/app-icon/z0/1"},
        {14, 9, -1, "http://fs.host/fs/product-detail/9"},
        {15, 123, -1, "http://fs.host/fs//123"},
        {-1, 123, -1, "http://fs.host/fs//123"},
    };
    for (const auto& f : files) EXPECT_EQ(hub.urlWithZuzOraService(f.type, f.id, f.zoom), f.url) << f.type;
    // Leaving the zoom out gives the same URL as passing -1.
    EXPECT_EQ(hub.urlWithZuzOraService(5, 123), "http://fs.host/fs/user-avatar/123");
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
