/*
 * Drives a web view with given HTML, local files and link clicks, and checks the answers to its
 * few supported script expressions, its history and its error codes. Outcomes reach the tests
 * through a delegate that logs its callbacks in order, so a test clears the log before the step it
 * wants to check alone. The fixture tests spin the event loop after a load or a followed link and
 * then read the result. The touch test builds its own window instead and sends mouse events
 * through the native window handle on a manual clock, so that scrolling between the page and the
 * screen around it is decided as for a real finger.
 */
#include "platform/ScrollView.h"
#include "platform/WebView.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QScrollBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>

namespace {
namespace CAMPUS_TEST_FILE {

class WebRecordingDelegate : public pf::WebViewDelegate {
public:
    QStringList log;
    bool allowLinks = true;
    bool shouldStartLoad(pf::WebView*, const QUrl& url, pf::WebNavigationType type) override {
        log.append(QString("should %1 %2").arg(url.toString()).arg(int(type)));
        return type != pf::WebNavigationType::LinkClicked || allowLinks;
    }
    void didStartLoad(pf::WebView*) override { log.append("start"); }
    void didFinishLoad(pf::WebView*) override { log.append("finish"); }
    void didFailLoad(pf::WebView*, const pf::WebError& e) override {
        log.append(QString("fail %1").arg(e.code));
    }
};

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override { web.setDelegate(&delegate); }
    // Without a base the page has no address for relative links to resolve against.
    void load(const QString& html, const QUrl& base = {}) {
        web.loadHTMLString(html, base);
        testing_support::spin();
    }
    WebRecordingDelegate delegate;
    pf::WebView web{QRectF(0, 0, 320, 400)};
};

TEST_F(WebViewTest, AnswersTitleAndHeightWithoutRunningScripts) {
    // The script would turn the title into "x" if it ran, so the unchanged title below shows that
    // it did not.
    load(
        "<html><head><title>校园新闻</title><script>document.title='x'</script></head>"
        "<body><p>one</p></body></html>");
    // HTML handed over directly is not offered to the delegate first: there is no "should" line
    // before "start".
    EXPECT_EQ(delegate.log, (QStringList{"start", "finish"}));
    EXPECT_EQ(web.stringByEvaluatingJavaScript("document.title"), "校园新闻");
    // Spaces around the expression and a closing semicolon make no difference; an expression the
    // view does not know gives an empty string.
    EXPECT_EQ(web.stringByEvaluatingJavaScript(" document.title; "), "校园新闻");
    EXPECT_EQ(web.stringByEvaluatingJavaScript("alert(1)"), "");
    EXPECT_FALSE(web.plainText().contains("document.title")) << "script text is not shown";
    const int shortHeight = web.stringByEvaluatingJavaScript("document.body.offsetHeight").toInt();
    EXPECT_GT(shortHeight, 0);

    QString longBody;
    for (int i = 0; i < 40; ++i) longBody += "<p>line</p>";
    load("<html><body>" + longBody + "</body></html>");
    // Compared as a ratio, which does not depend on the font: forty paragraphs against one. Were
    // the answer the view's own height, both values would be equal and this would fail.
    EXPECT_GT(web.stringByEvaluatingJavaScript("document.body.offsetHeight").toInt(), shortHeight * 10);
    // A page without a title must not keep the one of the page before it.
    EXPECT_EQ(web.stringByEvaluatingJavaScript("document.title"), "");
}

TEST_F(WebViewTest, LinkClicksAreOfferedToTheDelegateFirst) {
    // The closing slash of the base matters: "detail?id=3" resolves to /news/detail?id=3, while a
    // base of /news would give /detail?id=3.
    load("<a href='detail?id=3'>more</a>", QUrl("http://campus.example/news/"));
    delegate.log.clear();
    delegate.allowLinks = false;
    web.followLinkForTesting(QUrl("detail?id=3"));
    testing_support::spin();
    // The question is the whole log: a refused link neither starts nor fails a load.
    EXPECT_EQ(delegate.log, QStringList{"should http://campus.example/news/detail?id=3 0"});
    EXPECT_FALSE(web.isLoading());

    // A network page may not lead to local files.
    delegate.log.clear();
    delegate.allowLinks = true;
    // The delegate agrees this time, so the refusal is the view's own. It comes after "start", as
    // a failed load with NotPermitted.
    web.followLinkForTesting(QUrl("file:///etc/hosts"));
    testing_support::spin();
    EXPECT_EQ(delegate.log, (QStringList{"should file:///etc/hosts 0", "start",
                                         QString("fail %1").arg(pf::WebError::NotPermitted)}));
}

TEST_F(WebViewTest, LocalPagesFollowLinksAndGoBack) {
    QTemporaryDir dir;
    // A failed ASSERT leaves the lambda and not the test. The file is closed, and so flushed, when
    // f goes out of scope, before any page is loaded from it.
    auto write = [&](const QString& name, const QByteArray& html) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
    };
    write("a.html", "<html><head><title>A</title></head><body><a href='b.html'>b</a></body></html>");
    write("b.html", "<html><head><title>B</title></head><body>b</body></html>");
    web.loadRequest(QUrl::fromLocalFile(dir.filePath("a.html")));
    testing_support::spin();
    EXPECT_EQ(web.stringByEvaluatingJavaScript("document.title"), "A");
    EXPECT_FALSE(web.canGoBack());

