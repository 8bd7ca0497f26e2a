// One user at a time: a student logs in (community or campus road), some of the student's work is
// on its way, the student logs out before its answer or while it comes, and another student logs
// in. Nothing of the first session may go out again or come back into the second.
#include "ShellTestSupport.h"

#include "account/GXCommunityLoginController.h"
#include "account/GXLogoutSequence.h"
#include "account/GXPlatformLoginController.h"
#include "account/loginViewController.h"
#include "app/GXTabBarController.h"
#include "chat/GXChatService.h"
#include "feed/FeedService.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "services/ApplicationContext.h"
#include "services/GXCrypto.h"
#include "services/GXServiceURLs.h"
#include "services/GXSessionState.h"
#include "usercenter/GXUserCenterModel.h"
#include "usercenter/GXUserCenterRootViewController.h"

#include "OIdentityService.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkCookieJar>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace session_end {
namespace {

using Reply = peers::HttpTestServer::Reply;
using Request = peers::HttpTestServer::Request;

const QString kCurrentUser = "/sid/userCenterService/vid/index";
const QString kFeedPage = "/sid/feedService/vid/sevenFeedList";
const QString kChatFriends = "/sid/imService/vid/chatFriends";
const QString kPicture = "/fs/user-photo/a-only.jpg";

struct Student {
    QString code;
    QString name;  // community login name
    QString password;
    QString campusNo;  // campus account
    QString campusPassword;
    QString session() const { return "sess-" + code; }
    QString token() const { return "zul-st-" + code; }
    QString chatKey() const { return "chat-" + code; }
    QString nickname() const { return "student-" + code; }
    QString photo() const { return "http://127.0.0.1:9/photo/" + code + ".jpg"; }
};
const Student kFirst{"10001", "first@campus.local", "pass01", "20260001", "camp01"};
const Student kSecond{"10002", "second@campus.local", "pass02", "20260002", "camp02"};

const Student* byName(const QString& name) {
    if (name == kFirst.name || name == kFirst.campusNo) return &kFirst;
    if (name == kSecond.name || name == kSecond.campusNo) return &kSecond;
    return nullptr;
}
const Student* bySession(const QString& session) {
    if (session == kFirst.session()) return &kFirst;
    if (session == kSecond.session()) return &kSecond;
    return nullptr;
}

// An answer the peer holds back: its handler waits (on the peer's thread) until the test opens the
// gate. Armed for one answer at a time.
class Gate {
public:
    void arm() {
        std::lock_guard lock(_mutex);
        _armed = true;
        _open = false;
        _entered = false;
    }
    // On the peer's thread: waits when armed (at most a few seconds, so that a broken test ends).
    void pass() {
        std::unique_lock lock(_mutex);
        if (!_armed) return;
        _armed = false;
        _entered = true;
        _cv.wait_for(lock, std::chrono::seconds(5), [this] { return _open; });
    }
    bool entered() const {
        std::lock_guard lock(_mutex);
        return _entered;
    }
    void open() {
        {
            std::lock_guard lock(_mutex);
            _open = true;
        }
        _cv.notify_all();
    }

private:
    mutable std::mutex _mutex;
    std::condition_variable _cv;
    bool _armed = false;
    bool _open = true;
    bool _entered = false;
};

// The campus platform's identity service: the two campus accounts, and the Thrift logins with a
// community session id; the first student's Thrift login can be held at the gate.
class TwoStudentsIdentity final : public ::Identity::OIdentityServiceNull {
public:
    explicit TwoStudentsIdentity(Gate& gate) : _gate(gate) {}
    void login(std::string& token, const ::Identity::TCredential& credential, const int64_t) override {
        const QString name = QString::fromStdString(credential.name);
        if (credential.type == 7) {
            const Student* student = byName(name);
            if (student && QString::fromStdString(credential.value) == student->campusPassword) {
                std::lock_guard lock(_mutex);
                _campus = student;
                token = "platform-" + student->code.toStdString();
                return;
            }
        }
        if (credential.type == 8) {
            if (const Student* student = bySession(name)) {
                if (student == &kFirst) _gate.pass();
                token = student->token().toStdString();
                return;
            }
        }
        ::Type::TZulException error;
        error.__set_code(401);
        error.__set_msg("refused");
        throw error;
    }
    void getSimpleUser(::Identity::OUser& user) override {
        std::lock_guard lock(_mutex);
        if (!_campus) return;
        user.__set_id(_campus->campusNo.toLongLong());
        user.__set_idsNo(_campus->campusNo.toStdString());
        user.__set_nickname(_campus->nickname().toStdString());
    }

private:
    Gate& _gate;
    std::mutex _mutex;
    const Student* _campus = nullptr;
};

enum class Road { Community, Campus };
enum class Work { ProfileRefresh, ThriftLogin, FeedPage, ChatSync, FileDownload };
enum class When { BeforeTheAnswer, DuringIt };

struct Case {
    Road road;
    Work work;
    When when;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* roads[] = {"Community", "Campus"};
    static const char* works[] = {"ProfileRefresh", "ThriftLogin", "FeedPage", "ChatSync", "FileDownload"};
    static const char* whens[] = {"BeforeTheAnswer", "DuringIt"};
    return std::string(roads[int(info.param.road)]) + works[int(info.param.work)] +
           whens[int(info.param.when)];
}

QJsonObject loginData(const Student& student) {
    return {{"codeUser", student.code}, {"key", student.chatKey()}, {"token", "auto-" + student.code}};
}

}  // namespace

