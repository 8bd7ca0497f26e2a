/*
 * Follows pictures from lookup to painting: named files and their size in points, JPEG and PNG
 * encoding, stretching with fixed caps, and decoding of paths that may hold no picture. The
 * fixture writes two small files to a temporary folder and makes it the resources path for the
 * length of a test. The stretching tests paint on a black target and read pixels back. The preload
 * test works without the fixture and swaps Qt's message handler to collect warnings.
 */
#include "platform/Image.h"
#include "platform/ImagePreload.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

namespace {
namespace CAMPUS_TEST_FILE {

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = QDir(testing_support::temporaryHome()).filePath("resources");
        QDir().mkpath(dir);
        // 40×20 pixels saved under an @2x name, so 20×10 points at scale 2.
        QImage retina(40, 20, QImage::Format_ARGB32);
        retina.fill(Qt::blue);
        retina.save(dir + "/button@2x.png");
        QImage plain(10, 10, QImage::Format_ARGB32);
        plain.fill(Qt::green);
        plain.save(dir + "/dot.png");
        pf::Image::setResourcesPath(dir);
    }
    // The path is set on the class, not on an object, so it would otherwise carry over into later
    // tests.
    void TearDown() override { pf::Image::setResourcesPath({}); }
    QString dir;
};

TEST_F(ImageTest, NamedLooksUpTheRetinaFileFirstAndMeasuresInPoints) {
    struct Case {
        const char* name;
        QSizeF size;
        double scale;
    };
    const Case cases[] = {
        {"button", {20, 10}, 2},
        {"button.png", {20, 10}, 2},
        {"dot", {10, 10}, 1},
        {"missing", {0, 0}, 1},
    };
    for (const Case& c : cases) {
        const pf::Image image = pf::Image::named(c.name);
        EXPECT_EQ(image.size(), c.size) << c.name;
        EXPECT_EQ(image.scale(), c.scale) << c.name;
    }
}

TEST_F(ImageTest, EncodesAndDecodesJpegAndPng) {
    const pf::Image dot = pf::Image::named("dot");
    const QByteArray low = dot.jpegData(0.1), high = dot.jpegData(1.0);
    ASSERT_FALSE(low.isEmpty());
    // A JPEG stream starts with the bytes FF D8.
    EXPECT_TRUE(low.startsWith("\xFF\xD8"));
    EXPECT_EQ(pf::Image::fromData(high).size(), QSizeF(10, 10));
    // PNG is lossless, so the exact colour must come back; for the lossy JPEG only the size is
    // compared.
    EXPECT_EQ(pf::Image::fromData(dot.pngData()).pixels().pixelColor(5, 5), QColor(Qt::green));
    EXPECT_TRUE(pf::Image::fromData("not a picture").isNull());
}

TEST_F(ImageTest, StretchedImageKeepsItsCapsAtTheirSize) {
    // 10×10 with a red 3-point border and a white middle, stretched to 100×30.
    QImage source(10, 10, QImage::Format_ARGB32);
    source.fill(Qt::red);
    // The temporary painter is destroyed at the end of this statement, so painting has ended
    // before the picture is used below.
    QPainter(&source).fillRect(3, 3, 4, 4, Qt::white);
    const pf::Image image = pf::Image(source).resizable(pf::EdgeInsets(3, 3, 3, 3));
    QImage target(100, 30, QImage::Format_ARGB32);
    target.fill(Qt::black);
    {
        // The scope ends the painter before the target's pixels are read.
        QPainter p(&target);
        image.draw(p, QRectF(0, 0, 100, 30));
    }
    EXPECT_EQ(target.pixelColor(1, 1), QColor(Qt::red));
    // The right cap covers columns 97 to 99 and the bottom cap rows 27 to 29, so this pixel lies
    // in the far corner.
    EXPECT_EQ(target.pixelColor(98, 28), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(50, 15), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(4, 15), QColor(Qt::white));  // the border stays 3 wide
}

TEST_F(ImageTest, CapsOverTheWholePictureStretchTheLineWhereTheyMeet) {
    // The chat's name capsule: a 20×14 picture whose caps (7, 9, 7, 9) leave no middle, drawn
    // taller and wider than itself. Every part of it is covered, the middle rows too.
    QImage source(20, 14, QImage::Format_ARGB32);
    source.fill(Qt::blue);
    struct Case {
        pf::EdgeInsets caps;
        QRectF target;
    };
    // 7 + 7 uses up all 14 rows in each case. Across the 20 columns, 9 + 9 leaves 2, 10 + 10
    // leaves none and 2 + 2 leaves 16. In the first case the target is 22 high, so 8 rows must be
    // filled from the line where the caps meet.
    const Case cases[] = {
        {pf::EdgeInsets(7, 9, 7, 9), QRectF(0, 0, 80, 22)},    // taller and wider
        {pf::EdgeInsets(7, 10, 7, 10), QRectF(0, 0, 80, 14)},  // wider only, no middle column
        {pf::EdgeInsets(7, 2, 7, 2), QRectF(0, 0, 30, 40)},    // taller only, no middle row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.width());
        QImage target(int(c.target.width()), int(c.target.height()), QImage::Format_ARGB32);
        // Black shows through wherever the drawing leaves a gap, and the exact comparison below
        // also catches a pixel only partly covered.
        target.fill(Qt::black);
        {
            QPainter p(&target);
            pf::Image(source).resizable(c.caps).draw(p, c.target);
        }
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                ASSERT_EQ(target.pixelColor(x, y), QColor(Qt::blue)) << x << "," << y;
    }
}

namespace {

// Qt takes a plain function as message handler, which cannot capture anything, so the list to fill
// is reached through this pointer. While it is null, messages are dropped.
QStringList* g_preloadWarnings = nullptr;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg && g_preloadWarnings) *g_preloadWarnings << message;
}

}  // namespace

// A picture is decoded from its file; one not downloaded yet (or a folder) is no picture, and asking
// for it warns of nothing.
TEST(ImagePreloadTest, APictureNotThereIsNoPictureAndNoWarning) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder.filePath("red.png")));
    const struct {
        const char* name;
        QString path;
        bool decoded;
    } cases[] = {
        {"a picture", folder.filePath("red.png"), true},
        {"not downloaded yet", folder.filePath("later.png"), false},
        {"not downloaded yet, no suffix", folder.filePath("later"), false},
        {"a folder", folder.path(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList warnings;
        g_preloadWarnings = &warnings;
        const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
        const QImage pixels = pf::ImagePreload::decode(c.path);
        // The earlier handler returns before the checks run, and the pointer is cleared before the
        // list it refers to goes out of scope at the end of this round.
        qInstallMessageHandler(previous);
        g_preloadWarnings = nullptr;
        EXPECT_EQ(!pixels.isNull(), c.decoded);
        EXPECT_EQ(warnings.join('\n').toStdString(), "");
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
