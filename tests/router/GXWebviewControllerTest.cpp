// The web page screen against a local HTTP server: the bar title from the page, later pages
// reached by links, the loading address, the hit count of counted places and the offline case.
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "platform/Application.h"
#include "platform/Reachability.h"
#include "platform/WebView.h"
#include "platform/Window.h"
#include "router/GXWebviewController.h"
#include "services/AccessTestConfig.h"
#include "services/GXHTTPQueue.h"
#include "services/ServiceAccess.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using Reply = HttpTestServer::Reply;

// Address of the hit count, asked by POST with the source and the object id as form fields.
const QString kHitPath = "/sid/bestService/vid/posterToURL";

// The title and body go in as raw bytes without escaping, so the body may hold markup such as the
// link in the first page.
QByteArray page(const char* title, const char* body) {
    return QByteArray("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>";
}

// The screens are made by the tests themselves and are not put into the window, which serves only
// as the place where toasts appear. The pages come from the local server, so its record shows what
// was really asked.
class GXWebviewControllerTest : public ::testing::Test {
protected:
    // Reachability is shared by the whole process, so it is reset here and in TearDown; the
    // offline test would otherwise leave its state to the next one.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        context.emplace(accessTestConfiguration(server.baseUrl()));
        ServiceAccess::setUp();
        clearAccessDefaults();
        pf::Reachability::resetForTesting();
        server.reply("GET", "/first",
                     Reply::raw(page("First page", "<p>one</p><p>two</p><a href=\"/second\">next</a>"),
                                "text/html; charset=utf-8"));
        server.reply("GET", "/second",
                     Reply::raw(page("Second page", "<p>three</p>"), "text/html; charset=utf-8"));
        server.reply("POST", kHitPath, Reply::ok());
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
    }
    // The spin and the deferred deletions come before the context is dropped, so that what is
    // still pending from the web view or the window finishes while the services are set up.
    void TearDown() override {
        pf::Reachability::resetForTesting();
        window.reset();
        app.reset();
        testing_support::spin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        context.reset();
    }

    // A screen for path (a full address when path has a scheme), its view loaded.
    std::unique_ptr<GXWebviewController> open(const QString& path, const QString& navtitle = QString()) {
        // The address and title have to be set before view(), which loads the view and with it the
        // page. The caller owns the screen and keeps it alive while waiting for the page.
        auto screen = std::make_unique<GXWebviewController>();
        screen->setUrl(path.contains("://") ? path : server.url(path).toString());
        screen->setNavtitle(navtitle);
        screen->view();
        return screen;
    }
    // Both conditions are needed: a view that has not begun to load is not loading either, and
    // only a valid address shows that a page has arrived.
    static bool loaded(GXWebviewController& screen) {
        return testing_support::spinUntil(
            [&] { return !screen.webview()->isLoading() && screen.webview()->url().isValid(); });
    }
    QStringList toasts() const {
        QStringList titles;
        for (pf::View* v : window->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) titles << tip->title();
        return titles;
    }

    HttpTestServer server;
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
};

// Without a title from the opener, the bar takes the title of each page that finishes, including
// one reached by a link.
TEST_F(GXWebviewControllerTest, TitlesItselfFromEveryFinishedPage) {
    auto screen = open("/first");
    EXPECT_EQ(screen->strPageName(), QString::fromUtf8("查看网页"));
    EXPECT_EQ(screen->webview()->frame(), screen->contentRect());
    EXPECT_NE(screen->navbar()->leftView(), nullptr);
    ASSERT_TRUE(testing_support::spinUntil([&] { return screen->navbar()->title() == "First page"; }));
    // A height above 0 shows that the page was laid out and that scripts can be run in it.
    EXPECT_GT(screen->webview()->stringByEvaluatingJavaScript("document.body.offsetHeight").toDouble(), 0);

    // A link of the page loads in the same screen, and its title follows.
    screen->webview()->followLinkForTesting(QUrl("/second"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return screen->navbar()->title() == "Second page"; }));
    EXPECT_EQ(screen->webview()->url(), server.url("/second"));
}

