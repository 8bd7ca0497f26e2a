// The full-screen picture viewers: the picture model's readings, a page's layout, pinch and
// moving pictures, the paged and grid screen against the local post peer and its file server
// (only the current page downloads, cached files are never fetched again), its failures, and the
// one-picture overlay.
#include "emoji/OISingleView.h"
#include "kit/GXActivity.h"
#include "kit/GXController.h"
#include "kit/GXNavigationBar.h"
#include "kit/GXTipView.h"
#include "peers/HttpTestServer.h"
#include "peers/PostDetailPeer.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Application.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/Window.h"
#include "platform/WindowCapture.h"
#include "posts/IMGBigView.h"
#include "posts/IMGOrigController.h"
#include "posts/OISquaredView.h"
#include "posts/PostsScreens.h"
#include "router/GXScreenRegistry.h"
#include "services/GXFileManager.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::HttpTestServer;
using peers::PostDetailPeer;
using Reply = HttpTestServer::Reply;
using testing_support::spinUntil;

namespace {

// The page size of the layout and pinch tests. Their expected frames are worked out from 320 x
// 460, so changing it means working them out again.
const QSizeF kPage(320, 460);

// Encodes a real PNG in memory, so that a viewer has to decode what it downloads. The single
// colour matters: the painting test looks for dark cyan in the captured window.
QByteArray pngOf(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A two-frame animated picture of one pixel.
QByteArray movingPicture() {
    return QByteArray::fromHex(
        "47494638396101000100800000000000ffffff21f90400320000002c000000000100010000020244010021f9040032"
        "0000002c00000000010001000002024c01003b");
}

// A picture that has its image already and no address, so a page can lay it out with nothing to
// download. QImage leaves these pixels unset, so use it where sizes alone are checked.
std::shared_ptr<OImage> loaded(int width, int height) {
    auto image = std::make_shared<OImage>();
    image->image = pf::Image(QImage(width, height, QImage::Format_RGB32));
    return image;
}

TEST(OImageTest, RepliesAndCallerDictionariesRead) {
    struct Case {
        const char* name;
        QVariant entry;
        bool made;
        QString strurl;
        QString thumb;
    };
    // A dictionary gives a picture even when its keys are missing or null; the addresses are then
    // empty. An entry that is no dictionary, null included, gives a null pointer, which is why the
    // loop goes on before reading the fields. The null QVariant is what Qt makes of a JSON null.
    const Case cases[] = {
        {"both", QVariantMap{{"maxUrl", "http://h/a.png"}, {"thumbUrl", "http://h/a_s.png"}}, true,
         "http://h/a.png", "http://h/a_s.png"},
        {"missing keys", QVariantMap{}, true, {}, {}},
        {"null values",
         QVariantMap{{"maxUrl", QVariant::fromValue(nullptr)}, {"thumbUrl", ""}},
         true,
         {},
         {}},
        {"null entry", QVariant::fromValue(nullptr), false, {}, {}},
        {"not a dictionary", QVariant(QStringLiteral("x")), false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = OImage::oimageFromDictionary(c.entry);
        ASSERT_EQ(image != nullptr, c.made);
        if (!image) continue;
        EXPECT_EQ(image->strurl, c.strurl);
        EXPECT_EQ(image->strurlThumb, c.thumb);
    }

    QImage big(4, 3, QImage::Format_RGB32);
    // A caller's dictionary has other keys than a reply: big and small for the addresses, imgbig
    // for a ready picture and imgid for the id. The ready picture fills image and leaves thumb
    // null. An empty dictionary still gives an object, with empty fields.
    const auto given = OImage::oimageFromUrlDictionary(
        {{"big", "http://h/b.png"}, {"small", "http://h/s.png"}, {"imgbig", big}, {"imgid", "i9"}});
    EXPECT_EQ(given->strurl, "http://h/b.png");
    EXPECT_EQ(given->strurlThumb, "http://h/s.png");
    EXPECT_EQ(given->image.size(), QSizeF(4, 3));
    EXPECT_TRUE(given->thumb.isNull());
    EXPECT_EQ(given->imageid, "i9");
    const auto empty = OImage::oimageFromUrlDictionary({});
    EXPECT_TRUE(empty->strurl.isEmpty() && empty->image.isNull() && empty->imageid.isEmpty());
}

TEST(OISingleViewTest, PicturesAreScaledDownToThePageNeverUp) {
    struct Case {
        const char* name;
        QSize picture;
        QRectF frame;
        QSizeF content;
    };
    // 640 x 960 is halved to 320 x 480, taller than 460, so it starts at the top and scrolls. 100
    // x 50 keeps its size at x (320 - 100) / 2 = 110 and y (460 - 50) / 2 = 205. 1000 x 200
    // shrinks by 0.32 to 320 x 64, at y 198. The content is as large as the page at least.
    const Case cases[] = {
        {"taller than the page: page wide from the top", {640, 960}, {0, 0, 320, 480}, {320, 480}},
        {"smaller: own size in the centre", {100, 50}, {110, 205, 100, 50}, {320, 460}},
        {"wider: fitted and centred", {1000, 200}, {0, 198, 320, 64}, {320, 460}},
        {"tall but narrow: not widened", {200, 900}, {60, 0, 200, 900}, {320, 900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OISingleView page(QRectF(QPointF(), kPage));
        page.setPageSize(kPage.width(), kPage.height());
        page.setImage(loaded(c.picture.width(), c.picture.height()));
        page.layoutIfNeeded();
        EXPECT_EQ(page.imageView()->frame(), c.frame);
        EXPECT_EQ(page.scrollView()->contentSize(), c.content);
        EXPECT_EQ(page.scrollView()->contentOffset(), QPointF());
        // The spinner is centred in the page whatever the picture: (320 - 20) / 2 = 150 and (460 -
        // 20) / 2 = 220.
        EXPECT_EQ(page.spinner()->frame(), QRectF(150, 220, 20, 20));
    }
    // A page without width or a picture without size has no fitted size. QSizeF() is Qt's invalid
    // size of -1 x -1, not 0 x 0, so callers can tell it with isValid().
    EXPECT_EQ(OISingleView::sizeForImage({640, 960}, {0, 460}), QSizeF());
    EXPECT_EQ(OISingleView::sizeForImage({}, kPage), QSizeF());
}

TEST(OISingleViewTest, PinchStaysBetweenTheFittedSizeAndTheLargestScale) {
    // The point stays where it is while the edges move away from it: x = 60 - (60 - 10) * 2 = -40
    // and y = 35 - (35 - 10) * 2 = -15. A point outside the rectangle, such as x 200 with the
    // right edge at 110, leaves it unchanged.
    EXPECT_EQ(OISingleView::scaledRect({10, 10, 100, 50}, {60, 35}, 2), QRectF(-40, -15, 200, 100));
    EXPECT_EQ(OISingleView::scaledRect({10, 10, 100, 50}, {200, 35}, 2), QRectF(10, 10, 100, 50));
    struct Case {
        const char* name;
        QSize picture;
        double scale;
        QSizeF shown;
        QSizeF content;
    };
    // 640 x 960 fits the page as 306.67 x 460; its own size is the larger limit (2.09 times).
    const Case cases[] = {
        {"ten times a tall picture stops at its own size", {640, 960}, 10, {640, 960}, {640, 960}},
        {"smaller snaps back to the fitted size", {640, 960}, 0.2, {640.0 / 960 * 460, 460}, {320, 460}},
        {"ten times a small picture stops at twice", {100, 50}, 10, {200, 100}, {320, 460}},
        {"a small picture never goes below its size", {100, 50}, 0.5, {100, 50}, {320, 460}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OISingleView page(QRectF(QPointF(), kPage));
        page.setPageSize(kPage.width(), kPage.height());
        page.setImage(loaded(c.picture.width(), c.picture.height()));
        page.layoutIfNeeded();
        // The pinch is made around the middle of the picture as it was laid out. The point is read
        // once, before the gesture, and passed to all three phases, as the frame itself changes
        // while pinching.
        const QPointF point = page.imageView()->frame().center();
        page.imgZoom(OISingleView::Pinch::Began, 1, point);
        page.imgZoom(OISingleView::Pinch::Changed, c.scale, point);
        EXPECT_EQ(page.imageView()->frame(), OISingleView::scaledRect(page.imageView()->frame(), point, 1));
        page.imgZoom(OISingleView::Pinch::Ended, c.scale, point);
        // The size is compared after Ended, when the limits have been applied. The tolerance of
        // 0.01 is for fitted widths such as 306.67, which have no exact value.
        EXPECT_NEAR(page.imageView()->frame().width(), c.shown.width(), 0.01);
        EXPECT_NEAR(page.imageView()->frame().height(), c.shown.height(), 0.01);
        EXPECT_GE(page.imageView()->frame().x(), 0);
        EXPECT_EQ(page.scrollView()->contentSize(), c.content);
        // Undoing the zoom shows the picture as it was laid out.
        page.reset();
        EXPECT_LE(page.imageView()->frame().width(), 320);
    }
}

// Runs the viewers against a local server: the fixture writes picture files into a temporary
// folder, serves them under /fs/ and answers the list request through the peer. Tests then compare
// what the screen shows with hits(), the number of times a file was fetched.
class ImageViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(files.isValid());
        server.serveFiles("/fs/", files.path());
        for (int i = 0; i < 7; ++i) {
            // Each large picture pN.png has a small partner tN.png. Separate names let a test tell
            // from the hit counts which of the two sizes was fetched.
            writeFile(QStringLiteral("p%1.png").arg(i), pngOf(64, 48));
            writeFile(QStringLiteral("t%1.png").arg(i), pngOf(16, 12));
        }
        writeFile("moving.GIF", movingPicture());
        ASSERT_TRUE(server.start());
        peer.install(server, [](const HttpTestServer::Request&) { return QStringLiteral("10001"); });
        // The configuration needs the server's address, so the context can be made only after
        // start() has succeeded. The application and its window follow, as the screens are shown
        // in them.
        context.emplace(testing_support::ScopedApplicationContext::testConfiguration(server.baseUrl()));
        GXActivity::resetForTesting();
        // Emptied first and then filled with the posts screens alone. Without the registration
        // neither the screen \"IMGOrigController\" nor the action \"IMGBigView::show\" would be
        // found by name.
        GXScreenRegistry::resetForTesting();
        registerPostsScreens();
        app = std::make_unique<pf::Application>();
        window = std::make_unique<pf::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The views go first, then the application, and flush() frees what was queued for
        // deletion. The registry, GXActivity and the context are cleared after that, so that
        // whatever is being destroyed still finds them.
        nav.reset();
        window.reset();
        app.reset();
        flush();
        GXScreenRegistry::resetForTesting();
        GXActivity::resetForTesting();
        context.reset();
    }
    static void flush() {
        testing_support::spin();
        // Objects passed to deleteLater() may outlive a plain round of events, because Qt holds
        // their deletion back until control returns to the right loop level. Sending these events
        // explicitly makes the deletion happen now, which checks on a QPointer rely on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(files.filePath(name));
        // A failed ASSERT leaves just this helper, not the test that called it: the test goes on
        // and then fails on the missing file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString fileUrl(const QString& name) const { return server.baseUrl() + "/fs/" + name; }
    int hits(const QString& name) const { return server.fileHits("/fs/" + name); }
    // A post whose pictures are the named files.
    void addPost(const QString& postid, const QStringList& names) {
        PostDetailPeer::Post post;
        post.fields = QJsonObject{{"codeCreator", "20002"}, {"contentPost", "pictures"}};
        // The thumbnail's name is made by changing the first letter: p3.png gives t3.png.
        // replace() changes the string it is called on, hence the copy of name.
        for (const QString& name : names)
            post.posters.append(QJsonObject{{"posterMidURI", fileUrl(name)},
                                            {"posterSmallURI", fileUrl(QString(name).replace(0, 1, 't'))}});
        peer.addPost(postid, post);
    }
    // Creates the screen by name, as the rest of the program does, and pushes it above a plain
    // root so that going back has somewhere to go. It returns when the spinner stops, which means
    // that the list is there; the pictures may still be loading, so tests call settle() next.
    IMGOrigController* open(const QVariantMap& values) {
        auto* screen =
            qobject_cast<IMGOrigController*>(GXScreenRegistry::createScreen("IMGOrigController", values));
        nav = std::make_unique<pf::NavigationController>(new GXController());
        window->setRootViewController(nav.get());
        nav->pushViewController(screen, false);
        screen->view();
        EXPECT_TRUE(spinUntil([screen] { return !screen->spinner()->isAnimating(); }));
        return screen;
    }
    // The screen has either pages or tiles, depending on its mode, and the other list is empty.
    // Looking through both lets settle() serve the paged and the grid mode alike.
    static bool downloading(IMGOrigController* screen) {
        for (OISingleView* page : screen->pages())
            if (page->isDownloading()) return true;
        for (OISquaredView* tile : screen->tiles())
            if (tile->isDownloading()) return true;
        return false;
    }
    static void settle(IMGOrigController* screen) {
        EXPECT_TRUE(spinUntil([screen] { return !downloading(screen); }));
        flush();
    }
    // Moves by a simulated drag instead of setting the offset, so the screen is told of the page
    // change the way a finger would tell it. Page 2 lies at twice the width of the scroll view. It
    // then waits for the download that the new page may have started.
    static void swipeTo(IMGOrigController* screen, int page) {
        pf::ScrollView* scroll = screen->scrollView();
        scroll->beginDragForTesting();
        scroll->dragToForTesting(QPointF(page * scroll->bounds().width(), 0));
        scroll->endDragForTesting(false);
        settle(screen);
    }
    // Tips are direct children of the window, not of the screen, so they are looked for there and
    // come in the order in which they were added.
    QStringList toasts() const {
        QStringList titles;
        for (pf::View* v : window->subviews())
            if (auto* tip = qobject_cast<GXTipView*>(v)) titles << tip->title();
        return titles;
    }

    // Time moves only when a test advances this clock. Animations and delayed removals therefore
    // need an advance() followed by flush() before their result can be checked.
    testing_support::ManualClock clock;
    QTemporaryDir files;
    HttpTestServer server;
    PostDetailPeer peer;
    // These four are made in SetUp and taken down by hand in TearDown, so that their order is
    // fixed there and not by the order of the members.
    std::optional<testing_support::ScopedApplicationContext> context;
    std::unique_ptr<pf::Application> app;
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<pf::NavigationController> nav;
};

TEST_F(ImageViewerTest, TitleCountsPagesAndOnlyTheCurrentPageDownloads) {
    addPost("p0", {"p0.png", "p1.png", "p2.png"});
    // The first picture is already in the file cache: it is never fetched.
    QFile cached(GXFileManager::filePathForURL(QUrl(fileUrl("p0.png"))));
    ASSERT_TRUE(cached.open(QIODevice::WriteOnly));
    cached.write(pngOf(64, 48));
    cached.close();

    // initIndex counts from 0 and the title from 1, so index 2 of three pictures reads 3/3.
    IMGOrigController* screen = open({{"objid", "p0"}, {"module", "post"}, {"initIndex", 2}});
    settle(screen);
    // value(0) gives an empty request if none arrived, so a missing request fails the checks below
    // instead of ending the test run.
    const auto request = server.requests(PostDetailPeer::kImageList).value(0);
    EXPECT_EQ(request.formField("module"), "post");
    EXPECT_EQ(request.formField("id"), "p0");
    ASSERT_EQ(screen->pages().size(), 3);
    EXPECT_EQ(screen->scrollView()->contentSize(),
              QSizeF(3 * screen->pageSize().width(), screen->pageSize().height()));
    EXPECT_EQ(screen->navbar()->title(), "查看原图(3/3)");
    EXPECT_TRUE(screen->gridButton() != nullptr);
    EXPECT_EQ(screen->pages()[1]->frame().x(), screen->pageSize().width());
    // The cached first page shows at once; the second waits until it is reached.
    EXPECT_FALSE(screen->pages()[0]->imageView()->image().isNull());
    EXPECT_TRUE(screen->pages()[1]->imageView()->image().isNull());
    EXPECT_FALSE(screen->pages()[2]->imageView()->image().isNull());
    // Opening on the third page fetches that picture alone. The first came from the cache file
    // written above, and the second has not been reached.
    EXPECT_EQ((QList<int>{hits("p0.png"), hits("p1.png"), hits("p2.png")}), (QList<int>{0, 0, 1}));

    swipeTo(screen, 1);
    EXPECT_EQ(screen->navbar()->title(), "查看原图(2/3)");
    // Back over the first page and on to the third: both have their pictures by now, so the counts
    // below grow by the one fetch of the second page and by nothing else.
    swipeTo(screen, 0);
    swipeTo(screen, 2);
    EXPECT_EQ(screen->navbar()->title(), "查看原图(3/3)");
    EXPECT_EQ((QList<int>{hits("p0.png"), hits("p1.png"), hits("p2.png")}), (QList<int>{0, 1, 1}));
    // Loaded pictures stay with the list for the screen's lifetime.
    for (const auto& image : screen->images()) EXPECT_FALSE(image->image.isNull());
}

TEST_F(ImageViewerTest, OnePictureByListHasNoGridAndNoCount) {
    // With arrUrls the caller brings the list itself, so the screen must not ask the server for
    // one. A single picture has nothing to count or to choose from, hence the plain title and no
    // grid button.
    IMGOrigController* screen = open({{"arrUrls", QVariantList{QVariantMap{{"big", fileUrl("p3.png")}}}}});
    settle(screen);
    EXPECT_EQ(server.requestCount(PostDetailPeer::kImageList), 0);
    EXPECT_EQ(screen->pages().size(), 1);
    EXPECT_EQ(screen->navbar()->title(), "查看原图");
    EXPECT_EQ(screen->gridButton(), nullptr);
    EXPECT_EQ(hits("p3.png"), 1);
    // The bar starts hidden; a tap on the page shows it and the next hides it.
    EXPECT_EQ(screen->navbar()->alpha(), 0);
    screen->pages()[0]->tapRecognizer()->fireForTesting();
    EXPECT_EQ(screen->navbar()->alpha(), 1);
    screen->pages()[0]->tapRecognizer()->fireForTesting();
    EXPECT_EQ(screen->navbar()->alpha(), 0);
}

TEST_F(ImageViewerTest, GridTilesThreeToARowAndATapPagesThere) {
    QStringList names;
    for (int i = 0; i < 7; ++i) names << QStringLiteral("p%1.png").arg(i);
    addPost("p7", names);
    IMGOrigController* screen = open({{"objid", "p7"}, {"module", "post"}});
    settle(screen);
    ASSERT_TRUE(screen->gridButton());
    screen->gridButton()->sendActions(pf::Control::TouchUpInside);
    settle(screen);
    EXPECT_TRUE(screen->isGrid());
    EXPECT_TRUE(screen->pages().isEmpty());
    ASSERT_EQ(screen->tiles().size(), 7);
    // Three tiles of 90 leave 320 - 270 = 50, which makes four gaps of 12.5. Tile 4 is in row 1,
    // column 1: 12.5 + 102.5 = 115 both ways. Tile 6 starts row 2 at 12.5 + 2 * 102.5 = 217.5, and
    // the content ends 90 lower, at 307.5.
    EXPECT_EQ(screen->tiles()[4]->frame(), QRectF(115, 115, 90, 90));
    EXPECT_EQ(screen->tiles()[6]->frame(), QRectF(12.5, 217.5, 90, 90));
    EXPECT_EQ(screen->scrollView()->contentSize().height(), 307.5);
    EXPECT_EQ(screen->scrollView()->frame().top(), screen->navbar()->frame().bottom());
    EXPECT_EQ(screen->gridButton(), nullptr);
    // Every tile shows its thumbnail, fetched once; the large pictures are not fetched.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(screen->tiles()[i]->imageView()->image().isNull());
        EXPECT_EQ(hits(QStringLiteral("t%1.png").arg(i)), 1);
    }
    EXPECT_EQ(hits("p5.png"), 0);
    // Scrolling the grid changes neither the title nor a page.
    const QString title = screen->navbar()->title();
    screen->scrollView()->setContentOffset(QPointF(0, 40));
    EXPECT_EQ(screen->navbar()->title(), title);

    // The tile's index becomes the page: tile 5 opens page 6 of 7. The tiles are then gone, the
    // pages are back, and the large picture is fetched for the first time.
    screen->tiles()[5]->tapRecognizer()->fireForTesting();
    settle(screen);
    EXPECT_FALSE(screen->isGrid());
    EXPECT_TRUE(screen->tiles().isEmpty());
    EXPECT_EQ(screen->pages().size(), 7);
    EXPECT_EQ(screen->navbar()->title(), "查看原图(6/7)");
    EXPECT_TRUE(screen->gridButton() != nullptr);
    EXPECT_EQ(hits("p5.png"), 1);
}

TEST_F(ImageViewerTest, PagesAndTilesPaintTheirPictures) {
    // With CAMPUS_VIEWER_SHOTS set to a folder, the two captures are kept there as well.
    QStringList names;
    for (int i = 0; i < 7; ++i) names << QStringLiteral("p%1.png").arg(i);
    addPost("p7", names);
    IMGOrigController* screen = open({{"objid", "p7"}, {"module", "post"}, {"initIndex", 2}});
    settle(screen);
    screen->toggleBar();
    const auto colourAt = [this](QWidget* widget, const QPointF& point, const QString& name) {
        // A new capture is taken for each call, after the screen has settled, so the colour is the
        // one really painted and not a property of the view.
        const QImage shot = pf::WindowCapture::capture(window.get());
        if (!qEnvironmentVariable("CAMPUS_VIEWER_SHOTS").isEmpty())
            shot.save(qEnvironmentVariable("CAMPUS_VIEWER_SHOTS") + "/" + name);
        const QPointF inWindow = widget->mapTo(window.get(), point.toPoint());
        // The capture has two pixels to a point in each direction, so the position in the window
        // is doubled before the pixel is read.
        return QColor(shot.pixel((inWindow * 2).toPoint()));
    };
    OISingleView* page = screen->pages()[2];
    EXPECT_EQ(colourAt(page, page->rect().center(), "viewer-paged.png"), QColor(Qt::darkCyan));
    screen->gridButton()->sendActions(pf::Control::TouchUpInside);
    settle(screen);
    OISquaredView* tile = screen->tiles()[6];
    EXPECT_EQ(colourAt(tile, tile->rect().center(), "viewer-grid.png"), QColor(Qt::darkCyan));
    // Tile 6 starts at 12.5, 217.5, so 5 points up and to the left of it lies in the gap, where
    // the black background must show.
    EXPECT_EQ(colourAt(tile, QPoint(-5, -5), "viewer-grid.png"), QColor(Qt::black));  // between tiles
}

TEST_F(ImageViewerTest, RefusedOrFailedListsLeaveTheBarToGoBack) {
    struct Case {
        const char* name;
        std::optional<Reply> reply;  // none: the peer answers
        QString objid;
        QStringList toasts;
    };
    // The first case leaves the answer to the peer, which has no post \"gone\" and refuses with
    // words. The others script the reply themselves, so it doesn't matter that p0 was not added
    // either. Without words in the reply there is no toast, but the screen stays empty all the
    // same.
    const Case cases[] = {
        {"refused", std::nullopt, "gone", {"帖子不存在"}},
        {"refused without words", Reply::envelope(0, 1), "p0", {}},
        {"no data", Reply::ok(), "p0", {}},
        {"server error", Reply::withStatus(500), "p0", {"网络异常, 请稍后再试"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply) server.reply("POST", PostDetailPeer::kImageList, *c.reply);
        IMGOrigController* screen = open({{"objid", c.objid}, {"module", "post"}});
        settle(screen);
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_TRUE(screen->pages().isEmpty());
        // The bar is hidden when pictures are shown and a tap on a page brings it back. Here there
        // is no page to tap, so the bar has to be visible or the back button could not be reached.
        EXPECT_EQ(screen->navbar()->alpha(), 1);
        EXPECT_EQ(screen->navbar()->title(), "查看原图");
        // The tips sit in the window and outlive the screen, so they are removed here; otherwise
        // the next case would count them as its own.
        for (pf::View* v : window->subviews())
            if (qobject_cast<GXTipView*>(v)) v->removeFromSuperview();
        // Drops the scripted reply. The peer and the file folder are then set up on the server
        // again, as SetUp did, for the next case to use.
        server.clearScript();
        peer.install(server, [](const HttpTestServer::Request&) { return QStringLiteral("10001"); });
        server.serveFiles("/fs/", files.path());
    }
}

TEST_F(ImageViewerTest, AnUpperCaseGifPlaysAndDoesNotZoom) {
    IMGOrigController* screen = open({{"arrUrls", QVariantList{QVariantMap{{"big", fileUrl("moving.GIF")}},
                                                               QVariantMap{{"big", fileUrl("p1.png")}}}}});
    settle(screen);
    OISingleView* page = screen->pages()[0];
    ASSERT_TRUE(page->showsMovie());
    // A moving picture has its own view and the zooming scroll view is hidden. The movie keeps its
    // size of 1 x 1 in the middle of the page and is not stretched.
    EXPECT_TRUE(page->scrollView()->isHidden());
    EXPECT_FALSE(page->movieView()->image().isNull());
    EXPECT_EQ(page->movieView()->frame().size(), QSizeF(1, 1));
    EXPECT_EQ(page->movieView()->center(), page->bounds().center());
    const QRectF before = page->imageView()->frame();
    // A full pinch to three times the size must leave the frame alone while a movie is showing.
    page->imgZoom(OISingleView::Pinch::Began, 1, {1, 1});
    page->imgZoom(OISingleView::Pinch::Ended, 3, {1, 1});
    EXPECT_EQ(page->imageView()->frame(), before);
    EXPECT_EQ(hits("moving.GIF"), 1);
}

TEST_F(ImageViewerTest, TheBackButtonPopsOrDismisses) {
    IMGOrigController* pushed = open({{"arrUrls", QVariantList{QVariantMap{{"big", fileUrl("p1.png")}}}}});
    settle(pushed);
    pushed->backButton()->sendActions(pf::Control::TouchUpInside);
    // Lets the closing animation run out on the manual clock; flush() then delivers what it
    // queued. After that the root is the one controller left.
    clock.advance(1000);
    flush();
    EXPECT_EQ(nav->viewControllers().size(), 1);

    // The same screen shown by presenting and not by pushing: the back button then has to dismiss
    // it, since there is no stack entry to pop.
    auto* presented = qobject_cast<IMGOrigController*>(GXScreenRegistry::createScreen(
        "IMGOrigController", {{"arrUrls", QVariantList{QVariantMap{{"big", fileUrl("p1.png")}}}}}));
    nav->topViewController()->presentViewController(presented, false);
    settle(presented);
    QPointer<IMGOrigController> watch(presented);
    presented->backButton()->sendActions(pf::Control::TouchUpInside);
    clock.advance(1000);
    flush();
    EXPECT_EQ(nav->topViewController()->presentedViewController(), nullptr);
}

TEST_F(ImageViewerTest, TheOverlayShowsAnImageOrAnAddressAndGoesOnATouch) {
    struct Case {
        const char* name;
        QVariantMap values;
        bool cachedFirst;
        int fetches;
    };
    QImage given(30, 20, QImage::Format_RGB32);
    const Case cases[] = {
        {"an image and an address: the image, nothing loaded",
         {{"image", given}, {"url", fileUrl("p4.png")}},
         false,
         0},
        {"an address: downloaded", {{"url", fileUrl("p4.png")}}, false, 1},
        {"a cached address: nothing fetched", {{"url", fileUrl("p4.png")}}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same address, so the file that one case downloaded would spare the
        // next its fetch. Clearing first makes each case start from what cachedFirst says.
        GXFileManager::clearFileCache();
        if (c.cachedFirst) {
            // Puts the bytes where the file manager looks for this address, which is all it takes
            // to make the picture count as cached.
            QFile file(GXFileManager::filePathForURL(QUrl(fileUrl("p4.png"))));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(pngOf(64, 48));
        }
        server.clearRecord();
        // Counted from here, so the number of fetches belongs to this case alone, whatever the
        // server has recorded before.
        const int before = hits("p4.png");
        ASSERT_TRUE(GXScreenRegistry::performAction("IMGBigView::show", nullptr, c.values));
        // The action hands back no view, so the overlay is looked for among the window's children.
        IMGBigView* overlay = nullptr;
        for (pf::View* v : window->subviews())
            if (auto* o = qobject_cast<IMGBigView*>(v)) overlay = o;
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(spinUntil([overlay] { return !overlay->isDownloading(); }));
        EXPECT_FALSE(overlay->imageView()->image().isNull());
        EXPECT_EQ(overlay->frame(), window->bounds());
        EXPECT_EQ(overlay->imageView()->frame(),
                  QRectF(0, 20, window->bounds().width(), window->bounds().height() - 20));
        EXPECT_EQ(hits("p4.png") - before, c.fetches);
        QPointer<IMGBigView> watch(overlay);
        overlay->dismiss();
        // The overlay takes itself away after dismiss(): once the clock has passed its closing
        // time and the deletion has been delivered, the QPointer turns null by itself.
        clock.advance(400);
        flush();
        EXPECT_TRUE(watch.isNull());
    }
}

}  // namespace

}  // namespace CAMPUS_TEST_FILE
}  // namespace
