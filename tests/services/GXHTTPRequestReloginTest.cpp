// The automatic login: a request refused for its session logs in with the stored account and is
// replayed once; requests refused together share one login; failed rounds pause it; the login query
// reaches no log nor screen; what is never turned into a login.
#include "GXHTTPRequestFixture.h"

#include "platform/UserDefaults.h"
#include "services/ApplicationContext.h"
#include "services/GXSessionRelogin.h"
#include "services/GXSessionState.h"
#include "services/WQJSON.h"

#include <QFile>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace http_request_test;

// A refused session leads to login attempts, then one replay of the first URL; the screen's block
// runs once, with the replay's reply.
struct ReloginCase {
    const char* name;
    QList<Reply> data;   // replies of the screen's URL, in order
    QList<Reply> login;  // replies of the login URL, in order
    QStringList paths;   // requests the server sees
    QString shown;       // msg of the reply the screen gets
    int failCount;
    friend void PrintTo(const ReloginCase& c, std::ostream* os) { *os << c.name; }
};

class ReloginChain : public GXHTTPRequestTest, public ::testing::WithParamInterface<ReloginCase> {};

TEST_P(ReloginChain, ScreenGetsOneReply) {
    const ReloginCase& c = GetParam();
    storeCredentials("student1", "campus123");
    _server.replySequence("GET", "/data", c.data);
    _server.replySequence("*", "/sns/login", c.login);
    Outcome outcome;
    auto request = make("/data", outcome);
    run(*request, outcome);

    EXPECT_EQ(pathsHit(), c.paths);
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_EQ(outcome.failures, 0);
    const auto envelope = WQJSON::wqjsonFromData(outcome.body);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->message(), c.shown);
    EXPECT_EQ(request->failCount(), c.failCount);
    EXPECT_FALSE(request->isReloging());
    EXPECT_TRUE(pf::UserDefaults::standardUserDefaults().stringForKey("BeforeLoginAction").isEmpty());
}

const QStringList kLoginOnce{"/data", "/sns/login", "/data"};
const QStringList kLoginThrice{"/data", "/sns/login", "/sns/login", "/sns/login", "/data"};

