// The grade service against the local score service: the six calls and their one result of grade
// models, the headers, bad replies, the identity calls with their 64-bit ids, the entry with its binding
// check and choice of screen, the retry rule for an expired session, the stack helpers and the grade screens'
// rows and credit count.
#include "CampusFixture.h"
#include "campus/CampusScreens.h"
#include "campus/DetailHeadView.h"
#include "campus/GXGradeDetailController.h"
#include "campus/GXGradeLoginController.h"
#include "campus/GXNewGradeController.h"
#include "campus/GradeDelegate.h"
#include "campus/GradeNavigation.h"
#include "campus/GradeQueryCell.h"
#include "campus/GradeScreenLook.h"
#include "campus/GradeService.h"
#include "kit/GXPullRefreshTableView.h"
#include "kit/GXPullRefreshTableViewDelegate.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "router/GXScreenRegistry.h"
#include "services/ApplicationContext.h"
#include "services/GXBuildManager.h"
#include "services/ServiceAPIManager.h"

#include "OIdentityService.h"
#include "platform/Render.h"

#include <QLoggingCategory>
#include <QThread>

#include <mutex>

namespace {
namespace CAMPUS_TEST_FILE {

using namespace campus_testing;
using Fault = ThriftTestServer::Fault;

namespace {

// The same sentence serves two paths: the entry shows it when the binding reply says the account
// is not bound, and tipForGradeLoginErrorCode gives it for code 3602.
constexpr char kNotBound[] = "您的账号没有绑定统一身份认证，暂时无法查询";
// Expected when no usable answer came back: a dropped connection on the score call, and a binding
// reply that is a server error or not an envelope.
constexpr char kNetworkFail[] = "网络异常, 请稍后再试";

// Stands in for the login step that an expired session asks for. It keeps each code it was asked
// with and lets the caller go on at once, as if the user had just logged in again.
class FakeGradeDelegate final : public GradeDelegate {
public:
    // Running the block here starts the repeat of the failed call. The order matters little to the
    // test, but the code is already recorded if the repeat fails too, so a second ask would show
    // as a second entry in codes.
    void gradeRequestEncountError(int code, std::function<void()> block) override {
        codes.append(code);
        block();
    }
    QList<int> codes;
};

// Builds a report without the service. A null total leaves totalCredit untouched, which is how the
// credit count test gets a report with no total at all.
GradeReport::Ptr scoresWith(QList<GradeYear> years, const char* total = nullptr) {
    auto report = std::make_shared<GradeReport>();
    report->years = std::move(years);
    if (total) report->totalCredit = QString::fromUtf8(total);
    return report;
}

GradeYear yearWith(const char* title, QList<GradeCourse> courses) {
    return GradeYear{QString::fromUtf8(title), std::move(courses)};
}

// The student's name sits on each course, not on the report, so a test that checks names passes
// its own and the others take the default.
GradeCourse course(const char* name, const char* uname = "小明") {
    GradeCourse course;
    course.course = QString::fromUtf8(name);
    course.studentName = QString::fromUtf8(uname);
    return course;
}

// Two separate answers are checked for each code: the text to show and whether the failure counts
// as an invalid credential. 3601 to 3608 have both; 3609 and 202 have neither, so an expired
// session (202) has no toast of its own here and is left to the retry rule. Failures of the
// network layer and an empty failure carry code 0 and must not count as bad credentials.
TEST(GradeQueryTest, FailureCodesChooseTheirToasts) {
    const struct {
        int code;
        ServiceFailure::Layer layer;
        const char* tip;
        bool invalidCredential;
    } cases[] = {
        {3601, ServiceFailure::Layer::Thrift, "不支持成绩抓取", true},
        {3602, ServiceFailure::Layer::Thrift, kNotBound, true},
        {3603, ServiceFailure::Layer::Thrift, "不支持验证码", true},
        {3604, ServiceFailure::Layer::Thrift, "登录失败", true},
        {3605, ServiceFailure::Layer::Thrift, "会话失效", true},
        {3606, ServiceFailure::Layer::Thrift, "用户名或密码错误", true},
        {3607, ServiceFailure::Layer::Thrift, "验证码错误", true},
        {3608, ServiceFailure::Layer::Thrift, "请求超时", true},
        {3609, ServiceFailure::Layer::Thrift, "", false},
        {202, ServiceFailure::Layer::Thrift, "", false},
        {0, ServiceFailure::Layer::Network, "", false},
        {0, ServiceFailure::Layer::None, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GradeService::tipForGradeLoginErrorCode(c.code), QString::fromUtf8(c.tip));
        EXPECT_EQ(GradeService::isInvalidCredential(ServiceFailure(c.layer, c.code, {})),
                  c.invalidCredential);
    }
}

// With years a (甲) and b (乙, 丙) the name is 乙: last year, then its first course. There is no
// search back through earlier years, so an empty last year gives a null name.
TEST(GradeQueryTest, UserNameComesFromTheLastYearsFirstScore) {
    EXPECT_TRUE(scoresWith({})->studentName().isNull());
    EXPECT_EQ(scoresWith(
                  {yearWith("a", {course("x", "甲")}), yearWith("b", {course("y", "乙"), course("z", "丙")})})
                  ->studentName(),
              "乙");
    // The last group empty: no name, even with scores before it.
    EXPECT_TRUE(scoresWith({yearWith("a", {course("x", "甲")}), yearWith("b", {})})->studentName().isNull());
}

// Credits can arrive as the word "null" or with "(null)" inside, as in "4(null)", and the whole
// text is then dropped, the 4 included. A missing credit shows as nothing, while a missing or
// empty type shows as "--".
TEST(GradeQueryTest, RowsShowCreditsAndTypesAsTheListSays) {
    const struct {
        QString credit, type;
        const char* shownCredit;
        const char* shownType;
    } cases[] = {
        {"3.5", "必修", "3.5", "必修"},
        {"null", "", "", "--"},
        {"4(null)", QString(), "", "--"},
        {QString(), "选修", "", "选修"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownCredit);
        EXPECT_EQ(GradeQueryCell::creditText(c.credit), QString::fromUtf8(c.shownCredit));
        EXPECT_EQ(GradeQueryCell::typeText(c.type), QString::fromUtf8(c.shownType));
    }
}

// Adds to the campus fixture a way to wait for one service result and a way to walk through the
// grade query entry. The score peer, the test server and the clock come from the base class.
class GradeServiceTest : public CampusFixture {
protected:
    // Runs a score call and waits for its result; counts how often it came and where.
    template <class T, class Start>
    std::pair<T, ServiceFailure> call(Start start, int* times = nullptr) {
        // These locals are filled by the callback below, which start hands to the service. The
        // value is created empty, so a call that fails leaves a null report or a default struct
        // for the test to compare.
        int count = 0;
        bool onMain = true;
        T value{};
        ServiceFailure failure;
        // The thread check is accumulated with the earlier ones, so one delivery off the main
        // thread fails the test even if another one came correctly.
        start([&](T result, const ServiceFailure& f) {
            ++count;
            onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
            value = std::move(result);
            failure = f;
        });
        // Waits only for the first result. The settle after it gives a wrongly repeated delivery
        // time to arrive, which is what makes the count of exactly 1 below meaningful.
        EXPECT_TRUE(spinUntil([&] { return count > 0; }));
        settle();
        EXPECT_EQ(count, 1);
        EXPECT_TRUE(onMain);
        if (times) *times = count;
        return {value, failure};
    }
    GradeService& manager() { return GradeService::shareInstance(); }
    // Passed as the owner of the calls. A result is delivered only while its owner lives, so this
    // one lasts as long as the fixture.
    QObject owner;

