// One user at a time: a student logs in (community or campus road), some of the student's work is
// on its way, the student logs out before its answer or while it comes, and another student logs
// in. Nothing of the first session may go out again or come back into the second.
#include "ShellTestSupport.h"

#include "account/GXCommunityLoginController.h"
#include "account/GXLogoutSequence.h"
#include "account/GXPlatformLoginController.h"
#include "account/GXUserCenterSettingsViewController.h"
#include "account/loginViewController.h"
#include "app/GXTabBar.h"
#include "app/GXTabBarController.h"
#include "chat/GXChatCell.h"
#include "chat/GXChatService.h"
#include "feed/FeedService.h"
#include "platform/Button.h"
#include "platform/Dispatcher.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "services/ApplicationContext.h"
#include "services/GXCrypto.h"
#include "services/GXServiceURLs.h"
#include "services/GXSessionState.h"
#include "session/GXUserCenterModel.h"
#include "usercenter/GXUserCenterRootViewController.h"

#include "OIdentityService.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QNetworkCookieJar>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace {
namespace CAMPUS_TEST_FILE {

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
    QString autoLoginToken() const { return "auto-" + code; }
    QString nickname() const { return "student-" + code; }
    // The student's photo and certification badge, as the own chat bubbles show them.
    QString photoPath() const { return "/photo/" + code + ".png"; }
    QString certifyPath() const { return "/certify/" + code + ".png"; }
    QColor colour() const;
};
const Student kFirst{"10001", "first@campus.local", "pass01", "20260001", "camp01"};
const Student kSecond{"10002", "second@campus.local", "pass02", "20260002", "camp02"};

QColor Student::colour() const { return code == kFirst.code ? QColor(Qt::blue) : QColor(Qt::red); }

QByteArray pngOf(const QColor& colour) { return testing_support::pngOfColour(4, 4, colour); }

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
        _expired = false;
    }
    // On the peer's thread: waits when armed (at most a few seconds, so that a broken test ends).
    void pass() {
        std::unique_lock lock(_mutex);
        if (!_armed) return;
        _armed = false;
        _entered = true;
        _expired = !_cv.wait_for(lock, std::chrono::seconds(5), [this] { return _open; });
    }
    bool entered() const {
        std::lock_guard lock(_mutex);
        return _entered;
    }
    // The held answer went out on its own before the test opened the gate: the test did not hold
    // what it meant to.
    bool expired() const {
        std::lock_guard lock(_mutex);
        return _expired;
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
    bool _expired = false;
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
    return {{"codeUser", student.code}, {"key", student.chatKey()}, {"token", student.autoLoginToken()}};
}

}  // namespace