INSTANTIATE_TEST_SUITE_P(
    Cases, ReloginChain,
    ::testing::Values(
        ReloginCase{"validSessionNoLogin", {marked(1, 1, "first")}, {}, {"/data"}, "first", 0},
        ReloginCase{
            "refusedStateWithValidSessionNoLogin", {marked(0, 1, "refused")}, {}, {"/data"}, "refused", 0},
        ReloginCase{"loginAcceptedFirstTime",
                    {marked(1, 0, "expired"), marked(1, 1, "replay")},
                    {marked(1, 1, "login")},
                    kLoginOnce,
                    "replay",
                    1},
        ReloginCase{"notAnEnvelopeCountsAsRefused",
                    {Reply::withStatus(502, "<html>bad gateway</html>"), marked(1, 1, "replay")},
                    {marked(1, 1, "login")},
                    kLoginOnce,
                    "replay",
                    1},
        ReloginCase{"thirdLoginAccepted",
                    {marked(1, 0, "expired"), marked(1, 1, "replay")},
                    {marked(0, 0, "no1"), marked(0, 0, "no2"), marked(1, 1, "login")},
                    kLoginThrice,
                    "replay",
                    3},
        ReloginCase{"threeRefusedLoginsThenOneReplay",
                    {marked(1, 0, "expired"), marked(0, 0, "replay-refused")},
                    {marked(0, 0, "no")},
                    kLoginThrice,
                    "replay-refused",
                    3},
        ReloginCase{"refusedReplayIsHandedOnNotTheLoginReply",
                    {marked(1, 0, "expired"), marked(0, 0, "replay-refused")},
                    {marked(1, 1, "login")},
                    kLoginOnce,
                    "replay-refused",
                    1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GXHTTPRequestTest, ReloginRenewsSessionsAndHandsOnTheSessionCookie) {
    storeCredentials("student1", "campus123");
    g_logLines.clear();
    QLoggingCategory::setFilterRules("campus.*=true");
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    _server.replySequence("GET", "/data", {marked(1, 0, "expired"), marked(1, 1, "replay")});
    // While the login runs, the request to replay (its URL carries a ticket) is held in memory:
    // the plain defaults file, as the login finds it, does not name it.
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    const QString plainPath = defaults.filePath();
    std::atomic<int> plainDuringLogin{-1};  // -1 unread, 0 clean, 1 holds the URL
    _server.handle("*", "/sns/login", [&](const HttpTestServer::Request&) {
        QFile plain(plainPath);
        const QByteArray text = plain.open(QIODevice::ReadOnly) ? plain.readAll() : QByteArray();
        plainDuringLogin = testing_support::bytesHoldText(text, "replay-ticket") ||
                                   testing_support::bytesHoldText(text, "BeforeLoginAction")
                               ? 1
                               : 0;
        return Reply::envelope(1, 1, "ok", QJsonObject{{"key", "chat-1"}, {"token", "tok-1"}})
            .setCookie("idSession", "session-1");
    });
    Outcome outcome;
    run(*make("/data?ticket=replay-ticket", outcome), outcome);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    EXPECT_FALSE(g_logLines.isEmpty());
    for (const QString& line : g_logLines) {
        for (const char* secret : {"campus123", "chat-1", "tok-1", "session-1", "thrift-session", "name="}) {
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
        }
    }

    EXPECT_EQ(plainDuringLogin, 0);
    EXPECT_EQ(defaults.stringForKey("chatkey"), "chat-1");
    EXPECT_EQ(defaults.stringForKey("autologinpassword"), "tok-1");
    EXPECT_EQ(defaults.stringForKey("zuzOraIdSession"), "session-1");
    EXPECT_EQ(defaults.stringForKey("zuzOraSessionToken"), "thrift-session");
    EXPECT_EQ(_hooks.calls,
              (QStringList{"chat:chat-1", "refresh:1", "push", "thrift", "token:thrift-session"}));
    // The replay carries the new session after the four device cookies.
    const auto replay = _server.request(2);
    ASSERT_EQ(replay.cookies.size(), 5);
    EXPECT_EQ(replay.cookies[4], (QPair<QByteArray, QByteArray>{"idSession", "session-1"}));
    EXPECT_EQ(replay.cookies[0].first, "screenWidth");
    // Secrets stay out of the plain defaults file, which does exist (a plain value is in it); the
    // login name is kept beside them, in the keychain.
    const QString storedPassword = defaults.stringForKey("password");
    ASSERT_FALSE(storedPassword.isEmpty());
    defaults.setBool(true, "nightmode");
    ASSERT_TRUE(defaults.flush());
    QFile plain(plainPath);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly)) << plainPath.toStdString();
    const QByteArray text = plain.readAll();
    EXPECT_TRUE(testing_support::bytesHoldText(text, "nightmode"));
    EXPECT_FALSE(testing_support::bytesHoldText(text, "student1"));
    EXPECT_EQ(defaults.stringForKey("loingName"), "student1");
    for (const QString& secret :
         {QString("campus123"), storedPassword, QString("chat-1"), QString("tok-1"), QString("session-1"),
          QString("thrift-session"), QString("replay-ticket")}) {
        EXPECT_FALSE(testing_support::bytesHoldText(text, secret)) << secret.toStdString();
    }
}

