// The news and announcement details against the content peer: what each answer shows, the
// attachments and how they open, body links, and the text viewer with its cache and encodings.
#include "HomeTestSupport.h"

#include "home/AnnounceItem.h"
#include "home/AnnounceManager.h"
#include "home/FileButton.h"
#include "home/GXAnnounceDetailController.h"
#include "home/GXNewsDetailController.h"
#include "home/GXTXTBrowserController.h"
#include "home/HomeService.h"
#include "home/NewsItem.h"
#include "home/NewsManager.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/Render.h"
#include "platform/WebView.h"
#include "router/GXScreenRegistry.h"

#include <QStringEncoder>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::BusinessData;
using Reply = peers::HttpTestServer::Reply;

// The record the tests edit in the peer's data. Its status is changed through peer.edit before a
// page opens, so a test that needs a published item has to put the status back itself.
constexpr int64_t kNewsId = 8201;
constexpr int64_t kAnnounceId = 8401;

// The rows pin two rules that are easy to lose. A ".txt" inside the name wins over the last
// extension, so "notes.txt.doc" goes to the text viewer, and matching is case-sensitive, so
// "plan.pdf" opens as a web page while "PLAN.PDF" is refused. The icon is chosen apart from the
// opening: plan.docx and sheet.xlsx share one icon, yet only the first opens.
TEST(FileButtonTest, KindsDecideHowAnAttachmentOpens) {
    using O = FileButton::Opening;
    struct Case {
        const char* name;
        O opening;
        const char* icon;
    };
    const Case cases[] = {
        {"notes.txt", O::TextViewer, "serve_ic_file"},
        {"notes.txt.doc", O::TextViewer, "serve_ic_file"},
        {"song.mp3", O::Refused, "serve_ic_frequency"},
        {"pack.zip", O::Refused, "serve_ic_compress"},
        {"pack.rar", O::Refused, "serve_ic_compress"},
        {"plan.pdf", O::WebPage, "serve_ic_file"},
        {"plan.docx", O::WebPage, "serve_ic_file"},
        {"map.png", O::WebPage, "serve_ic_file"},
        {"sheet.xlsx", O::Refused, "serve_ic_file"},
        {"PLAN.PDF", O::Refused, "serve_ic_file"},
        {"", O::Refused, "serve_ic_file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileButton::openingFor(c.name), c.opening);
        EXPECT_EQ(FileButton::iconFor(c.name), c.icon);
    }
    EXPECT_TRUE(FileButton::isImageFile("http://h/a.jpg"));
    // The same case-sensitive rule decides body links below, where a.jpg goes to the picture
    // viewer and a.JPG to the web screen.
    EXPECT_FALSE(FileButton::isImageFile("http://h/a.JPG"));
    EXPECT_FALSE(FileButton::isImageFile(QString()));
}

TEST(TextViewerTest, TextDecodesInTheFirstEncodingThatReadsItAndIsEscaped) {
    // Holds both Chinese text and markup characters, because decodeText must hand the characters
    // back unescaped. Escaping belongs to pageForText alone; doing it in both places would show
    // "&amp;lt;" to the reader.
    const QString chinese = QStringLiteral("通知：明天停水 <b>&</b>");
    struct Case {
        const char* encoding;
    };
    for (const char* encoding : {"UTF-8", "GB18030", "GBK"}) {
        SCOPED_TRACE(encoding);
        QStringEncoder encoder(encoding);
        // Encodings outside Qt's built-in set depend on how Qt was built. Stopping here keeps an
        // unsupported one from looking like a decoding error.
        ASSERT_TRUE(encoder.isValid());
        const QByteArray bytes = encoder.encode(chinese);
        EXPECT_EQ(GXTXTBrowserController::decodeText(bytes), chinese);
    }
    const QString page = GXTXTBrowserController::pageForText("<script>alert(1)</script> & <pre>");
    // The outer pre element is the page's own, while the one typed in the text must come out as
    // &lt;pre&gt;. The ampersand between them becomes &amp;, so text that already looks like an
    // entity is shown as written.
    EXPECT_TRUE(page.contains("<pre>&lt;script&gt;alert(1)&lt;/script&gt; &amp; &lt;pre&gt;</pre>"));
    EXPECT_FALSE(page.contains("<script>"));
}

class GXDetailControllerTest : public ContentServerTest {
protected:
    void SetUp() override {
        ContentServerTest::SetUp();
        pf::Reachability::resetForTesting();
        pf::Reachability::shared().setStatusForTesting(pf::Reachability::NetworkStatus::ReachableViaWiFi);
        // Stands in for the picture viewer and keeps the values it was opened with. The lambda
        // captures the fixture, so TearDown has to reset the registry before the fixture is gone.
        GXScreenRegistry::registerScreen("IMGOrigController", [this](const QVariantMap& values) {
            opened = values;
            return new pf::ViewController();
        });
        // The read marks belong to a user, so this must be the same id that clearReadNewsOfUser is
        // given below.
        pf::UserDefaults::standardUserDefaults().setObject("10001", "username");
        NewsManager::resetSharedForTesting();
        AnnounceManager::resetSharedForTesting();
        nav = new pf::NavigationController(new pf::ViewController());
        window->setRootViewController(nav);
    }
    // The window lets go of nav before nav is deleted, so it never holds a dangling root. The base
    // class is torn down last because its SetUp ran first.
    void TearDown() override {
        window->setRootViewController(nullptr);
        delete nav;
        GXScreenRegistry::resetForTesting();
        pf::Reachability::resetForTesting();
        ContentServerTest::TearDown();
    }
    // Sets the id before view() is called, since building the view starts the load that needs the
    // id. It then waits for a Thrift call before settling, so that settle() is not asked to wait
    // for a load that has yet to begin. One template serves both pages, which differ here only in
    // the name of the id setter.
    template <class T>
    T* openDetail(qint64 id) {
        auto* page = new T();
        if constexpr (std::is_same_v<T, GXNewsDetailController>)
            page->setNewsid(id);
        else
            page->setAnnounceid(id);
        nav->pushViewController(page, false);
        page->view();
        EXPECT_TRUE(testing_support::spinUntil([&] { return thrift.callCount() > 0; }));
        settle();
        return page;
    }

    pf::NavigationController* nav = nullptr;
    QVariantMap opened;
};

TEST_F(GXDetailControllerTest, NewsAnswersAndWhatTheyShow) {
    struct Case {
        const char* name;
        int status;  // -1: the item is missing
        const char* toast;
        bool shown;
        // A blocked or withdrawn item is still marked as read, because the server did answer with
        // it. Only an item that is missing altogether leaves no mark.
        bool read;
    };
    const Case cases[] = {
        {"published", 0, nullptr, true, true},
        {"blocked", 1, "该新闻已被屏蔽", false, true},
        {"other status", 2, "该新闻不存在", false, true},
        {"missing (2104)", -1, "该新闻不存在", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Toasts left from the previous case would otherwise be counted in this one. The root
        // controller is set again after the clearing.
        clearWindow();
        window->setRootViewController(nav);
        // Three cases share kNewsId, so without this the mark left by "published" would make the
        // later read checks pass by themselves.
        NewsManager::clearReadNewsOfUser(10001);
        // In the missing case the page asks for id 1. The status of -1 written to kNewsId just
        // below then plays no part.
        const qint64 id = c.status < 0 ? 1 : kNewsId;
        peer.edit([&](BusinessData& d) {
            for (auto& n : d.news)
                if (n.id == kNewsId) n.status = c.status;
        });
        auto* page = openDetail<GXNewsDetailController>(id);
        EXPECT_EQ(toasts(), c.toast ? QStringList{c.toast} : QStringList{});
        EXPECT_EQ(!page->detailView()->isHidden(), c.shown);
        EXPECT_EQ(NewsManager::isNewsRead(QString::number(id)), c.read);
        if (c.shown) {
            EXPECT_EQ(page->detailView()->labTitle()->text(), "我校举行2026级新生开学典礼");
            EXPECT_TRUE(page->detailView()->labAuthor()->text().startsWith(
                "作者:宣传部   来源:江屿大学新闻网   浏览:"));
            // The body loads in the web view on the loop, later under load.
            EXPECT_TRUE(testing_support::spinUntil(
                [&] { return page->detailView()->webview()->plainText().contains("九千余名新同学"); },
                10000));
            {
                const QImage shot = pf::Render::toImage(page->view(), 1);
                EXPECT_FALSE(pf::Render::isBlank(shot));
                home_test::keepShot(shot, "news-detail");
            }
        }
        nav->popToRootViewController(false);
    }
}

// The info line shows server text as it comes: an author or source holding "%1" stays so.
TEST(DetailInfoLine, ServerTextIsTakenAsData) {
    NewsItem news;
    news.hasBasic = true;
    // With chained QString::arg() calls this author would be taken for a placeholder. In "作者:%1
    // 来源:%2" the first call puts "%1" back in, and the second then replaces it with the origin,
    // giving "作者:%2 %7   来源:%2". Filling all the places in one pass avoids that.
    news.author = "%1";
    news.origin = "%2 %7";
    news.viewCount = 12;
    const QString newsInfo = GXNewsDetailController::contentFor(news).info;
    EXPECT_TRUE(newsInfo.startsWith("作者:%1   来源:%2 %7   浏览:12   ")) << newsInfo.toStdString();

    AnnounceItem announce;
    announce.hasDetail = true;
    announce.author = "%1%3";
    announce.origin = "教务处";
    announce.detailViewCount = 3;
    const QString announceInfo = GXAnnounceDetailController::contentFor(announce).info;
    EXPECT_TRUE(announceInfo.startsWith("作者:%1%3   来源:教务处   浏览:3   ")) << announceInfo.toStdString();
}

TEST_F(GXDetailControllerTest, BodiesAttachmentsAndLinks) {
    NewsItem news;
    // Three kinds of body: a fragment is wrapped in the page's own paragraph, a whole html
    // document passes unchanged, and an empty body gives empty html rather than an empty wrapper.
    news.content = "<p>fragment</p>";
    EXPECT_TRUE(
        GXNewsDetailController::contentFor(news).html.contains("<p class=\"test\"><p>fragment</p></p>"));
    news.content = "<html><body>whole</body></html>";
    EXPECT_EQ(GXNewsDetailController::contentFor(news).html, "<html><body>whole</body></html>");
    news.content.clear();
    EXPECT_TRUE(GXNewsDetailController::contentFor(news).html.isEmpty());
    for (int i = 0; i < 7; ++i) news.attachments.append({100 + i, QString("f%1.txt").arg(i)});
    // Replaces the second attachment but keeps its id in step, so the list holds ids 100 to 106
    // with one media file among the text files.
    news.attachments[1] = {101, "song.mp3"};

    auto* page = openDetail<GXNewsDetailController>(kNewsId);
    NewsDetailView* view = page->detailView();
    view->setContent(GXNewsDetailController::contentFor(news));
    // Seven attachments were given but only five get a button. At 30 a row that makes the height
    // of 150 below, and the button at index 2 starts at 2 * 30 = 60 with a margin of 10 on either
    // side.
    ASSERT_EQ(view->fileButtons().size(), 5);
    EXPECT_EQ(view->viewFiles()->frame().height(), 150);
    EXPECT_EQ(view->fileButtons()[2]->frame(), QRectF(10, 60, view->bounds().width() - 20, 30));

    // A media file is refused; a text file opens the viewer on the news attachment address.
    view->fileButtons()[1]->button()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(toasts(), QStringList{"iPhone用户不支持该类文件打开，请登录学校网站下载。"});
    view->fileButtons()[0]->button()->sendActions(pf::Control::TouchUpInside);
    auto* viewer = qobject_cast<GXTXTBrowserController*>(nav->topViewController());
    ASSERT_TRUE(viewer);
    // The address is built from the attachment's id and the title from its name, so the two must
    // travel together from the content to the button.
    EXPECT_EQ(viewer->url(), server.baseUrl() + "/fs/news-attach/100");
    EXPECT_EQ(viewer->navtitle(), "f0.txt");
    nav->popViewController(false);

    // Body links: a picture opens the viewer with that one picture; another page the web screen.
    view->webview()->followLinkForTesting(QUrl("http://h/p/a.jpg"));
    // The viewer takes a list of maps with the address under "big". Reading through value() gives
    // an empty string when something is missing, so a wrong shape fails the check instead of
    // crashing.
    EXPECT_EQ(opened.value("arrUrls").toList().value(0).toMap().value("big").toString(), "http://h/p/a.jpg");
    nav->popViewController(false);
    view->webview()->followLinkForTesting(QUrl("http://h/p/a.JPG"));
    auto* web = qobject_cast<GXWebviewController*>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->url(), "http://h/p/a.JPG");
}

// The status numbers differ from those of news: 2 means blocked here, while for news 1 is blocked
// and 2 reads as not existing. Code shared between the two pages must not mix them up.
TEST_F(GXDetailControllerTest, AnnouncementsWrapTheirBodyAndFollowLinksInPlace) {
    peer.edit([](BusinessData& d) {
        for (auto& a : d.announcements)
            if (a.id == kAnnounceId) a.status = 2;
    });
    openDetail<GXAnnounceDetailController>(kAnnounceId);
    EXPECT_EQ(toasts(), QStringList{"该通知公告已被屏蔽"});
    EXPECT_TRUE(AnnounceManager::isAnnounceRead(QString::number(kAnnounceId)));
    nav->popToRootViewController(false);
    clearWindow();
    window->setRootViewController(nav);
    openDetail<GXAnnounceDetailController>(-5);
    EXPECT_EQ(toasts(), QStringList{"通知公告不存在"});
    nav->popToRootViewController(false);

    // The same record was blocked above; without status 0 the detail view would stay hidden and
    // there would be no body to follow a link from.
    peer.edit([](BusinessData& d) {
        for (auto& a : d.announcements)
            if (a.id == kAnnounceId) a.status = 0;
    });
    auto* page = openDetail<GXAnnounceDetailController>(kAnnounceId);
    ASSERT_FALSE(page->detailView()->isHidden());
    const int depth = nav->viewControllers().size();
    server.reply("GET", "/elsewhere", Reply::raw("<html><body>elsewhere</body></html>", "text/html"));
    page->detailView()->webview()->followLinkForTesting(server.url("/elsewhere"));
    EXPECT_EQ(nav->viewControllers().size(), depth);  // no web screen
    EXPECT_TRUE(testing_support::spinUntil(
        [&] { return page->detailView()->webview()->plainText().contains("elsewhere"); }));
    EXPECT_EQ(GXAnnounceDetailController().property("announceid").toLongLong(), 0);
    // News and announcement attachments have separate paths, so equal ids in the two lists do not
    // collide.
    EXPECT_TRUE(HomeService::announceAttachmentURL(5).endsWith("/fs/annc-attach/5"));
}

TEST_F(GXDetailControllerTest, TextAttachmentsAreCachedByAddressNotByName) {
    // Two attachments of the same name: a GBK notice and a UTF-8 one.
    QStringEncoder gbk("GBK");
    server.reply("GET", "/fs/annc-attach/1",
                 Reply::raw(gbk.encode(QStringLiteral("停水通知 <甲>")), "text/plain"));
    server.reply("GET", "/fs/news-attach/2", Reply::raw(QStringLiteral("运动会通知").toUtf8(), "text/plain"));
    struct Case {
        QString path;
        QString text;
    };
    // The third row repeats the first after another file of the same name was shown. With a cache
    // keyed by "notice.txt" the second row would already show the first file's text.
    const Case cases[] = {{"/fs/annc-attach/1", "停水通知 <甲>"},
                          {"/fs/news-attach/2", "运动会通知"},
                          {"/fs/annc-attach/1", "停水通知 <甲>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        auto* viewer = new GXTXTBrowserController();
        viewer->setUrl(server.baseUrl() + c.path);
        viewer->setFileName("notice.txt");
        nav->pushViewController(viewer, false);
        viewer->view();
        ASSERT_TRUE(
            testing_support::spinUntil([&] { return viewer->webview()->plainText().contains(c.text); }));
        nav->popViewController(false);
    }
    EXPECT_EQ(server.requestCount("/fs/annc-attach/1"), 1);  // the second showing reads the cache
    EXPECT_EQ(server.requestCount("/fs/news-attach/2"), 1);

    // A viewer closed while its download runs leaves no progress indicator behind.
    server.reply("GET", "/fs/news-attach/4", Reply::raw("slow", "text/plain").delay(200));
    auto* closed = new GXTXTBrowserController();
    closed->setUrl(server.baseUrl() + "/fs/news-attach/4");
    nav->pushViewController(closed, false);
    closed->view();
    // The delayed reply keeps the download running, so exactly this one indicator is counted. The
    // earlier viewers must have finished theirs by now.
    ASSERT_EQ(GXActivity::counter(), 1);
    nav->popViewController(false);
    // Deleted while the reply is still on its way, so the indicator has to be released without the
    // viewer being there to do it on completion.
    delete closed;
    EXPECT_TRUE(testing_support::spinUntil([] { return GXActivity::counter() == 0; }, 3000));

    // A failed download says so.
    server.reply("GET", "/fs/news-attach/3", Reply::notFound());
    auto* viewer = new GXTXTBrowserController();
    viewer->setUrl(server.baseUrl() + "/fs/news-attach/3");
    nav->pushViewController(viewer, false);
    viewer->view();
    ASSERT_TRUE(testing_support::spinUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts(), QStringList{"无法打开该文件"});
}

namespace {

TEST_F(GXDetailControllerTest, ShortOfMemoryTheNewsPageEmptiesItsBodyAndCloses) {
    auto* page = openDetail<GXNewsDetailController>(kNewsId);
    // Closing the page may destroy the web view, so a guarded pointer is kept; it turns null by
    // itself and is checked before the last expectation.
    QPointer<pf::WebView> body = page->detailView()->webview();
    ASSERT_TRUE(
        testing_support::spinUntil([&] { return body->plainText().contains("九千余名新同学"); }, 10000));
    const int depth = nav->viewControllers().size();
    pf::NotificationCenter::defaultCenter().postNotificationName(
        GXNewsDetailController::kMemoryWarningNotification);
    // The test clock is moved on and the queue flushed before the checks, so that timed steps due
    // by then have run.
    clock.advance(1000);
    flush();
    EXPECT_EQ(toasts(), QStringList{"您的手机内存不足，无法加载详情内容。"});
    EXPECT_EQ(nav->viewControllers().size(), depth - 1);
    if (body) {
        EXPECT_FALSE(body->plainText().contains("九千余名新同学"));
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