// Two students and the peers that know them.
class TwoStudentsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const QVariantMap config = launchConfig();
        GXBuildManager::setSharedManager(std::make_unique<GXBuildManager>(config, GXBuildManager::Options{}));
        thrift.setProcessor("oIdentityService", std::make_shared<::Identity::OIdentityServiceProcessor>(
                                                    std::make_shared<TwoStudentsIdentity>(thriftGate)));
        scriptPeers();
        launchToTabs();
    }
    void TearDown() override {
        httpGate.open();
        thriftGate.open();
        ShellTest::TearDown();
    }

    // Every answer belongs to the student whose session the request carries; the first student's
    // answers of the work under test wait at the gate.
    void scriptPeers() {
        Gate* held = &httpGate;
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
        const QString base = server.baseUrl();
        server.handle("GET", kCurrentUser, [owned, base](const Request& request) {
            return owned(request, [base](const Student& s) {
                return Reply::ok(QJsonObject{{"nameUser", s.nickname()},
                                             {"photoUser", base + s.photoPath()},
                                             {"userCertifyUrl", base + s.certifyPath()}});
            });
        });
        // Pictures need no session: the first student's are blue, the second's red.
        const QMap<QString, QByteArray> pictures{
            {kFirst.photoPath(), pngOf(kFirst.colour())},
            {kFirst.certifyPath(), pngOf(kFirst.colour())},
            {kSecond.photoPath(), pngOf(kSecond.colour())},
            {kSecond.certifyPath(), pngOf(kSecond.colour())},
        };
        for (const QString& prefix : {QStringLiteral("/photo/"), QStringLiteral("/certify/")}) {
            server.handlePrefix("GET", prefix, [pictures](const Request& request) {
                if (!pictures.contains(request.path)) return Reply::withStatus(404);
                return Reply::raw(pictures.value(request.path), "image/png");
            });
        }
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

    // Where a student logs out: the settings page pushed on the 我 tab, whose root has loaded the
    // student's profile.
    bool openSettingsOnTheMeTab() {
        GXTabBar* bar = delegate->tabbar();
        if (!bar || !bar->itemMe()) return false;
        bar->didSelectedItem(bar->itemMe());
        clock.advance(500);
        flush();
        GXUserCenterRootViewController* centre = delegate->userCenterRootController();
        if (!centre || !centre->navigationController()) return false;
        settings = new GXUserCenterSettingsViewController();
        centre->navigationController()->pushViewController(settings, false);
        settings->view();
        clock.advance(500);
        flush();
        return settings->navigationController() == centre->navigationController();
    }

    // A second after a login: what it started has reached the peers, then the student opens the
    // settings page, whose 我 root has the profile, and every request has been answered.
    bool onTheSettingsPageOnceTheLoginSettled() {
        clock.advance(1000);
        flush();
        if (!testing_support::spinUntil([&] { return nothingOnItsWay(); })) return false;
        if (!openSettingsOnTheMeTab()) return false;
        if (!testing_support::spinUntil([&] { return delegate->modelUser() != nullptr; })) return false;
        GXHTTPQueue& queue = GXHTTPQueue::shared();
        return testing_support::spinUntil([&] { return queue.runningCount() + queue.waitingCount() == 0; });
    }

    // No request of the shell is running or waiting, and no call's worker (a Thrift login) runs.
    static bool nothingOnItsWay() {
        GXHTTPQueue& queue = GXHTTPQueue::shared();
        return queue.runningCount() + queue.waitingCount() == 0 && pf::Dispatcher::backgroundPending() == 0;
    }

    // What the settings page does once the service has taken the logout: its stack is cut back to
    // the 我 root while the sequence runs.
    void logOut() {
        pf::NavigationController* nav = nullptr;
        if (settings)
            nav = settings->navigationController();
        else if (GXUserCenterRootViewController* centre = delegate->userCenterRootController())
            nav = centre->navigationController();
        GXLogoutSequence::run(nav);
    }

    // Every request and call the peers saw from index on: none carries the first student's session,
    // cookie, tokens, account or pictures anywhere (target, headers, body).
    void expectNothingOfTheFirstFrom(int requestIndex, int callIndex) {
        const QList<QByteArray> secrets{
            kFirst.session().toUtf8(),
            kFirst.token().toUtf8(),
            "platform-" + kFirst.code.toUtf8(),
            kFirst.autoLoginToken().toUtf8(),
            kFirst.chatKey().toUtf8(),
            kFirst.name.toUtf8(),
            kFirst.name.toUtf8().toPercentEncoding(),
            kFirst.password.toUtf8(),
            kFirst.campusPassword.toUtf8(),
            kFirst.photoPath().toUtf8(),
            kFirst.certifyPath().toUtf8(),
        };
        const auto carries = [&secrets](const QByteArray& text) {
            for (const QByteArray& secret : secrets)
                if (text.contains(secret)) return QString::fromUtf8(secret);
            return QString();
        };
        const QList<Request> requests = server.requests();
        for (int i = requestIndex; i < requests.size(); ++i) {
            const Request& request = requests[i];
            QByteArray wire = request.target + '\n' + request.body;
            for (const auto& header : request.headers) wire += '\n' + header.first + ": " + header.second;
            EXPECT_EQ(carries(wire), QString())
                << request.method.toStdString() << ' ' << request.path.toStdString();
        }
        const QList<peers::ThriftTestServer::Call> calls = thrift.calls();
        for (int i = callIndex; i < calls.size(); ++i) {
            QByteArray wire = calls[i].message;
            for (const auto& header : calls[i].headers) wire += '\n' + header.first + ": " + header.second;
            EXPECT_EQ(carries(wire), QString()) << calls[i].service.toStdString() << ' ' << calls[i].method;
        }
    }

    // The own bubble of a chat shows the second student's photo and badge.
    void expectTheOwnBubbleShowsTheSecond() {
        GXChatCell bubble;
        ChatMsg message;
        message.m_senderId = kSecond.code;
        message.m_msgType = "1";
        message.m_msgContent = "hello";
        bubble.setMsg(message);
        EXPECT_TRUE(bubble.ismine());
        ASSERT_TRUE(waitForRequests(kSecond.photoPath()));
        ASSERT_TRUE(waitForRequests(kSecond.certifyPath()));
        const auto shows = [](pf::ImageView* view, const QColor& colour) {
            const QImage pixels = view->image().pixels();
            return !pixels.isNull() && pixels.pixelColor(0, 0) == colour;
        };
        EXPECT_TRUE(testing_support::spinUntil([&] { return shows(bubble.ivHead(), kSecond.colour()); }));
        EXPECT_TRUE(
            testing_support::spinUntil([&] { return shows(bubble.ivCertification(), kSecond.colour()); }));
        EXPECT_FALSE(bubble.ivCertification()->isHidden());
    }

    // Every store holds the second student, or nothing.
    void expectOnlyTheSecondStored() {
        EXPECT_EQ(GXSessionState::userCode(), kSecond.code);
        EXPECT_EQ(GXSessionState::sessionId().value_or(QString()), kSecond.session());
        EXPECT_EQ(GXSessionState::token().value_or(QString()), kSecond.token());
        EXPECT_EQ(defaults().stringForKey("chatkey"), kSecond.chatKey());
        EXPECT_EQ(defaults().stringForKey("autologinpassword"), kSecond.autoLoginToken());
        EXPECT_NE(defaults().stringForKey("loingName"), kFirst.name);
        EXPECT_NE(defaults().stringForKey("loingName"), kFirst.campusNo);
        for (const QNetworkCookie& cookie :
             GXHTTPQueue::shared().cookieStore().cookiesForUrl(QUrl(server.baseUrl() + "/")))
            EXPECT_NE(QString::fromUtf8(cookie.value()), kFirst.session());
        // The current user, whose photo the own chat bubbles show.
        const GXUserCenterModel* me = GXUserCenterModel::current();
        ASSERT_TRUE(me);
        EXPECT_EQ(me->mdlNameUser, kSecond.nickname());
        EXPECT_EQ(me->mdlUserPhotoUrl, server.url(kSecond.photoPath()).toString());
        GXUserCenterModel* held = delegate->modelUser();
        ASSERT_TRUE(held);
        EXPECT_EQ(held->mdlNameUser, kSecond.nickname());
        EXPECT_TRUE(storeWrites.isEmpty()) << storeWrites.join(",").toStdString();
        EXPECT_FALSE(QFile::exists(downloadPath()));
    }

    // The first student's community answers and Thrift login are held at gates of their own: the
    // requests the login sends meanwhile never take the Thrift login's place.
    Gate httpGate;
    Gate thriftGate;
    QPointer<GXUserCenterSettingsViewController> settings;
    QObject waiter;  // outlives every request: only the session's end can drop their answers
    QStringList storeWrites;
};