// Requests refused together share one re-login: one request makes the attempts, the others wait
// for its outcome, then each replays its own URL (accepted) or hands on its own refused reply
// (three attempts refused).
TEST_F(GXHTTPRequestTest, ConcurrentRefusedRequestsShareOneRelogin) {
    const struct {
        const char* name;
        Reply login;
        int logins;
        QStringList shown;  // msg each screen gets, for /a, /b, /c
    } cases[] = {
        {"accepted", marked(1, 1, "login"), 1, {"replay-a", "replay-b", "replay-c"}},
        {"refused thrice", marked(0, 0, "no"), 3, {"replay-refused", "expired", "expired"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearAccessDefaults();
        GXSessionRelogin::shared().resume();
        _server.clearRecord();
        storeCredentials("student1", "campus123");
        // The login answers after the three refusals are in, so the later two find it running.
        _server.reply("*", "/sns/login", Reply(c.login).delay(150));
        for (const char* name : {"a", "b", "c"}) {
            _server.replySequence(
                "GET", QString("/") + name,
                {marked(1, 0, "expired"), c.logins == 1 ? Reply::envelope(1, 1, QString("replay-") + name)
                                                        : marked(1, 0, "replay-refused")});
        }
        std::vector<Outcome> outcomes(3);
        make("/a", outcomes[0])->startAsynchronous();
        make("/b", outcomes[1])->startAsynchronous();
        make("/c", outcomes[2])->startAsynchronous();
        ASSERT_TRUE(testing_support::spinUntil([&] {
            return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return ended(o); });
        }));
        testing_support::spin();
        EXPECT_EQ(_server.requestCount("/sns/login"), c.logins);
        // The leader is whichever refusal came first: compare as a set of what each screen got.
        QStringList shown;
        for (const Outcome& o : outcomes) {
            EXPECT_EQ(o.completions, 1);
            shown << WQJSON::wqjsonFromData(o.body)->message();
        }
        QStringList expected = c.shown;
        if (c.logins != 1) {
            shown.sort();
            expected.sort();
        }
        EXPECT_EQ(shown.join(' ').toStdString(), expected.join(' ').toStdString());
    }
}

// A leader whose screen goes while its login runs does not strand the requests waiting for it:
// one of them logs in itself.
TEST_F(GXHTTPRequestTest, AWaitingRequestLogsInItselfWhenTheLeaderIsCancelled) {
    storeCredentials("student1", "campus123");
    _server.replySequence("GET", "/a", {marked(1, 0, "expired"), marked(1, 1, "replay-a")});
    _server.replySequence("GET", "/b", {marked(1, 0, "expired").delay(50), marked(1, 1, "replay-b")});
    _server.reply("*", "/sns/login", marked(1, 1, "login").delay(300));
    auto owner = std::make_unique<QObject>();
    Outcome a, b;
    auto leader = make("/a", a);
    leader->setOwner(owner.get());
    leader->startAsynchronous();
    make("/b", b)->startAsynchronous();
    ASSERT_TRUE(testing_support::spinUntil([&] { return _server.requestCount("/sns/login") == 1; }));
    ASSERT_TRUE(leader->isReloging());
    testing_support::spinUntil([] { return false; }, 150);  // /b's refusal comes in meanwhile
    owner.reset();
    ASSERT_TRUE(testing_support::spinUntil([&] { return ended(b); }));
    testing_support::spin();
    EXPECT_FALSE(ended(a));
    EXPECT_EQ(WQJSON::wqjsonFromData(b.body)->message(), "replay-b");
    EXPECT_EQ(_server.requestCount("/sns/login"), 2);
}

// A request sent before a re-login renewed the session and refused afterwards replays at once: it
// was refused for the old session.
TEST_F(GXHTTPRequestTest, ARequestRefusedForTheOldSessionReplaysWithoutAnotherLogin) {
    storeCredentials("student1", "campus123");
    _server.replySequence("GET", "/fast", {marked(1, 0, "expired"), marked(1, 1, "replay-fast")});
    // Refused only after the fast one's re-login is over.
    _server.replySequence("GET", "/slow", {marked(1, 0, "expired").delay(400), marked(1, 1, "replay-slow")});
    _server.reply("*", "/sns/login", marked(1, 1, "login"));
    Outcome fast, slow;
    make("/slow", slow)->startAsynchronous();
    make("/fast", fast)->startAsynchronous();
    ASSERT_TRUE(testing_support::spinUntil([&] { return ended(fast) && ended(slow); }));
    EXPECT_EQ(WQJSON::wqjsonFromData(fast.body)->message(), "replay-fast");
    EXPECT_EQ(WQJSON::wqjsonFromData(slow.body)->message(), "replay-slow");
    EXPECT_EQ(_server.requestCount("/sns/login"), 1);
}