    // The relative link resolves against the file shown. A local page may open another local file,
    // unlike the network page in the test above.
    web.followLinkForTesting(QUrl("b.html"));
    testing_support::spin();
    EXPECT_EQ(web.stringByEvaluatingJavaScript("document.title"), "B");
    EXPECT_TRUE(web.canGoBack());
    web.goBack();
    testing_support::spin();
    EXPECT_EQ(web.stringByEvaluatingJavaScript("document.title"), "A");
    // Going back takes the step off the history and does not add a new one.
    EXPECT_FALSE(web.canGoBack());

    delegate.log.clear();
    web.loadRequest(QUrl::fromLocalFile(dir.filePath("missing.html")));
    testing_support::spin();
    // Only the last entry is compared, since other callbacks come before the failure.
    EXPECT_EQ(delegate.log.last(), QString("fail %1").arg(pf::WebError::FileNotFound));
    web.loadRequest(QUrl("ftp://campus.example/x"));
    testing_support::spin();
    EXPECT_EQ(delegate.log.last(), QString("fail %1").arg(pf::WebError::UnsupportedURL));
}

// A page in a scrolling screen, the finger through the window: a body measured to its content
// shows no scroll bar, a drag on it moves the screen and selects nothing, a tap on its link offers
// the link; a page longer than its view scrolls itself.
TEST(WebViewTouchTest, ABodyDragsItsScreenAndALongPageScrollsItself) {
    testing_support::ManualClock clock;
    pf::View window(QRectF(0, 0, 320, 480));
    auto* screen = new pf::ScrollView(QRectF(0, 0, 320, 480), &window);
    screen->setContentSize(QSizeF(320, 2000));
    auto* web = new pf::WebView(QRectF(0, 0, 320, 100), screen);
    WebRecordingDelegate delegate;
    // The tap at the end is then logged but loads nothing, so the page stays as it is.
    delegate.allowLinks = false;
    web->setDelegate(&delegate);
    QString body = "<p><a href='http://campus.example/more'>more</a></p>";
    for (int i = 0; i < 12; ++i) body += "<p>line of the body</p>";
    web->loadHTMLString(body);
    testing_support::spin();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* page = web->findChild<QTextBrowser*>();
    ASSERT_TRUE(page);
    QWindow* const handle = window.windowHandle();
    // Presses and moves without letting go, so that offsets can be read with the finger still
    // down. From y 90 to 30 the six moves land on 80, 70, 60, 50, 40 and 30, 16 ms apart.
    const auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 6; ++step) {
            clock.advance(16);
            QTest::mouseMove(handle, from + (to - from) * step / 6);
        }
    };
    // Moves the clock past the settle time, so no scrolling is left over for the next drag.
    const auto release = [&](QPoint at) {
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
        clock.advance(pf::ScrollView::kSettleMs + 100);
    };

    // Longer than its 100 points: the page scrolls itself, the screen stays.
    drag({160, 90}, {160, 30});
    // The finger went up by 60 and the page followed point for point.
    EXPECT_EQ(page->verticalScrollBar()->value(), 60);
    EXPECT_EQ(screen->contentOffset().y(), 0);
    release({160, 30});
    EXPECT_FALSE(page->textCursor().hasSelection());
    page->verticalScrollBar()->setValue(0);

    // Measured to its content: no scroll bar, and the drag is the screen's.
    const double height = web->stringByEvaluatingJavaScript("document.body.offsetHeight").toDouble();
    web->setFrame(QRectF(0, 0, 320, height));
    // The next drag starts at y 180, which has to lie on the body for the check to mean anything.
    ASSERT_GT(height, 200);
    EXPECT_FALSE(page->verticalScrollBar()->isVisible());
    EXPECT_FALSE(page->horizontalScrollBar()->isVisible());
    EXPECT_EQ(page->verticalScrollBar()->maximum(), 0);
    drag({160, 180}, {160, 80});
    // From 180 to 80 is 100, and the whole of it goes to the screen because the page has no scroll
    // range left.
    EXPECT_EQ(screen->contentOffset().y(), 100);
    EXPECT_EQ(page->verticalScrollBar()->value(), 0);
    release({160, 80});
    EXPECT_FALSE(page->textCursor().hasSelection());
    EXPECT_FALSE(screen->isDragging());

    // A tap on the link.
    screen->setContentOffset(QPointF());
    QTextCursor link = page->document()->find("more");
    ASSERT_FALSE(link.isNull());
    // The cursor's rectangle is in the viewport's coordinates, while the click goes to the window,
    // hence the mapping.
    const QPoint at = page->viewport()->mapTo(&window, page->cursorRect(link).center());
    delegate.log.clear();
    QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    EXPECT_EQ(delegate.log, QStringList{"should http://campus.example/more 0"});
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
