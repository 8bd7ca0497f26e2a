// Upload shrinking, scale and crop, the blur, and the cached image view.
#include "kit/GXCachedImageView.h"
#include "kit/UIImageEffects.h"
#include "kit/UIImageScale.h"
#include "peers/HttpTestServer.h"
#include "platform/ImageView.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPRequest.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

namespace {
namespace CAMPUS_TEST_FILE {

// Exercises image shrinking, cropping and blurring on generated pictures, then the view that shows
// a cached file or downloads it. The pictures are white with a red top left quarter and a blue
// bottom right one, so a crop reveals which part it kept and a blur has edges to soften. The view
// tests use a local HTTP server and temporary storage. Each view gets its file path before its
// URL, and a null request() afterwards means that no download is running, whether it succeeded,
// failed or was never needed.
pf::Image picture(int w, int h, double scale = 1) {
    QImage px(w, h, QImage::Format_ARGB32);
    px.fill(Qt::white);
    QPainter p(&px);
    p.fillRect(QRect(0, 0, w / 2, h / 2), Qt::red);
    p.fillRect(QRect(w / 2, h / 2, w - w / 2, h - h / 2), Qt::blue);
    return pf::Image(px, scale);
}

TEST(UIImageScaleTest, UploadShrinkAboveTheThreshold) {
    struct Case {
        int w, h;
        qint64 bytes;
        bool same;
        QSizeF size;
    } cases[] = {
        {640, 480, 100 * 1024, true, QSizeF(640, 480)},
        {640, 480, 204800, true, QSizeF(640, 480)},
        {640, 480, 300 * 1024, false, QSizeF(640, 480)},
        {1600, 1200, 300 * 1024, false, QSizeF(1067, 800)},
        {1200, 1600, 300 * 1024, false, QSizeF(800, 1067)},
    };
    for (const auto& c : cases) {
        const pf::Image in = picture(c.w, c.h);
        // The threshold is 204800 bytes, and that exact size still passes unchanged. Above it the
        // shorter side is limited to 800: 1600x1200 becomes 1600 * 800 / 1200 = 1066.7, rounded to
        // 1067, by 800. A 640x480 picture is recompressed but keeps its size.
        const pf::Image out = UIImageScale::scaledImageInNSSS(in, c.bytes);
        // Copies of a QImage share their cache key until one is modified, so equal keys prove that
        // the input came back without being encoded again.
        EXPECT_EQ(out.pixels().cacheKey() == in.pixels().cacheKey(), c.same)
            << c.w << "x" << c.h << " " << c.bytes;
        EXPECT_EQ(out.size(), c.size) << c.w << "x" << c.h;
        if (!c.same) {
            // Recompressed: the result decodes from JPEG, so it has no alpha channel.
            EXPECT_FALSE(out.pixels().hasAlphaChannel());
        }
    }
    // Without a file size, the PNG data decides: a small flat picture passes unchanged.
    const pf::Image small = picture(100, 100);
    EXPECT_EQ(UIImageScale::scaledImageInNSSS(small, 0).pixels().cacheKey(), small.pixels().cacheKey());
}

TEST(UIImageScaleTest, CropAndFitSizes) {
    struct Case {
        const char* what;
        pf::Image result;
        QSizeF size;
    } cases[] = {
        {"scale down, both too big", UIImageScale::scaleImageDown(picture(150, 90), QSizeF(100, 50)),
         QSizeF(83, 50)},
        {"scale down, fits", UIImageScale::scaleImageDown(picture(50, 40), QSizeF(100, 50)), QSizeF(50, 40)},
        {"ratio 1 of a wide picture", UIImageScale::cropToRatio(picture(200, 100), 1), QSizeF(100, 100)},
        {"ratio 2 of a square", UIImageScale::cropToRatio(picture(100, 100), 2), QSizeF(100, 50)},
        {"crop rect", UIImageScale::cropImageToRect(picture(100, 100), QRectF(10, 10, 30, 20)),
         QSizeF(30, 20)},
        {"centre crop", UIImageScale::cropCenterAndScaleImageToSize(picture(200, 100), QSizeF(50, 50)),
         QSizeF(50, 50)},
        {"centre crop 2", UIImageScale::cropCenterAndScaleImageToSize2(picture(200, 100), QSizeF(60, 40)),
         QSizeF(60, 40)},
    };
    for (const auto& c : cases) {
        // The tolerance absorbs fractions. Fitting 150x90 into 100x50 uses the smaller factor, 50
        // / 90, which gives a width of 83.33 against the 83 in the table.
        EXPECT_NEAR(c.result.size().width(), c.size.width(), 0.5) << c.what;
        EXPECT_NEAR(c.result.size().height(), c.size.height(), 0.5) << c.what;
    }
    // A ratio of zero and a null picture both yield a null image.
    EXPECT_TRUE(UIImageScale::cropToRatio(picture(200, 100), 0).isNull());
    EXPECT_TRUE(UIImageScale::cropToRatio(pf::Image(), 1).isNull());
    // The ratio crop of a wide picture keeps x 50..150: red at its left, white at its top right.
    const pf::Image middle = UIImageScale::cropToRatio(picture(200, 100), 1);
    const QImage px = middle.pixels();
    // Red covers x 0 to 99 in the source, so after 50 columns are cut off it fills x 0 to 49 of
    // the crop's upper half. The samples sit a few pixels inside the edges, away from any blending
    // there.
    EXPECT_EQ(px.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(px.pixelColor(px.width() - 3, 2), QColor(Qt::white));
    EXPECT_EQ(px.pixelColor(px.width() - 3, px.height() - 3), QColor(Qt::blue));
    // The box must be covered, not fitted into, so the larger factor wins: 0.5 from the width
    // against 0.25 from the height makes 100x200 into 50x100, and the excess height is left for
    // cropping.
    EXPECT_EQ(UIImageScale::calculateNewSizeForCroppingBox(picture(100, 200), QSizeF(50, 50)),
              QSizeF(50, 100));
    EXPECT_EQ(UIImageScale::getShowMode(picture(640, 1136)), 4);
    EXPECT_EQ(UIImageScale::getShowMode(picture(641, 100)), 1);
}

TEST(UIImageEffectsTest, RadiusZeroIsTheIdentityAndBadInputIsRefused) {
    // At scale 2 these 40x30 pixels measure 20x15 points, so the size checks below also fail if
    // the effect loses the scale.
    const pf::Image in = picture(40, 30, 2);
    const pf::Image same = UIImageEffects::applyBlurWithRadius(in, 0, QColor(), 1, nullptr);
    ASSERT_FALSE(same.isNull());
    EXPECT_EQ(same.size(), in.size());
    // QImage equality depends on the pixel format too, so both sides are converted to the same one
    // before the pixels are compared.
    EXPECT_EQ(same.pixels().convertToFormat(QImage::Format_ARGB32),
              in.pixels().convertToFormat(QImage::Format_ARGB32));

    const pf::Image blurred = UIImageEffects::applyBlurWithRadius(in, 3, QColor(), 1, nullptr);
    EXPECT_EQ(blurred.size(), in.size());
    EXPECT_NE(blurred.pixels().convertToFormat(QImage::Format_ARGB32),
              in.pixels().convertToFormat(QImage::Format_ARGB32));

    EXPECT_TRUE(UIImageEffects::applyBlurWithRadius(pf::Image(QImage(0, 10, QImage::Format_ARGB32)), 3,
                                                    QColor(), 1, nullptr)
                    .isNull());
    // A null pointer means that no mask is wanted, whereas a pointer to a null image is a mask
    // that cannot be used, and the whole call is refused.
    const pf::Image noMask;
    EXPECT_TRUE(UIImageEffects::applyBlurWithRadius(in, 3, QColor(), 1, &noMask).isNull());
    EXPECT_EQ(UIImageEffects::boxSizeForRadius(2), 5);  // floor(3.76 + 0.5) = 4, made odd
    // floor(0.94 + 0.5) = 1 is odd already and stays. An odd box has a middle pixel to centre on.
    EXPECT_EQ(UIImageEffects::boxSizeForRadius(0.5), 1);
}

class CachedImageViewTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no case runs without its
    // server.
    void SetUp() override { ASSERT_TRUE(server.start()); }
    // The 8x6 size marks a picture that came from these bytes; the placeholders in the tests below
    // are 2x2.
    QByteArray pngBytes() const {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture(8, 6).pixels().save(&buffer, "png");
        return bytes;
    }
    peers::HttpTestServer server;
    QTemporaryDir dir;
};

TEST_F(CachedImageViewTest, ShowsTheCacheFileWithoutRequest) {
    const QString path = dir.filePath("a.png");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pngBytes());
    f.close();
    pf::View window(QRectF(0, 0, 320, 480));
    auto* view = new GXCachedImageView(QRectF(0, 0, 50, 50));
    view->setLocalFilePath(path);
    view->setUrl(server.url("/a.png"));
    window.addSubview(view);
    // No event loop has run yet, so the cached file must be loaded synchronously, by the time the
    // view is in the window.
    EXPECT_EQ(view->imgView()->image().size(), QSizeF(8, 6));
    EXPECT_EQ(view->request(), nullptr);
    // A request started by mistake would need the event loop to reach the server, so the loop gets
    // its turn before the count is read.
    testing_support::spin();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(CachedImageViewTest, BrokenCacheFileIsFetchedAgainAndOnlyA200ReplaysIt) {
    const QString path = dir.filePath("b.png");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    server.reply("GET", "/b.png", peers::HttpTestServer::Reply::raw(pngBytes(), "image/png"));
    server.reply("GET", "/missing.png", peers::HttpTestServer::Reply::notFound());

    pf::View window(QRectF(0, 0, 320, 480));
    auto* view = new GXCachedImageView(QRectF(0, 0, 50, 50));
    view->setDefaultImage(picture(2, 2));
    view->setLocalFilePath(path);
    window.addSubview(view);
    // The view is already in the window here, so setting the URL is what triggers the loading; in
    // the test above the URL came first and joining the window completed the set-up.
    view->setUrl(server.url("/b.png"));
    EXPECT_FALSE(QFile::exists(path));  // the broken file went at once
    // The placeholder shows while the download is still under way.
    EXPECT_EQ(view->imgView()->image().size(), QSizeF(2, 2));
    ASSERT_TRUE(testing_support::spinUntil([&] { return view->request() == nullptr; }));
    EXPECT_EQ(view->imgView()->image().size(), QSizeF(8, 6));
    // The earlier check saw this path empty, so the file found now was written by the download.
    EXPECT_TRUE(QFile::exists(path));

    // A 404 leaves no file and the placeholder.
    auto* other = new GXCachedImageView(QRectF(0, 0, 50, 50));
    other->setDefaultImage(picture(2, 2));
    other->setLocalFilePath(dir.filePath("missing.png"));
    window.addSubview(other);
    other->setUrl(server.url("/missing.png"));
    // A failed download clears request() as well, so the end of the wait says nothing about
    // success; the file and the image checked next do.
    ASSERT_TRUE(testing_support::spinUntil([&] { return other->request() == nullptr; }));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.png")));
    EXPECT_EQ(other->imgView()->image().size(), QSizeF(2, 2));
}

TEST_F(CachedImageViewTest, LeavingTheWindowStopsTheDownload) {
    // Held back until the client gives up: only the view's cancel ends the exchange.
    server.reply("GET", "/slow.png", peers::HttpTestServer::Reply::raw(pngBytes(), "image/png").delay(60000));
    pf::View window(QRectF(0, 0, 320, 480));
    auto* view = new GXCachedImageView(QRectF(0, 0, 50, 50));
    view->setLocalFilePath(dir.filePath("slow.png"));
    window.addSubview(view);
    view->setUrl(server.url("/slow.png"));
    // Without a running download the later null check would pass trivially.
    ASSERT_NE(view->request(), nullptr);
    // The server must have received the request before the view leaves, or it would have no
    // exchange to record as dropped.
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.requestCount("/slow.png") == 1; }));
    view->removeFromSuperview();
    // The request is gone as soon as removal returns, with no turn of the event loop in between.
    EXPECT_EQ(view->request(), nullptr);
    // The peer saw the connection closed under its reply; nothing more can arrive.
    ASSERT_TRUE(testing_support::spinUntil([&] { return server.droppedRequests().size() == 1; }));
    EXPECT_FALSE(QFile::exists(dir.filePath("slow.png")));
    // Removal took the view out of the window that would otherwise dispose of it, so the test
    // deletes it itself.
    delete view;
}