// After a round that does not cure the refusal the automatic login pauses: 60 s, doubling with each
// further failed round up to 10 minutes; a cured round ends it. The student's own request lets one
// round through, at most one every 10 s, and the doubling holds. Steps on the test clock, each one
// request whose first reply is refused.
TEST_F(GXHTTPRequestTest, FailedRoundsPauseTheAutomaticLoginWithDoubling) {
    enum Kind { LoginRefused, StillRefused, Cured };
    const struct {
        const char* name;
        qint64 advanceMs;
        bool studentFirst;
        Kind kind;
        int logins;
        qint64 pauseAfterMs;
    } steps[] = {
        {"three refused attempts", 0, false, LoginRefused, 3, 60000},
        {"paused just before 60 s", 59999, false, LoginRefused, 0, 1},
        {"one more round at 60 s", 1, false, LoginRefused, 3, 120000},
        {"the pause doubled", 119999, false, Cured, 0, 1},
        {"240 s next", 1, false, LoginRefused, 3, 240000},
        {"480 s next", 240000, false, StillRefused, 1, 480000},
        {"600 s at most", 480000, false, LoginRefused, 3, 600000},
        {"600 s again", 600000, false, LoginRefused, 3, 600000},
        {"the student's pull-down lets one round through", 1000, true, StillRefused, 1, 600000},
        {"another one within 10 s lets none through", 9999, true, StillRefused, 0, 590001},
        {"one 10 s after the last round lets one through", 1, true, LoginRefused, 3, 600000},
        {"a round let through that cures ends the pause", 10000, true, Cured, 1, 0},
        {"the next failure pauses 60 s", 1000, false, StillRefused, 1, 60000},
        {"a cured round after the pause ends it too", 60000, false, Cured, 1, 0},
        {"and the next failure pauses 60 s again", 1000, false, StillRefused, 1, 60000},
    };
    storeCredentials("student1", "campus123");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        _server.clearRecord();
        _clock.advance(step.advanceMs);
        if (step.studentFirst) GXSessionRelogin::studentAskedForFreshData();
        _server.replySequence("GET", "/data",
                              {Reply::raw("<html>portal</html>", "text/html"),
                               step.kind == Cured ? marked(1, 1, "replay") : marked(1, 0, "replay-refused")});
        _server.reply("*", "/sns/login",
                      step.kind == LoginRefused ? Reply::raw("<html>portal</html>", "text/html")
                                                : marked(1, 1, "login"));
        Outcome outcome;
        run(*make("/data", outcome), outcome);
        EXPECT_EQ(outcome.completions, 1);
        EXPECT_EQ(_server.requestCount("/sns/login"), step.logins);
        EXPECT_EQ(GXSessionRelogin::shared().pauseRemainingMs(), step.pauseAfterMs);
    }
    // A new session (a logout) starts without the pause.
    _clock.advance(1000);
    ASSERT_TRUE(GXSessionRelogin::shared().isPaused());
    ApplicationContext::current().endSession();
    EXPECT_FALSE(GXSessionRelogin::shared().isPaused());
}

