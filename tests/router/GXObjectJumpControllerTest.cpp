// The link router in the kit: web links, links that open nothing, and the campus-binding check
// before the timetable and library screens, against a local HTTP server. The screens of the
// feature folders stand in as recorded screens here.
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "router/GXObjectJumpController.h"
#include "router/GXScreenRegistry.h"
#include "router/GXWebviewController.h"
#include "services/AccessTestConfig.h"
#include "services/GXHTTPQueue.h"
#include "services/ServiceAccess.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;

// The binding check asks this path by GET, and each row of the binding test sets its answer anew.
const QString kBoundListPath = "/sid/postService/vid/boundList";

// A feature screen as the registry made it: its class name and the values it was given.
class RecordedScreen : public GXStatisticController {
public:
    // Inside the parentheses of the initializer, values means the parameter and not the member of
    // the same name, so the map given by the caller is what gets moved in.
    RecordedScreen(QString name, QVariantMap values)
        : className(std::move(name)), values(std::move(values)) {}
    QString className;
    QVariantMap values;
};

// The router is the root of the navigation stack, so a link that opens nothing leaves it on top,
// while a link that opens a screen puts a web page or a recorded screen there. The tests read the
// result from top() and from the toasts in the window.
class GXObjectJumpControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        context.emplace(accessTestConfiguration(server.baseUrl()));
        ServiceAccess::setUp();
        clearAccessDefaults();
        GXActivity::resetForTesting();
        GXScreenRegistry::resetForTesting();
        // Only these three names are known to the registry. A link to another class therefore
        // finds nothing to create, which LinksThatOpenNothing relies on for hotCircle.
        for (const char* name : {"UCATimeTableController", "UCABookController", "DynamicDetailController"}) {
            GXScreenRegistry::registerScreen(name, [name](const QVariantMap& values) {
                return new RecordedScreen(QString::fromLatin1(name), values);
            });
        }
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        router = new GXObjectJumpController();
        nav = new pf::NavigationController(router);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        pf::UserDefaults::standardUserDefaults().removeObjectForKey("zulusername");
    }
    // The window goes before the application. Qt does not carry out deleteLater() in every pass of
    // the event loop, so the deferred deletions are sent explicitly, while the context that the
    // dying screens may still use exists.
    void TearDown() override {
        window.reset();
        app.reset();
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GXActivity::resetForTesting();
        GXScreenRegistry::resetForTesting();
        context.reset();
    }

    pf::ViewController* top() const { return nav->topViewController(); }
    // Toasts are found as direct children of the window, so one that has gone away no longer
    // counts.
    QStringList toasts() const {
        QStringList titles;
        for (pf::View* v : window->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) titles << tip->title();
        return titles;
    }

    // Declared first and so destroyed last: the clock outlives the context, the application and
    // the window.
    testing_support::ManualClock clock;
    HttpTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    GXObjectJumpController* router = nullptr;
    pf::NavigationController* nav = nullptr;
};

TEST_F(GXObjectJumpControllerTest, WebLinksOpenTheWebPageScreen) {
    struct Case {
        const char* name;
        QString link;
        QString url;  // the web page screen's address
    };
    // An "http" anywhere in the link is enough for the web page: the third row would otherwise be
    // a link to a post. The address reaches the screen unchanged, in-app head included.
    const Case cases[] = {
        {"http address", "http://news.example/a?b=1", "http://news.example/a?b=1"},
        {"https address", "https://news.example/a", "https://news.example/a"},
        {"http inside an in-app link", "campus://x/post/1?from=http://y", "campus://x/post/1?from=http://y"},
        {"no link at all", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        router->jumpWithURL(c.link, "source-1");
        auto* web = qobject_cast<GXWebviewController*>(top());
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(web->url(), c.url);
        EXPECT_TRUE(web->source().isNull());  // web pages opened by links count no hit
        EXPECT_TRUE(web->objectid().isNull());
        // Back to the router, so the next row cannot pass on the web page left by this one.
        nav->popToRootViewController(false);
    }
}

TEST_F(GXObjectJumpControllerTest, LinksThatOpenNothing) {
    // The empty string here is not null, as fromUtf8("") gives an empty but non-null QString. It
    // opens nothing, whereas the null link of the test above opens the web page screen.
    for (const char* link :
         {"", "campus://x", "campus://x/", "campus://x/Circle/9", "campus://x/unknown/1"}) {
        SCOPED_TRACE(link);
        router->jumpWithURL(QString::fromUtf8(link), QString());
        EXPECT_EQ(top(), router);
    }
    router->jumpWithObject(ObjectLink::objectWithCode("c", 8, "1"), "s");
    EXPECT_EQ(top(), router);
    // A class no folder registered opens nothing either.
    router->jumpWithURL("campus://x/hotCircle", QString());
    EXPECT_EQ(top(), router);
    // Any head is accepted for an in-app link.
    router->jumpWithURL("ftp://x/post/7", QString());
    // RecordedScreen has no Q_OBJECT macro, so qobject_cast could not tell it from its base class;
    // dynamic_cast can.
    auto* post = dynamic_cast<RecordedScreen*>(top());
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->values.value("initpostid"), "7");
}