class SessionEndTest : public TwoStudentsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SessionEndTest, NothingOfTheFirstStudentOutlivesTheLogout) {
    const Case c = GetParam();
    GXHTTPQueue& queue = GXHTTPQueue::shared();
    Gate& gate = c.work == Work::ThriftLogin ? thriftGate : httpGate;
    if (c.work == Work::ThriftLogin) gate.arm();
    ASSERT_TRUE(startLogin(c.road, kFirst));
    if (c.work != Work::ThriftLogin) {
        ASSERT_TRUE(loggedInWithToken(kFirst));
        ASSERT_TRUE(onTheSettingsPageOnceTheLoginSettled());
        gate.arm();
        startWork(c.work);
    }
    ASSERT_TRUE(testing_support::spinUntil([&] { return gate.entered(); }));
    if (c.work == Work::ThriftLogin && c.road == Road::Campus) {
        // The campus road closes its login at once: the student reaches the settings page while the
        // Thrift login still waits for its answer.
        clock.advance(1000);
        flush();
        ASSERT_FALSE(delegate->isInLogProcess());
        ASSERT_TRUE(openSettingsOnTheMeTab());
    }
    // Everything else the first student started has been answered: what the peers see from here on
    // was sent after the logout, or is the held work itself.
    const int held = c.work == Work::ThriftLogin ? 0 : 1;
    ASSERT_TRUE(
        testing_support::spinUntil([&] { return queue.runningCount() + queue.waitingCount() <= held; }));