class SessionEndTest : public ShellTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const QString base = server.baseUrl();
        const QVariantMap config{
            {"mainservicehost", base},
            {"pushservicehost", base},
            {"snsservicehost", base},
            {"announceservicehost", base},
            {"zulfileserverip", base},
            {"ecomserviceip", thrift.baseUrl()},
            {"zulserviceip", thrift.baseUrl()},
            {"zul_at", "app-token"},
            {"tarvelproductcode", "campus-test"},
            {"passwordaeskey", kAesKey},
        };
        GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(config, GXBuildManager::Options{}));
        thrift.setProcessor("oIdentityService", std::make_shared<::Identity::OIdentityServiceProcessor>(
                                                    std::make_shared<TwoStudentsIdentity>(gate)));
        scriptPeers();
        launchToTabs();
    }
    void TearDown() override {
        gate.open();
        ShellTest::TearDown();
    }

    // Every answer belongs to the student whose session the request carries; the first student's
    // answers of the work under test wait at the gate.
    void scriptPeers() {
        Gate* held = &gate;
        server.handle("POST", "/sns/login", [](const Request& request) {
            const Student* student = byName(request.formField("name"));
            if (!student || request.formField("password") != student->password)
                return Reply::envelope(0, 1, "密码错误");
            return Reply::ok(loginData(*student)).setCookie("idSession", student->session().toUtf8());
        });
        server.handle("POST", "/sns/dova/isBound", [](const Request& request) {
            const Student* student = byName(request.formField("idsNo"));
            if (!student) return Reply::envelope(0, 1, "no");
            QJsonObject data = loginData(*student);
            data.insert("isBound", 1);
            return Reply::ok(data).setCookie("idSession", student->session().toUtf8());
        });
        const auto owned = [held](const Request& request,
                                  const std::function<Reply(const Student&)>& answer) {
            const Student* student = bySession(QString::fromUtf8(request.cookie("idSession")));
            if (!student) return Reply::envelope(1, 0, "请先登录");
            if (student == &kFirst) held->pass();
            return answer(*student);
        };
        server.handle("GET", kCurrentUser, [owned](const Request& request) {
            return owned(request, [](const Student& s) {
                return Reply::ok(QJsonObject{{"nameUser", s.nickname()}, {"photoUser", s.photo()}});
            });
        });
        server.handle("*", kFeedPage, [owned](const Request& request) {
            return owned(request, [](const Student& s) {
                return Reply::ok(QJsonObject{{"list", QJsonArray{}}, {"owner", s.code}});
            });
        });
        server.handle("*", kChatFriends, [owned](const Request& request) {
            return owned(request, [](const Student& s) {
                return Reply::ok(QJsonObject{{"updateTime", "stamp-" + s.code}, {"list", QJsonArray{}}});
            });
        });
        server.handle("GET", kPicture, [held](const Request&) {
            held->pass();
            return Reply::raw("JPEG-OF-THE-FIRST", "image/jpeg");
        });
    }

    pf::NavigationController* loginNav() const {
        return qobject_cast<pf::NavigationController*>(delegate->tabBarCtrl()->presentedViewController());
    }
    template <class T>
    T* top() {
        auto* nav = loginNav();
        if (!nav) return nullptr;
        auto* screen = qobject_cast<T*>(nav->topViewController());
        if (screen) screen->view();
        flush();
        return screen;
    }

    // Fills the road's form and taps it; answers whether the login screen was reached.
    bool startLogin(Road road, const Student& student) {
        auto* chooser = top<loginViewController>();
        if (!chooser) return false;
        if (road == Road::Community) {
            chooser->btnCommunity()->sendActions(pf::Control::TouchUpInside);
            clock.advance(500);
            auto* form = top<GXCommunityLoginController>();
            if (!form) return false;
            form->txdEmail()->setText(student.name);
            form->txdPwd()->setText(student.password);
            form->btnLogin()->sendActions(pf::Control::TouchUpInside);
        } else {
            chooser->btnPlatform()->sendActions(pf::Control::TouchUpInside);
            clock.advance(500);
            auto* form = top<GXPlatformLoginController>();
            if (!form) return false;
            form->txdEmail()->setText(student.campusNo);
            form->txdPwd()->setText(student.campusPassword);
            form->btnLogin()->sendActions(pf::Control::TouchUpInside);
        }
        return true;
    }
    bool loggedInWithToken(const Student& student) {
        return testing_support::spinUntil([&] {
            return GXSessionState::userCode() == student.code &&
                   GXSessionState::token().value_or(QString()) == student.token();
        });
    }

    // Starts the first student's work whose answer the gate holds.
    void startWork(Work work) {
        switch (work) {
            case Work::ProfileRefresh:
                delegate->acquireCurrentUser(false, true);
                break;
            case Work::FeedPage:
                FeedService::sevenFeedList(&waiter, 0, QString(), QString(),
                                           [this](FeedService::Page, const ServiceFailure& failure) {
                                               if (!failure) storeWrites << "feed";
                                           });
                break;
            case Work::ChatSync:
                GXChatService::chatFriends(
                    &waiter, QString(), 10,
                    [this](const GXChatService::ChatFriends& friends, const ServiceFailure& failure) {
                        if (!failure) storeWrites << friends.updateTime.value_or("chat");
                    });
                break;
            case Work::FileDownload:
                GXFileManager::download(server.url(kPicture), downloadPath(), 10, &waiter,
                                        [this](const ServiceFailure&) { storeWrites << "download"; });
                break;
            case Work::ThriftLogin:
                break;  // the login's own, started by the login
        }
    }
    QString downloadPath() const { return GXFileManager::documentPath() + "/first-only.jpg"; }

    void logOut() {
        pf::NavigationController* nav = nullptr;
        if (GXUserCenterRootViewController* centre = delegate->userCenterRootController())
            nav = centre->navigationController();
        GXLogoutSequence::run(nav);
    }

    // Every request and call the peers saw from index on: none carries the first student's session,
    // cookie, token or account.
    void expectNothingOfTheFirstFrom(int requestIndex, int callIndex) {
        const QList<Request> requests = server.requests();
        for (int i = requestIndex; i < requests.size(); ++i) {
            const Request& request = requests[i];
            EXPECT_NE(QString::fromUtf8(request.cookie("idSession")), kFirst.session())
                << request.path.toStdString();
            EXPECT_NE(request.formField("name"), kFirst.name) << request.path.toStdString();
            EXPECT_FALSE(request.target.contains(kFirst.name.toUtf8().toPercentEncoding()))
                << request.path.toStdString();
        }
        const QList<peers::ThriftTestServer::Call> calls = thrift.calls();
        for (int i = callIndex; i < calls.size(); ++i) {
            EXPECT_NE(calls[i].header("ZUL-ST"), kFirst.token().toUtf8()) << calls[i].method;
            EXPECT_NE(calls[i].header("ZUL-ST"), "platform-" + kFirst.code.toUtf8()) << calls[i].method;
        }
    }

    // Every store holds the second student, or nothing.
    void expectOnlyTheSecondStored() {
        EXPECT_EQ(GXSessionState::userCode(), kSecond.code);
        EXPECT_EQ(GXSessionState::sessionId().value_or(QString()), kSecond.session());
        EXPECT_EQ(GXSessionState::token().value_or(QString()), kSecond.token());
        EXPECT_EQ(defaults().stringForKey("chatkey"), kSecond.chatKey());
        for (const QNetworkCookie& cookie :
             GXHTTPQueue::shared().cookieStore().cookiesForUrl(QUrl(server.baseUrl() + "/")))
            EXPECT_NE(QString::fromUtf8(cookie.value()), kFirst.session());
        // The current user, whose photo the own chat bubbles show.
        if (const GXUserCenterModel* me = GXUserCenterModel::current()) {
            EXPECT_EQ(me->mdlNameUser, kSecond.nickname());
            EXPECT_EQ(me->mdlUserPhotoUrl, kSecond.photo());
        }
        if (GXUserCenterModel* held = delegate->modelUser()) EXPECT_EQ(held->mdlNameUser, kSecond.nickname());
        EXPECT_TRUE(storeWrites.isEmpty()) << storeWrites.join(",").toStdString();
        EXPECT_FALSE(QFile::exists(downloadPath()));
    }

    Gate gate;
    QObject waiter;  // outlives every request: only the session's end can drop their answers
    QStringList storeWrites;
};