    // Opens the grade query as the home's link does and waits for its answer.
    void enter(std::optional<QVariantMap> pushInfo) {
        GradeNavigation::enterGradeQueryFromController(root, pushInfo);
        settle();
        clock.advance(1000);  // the push's animation ends: the screen has appeared
        // A screen that has just appeared may start a load of its own, so the work is drained a
        // second time.
        settle();
    }
    pf::ViewController* top() const { return nav->topViewController(); }
};

// The score peer answers with four years for listAllScores and refresh and with one for
// listNewScores, so the sizes also show that each method reached its own call.
TEST_F(GradeServiceTest, EachScoreCallHandsOneTypedResultOnTheMainThread) {
    const auto all = call<GradeService::Report>([&](auto done) { manager().listAllScores(&owner, done); });
    ASSERT_FALSE(all.second) << all.second.description().toStdString();
    ASSERT_TRUE(all.first);
    // The asserts before this line stop the test on a failure or a null report, which would
    // otherwise be dereferenced here.
    EXPECT_EQ(all.first->years.size(), 4);
    EXPECT_EQ(all.first->totalCredit, "86.5");
    const auto fresh = call<GradeService::Report>([&](auto done) { manager().listNewScores(&owner, done); });
    EXPECT_EQ(fresh.first->years.size(), 1);
    const auto again = call<GradeService::Report>([&](auto done) { manager().refresh(&owner, done); });
    EXPECT_EQ(again.first->years.size(), 4);
    const auto captcha = call<GradeCaptcha>([&](auto done) { manager().getCaptcha(&owner, done); });
    EXPECT_FALSE(captcha.second);
    EXPECT_EQ(captcha.first.cookies.value("JSESSIONID"), "captcha-session");
    // This login takes a third text and reports only success or failure. The overload without it
    // goes to the identity service and hands back a token; it has its own tests below.
    const auto login = call<ThriftVoid>([&](auto done) {
        manager().login(ScorePeer::kAccount, ScorePeer::kPassword, QString(), &owner, done);
    });
    EXPECT_FALSE(login.second);
    const auto refused = call<ThriftVoid>(
        [&](auto done) { manager().login(ScorePeer::kAccount, "wrong", QString(), &owner, done); });
    // A refusal by the service is a Thrift failure that keeps the service's code, here 3606, so
    // callers can pick the toast from it.
    EXPECT_EQ(refused.second.layer(), ServiceFailure::Layer::Thrift);
    EXPECT_EQ(refused.second.code(), 3606);
    EXPECT_TRUE(GradeService::isInvalidCredential(refused.second));
    EXPECT_FALSE(call<ThriftVoid>([&](auto done) { manager().logout(&owner, done); }).second);
    // The service only reports, even for the refused login. Showing a toast is left to the entry
    // and the screens.
    EXPECT_TRUE(toasts().isEmpty());
}

// The session header ZUL-ST must be absent without a token, not sent empty, while ZUL-AT and
// ZUL-DM go out either way.
TEST_F(GradeServiceTest, CallsCarryThePlatformHeadersAndTheTokenOnlyWhenThereIsOne) {
    const struct {
        const char* name;
        std::optional<QString> token;
    } cases[] = {{"no token", std::nullopt}, {"token", QStringLiteral("session-7")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.token)
            GXSessionState::setToken(*c.token);
        else
            GXSessionState::clearToken();
        // Forgets earlier calls, so the size check below counts this case's call alone and
        // calls[0] is the one just made.
        server.clearRecord();
        call<GradeService::Report>([&](auto done) { manager().listAllScores(&owner, done); });
        const auto calls = server.calls(QString::fromLatin1(ScorePeer::kService), "listAllScores");
        ASSERT_EQ(calls.size(), 1);
        EXPECT_TRUE(calls[0].hasHeader("ZUL-AT"));
        EXPECT_EQ(calls[0].header("ZUL-DM"), "campus-test");
        EXPECT_EQ(calls[0].hasHeader("ZUL-ST"), c.token.has_value());
        if (c.token) {
            EXPECT_EQ(calls[0].header("ZUL-ST"), c.token->toUtf8());
        }
    }
}

// Failures are told apart by how far the reply got. An HTTP error or a dropped connection is a
// Network failure; a 200 whose body is no Thrift reply, or a reply with no result in it, is a
// Reply failure. Either way the report stays null and the callback runs once, as call() checks.
TEST_F(GradeServiceTest, BadScoreRepliesFailOnceWithoutTheHubsFollowUps) {
    int notices = 0;
    QObject observer;
    // Counts the session notice of the service hub. The grade service must hand 205 and 202 to its
    // caller without setting it off, so the count has to be 0 at the end.
    pf::NotificationCenter::defaultCenter().addObserver(
        &observer, QString::fromLatin1(ServiceAPIManager::kSessionUpdatedNotification),
        [&](const pf::Notification&) { ++notices; });
    const struct {
        const char* name;
        Fault fault;
        ServiceFailure::Layer layer;
        int code;
    } cases[] = {
        {"HTTP 500", Fault::status(500), ServiceFailure::Layer::Network, 0},
        {"HTML page with 200", Fault::raw("<html><body>proxy</body></html>"), ServiceFailure::Layer::Reply,
         0},
        {"no result", Fault::emptyResult(), ServiceFailure::Layer::Reply, 0},
        {"connection dropped", Fault::dropped(), ServiceFailure::Layer::Network, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setFault(QString::fromLatin1(ScorePeer::kService), "listAllScores", c.fault);
        const auto result =
            call<GradeService::Report>([&](auto done) { manager().listAllScores(&owner, done); });
        EXPECT_EQ(result.second.layer(), c.layer) << result.second.description().toStdString();
        EXPECT_EQ(result.first, nullptr);
        // The fault stays set until cleared, and the next case must meet only its own.
        server.clearFaults();
    }
    // The platform's 205 and 202 reach the caller as failures and nothing else.
    for (int code : {205, 202}) {
        SCOPED_TRACE(code);
        // Makes the score peer refuse with this code. It goes through listNewScores, so a second
        // method is covered as well.
        score->setRefusal(code);
        const auto result =
            call<GradeService::Report>([&](auto done) { manager().listNewScores(&owner, done); });
        EXPECT_EQ(result.second.code(), code);
    }
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(toasts().isEmpty());
}

// The owner is destroyed while the call is still on its way. The call itself is not cancelled, but
// its callback must not run, since a screen that started it would be gone by then.
TEST_F(GradeServiceTest, AnOwnerGoneBeforeTheResultGetsNothing) {
    // Declared outside the block, so the counter outlives the owner and could still record a
    // result delivered by mistake.
    int results = 0;
    {
        QObject shortLived;
        manager().listAllScores(&shortLived, [&](GradeService::Report, const ServiceFailure&) { ++results; });
    }
    settle();
    EXPECT_EQ(score->callCount(), 1);  // the call ran to its end on the worker
    EXPECT_EQ(results, 0);
}

// The path has two steps: the binding reply decides whether to go on, then the push info and the
// scores choose the screen. dova counts as bound as the number 1 or the text "1"; 0 or a missing
// field does not. A push whose new scores have no groups falls back to all grades. Any failure
// leaves the user on the root screen with one toast.
TEST_F(GradeServiceTest, TheEntryChecksTheBindingThenOpensNewOrAllGrades) {
    enum class Opens { NewGrades, AllGrades, Nothing };
    // A refused envelope shows the server's own message, unlike a reply that cannot be read, which
    // gets the general network text. idsNo may be a number: 42 is stored as the text "42".
    const struct {
        const char* name;
        std::optional<Reply> binding;
        std::optional<QVariantMap> pushInfo;
        bool noNewScores;
        Opens opens;
        const char* toast;
        const char* zulusername;  // stored afterwards ("" none)
    } cases[] = {
        {"bound, link", Reply::ok(QJsonObject{{"dova", 1}, {"dovaInfo", QJsonObject{{"idsNo", "S001"}}}}),
         std::nullopt, false, Opens::AllGrades, "", "S001"},
        {"bound as text, push",
         Reply::ok(QJsonObject{{"dova", "1"}, {"dovaInfo", QJsonObject{{"idsNo", 42}}}}),
         QVariantMap{{"type", "215"}}, false, Opens::NewGrades, "", "42"},
        {"bound, empty push info", Reply::ok(QJsonObject{{"dova", 1}}), QVariantMap{}, false,
         Opens::NewGrades, "", ""},
        {"new grades without groups", Reply::ok(QJsonObject{{"dova", 1}}), QVariantMap{}, true,
         Opens::AllGrades, "", ""},
        {"not bound", Reply::ok(QJsonObject{{"dova", 0}}), std::nullopt, false, Opens::Nothing, kNotBound,
         ""},
        {"dova missing", Reply::ok(QJsonObject{}), std::nullopt, false, Opens::Nothing, kNotBound, ""},
        {"no envelope", Reply::raw("<html>gateway</html>", "text/html"), std::nullopt, false, Opens::Nothing,
         kNetworkFail, ""},
        {"server error", Reply::withStatus(500, "oops"), std::nullopt, false, Opens::Nothing, kNetworkFail,
         ""},
        {"refused", Reply::envelope(0, 1, "请先登录"), std::nullopt, false, Opens::Nothing, "请先登录", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the name stored by the case before. Without this, "S001" from the first case could
        // be found again in one that should store nothing.
        pf::UserDefaults::standardUserDefaults().removeObjectForKey("zulusername");
        // Back to the root alone, so the screen found on top later can only come from this case's
        // entry.
        nav->setViewControllers({root}, false);
        flush();
        bindWith(*c.binding);
        score->setNoNewScores(c.noNewScores);
        enter(c.pushInfo);
        switch (c.opens) {
            case Opens::NewGrades: {
                auto* screen = qobject_cast<GXNewGradeController*>(top());
                ASSERT_TRUE(screen);
                // New grades opens with the scores already fetched by the entry, so they are
                // checked at once, with no further wait.
                ASSERT_TRUE(screen->scores());
                EXPECT_EQ(screen->scores()->years.size(), 1);
                break;
            }
            case Opens::AllGrades: {
                auto* screen = qobject_cast<GXGradeDetailController*>(top());
                ASSERT_TRUE(screen);
                settle();  // without scores it loads them itself
                ASSERT_TRUE(screen->scores());
                EXPECT_EQ(screen->scores()->years.size(), 4);
                break;
            }
            case Opens::Nothing:
                EXPECT_EQ(top(), root);
                break;
        }
        EXPECT_EQ(toasts(), QString::fromUtf8(c.toast).isEmpty() ? QStringList() : QStringList{c.toast});
        EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey("zulusername"),
                  QString::fromUtf8(c.zulusername).isEmpty() ? QString() : QString::fromUtf8(c.zulusername));
        // The user code stays the student's in each case, also where the binding check fails or
        // stores another name.
        EXPECT_EQ(GradeService::shareInstance().userCode(), kStudent);
    }
}

// The binding succeeds here, so each failure comes from the score call behind it. A code with no
// toast, such as 3609, ends the entry silently: no screen and no message.
TEST_F(GradeServiceTest, EntryFailuresShowTheirCodesToastOrTheNetworkToast) {
    bind(QJsonObject{{"dova", 1}});
    const struct {
        const char* name;
        int refusal;
        bool drop;
        const char* toast;
    } cases[] = {
        {"3601", 3601, false, "不支持成绩抓取"}, {"3606", 3606, false, "用户名或密码错误"},
        {"3608", 3608, false, "请求超时"},       {"3609", 3609, false, ""},
        {"transport", 0, true, kNetworkFail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The transport case passes 0, which takes back the refusal of the case before, so the
        // dropped connection is the only cause left.
        score->setRefusal(c.refusal);
        if (c.drop)
            server.setFault(QString::fromLatin1(ScorePeer::kService), "listAllScores", Fault::dropped());
        enter(std::nullopt);
        EXPECT_EQ(top(), root);
        EXPECT_EQ(toasts(), QString::fromUtf8(c.toast).isEmpty() ? QStringList() : QStringList{c.toast});
        server.clearFaults();
    }
}

// "expiring" is how many score calls in a row are answered with 202. With two of them the path is:
// first call 202, the delegate is asked, its block repeats the call, 202 again, and now the toast
// 登录失败 with no second ask. Without a delegate nobody can log in, so the first 202 already ends in
// that toast.
TEST_F(GradeServiceTest, AnExpiredSessionIsRetriedOncePerUserAction) {
    bind(QJsonObject{{"dova", 1}});
    FakeGradeDelegate delegate;
    const struct {
        const char* name;
        bool withDelegate;
        int expiring;
        int loginsAsked;
        bool opens;
        const char* toast;
    } cases[] = {
        {"no delegate", false, 1, 0, false, "登录失败"},
        {"once, with delegate", true, 1, 1, true, ""},
        {"twice, with delegate", true, 2, 1, false, "登录失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.codes.clear();
        nav->setViewControllers({root}, false);
        flush();
        GradeService::shareInstance().setDelegate(c.withDelegate ? &delegate : nullptr);
        score->expireSession(c.expiring);
        // The peer's count runs on through the cases, so only the difference to this value tells
        // how many calls one entry made.
        const int before = score->callCount();
        enter(std::nullopt);
        EXPECT_EQ(delegate.codes.size(), c.loginsAsked);
        // The list of codes is empty when no login was asked, and first() must not be called on it
        // then.
        if (c.loginsAsked) {
            EXPECT_EQ(delegate.codes.first(), 202);
        }
        EXPECT_EQ(qobject_cast<GXGradeDetailController*>(top()) != nullptr, c.opens);
        EXPECT_EQ(toasts(), QString::fromUtf8(c.toast).isEmpty() ? QStringList() : QStringList{c.toast});
        // Never more than the first ask and one repeat.
        EXPECT_LE(score->callCount() - before, 2);
        // Takes back any expiry not used up, so it cannot fail the next case or the screen's load
        // below.
        score->expireSession(0);
    }
    // A screen's own load follows the same rule: 202 twice on all grades asks once, then gives up.
    GradeService::shareInstance().setDelegate(&delegate);
    delegate.codes.clear();
    score->expireSession(2);
    // Pushed without scores, so the screen loads them itself once it appears. The push is not
    // animated, so the clock need not be moved.
    auto* screen = new GXGradeDetailController();
    nav->pushViewController(screen, false);
    settle();
    EXPECT_EQ(delegate.codes.size(), 1);
    EXPECT_EQ(toasts(), QStringList{"登录失败"});
    EXPECT_FALSE(screen->scores());
}

// A pull on all grades has the service fetch them again; a failed pull keeps the rows and says why
// (the list's network toast, the code's toast, or the retry rule of an expired session).
TEST_F(GradeServiceTest, APullOnAllGradesFetchesThemAgainAndAFailedOneKeepsTheRows) {
    FakeGradeDelegate delegate;
    GradeService::shareInstance().setDelegate(&delegate);
    auto* screen = new GXGradeDetailController();
    nav->pushViewController(screen, false);
    settle();
    ASSERT_TRUE(screen->scores());
    // The outer table adds the pull to refresh; the inner one holds the sections that are counted.
    pf::TableView* table = screen->table()->table();
    ASSERT_EQ(table->numberOfSections(), 4);
    const struct {
        const char* name;
        int refusal;
        int expiring;
        bool drop;
        int calls;  // refresh calls the pull makes
        const char* toast;
    } cases[] = {
        {"fetched", 0, 0, false, 1, ""},
        {"refused", 3606, 0, false, 1, "用户名或密码错误"},
        {"expired once", 0, 1, false, 2, ""},
        {"expired twice", 0, 2, false, 2, "登录失败"},
        {"transport", 0, 0, true, 1, kNetworkFail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        score->setRefusal(c.refusal);
        score->expireSession(c.expiring);
        if (c.drop) server.setFault(QString::fromLatin1(ScorePeer::kService), "refresh", Fault::dropped());
        // Only refresh calls are counted, so the screen's first load does not mix in, and the
        // difference leaves out the pulls of earlier cases.
        const int before = int(server.calls(QString::fromLatin1(ScorePeer::kService), "refresh").size());
        // Calls the list's delegate directly, as a finished pull gesture would, so no touch has to
        // be played.
        screen->table()->delegate()->pullRefreshTableViewDidTriggerDownRefresh(screen->table());
        settle();
        const int calls =
            int(server.calls(QString::fromLatin1(ScorePeer::kService), "refresh").size()) - before;
        // A dropped connection may be tried again by the transport itself.
        if (c.drop) {
            EXPECT_GE(calls, c.calls);
        } else {
            EXPECT_EQ(calls, c.calls);
        }
        EXPECT_EQ(toasts(), QString::fromUtf8(c.toast).isEmpty() ? QStringList() : QStringList{c.toast});
        EXPECT_EQ(table->numberOfSections(), 4);
        // Loading must also end after a failure, not only when new rows arrive.
        EXPECT_FALSE(screen->list()->isLoading());
        server.clearFaults();
        score->setRefusal(0);
        score->expireSession(0);
    }
}

// The action is found by its name, so the campus screens must be registered first. The two calls
// differ only in the pushInfo argument: without it all grades opens, with an empty map the new
// grades do.
TEST_F(GradeServiceTest, TheLinkAndTheChatCardGoThroughTheRegistry) {
    registerCampusScreens();
    bind(QJsonObject{{"dova", 1}});
    GXScreenRegistry::performAction("GradeManager::enterGradeQueryFromController", root);
    settle();
    EXPECT_TRUE(qobject_cast<GXGradeDetailController*>(top()));
    nav->setViewControllers({root}, false);
    GXScreenRegistry::performAction("GradeManager::enterGradeQueryFromController", root,
                                    {{"pushInfo", QVariantMap()}});
    settle();
    EXPECT_TRUE(qobject_cast<GXNewGradeController*>(top()));
}

// Covers leaving the query, swapping between the two lists and going back to the login. The plain
// controllers A and B stand for screens that are not part of the grade query and have to stay
// where they are.
TEST_F(GradeServiceTest, StackHelpersReplaceTheGradeScreens) {
    auto* a = new GXController();
    auto* b = new GXController();
    // Turns the stack into short names, bottom first. An unexpected screen becomes "?" and so
    // fails the comparison visibly.
    const auto namesOf = [&] {
        QStringList names;
        for (pf::ViewController* vc : nav->viewControllers()) {
            if (vc == root)
                names << "root";
            else if (vc == a)
                names << "A";
            else if (vc == b)
                names << "B";
            else if (qobject_cast<GXNewGradeController*>(vc))
                names << "new";
            else if (qobject_cast<GXGradeDetailController*>(vc))
                names << "all";
            else if (qobject_cast<GXGradeLoginController*>(vc))
                names << "login";
            else
                names << "?";
        }
        return names;
    };
    const auto scores = scoresWith({yearWith("2026", {course("x")})}, "3");
    nav->setViewControllers({root, a, b, new GXNewGradeController(), new GXGradeDetailController()}, false);
    // Leaving removes both grade screens at once, not just the top one, and stops at B, the first
    // screen below them.
    GradeNavigation::exitGradeQuery(nav->topViewController());
    flush();
    EXPECT_EQ(namesOf(), (QStringList{"root", "A", "B"}));

    auto* fresh = new GXNewGradeController();
    fresh->setScores(scores);
    nav->setViewControllers({root, a, fresh}, false);
    // The new grades screen is replaced rather than covered: the stack keeps three entries, so
    // going back from all grades leads to A.
    GradeNavigation::navigateToGradeDetailWithScore(fresh, scores);
    flush();
    EXPECT_EQ(namesOf(), (QStringList{"root", "A", "all"}));
    GradeNavigation::navigateToNewGradeWithScore(nav->topViewController(), scores);
    flush();
    EXPECT_EQ(namesOf(), (QStringList{"root", "A", "new"}));
    // With no login screen in the stack, one is put in the place of the grade screen.
    GradeNavigation::navigateBackToGradeLogin(nav->topViewController());
    flush();
    EXPECT_EQ(namesOf(), (QStringList{"root", "A", "login"}));
    nav->pushViewController(new GXGradeDetailController(), false);
    flush();
    // This time a login screen already lies under the grades. It has to be uncovered again; adding
    // another would give root, A, login, login.
    GradeNavigation::navigateBackToGradeLogin(nav->topViewController());
    flush();
    EXPECT_EQ(namesOf(), (QStringList{"root", "A", "login"}));
}

// The head counts up from 0 to the total credit. A total of 24 shows 1 after the first tick, while
// 0.5 is smaller than that step and is reached at once, without passing it. A total of 0 or none
// at all starts no count and stays at "0".
TEST_F(GradeServiceTest, TheCreditCountRunsOnTheClock) {
    const struct {
        const char* total;
        QStringList shown;  // after 0, 1 and 30 ticks
        bool counts;
    } cases[] = {
        {"0.5", {"0", "0.5", "0.5"}, true},
        {"24", {"0", "1", "24"}, true},
        {"0", {"0", "0", "0"}, false},
        {nullptr, {"0", "0", "0"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total ? c.total : "absent");
        auto* screen = new GXGradeDetailController();
        // The scores are set before the screen is shown, so it has no need to load any and the
        // total is the one of this case.
        screen->setScores(scoresWith({yearWith("2026", {course("x")})}, c.total));
        nav->setViewControllers({root, screen}, false);
        flush();
        DetailHeadView* head = screen->headView();
        ASSERT_TRUE(head);
        EXPECT_EQ(head->isCounting(), c.counts);
        EXPECT_EQ(head->labName()->text(), c.shown[0]);
        // The interval is asked from the head, because it is fixed by this test only for a total
        // of 24, at 20 ms.
        const qint64 tick = head->intervalMs();
        if (c.counts && QString(c.total) == "24") {
            EXPECT_EQ(tick, 20);
        }
        clock.advance(tick);
        EXPECT_EQ(head->labName()->text(), c.shown[1]);
        // Together with the first tick this makes 31, more than enough for 24: the number must
        // stop at the total and the count must end by itself.
        clock.advance(tick * 30);
        EXPECT_EQ(head->labName()->text(), c.shown[2]);
        EXPECT_FALSE(head->isCounting());
    }
}

// Follows a user from the new grades through sharing to all grades. The count in the tip comes to
// 3, the same as the rows in the single section.
TEST_F(GradeServiceTest, TheListsShowOneSectionPerYearAndTheStudentsName) {
    auto* screen = new GXNewGradeController();
    nav->pushViewController(screen, false);
    settle();
    ASSERT_TRUE(screen->scores());
    pf::TableView* table = screen->table()->table();
    EXPECT_FALSE(screen->table()->isHidden());
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRows(0), 3);
    EXPECT_EQ(screen->headView()->labName()->text(), "李同学");
    EXPECT_EQ(screen->headView()->labTips()->text(), "你有3门新成绩，继续加油！");
    EXPECT_FALSE(screen->shareButton()->isHidden());
    screen->shareButton()->sendActions(pf::Control::TouchUpInside);
    ASSERT_EQ(ShareSheet::presented().size(), 1);
    EXPECT_EQ(ShareSheet::presented().first().type, 6);
    // Only the beginning of the title is compared, up to the opening quotation mark.
    EXPECT_TRUE(ShareSheet::presented().first().title.startsWith("我刚刚在\""));

    // On to all grades: the "null" credit shows empty, the empty type "--".
    screen->btnDetail()->sendActions(pf::Control::TouchUpInside);
    settle();
    clock.advance(1000);  // the new stack's animation ends: all grades appear and load
    settle();
    auto* all = qobject_cast<GXGradeDetailController*>(nav->topViewController());
    ASSERT_TRUE(all);
    ASSERT_TRUE(all->scores());
    pf::TableView* allTable = all->table()->table();
    ASSERT_EQ(allTable->numberOfSections(), 4);
    // This row carries both gaps at once, a "null" credit and an empty type, and so shows that the
    // cell puts its labels through the same rules as creditText and typeText.
    auto* cell = qobject_cast<GradeQueryCell*>(allTable->cellForRow(pf::IndexPath{1, 2}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labCourse()->text(), "创新创业实践");
    EXPECT_EQ(cell->labCredit()->text(), "");
    EXPECT_EQ(cell->labType()->text(), "--");
    // The logout footer is built but not in the list.
    EXPECT_TRUE(all->btnLogout());
    EXPECT_NE(allTable->tableFooterView(), all->viewButtons());
}

// Draws a single row into an image and reads its pixels, so the separator's place and colour are
// checked as they appear on screen.
TEST(GradeQueryTest, AGradeRowDrawsItsSeparatorAtItsBottom) {
    GradeQueryCell cell(QStringLiteral("gradeQueryCell"));
    cell.setFrame(QRectF(0, 0, 320, 46));
    // The subviews must be placed for the new frame before drawing.
    cell.layoutIfNeeded();
    // The half-point line at the row's bottom, in device pixels of the screen's scale.
    const QImage picture = pf::Render::toImage(&cell);
    ASSERT_EQ(picture.height(), qRound(46 * pf::Render::kScale));
    const QColor line(0xd0, 0xd0, 0xd0);
    // The lowest pixel row is read in the middle and at x = 0, so the line must reach the left
    // edge without an inset. The last check reads one whole point higher, where the line may not
    // be.
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() - 1), line);
    EXPECT_EQ(picture.pixelColor(0, picture.height() - 1), line);
    // Above it the row stays white.
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() - 1 - int(pf::Render::kScale)),
              QColor(Qt::white));
}

// The identity service as the grade service's identity calls meet it.
class GradeIdentity final : public ::Identity::OIdentityServiceNull {
public:
    // 4294967301, just past 32 bits. Cut to 32 bits it would become 5, so a narrowing anywhere on
    // the way there or back changes the value and fails the test.
    static constexpr int64_t kCredentialId = (int64_t(1) << 32) + 5;
    static constexpr int64_t kAccountId = 9876543210123LL;
    void login(std::string& token, const ::Identity::TCredential& credential, const int64_t ttl) override {
        std::lock_guard lock(mutex);
        logins.push_back(credential);
        lastTtl = ttl;
        token = "grade-session";
    }
    int64_t createCredential(const ::Identity::TCredential& credential) override {
        std::lock_guard lock(mutex);
        created.push_back(credential);
        return 9876543210123LL;
    }
    void listCredentials(std::map<int32_t, ::Identity::TCredential>& result) override {
        // Ids past 2^32, as the service hands them out.
        ::Identity::TCredential stored;
        // The generated setters also mark optional fields as set; a plain assignment would not,
        // and such a field could be left out of the reply.
        stored.__set_id(kCredentialId);
        stored.__set_accountId(kAccountId);
        stored.__set_type(16);
        stored.__set_name("213120012");
        stored.__set_value("stored-secret");
        stored.__set_attributes({{"domain", "campus"}});
        // Stored under its type, 16, which is the key the test reads it back with.
        result[16] = stored;
    }
    void removeCredential(const ::Identity::TCredential& credential) override {
        std::lock_guard lock(mutex);
        // Recorded before the check below, so a refused removal is also in the list and the test
        // can look at what was sent.
        removed.push_back(credential);
        // Id 404 is the agreed trigger for a refusal, which reaches the caller as a Thrift failure
        // with code 3604.
        if (credential.id == 404) {
            ::Type::TZulException error;
            error.__set_code(3604);
            error.__set_msg("登录失败");
            throw error;
        }
    }
    std::mutex mutex;
    std::vector<::Identity::TCredential> logins, created, removed;
    int64_t lastTtl = 0;
};

// A Qt message handler is a plain function and cannot capture anything, so it finds the test's
// list through this pointer. While it is null, messages are dropped.
QStringList* gradeLog = nullptr;
void captureGradeLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (gradeLog) gradeLog->append(message);
}

// Runs the identity calls one after the other while the log is captured, then compares what the
// service received with what was passed in. The listed credential is handed straight to
// removeCredential, which proves the round trip of all its fields.
TEST_F(GradeServiceTest, IdentityCallsSendTheirCredentialsAndHandBackTypedResults) {
    auto identity = std::make_shared<GradeIdentity>();
    server.setProcessor("oIdentityService",
                        std::make_shared<::Identity::OIdentityServiceProcessor>(identity));
    // Turns on all campus log categories, so the calls' messages reach the handler and the search
    // for passwords has something to search.
    QLoggingCategory::setFilterRules(QStringLiteral("campus.*=true"));
    QStringList log;
    gradeLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureGradeLog);

