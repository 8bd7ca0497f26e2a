#include "platform/WebView.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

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
    void load(const QString& html, const QUrl& base = {}) {
        web.loadHTMLString(html, base);
        testing_support::spin();
    }
    WebRecordingDelegate delegate;
    pf::WebView web{QRectF(0, 0, 320, 400)};
};

TEST_F(WebViewTest, AnswersTitleAndHeightWithoutRunningScripts) {
    load(
        "<html><head><title>校园新闻</title><script>document.title='x'</script></head>"
        "<body><p>one</p></body></html>");
    EXPECT_EQ(delegate.log, (QStringList{"start", "finish"}));
    EXPECT_EQ(web.stringByEvaluatingJavaScript("document.title"), "校园新闻");
    EXPECT_EQ(web.stringByEvaluatingJavaScript(" document.title; "), "校园新闻");
    EXPECT_EQ(web.stringByEvaluatingJavaScript("alert(1)"), "");
    EXPECT_FALSE(web.plainText().contains("document.title")) << "script text is not shown";
    const int shortHeight = web.stringByEvaluatingJavaScript("document.body.offsetHeight").toInt();
    EXPECT_GT(shortHeight, 0);

    QString longBody;
    for (int i = 0; i < 40; ++i) longBody += "<p>line</p>";
    load("<html><body>" + longBody + "</body></html>");
    EXPECT_GT(web.stringByEvaluatingJavaScript("document.body.offsetHeight").toInt(), shortHeight * 10);
    EXPECT_EQ(web.stringByEvaluatingJavaScript("document.title"), "");
}

TEST_F(WebViewTest, LinkClicksAreOfferedToTheDelegateFirst) {
    load("<a href='detail?id=3'>more</a>", QUrl("http://campus.example/news/"));
    delegate.log.clear();
    delegate.allowLinks = false;
    web.followLinkForTesting(QUrl("detail?id=3"));
    testing_support::spin();
    EXPECT_EQ(delegate.log, QStringList{"should http://campus.example/news/detail?id=3 0"});
    EXPECT_FALSE(web.isLoading());

    // A network page may not lead to local files.
    delegate.log.clear();
    delegate.allowLinks = true;
    web.followLinkForTesting(QUrl("file:///etc/hosts"));
    testing_support::spin();
    EXPECT_EQ(delegate.log, (QStringList{"should file:///etc/hosts 0", "start",
                                         QString("fail %1").arg(pf::WebError::NotPermitted)}));
}

TEST_F(WebViewTest, LocalPagesFollowLinksAndGoBack) {
    QTemporaryDir dir;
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

    web.followLinkForTesting(QUrl("b.html"));
    testing_support::spin();
    EXPECT_EQ(web.stringByEvaluatingJavaScript("document.title"), "B");
    EXPECT_TRUE(web.canGoBack());
    web.goBack();
    testing_support::spin();
    EXPECT_EQ(web.stringByEvaluatingJavaScript("document.title"), "A");
    EXPECT_FALSE(web.canGoBack());

    delegate.log.clear();
    web.loadRequest(QUrl::fromLocalFile(dir.filePath("missing.html")));
    testing_support::spin();
    EXPECT_EQ(delegate.log.last(), QString("fail %1").arg(pf::WebError::FileNotFound));
    web.loadRequest(QUrl("ftp://campus.example/x"));
    testing_support::spin();
    EXPECT_EQ(delegate.log.last(), QString("fail %1").arg(pf::WebError::UnsupportedURL));
}

}  // namespace