// What a re-login renews depends on whether it keeps the student: the same student keeps the chat
// stream (unless the chat key changed) and the screens; another one gets the shell's after-login
// work.
TEST_F(GXHTTPRequestTest, AReloginThatKeepsTheStudentRenewsTheSessionsOnly) {
    const QStringList full{"chat:chat-2", "refresh:1", "push", "thrift", "token:thrift-session"};
    const struct {
        const char* name;
        const char* storedUser;
        const char* replyUser;  // "" leaves "codeUser" out of the reply
        const char* replyKey;
        QStringList calls;
    } cases[] = {
        {"same student, same key", "10001", "10001", "chat-1", {"thrift", "token:thrift-session"}},
        {"reply names nobody, same key", "10001", "", "chat-1", {"thrift", "token:thrift-session"}},
        {"same student, new key",
         "10001",
         "10001",
         "chat-2",
         {"chat:chat-2", "thrift", "token:thrift-session"}},
        {"another student", "10001", "10002", "chat-2", full},
        {"nobody logged in", "", "10001", "chat-2", full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearAccessDefaults();
        _server.clearRecord();
        _hooks.calls.clear();
        storeCredentials("student1", "campus123");
        auto& defaults = pf::UserDefaults::standardUserDefaults();
        if (*c.storedUser) GXSessionState::setUserCode(c.storedUser);
        defaults.setObject(QString("chat-1"), "chatkey");
        QJsonObject data{{"key", c.replyKey}, {"token", "tok-1"}};
        if (*c.replyUser) data.insert("codeUser", c.replyUser);
        _server.reply("*", "/sns/login",
                      Reply::envelope(1, 1, "ok", data).setCookie("idSession", "session-1"));
        _server.replySequence("GET", "/data", {marked(1, 0, "expired"), marked(1, 1, "replay")});
        Outcome outcome;
        run(*make("/data", outcome), outcome);
        EXPECT_EQ(WQJSON::wqjsonFromData(outcome.body)->message(), "replay");
        EXPECT_EQ(_hooks.calls.join(' ').toStdString(), c.calls.join(' ').toStdString());
        EXPECT_EQ(defaults.stringForKey("chatkey"), c.replyKey);
        EXPECT_EQ(defaults.stringForKey("autologinpassword"), "tok-1");
        EXPECT_EQ(defaults.stringForKey("zuzOraIdSession"), "session-1");
    }
}

// The login attempts carry the stored password and token in their query (the wire form stays);
// no log line, failure message or URL a screen's block reads holds them, whatever becomes of the
// attempt.
TEST_F(GXHTTPRequestTest, TheLoginQueryReachesNoLogNorScreen) {
    const struct {
        const char* name;
        Reply login;
    } cases[] = {
        {"refused with data", Reply::envelope(0, 0, "no", QJsonObject{{"hint", "x"}})},
        {"a portal page", Reply::raw("<html>portal</html>", "text/html")},
        {"a server error", Reply::withStatus(500, "<html>error</html>")},
        {"no reply", Reply::dropped()},
        {"not found", Reply::notFound()},
    };
    QLoggingCategory::setFilterRules("campus.*=true");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearAccessDefaults();
        GXSessionRelogin::shared().resume();
        _server.clearRecord();
        storeCredentials("student1", "pw-secret-1", "tok-secret-2");
        _server.reply("*", "/sns/login", c.login);
        _server.reply("GET", "/data", Reply::raw("<html>portal</html>", "text/html"));
        g_logLines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        Outcome outcome;
        QUrl seenByScreen;
        auto request = make("/data?page=2", outcome);
        request->setCompletionBlock([&](GXHTTPRequest& r) {
            ++outcome.completions;
            seenByScreen = r.url();
        });
        request->setFailedBlock([&](GXHTTPRequest& r) {
            ++outcome.failures;
            outcome.error = r.error();
            seenByScreen = r.url();
        });
        run(*request, outcome);
        qInstallMessageHandler(previous);

        // The wire form: the attempts went out with the query.
        ASSERT_GE(_server.requestCount("/sns/login"), 1);
        const auto login = _server.requests("/sns/login").first();
        EXPECT_EQ(login.queryItem("password"), "pw-secret-1");
        EXPECT_EQ(login.queryItem("token"), "tok-secret-2");
        EXPECT_FALSE(g_logLines.isEmpty());
        for (const QString& line : g_logLines + QStringList{outcome.error.message, seenByScreen.toString()}) {
            for (const char* secret :
                 {"pw-secret-1", "tok-secret-2", "password=", "token=", "name=student1"}) {
                EXPECT_FALSE(line.contains(secret)) << line.toStdString();
            }
        }
        EXPECT_EQ(seenByScreen, _server.url("/data?page=2"));
    }
    QLoggingCategory::setFilterRules(QString());
}