    const auto token = call<QString>([&](auto done) { manager().login("213120012", "p@ss", &owner, done); });
    EXPECT_FALSE(token.second);
    EXPECT_EQ(token.first, "grade-session");
    const auto id = call<qint64>(
        [&](auto done) { manager().createCredentialWithName("213120012", "n3w", &owner, done); });
    EXPECT_FALSE(id.second);
    EXPECT_EQ(id.first, 9876543210123LL);
    const auto list =
        call<GradeService::Credentials>([&](auto done) { manager().listCredentials(&owner, done); });
    EXPECT_FALSE(list.second);
    ASSERT_EQ(list.first.size(), 1u);
    const GradeCredential& listed = list.first.at(16);
    EXPECT_EQ(listed.id, GradeIdentity::kCredentialId);
    EXPECT_EQ(listed.accountId, GradeIdentity::kAccountId);
    EXPECT_EQ(listed.type, 16);
    EXPECT_EQ(listed.name, "213120012");
    EXPECT_EQ(listed.attributes.value("domain"), "campus");
    const auto removed =
        call<ThriftVoid>([&](auto done) { manager().removeCredential(list.first.at(16), &owner, done); });
    EXPECT_FALSE(removed.second);
    // Only id and type are filled. The name stays unset, and the check at the end expects it to be
    // left out of the call, not sent as an empty text.
    GradeCredential refused;
    refused.id = 404;
    refused.type = 16;
    // Asks call() for its count, so the refused removal is seen to report its failure exactly
    // once.
    int times = 0;
    const auto failed =
        call<ThriftVoid>([&](auto done) { manager().removeCredential(refused, &owner, done); }, &times);
    EXPECT_EQ(times, 1);
    EXPECT_EQ(failed.second.layer(), ServiceFailure::Layer::Thrift);
    EXPECT_EQ(failed.second.code(), 3604);