    const int requestIndex = server.requestCount();
    const int callIndex = thrift.callCount();
    const int profileLoads = server.requestCount(kCurrentUser);
    if (c.when == When::DuringIt) {
        // The answer is on its way while the logout runs (nothing is handled in between).
        gate.open();
        logOut();
    } else {
        logOut();
        // Stopped on the wire while the answer is still held: no request of the session is left in
        // the queue, and the Thrift login's worker has given up on its exchange.
        EXPECT_EQ(queue.runningCount() + queue.waitingCount(), 0);
        EXPECT_TRUE(
            testing_support::spinUntil([] { return pf::Dispatcher::backgroundPending() == 0; }, 3000));
        gate.open();
    }
    EXPECT_EQ(queue.runningCount() + queue.waitingCount(), 0);
    EXPECT_FALSE(gate.expired());
    EXPECT_EQ(GXSessionState::userCode(), kFirst.code);  // the login name and user code stay
    EXPECT_FALSE(GXSessionState::sessionId());
    EXPECT_FALSE(GXSessionState::token());
    EXPECT_EQ(delegate->modelUser(), nullptr);
    EXPECT_EQ(GXUserCenterModel::current(), nullptr);
    // The chooser comes once the logout's changes are on the disk: the disk's time, however long.
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return delegate->isInLogProcess() && top<loginViewController>() != nullptr; }));
    // Whatever of the first session was still coming has come or gone: no request is left, the
    // Thrift call's worker has ended, and what they handed the window has run. Then the roots the
    // logout showed (the 我 root the settings stack was cut back to, the new tabs) appear.
    ASSERT_TRUE(testing_support::spinUntil([&] { return nothingOnItsWay(); }));
    flush();
    clock.advance(3000);
    flush();
    EXPECT_EQ(delegate->modelUser(), nullptr);
    EXPECT_FALSE(GXSessionState::token());
    EXPECT_FALSE(GXSessionState::sessionId());
    // Nobody is logged in: no user-centre root loads a profile.
    EXPECT_EQ(server.requestCount(kCurrentUser), profileLoads);
    // The login chooser the logout opened stays up (a late campus Thrift answer closes nothing).
    EXPECT_TRUE(delegate->isInLogProcess());
    EXPECT_TRUE(storeWrites.isEmpty()) << storeWrites.join(",").toStdString();

    ASSERT_TRUE(startLogin(c.road, kSecond));
    ASSERT_TRUE(loggedInWithToken(kSecond));
    // The second student's profile, as the user centre loads it after a login.
    clock.advance(3000);
    flush();
    delegate->acquireCurrentUser(false, true);
    ASSERT_TRUE(testing_support::spinUntil([&] {
        const GXUserCenterModel* me = delegate->modelUser();
        return me && me->mdlNameUser == kSecond.nickname();
    }));
    expectTheOwnBubbleShowsTheSecond();
    ASSERT_TRUE(testing_support::spinUntil([&] { return nothingOnItsWay(); }));
    flush();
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

// The logout as a student does it: the settings page's button, the service's consent, the settings
// stack cut back to the 我 root and new tabs. Well after the roots have appeared nobody is logged in
// still, and nothing went out with the student's session.
TEST_F(TwoStudentsTest, ALogoutFromTheSettingsPageStaysALogoutOnceTheRootsHaveAppeared) {
    server.reply("POST", "/sns/logout", Reply::envelope(1, 1));
    ASSERT_TRUE(startLogin(Road::Community, kFirst));
    ASSERT_TRUE(loggedInWithToken(kFirst));
    ASSERT_TRUE(onTheSettingsPageOnceTheLoginSettled());
    const int profileLoads = server.requestCount(kCurrentUser);
    const int callIndex = thrift.callCount();

    settings->table()->scrollToRow({5, 0}, pf::TableView::ScrollPosition::None, false);
    settings->table()->cellForRow({5, 0});
    ASSERT_TRUE(settings->logoutButton());
    settings->logoutButton()->sendActions(pf::Control::TouchUpInside);
    ASSERT_TRUE(waitForRequests("/sns/logout"));
    // The logout itself is the last request of the session.
    const int requestIndex = server.requests("/sns/logout").last().index + 1;
    ASSERT_TRUE(testing_support::spinUntil([&] { return delegate->isInLogProcess(); }));
    EXPECT_EQ(delegate->modelUser(), nullptr);
    for (int step = 0; step < 4; ++step) {
        clock.advance(1500);
        flush();
        settle(100);
    }
    EXPECT_EQ(delegate->modelUser(), nullptr);
    EXPECT_EQ(GXUserCenterModel::current(), nullptr);
    EXPECT_FALSE(GXSessionState::sessionId());
    EXPECT_FALSE(GXSessionState::token());
    EXPECT_EQ(server.requestCount(kCurrentUser), profileLoads);
    EXPECT_TRUE(delegate->isInLogProcess());
    expectNothingOfTheFirstFrom(requestIndex, callIndex);
}

// The session's end stops a held request on the wire: the peer sees the connection closed while
// the answer was still held back.
TEST_F(ShellTest, ALogoutStopsTheRunningRequestsOnTheWire) {
    launchToTabs();
    server.reply("GET", kCurrentUser, Reply::ok(QJsonObject{{"nameUser", "late"}}).delay(300));
    delegate->setRefreshTable(true);
    delegate->acquireCurrentUser(false, true);
    ASSERT_TRUE(waitForRequests(kCurrentUser));
    // The launch's own requests (the splash picture after the first paint) may come after it.
    const int index = server.requests(kCurrentUser).last().index;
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

}  // namespace CAMPUS_TEST_FILE
}  // namespace