TEST_F(GXHTTPRequestTest, PostKeepsItsMethodAndBodyThroughTheChain) {
    storeCredentials("student1", "campus123");
    _server.replySequence("POST", "/post", {marked(1, 0, "expired"), marked(1, 1, "replay")});
    _server.reply("*", "/sns/login", marked(1, 1, "login"));
    Outcome outcome;
    auto request =
        GXHTTPRequest::requestWithURL(_server.url("/post"), QVariantMap{{"a", "1"}, {"b", "x y&z"}});
    attach(*request, outcome);
    run(*request, outcome);

    const auto all = _server.requests();
    ASSERT_EQ(all.size(), 3);
    const peers::FieldList fields{{"a", "1"}, {"b", "x y&z"}};
    for (const auto& r : all) {
        EXPECT_EQ(r.method, "POST") << r.path.toStdString();
        EXPECT_EQ(r.formFields, fields) << r.path.toStdString();
    }
    EXPECT_EQ(all[1].path, "/sns/login");
    EXPECT_EQ(all[1].queryItem("name"), "student1");
    EXPECT_EQ(all[1].queryItem("password"), "campus123");
    EXPECT_EQ(outcome.completions, 1);
}

TEST_F(GXHTTPRequestTest, LoginQueryValuesArePercentEncoded) {
    storeCredentials("a&b=c d", "p&w=+%1", "t&k=n");
    _server.replySequence("GET", "/data", {marked(1, 0, "expired"), marked(1, 1, "replay")});
    _server.reply("*", "/sns/login", marked(1, 1, "login"));
    Outcome outcome;
    run(*make("/data", outcome), outcome);

    const auto login = _server.request(1);
    const peers::FieldList expected{{"name", "a&b=c d"}, {"password", "p&w=+%1"}, {"token", "t&k=n"}};
    EXPECT_EQ(login.queryItems, expected);
}

TEST_F(GXHTTPRequestTest, TokenWithoutPasswordStillLogsIn) {
    storeCredentials("student1", "", "tok");
    _server.replySequence("GET", "/data", {marked(1, 0, "expired"), marked(1, 1, "replay")});
    _server.reply("*", "/sns/login", marked(1, 1, "login"));
    Outcome outcome;
    run(*make("/data", outcome), outcome);
    const auto login = _server.request(1);
    EXPECT_EQ(login.queryItem("password"), "");
    EXPECT_EQ(login.queryItem("token"), "tok");
}

// A login's refusal is its screen's answer: a login request, whatever road, is never turned into a
// login with the stored account.
TEST_F(GXHTTPRequestTest, NoReloginWithoutTheCheckOrStoredCredentialsNorForALoginItself) {
    const struct {
        const char* name;
        bool check;
        bool credentials;
        const char* path;
    } cases[] = {
        {"checkOff", false, true, "/data"},
        {"noCredentials", true, false, "/data"},
        {"communityLogin", true, true, "/sns/login"},
        {"campusLogin", true, true, "/sns/dova/login"},
        {"platformLogin", true, true, "/sns/oauth/login"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearAccessDefaults();
        _server.clearRecord();
        if (c.credentials) storeCredentials("student1", "campus123", "auto-token");
        _server.reply("GET", c.path, marked(1, 0, "expired"));
        Outcome outcome;
        auto request = make(c.path, outcome);
        request->setNeedSessionCheck(c.check);
        run(*request, outcome);
        EXPECT_EQ(pathsHit(), QStringList{c.path});
        EXPECT_EQ(outcome.completions, 1);
        EXPECT_EQ(WQJSON::wqjsonFromData(outcome.body)->message(), "expired");
    }
}

TEST_F(GXHTTPRequestTest, TransportFailureGoesToTheFailureBlockWithoutRelogin) {
    storeCredentials("student1", "campus123");
    _server.reply("GET", "/data", Reply::dropped());
    Outcome outcome;
    run(*make("/data", outcome), outcome);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.completions, 0);
    EXPECT_EQ(outcome.error.kind, GXHTTPError::Kind::Connection);
    EXPECT_EQ(_server.requestCount("/sns/login"), 0);
}

TEST_F(GXHTTPRequestTest, FailedLoginAttemptEndsInTheFailureBlock) {
    storeCredentials("student1", "campus123");
    _server.reply("GET", "/data", marked(1, 0, "expired"));
    _server.reply("*", "/sns/login", Reply::dropped());
    Outcome outcome;
    run(*make("/data", outcome), outcome);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.completions, 0);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