    // The old handler goes back in and the pointer is cleared before the checks, so nothing can
    // write to the local list while it is read or after it is gone.
    qInstallMessageHandler(previous);
    gradeLog = nullptr;
    QLoggingCategory::setFilterRules(QString());
    std::lock_guard lock(identity->mutex);
    ASSERT_EQ(identity->logins.size(), 1u);
    // The login sends a credential of type 6, while creating one uses type 16, the type under
    // which it is listed.
    EXPECT_EQ(identity->logins[0].type, 6);
    EXPECT_EQ(identity->logins[0].name, "213120012");
    EXPECT_EQ(identity->logins[0].value, "p@ss");
    EXPECT_EQ(identity->logins[0].id, 0);
    EXPECT_FALSE(identity->logins[0].__isset.attributes);
    // Larger than 2147483647, the highest signed 32-bit number, so it arrives whole only if it
    // stays 64 bits wide all the way.
    EXPECT_EQ(identity->lastTtl, 2592000000LL);
    ASSERT_EQ(identity->created.size(), 1u);
    EXPECT_EQ(identity->created[0].type, 16);
    EXPECT_EQ(identity->created[0].value, "n3w");
    ASSERT_EQ(identity->removed.size(), 2u);
    // The listed credential goes back as it came, its 64-bit ids whole.
    EXPECT_EQ(identity->removed[0].id, GradeIdentity::kCredentialId);
    EXPECT_EQ(identity->removed[0].accountId, GradeIdentity::kAccountId);
    EXPECT_EQ(identity->removed[0].name, "213120012");
    EXPECT_EQ(identity->removed[0].attributes, (std::map<std::string, std::string>{{"domain", "campus"}}));
    EXPECT_EQ(identity->removed[1].id, 404);
    EXPECT_FALSE(identity->removed[1].__isset.name);
    // The calls are logged, never the passwords they carry.
    EXPECT_FALSE(log.filter("listCredentials").isEmpty()) << log.join('\n').toStdString();
    EXPECT_FALSE(log.filter("removeCredential").isEmpty()) << log.join('\n').toStdString();
    // The three texts cover both directions: two passwords sent by the calls above, and the stored
    // value that comes back in the list's reply.
    for (const QString& line : log)
        for (const char* secret : {"p@ss", "n3w", "stored-secret"})
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    EXPECT_TRUE(toasts().isEmpty());
}

// The platform's server and the shop's are two hosts: the identity login goes to the platform's,
// with the grade service's headers; the credential calls stay with the score service's host.
TEST_F(GradeServiceTest, TheIdentityLoginGoesToThePlatformHost) {
    ThriftTestServer platform;
    ASSERT_TRUE(platform.start());
    auto shopIdentity = std::make_shared<GradeIdentity>();
    auto platformIdentity = std::make_shared<GradeIdentity>();
    server.setProcessor("oIdentityService",
                        std::make_shared<::Identity::OIdentityServiceProcessor>(shopIdentity));
    platform.setProcessor("oIdentityService",
                          std::make_shared<::Identity::OIdentityServiceProcessor>(platformIdentity));
    // The base address is the shop's server and zulserviceip names the platform's. The hubs are
    // reset after the new configuration is in place, so that they are built from it and not from
    // the fixture's addresses.
    ApplicationContext::current().setConfiguration(
        std::make_unique<GXBuildManager>(testing_support::ScopedApplicationContext::testConfiguration(
                                             server.baseUrl(), {{"zulserviceip", platform.baseUrl()}}),
                                         GXBuildManager::Options{}));
    ApplicationContext::current().resetHubs();
    GXSessionState::setToken("share-session");

    const auto token = call<QString>([&](auto done) { manager().login("213120012", "p@ss", &owner, done); });
    EXPECT_FALSE(token.second);
    EXPECT_EQ(token.first, "grade-session");
    const auto id = call<qint64>(
        [&](auto done) { manager().createCredentialWithName("213120012", "n3w", &owner, done); });
    EXPECT_FALSE(id.second);

    {
        // Each record is read under its own lock, held only for the block. The platform must have
        // the login and no created credential; the shop's server has it the other way round.
        std::lock_guard lock(platformIdentity->mutex);
        ASSERT_EQ(platformIdentity->logins.size(), 1u);
        EXPECT_EQ(platformIdentity->logins[0].name, "213120012");
        EXPECT_TRUE(platformIdentity->created.empty());
    }
    {
        std::lock_guard lock(shopIdentity->mutex);
        EXPECT_TRUE(shopIdentity->logins.empty());
        EXPECT_EQ(shopIdentity->created.size(), 1u);
    }
    // Read from the platform server's own record, so the headers are the ones that really went to
    // the second host, the session token among them.
    const auto logins = platform.calls("oIdentityService", "login");
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].header("ZUL-DM"), "campus-test");
    EXPECT_EQ(logins[0].header("ZUL-ST"), "share-session");
    EXPECT_TRUE(toasts().isEmpty());
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