TEST_P(SessionEndTest, NothingOfTheFirstStudentOutlivesTheLogout) {
    const Case c = GetParam();
    if (c.work == Work::ThriftLogin) gate.arm();
    ASSERT_TRUE(startLogin(c.road, kFirst));
    if (c.work != Work::ThriftLogin) {
        ASSERT_TRUE(loggedInWithToken(kFirst));
        clock.advance(1000);
        flush();
        // What the login started has reached the peers.
        settle(300);
        gate.arm();
        startWork(c.work);
    }
    ASSERT_TRUE(testing_support::spinUntil([&] { return gate.entered(); }));
    // Everything else the first student started has been answered: what the peers see from here on
    // was sent after the logout, or is the held work itself.
    const int held = c.work == Work::ThriftLogin ? 0 : 1;
    ASSERT_TRUE(testing_support::spinUntil([&] {
        GXHTTPQueue& queue = GXHTTPQueue::shared();
        return queue.runningCount() + queue.waitingCount() <= held;
    }));

    const int requestIndex = server.requestCount();
    const int callIndex = thrift.callCount();
    if (c.when == When::DuringIt) {
        // The answer is on its way while the logout runs (nothing is handled in between).
        gate.open();
        logOut();
    } else {
        logOut();
        gate.open();
    }
    EXPECT_EQ(GXSessionState::userCode(), kFirst.code);  // the login name and user code stay
    EXPECT_FALSE(GXSessionState::sessionId());
    EXPECT_FALSE(GXSessionState::token());
    EXPECT_EQ(delegate->modelUser(), nullptr);
    // Whatever of the first session was still coming has come or gone by now.
    settle(300);
    clock.advance(3000);
    flush();
    EXPECT_EQ(delegate->modelUser(), nullptr);
    EXPECT_FALSE(GXSessionState::token());
    // The login chooser the logout opened stays up (a late campus Thrift answer closes nothing).
    EXPECT_TRUE(delegate->isInLogProcess());
    EXPECT_TRUE(storeWrites.isEmpty()) << storeWrites.join(",").toStdString();

    ASSERT_TRUE(startLogin(c.road, kSecond));
    ASSERT_TRUE(loggedInWithToken(kSecond));
    // The second student's profile, as the user centre loads it after a login.
    clock.advance(3000);
    flush();
    delegate->acquireCurrentUser(false, true);
    ASSERT_TRUE(testing_support::spinUntil([&] { return delegate->modelUser() != nullptr; }));
    settle(200);
    expectNothingOfTheFirstFrom(requestIndex, callIndex);
    expectOnlyTheSecondStored();
    EXPECT_FALSE(delegate->isInLogProcess());
}