TEST_F(GXWebviewControllerTest, TheOpenersTitleStays) {
    auto screen = open("/first", QString::fromUtf8("校园新闻"));
    EXPECT_EQ(screen->navbar()->title(), QString::fromUtf8("校园新闻"));
    // The wait for the request comes first, so the test does not end before the page with its own
    // title has been fetched.
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount("/first") == 1; }));
    ASSERT_TRUE(loaded(*screen));
    // One more turn of the event loop gives a late title change the chance to arrive before the
    // final check.
    testing_support::spin();
    EXPECT_EQ(screen->navbar()->title(), QString::fromUtf8("校园新闻"));
}

TEST_F(GXWebviewControllerTest, LoadingAddress) {
    struct Case {
        const char* url;
        const char* address;  // "" for none
    };
    const Case cases[] = {
        {"http://news.example/a", "http://news.example/a"},
        {"https://news.example/a", "https://news.example/a"},  // keeps its scheme
        {"news.example/a?b=1", "http://news.example/a?b=1"},
        {"go?to=http://news.example", "go?to=http://news.example"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(GXWebviewController::addressForLoading(c.url).toString(), c.address);
    }
}

// A hit is counted only when both the source and the object id are set; either one alone sends
// nothing.
TEST_F(GXWebviewControllerTest, CountsHitsOnlyFromCountedPlaces) {
    struct Case {
        const char* name;
        QString source;
        QString objectid;
        bool counted;
    };
    const Case cases[] = {
        {"poster", "homeposter", "p-17", true},
        {"source only", "homeposter", QString(), false},
        {"object only", QString(), "p-17", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check after view() counts everything in the shared queue, so the requests of the row
        // before must be finished first.
        ASSERT_TRUE(testing_support::spinUntil(
            [] { return GXHTTPQueue::shared().runningCount() + GXHTTPQueue::shared().waitingCount() == 0; }));
        server.clearRecord();
        GXWebviewController screen;
        screen.setUrl(server.url("/first").toString());
        screen.setSource(c.source);
        screen.setObjectid(c.objectid);
        screen.view();
        // Read straight after view(), before the event loop runs, so the hit is still in the
        // queue. The page itself does not pass through this queue, which is why the other rows
        // expect 0.
        EXPECT_EQ(GXHTTPQueue::shared().runningCount() + GXHTTPQueue::shared().waitingCount(),
                  c.counted ? 1 : 0);
        ASSERT_TRUE(loaded(screen));
        if (c.counted) {
            ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount(kHitPath) == 1; }));
            const auto hit = server.requests(kHitPath).first();
            EXPECT_EQ(hit.method, "POST");
            EXPECT_EQ(hit.formFields, (peers::FieldList{{"source", c.source}, {"idObject", c.objectid}}));
        } else {
            // The page has loaded by now, so a hit sent by mistake would have had time to be made.
            EXPECT_EQ(server.requestCount(kHitPath), 0);
        }
    }
}

// The source and object id are set as for a counted place, so the empty queue shows that being
// offline also holds back the hit, not only the page.
TEST_F(GXWebviewControllerTest, OfflineShowsTheToastAndLoadsNothing) {
    pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::NotReachable);
    GXWebviewController screen;
    screen.setUrl(server.url("/first").toString());
    screen.setSource("homeposter");
    screen.setObjectid("p-17");
    screen.view();
    EXPECT_EQ(toasts(), QStringList{QString::fromUtf8("网络异常, 请稍后再试")});
    // The screen did ask for the network state instead of failing for some other reason.
    EXPECT_FALSE(pf::Reachability::shared().queriedHosts().isEmpty());
    EXPECT_FALSE(screen.webview()->isLoading());
    EXPECT_EQ(GXHTTPQueue::shared().runningCount() + GXHTTPQueue::shared().waitingCount(), 0);
    // Gives a stray request the time to reach the server; the count below covers all paths, not
    // just the page's.
    testing_support::spin();
    EXPECT_EQ(server.requestCount(), 0);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