// Both links first ask whether the account is bound and push their screen only on a yes. An
// unbound account and a lost connection each have their own toast, while a refused answer and one
// without an envelope end silently.
TEST_F(GXObjectJumpControllerTest, BindingCheckGuardsTimetableAndLibrary) {
    const QString unbound = QString::fromUtf8("您的账号没有绑定统一身份认证，暂时无法查询");
    const QString networkFail = QString::fromUtf8("网络异常, 请稍后再试");
    struct Case {
        const char* name;
        const char* link;
        Reply reply;
        const char* pushed;  // nullptr: nothing pushed
        const char* nibName;
        QString toast;
        QString zulusername;
    };
    // "dova" counts as bound as the number 1 and as the text "1". The number 2023001 in dovaInfo
    // is stored as text under zulusername; without dovaInfo the screen still opens and nothing is
    // stored.
    const Case cases[] = {
        {"bound timetable", "campus://x/kebiao",
         Reply::ok(QJsonObject{{"dova", 1}, {"dovaInfo", QJsonObject{{"idsNo", 2023001}}}}),
         "UCATimeTableController", "TimeTable", QString(), "2023001"},
        {"bound library without a number", "campus://x/jieyue", Reply::ok(QJsonObject{{"dova", "1"}}),
         "UCABookController", "Book", QString(), QString()},
        {"not bound", "campus://x/kebiao", Reply::ok(QJsonObject{{"dova", 0}}), nullptr, nullptr, unbound,
         QString()},
        {"refused", "campus://x/jieyue", Reply::envelope(0, 1, "no"), nullptr, nullptr, QString(), QString()},
        {"no envelope", "campus://x/kebiao", Reply::raw("<html/>", "text/html"), nullptr, nullptr, QString(),
         QString()},
        {"network failure", "campus://x/kebiao", Reply::dropped(), nullptr, nullptr, networkFail, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row stores a number, which would otherwise still be there for the rows that
        // expect none.
        pf::UserDefaults::standardUserDefaults().removeObjectForKey("zulusername");
        server.reply("GET", kBoundListPath, c.reply);
        const int before = server.requestCount(kBoundListPath);
        router->jumpWithURL(c.link, QString());
        // The activity counter rises during the call itself and falls back to 0 when the answer
        // has been handled, so the next line can use it as the sign that the check is over.
        EXPECT_EQ(GXActivity::counter(), 1);
        ASSERT_TRUE(testing_support::spinUntil([] { return GXActivity::counter() == 0; }));
        EXPECT_GE(server.requestCount(kBoundListPath), before + 1);  // a dropped GET may be retried once
        auto* pushed = dynamic_cast<RecordedScreen*>(top());
        if (c.pushed) {
            ASSERT_NE(pushed, nullptr);
            EXPECT_EQ(pushed->className, c.pushed);
            // The whole map is compared, so the screen gets the nib name and no further value.
            EXPECT_EQ(pushed->values, (QVariantMap{{"nibName", c.nibName}}));
        } else {
            EXPECT_EQ(top(), router);
        }
        EXPECT_EQ(toasts(), c.toast.isEmpty() ? QStringList() : QStringList{c.toast});
        EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey("zulusername"), c.zulusername);
        nav->popToRootViewController(false);
        // Without this the toast of one row would still be in the window when the next row
        // collects its own.
        clock.advance(5000);  // toasts go away
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