namespace {
std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (Road road : {Road::Community, Road::Campus})
        for (Work work :
             {Work::ProfileRefresh, Work::ThriftLogin, Work::FeedPage, Work::ChatSync, Work::FileDownload})
            for (When when : {When::BeforeTheAnswer, When::DuringIt}) cases.push_back({road, work, when});
    return cases;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Logout, SessionEndTest, ::testing::ValuesIn(allCases()), caseName);

// The session's end stops a held request on the wire: the peer sees the connection closed while
// the answer was still held back.
TEST_F(ShellTest, ALogoutStopsTheRunningRequestsOnTheWire) {
    launchToTabs();
    server.reply("GET", kCurrentUser, Reply::ok(QJsonObject{{"nameUser", "late"}}).delay(300));
    delegate->setRefreshTable(true);
    delegate->acquireCurrentUser(false, true);
    ASSERT_TRUE(waitForRequests(kCurrentUser));
    const int index = server.requestCount() - 1;
    ApplicationContext::current().endSession();
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.droppedRequests().contains(index); }));
    EXPECT_EQ(delegate->modelUser(), nullptr);
}

// A refused automatic login leaves the stored account out of use: the next tap on the login form
// sends exactly one login, with what the form holds.
TEST_F(ShellTest, AfterARefusedAutomaticLoginATapSendsOneLoginWithTheFormsAccount) {
    defaults().setObject("old@campus.local", "loingName");
    defaults().setObject(GXCrypto::aesEncrypt("oldpass", kAesKey), "password");
    defaults().setObject("old-token", "autologinpassword");
    server.reply("POST", "/sns/login", Reply::envelope(0, 0, "密码错误"));
    launchToTabs();
    ASSERT_TRUE(waitForRequests("/sns/login"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return delegate->isInLogProcess(); }));
    EXPECT_TRUE(defaults().stringForKey("password").isEmpty());
    EXPECT_FALSE(defaults().objectForKey("autologinpassword").isValid());
    EXPECT_EQ(defaults().stringForKey("loingName"), "old@campus.local");

    auto* nav = qobject_cast<pf::NavigationController*>(delegate->tabBarCtrl()->presentedViewController());
    ASSERT_TRUE(nav);
    auto* chooser = qobject_cast<loginViewController*>(nav->topViewController());
    ASSERT_TRUE(chooser);
    chooser->view();
    chooser->btnCommunity()->sendActions(pf::Control::TouchUpInside);
    clock.advance(500);
    flush();
    auto* form = qobject_cast<GXCommunityLoginController*>(nav->topViewController());
    ASSERT_TRUE(form);
    form->view();
    form->txdEmail()->setText("new@campus.local");
    form->txdPwd()->setText("wrong1");
    const int before = server.requestCount("/sns/login");
    form->btnLogin()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(waitForRequests("/sns/login", before + 1));
    settle(300);
    const QList<Request> logins = server.requests("/sns/login");
    ASSERT_EQ(logins.size(), before + 1);
    EXPECT_EQ(logins.last().formField("name"), "new@campus.local");
    EXPECT_EQ(logins.last().formField("password"), "wrong1");
    EXPECT_FALSE(logins.last().target.contains("token="));
}

}  // namespace session_end