// Views that download into the picture and avatar caches (as the feed's, the posts' and the
// comments' pictures do) keep each cache within the configured limit, like every other download
// into them.
TEST_F(CachedImageViewTest, DownloadsIntoTheCachesKeepThemWithinTheLimit) {
    const QByteArray png = pngBytes();
    constexpr int kPictures = 12;
    // There is room for four pictures while twelve are loaded, so from the fifth on older files
    // have to make way.
    const qint64 limit = png.size() * 4;
    testing_support::ScopedApplicationContext context(
        testing_support::ScopedApplicationContext::testConfiguration(
            server.baseUrl(), {{"picturecachemaxbytes", QString::number(limit)}}));
    // Adds up the files directly inside the folder; subfolders are not entered.
    const auto folderBytes = [](const QString& path) {
        qint64 total = 0;
        for (const QFileInfo& info : QDir(path).entryInfoList(QDir::Files)) total += info.size();
        return total;
    };
    // Each folder is filled and measured by itself, since the limit applies to each cache and not
    // to their sum.
    for (const auto folder : {GXFileManager::Folder::FileCache, GXFileManager::Folder::Head}) {
        SCOPED_TRACE(int(folder));
        pf::View window(QRectF(0, 0, 320, 480));
        for (int i = 0; i < kPictures; ++i) {
            // Folder and index both go into the path, so each picture has a URL of its own. A
            // repeated URL would find its cache file and skip the download under test.
            const QString path = QStringLiteral("/p%1-%2.png").arg(int(folder)).arg(i);
            server.reply("GET", path, peers::HttpTestServer::Reply::raw(png, "image/png"));
            auto* view = new GXCachedImageView(QRectF(0, 0, 50, 50));
            view->setLocalFilePath(GXFileManager::filePathForURL(server.url(path), folder));
            window.addSubview(view);
            view->setUrl(server.url(path));
            // Waiting for each download keeps them in sequence, so the folder is measured after
            // every single addition and not only at the end.
            ASSERT_TRUE(testing_support::spinUntil([&] { return view->request() == nullptr; }));
            ASSERT_EQ(view->imgView()->image().size(), QSizeF(8, 6));
            EXPECT_LE(folderBytes(GXFileManager::pathFor(folder)), limit) << "after picture " << i;
        }
        // The latest picture stays.
        EXPECT_TRUE(QFile::exists(GXFileManager::filePathForURL(
            server.url(QStringLiteral("/p%1-%2.png").arg(int(folder)).arg(kPictures - 1)), folder)));
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
