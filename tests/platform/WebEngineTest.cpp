// Remote pages in the desktop's web engine (where its module is built and can start), local and
// given pages in the text view; which one showed a page is part of every check.
#include "peers/HttpTestServer.h"
#include "platform/RemotePage.h"
#include "platform/WebView.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {
namespace CAMPUS_TEST_FILE {

// Logs the path alone, without the host, so the expectations hold for whatever address the server
// gets. The question is logged before the answer, which means a refused navigation still leaves a
// "should" line to check.
class Recorder : public pf::WebViewDelegate {
public:
    QStringList log;
    QStringList refused;
    bool shouldStartLoad(pf::WebView*, const QUrl& url, pf::WebNavigationType) override {
        log.append("should " + url.path());
        return !refused.contains(url.path());
    }
    void didFinishLoad(pf::WebView*) override { log.append("finish"); }
    void didFailLoad(pf::WebView*, const pf::WebError& e) override {
        log.append(QString("fail %1").arg(e.code));
    }
};

class WebEngineTest : public ::testing::Test {
protected:
    // The member web view already exists when this runs, so the engine is switched on before the
    // first load and not before construction.
    void SetUp() override {
        pf::RemotePage::setEnabledForTesting(true);
        ASSERT_TRUE(server.start());
        server.reply("GET", "/a.html",
                     Reply::raw("<html><head><title>校园新闻</title></head><body><p>第一页</p>"
                                "<a href='/b.html'>next</a></body></html>",
                                "text/html; charset=utf-8"));
        server.reply("GET", "/b.html",
                     Reply::raw("<html><head><title>B</title></head><body><p>second page</p></body></html>",
                                "text/html; charset=utf-8"));
        // A page that moves on by itself, as a redirecting page does.
        server.reply(
            "GET", "/moving.html",
            Reply::raw("<html><head><title>moving</title><meta http-equiv='refresh' content='0;url=/b.html'>"
                       "</head><body>moving</body></html>",
                       "text/html; charset=utf-8"));
        web.setDelegate(&recorder);
    }
    // The switch is static and would otherwise carry over into later tests in the same process.
    void TearDown() override { pf::RemotePage::setEnabledForTesting(false); }

    // Counts finishes since the log was last cleared, so callers pass a running total: 1 after the
    // first load, 2 after the second, 3 after going back. A failed load adds no "finish" and ends
    // as a timeout.
    bool loaded(int finishes) {
        return testing_support::spinUntil([&] { return recorder.log.count("finish") >= finishes; }, 30000);
    }

    using Reply = peers::HttpTestServer::Reply;
    peers::HttpTestServer server;
    Recorder recorder;
    // Declared after the recorder and so destroyed before it: the delegate outlives the view that
    // calls it.
    pf::WebView web{QRectF(0, 0, 320, 480)};
};

TEST_F(WebEngineTest, RemotePagesShowInTheEngineWithTitleHistoryAndTheDelegatesSay) {
    web.loadRequest(server.url("/a.html"));
    ASSERT_TRUE(loaded(1)) << recorder.log.join(", ").toStdString();
    // Asked after a load has finished, since the view falls back to text when the engine cannot
    // start.
    if (!web.showsRemoteEngine()) GTEST_SKIP() << "the web engine cannot start here: pages show as text";
    EXPECT_EQ(web.stringByEvaluatingJavaScript("document.title"), "校园新闻");
    EXPECT_TRUE(web.plainText().contains("第一页"));
    EXPECT_GT(web.stringByEvaluatingJavaScript("document.body.offsetHeight").toInt(), 0);

    web.loadRequest(server.url("/b.html"));
    ASSERT_TRUE(loaded(2));
    EXPECT_EQ(web.stringByEvaluatingJavaScript("document.title"), "B");
    ASSERT_TRUE(web.canGoBack());
    web.goBack();
    ASSERT_TRUE(loaded(3));
    EXPECT_EQ(web.stringByEvaluatingJavaScript("document.title"), "校园新闻");

    // A page given as text goes to the text view, and back again to the engine.
    web.loadHTMLString("<html><head><title>本地</title></head><body>本地</body></html>");
    ASSERT_TRUE(loaded(4));
    EXPECT_FALSE(web.showsRemoteEngine());
    EXPECT_EQ(web.stringByEvaluatingJavaScript("document.title"), "本地");
    // The text page was opened from /a.html, after the step back from /b.html, so one step back
    // from it is /a.html and not /b.html.
    web.goBack();
    ASSERT_TRUE(loaded(5));
    EXPECT_TRUE(web.showsRemoteEngine());
    EXPECT_EQ(web.url(), server.url("/a.html"));
}

TEST_F(WebEngineTest, NavigationsAPageStartsAreAskedOfTheDelegate) {
    // The first load of /moving.html goes through; the refresh it starts by itself is the one
    // refused.
    recorder.refused = QStringList{"/b.html"};
    web.loadRequest(server.url("/moving.html"));
    ASSERT_TRUE(loaded(1));
    if (!web.showsRemoteEngine()) GTEST_SKIP() << "the web engine cannot start here: pages show as text";
    ASSERT_TRUE(testing_support::spinUntil([&] { return recorder.log.contains("should /b.html"); }, 30000));
    // One more turn of the event loop gives a navigation that slipped past the refusal time to
    // show in the title or the request count.
    testing_support::spin();
    EXPECT_EQ(web.stringByEvaluatingJavaScript("document.title"), "moving");
    EXPECT_EQ(server.requestCount("/b.html"), 0);

    // Both are emptied so that the "should /b.html" checked below can only come from the reload.
    recorder.refused.clear();
    recorder.log.clear();
    web.reload();
    // Waits for the title and not for a number of finishes, because /moving.html may finish before
    // /b.html takes its place.
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return web.stringByEvaluatingJavaScript("document.title") == "B"; }, 30000));
    EXPECT_TRUE(recorder.log.contains("should /b.html"));
    ASSERT_TRUE(testing_support::spinUntil([&] { return !web.isLoading(); }, 30000));
    EXPECT_EQ(web.url(), server.url("/b.html"));
}

TEST_F(WebEngineTest, WithoutTheEngineRemotePagesShowAsText) {
    // Undoes what SetUp switched on. The recorder is shared with the new view, but the fixture's
    // own view loads nothing here, so the finish counted is the new view's.
    pf::RemotePage::setEnabledForTesting(false);
    pf::WebView text{QRectF(0, 0, 320, 480)};
    text.setDelegate(&recorder);
    text.loadRequest(server.url("/a.html"));
    ASSERT_TRUE(loaded(1));
    EXPECT_FALSE(text.showsRemoteEngine());
    EXPECT_EQ(text.stringByEvaluatingJavaScript("document.title"), "校园新闻");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
