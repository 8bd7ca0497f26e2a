/*
 * These tests render small view trees off screen with pf::Render and inspect the resulting pixels.
 * Views are laid out in points and images come out at two pixels per point, so each expected pixel
 * position is the point position doubled.
 */
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Render.h"
#include "platform/ScrollView.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {
namespace CAMPUS_TEST_FILE {

TEST(RenderTest, ChineseLabelRendersAtScaleTwoAndIsNotBlank) {
    pf::View root(QRectF(0, 0, 200, 60));
    root.setBackgroundColor(Qt::white);
    auto* label = new pf::Label(QRectF(10, 10, 180, 40));
    label->setText(QStringLiteral("你好，校园"));
    label->setFont(pf::Font::systemFont(20));
    root.addSubview(label);

    const QImage image = pf::Render::toImage(&root);
    EXPECT_EQ(image.size(), QSize(400, 120));
    EXPECT_FALSE(pf::Render::isBlank(image));
    const QString path = QDir(testing_support::temporaryHome()).filePath("label.png");
    EXPECT_TRUE(pf::Render::toPng(&root, path));
    EXPECT_TRUE(QFile::exists(path));

    // With the label hidden only the plain white background remains, and that counts as blank. The
    // earlier non-blank result therefore came from the text.
    label->setHidden(true);
    EXPECT_TRUE(pf::Render::isBlank(pf::Render::toImage(&root)));
}

TEST(RenderTest, AClippingPictureWithRoundedCornersShowsNothingOutsideThem) {
    pf::View root(QRectF(0, 0, 40, 40));
    root.setBackgroundColor(Qt::white);
    QImage red(40, 40, QImage::Format_ARGB32);
    red.fill(Qt::red);
    auto* avatar = new pf::ImageView(QRectF(0, 0, 40, 40));
    avatar->setImage(pf::Image(red));
    root.addSubview(avatar);

    // The square pass shows that the picture does reach the corner, so white there in the round
    // pass can only come from the clipping. Radius 20 is 40 pixels around the centre (40, 40), and
    // pixel (1, 1) lies about 55 pixels from it.
    for (const bool round : {false, true}) {
        avatar->setCornerRadius(round ? 20 : 0);
        avatar->setClipsToBounds(round);
        const QImage image = pf::Render::toImage(&root);  // at scale 2: 80 × 80
        EXPECT_EQ(image.pixelColor(40, 40), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(1, 1), round ? QColor(Qt::white) : QColor(Qt::red)) << "round " << round;
    }
    // A border is drawn over the picture.
    avatar->setBorder(3, Qt::blue);
    // A border of 3 points covers 6 pixels, so row 2 at the top middle falls inside it.
    EXPECT_EQ(pf::Render::toImage(&root).pixelColor(40, 2), QColor(Qt::blue));
}

TEST(RenderTest, HalfPointLinesDrawAtTheirExactPlaceAtScaleTwo) {
    // Black lines half a point thick on white, in a 100 × 44 point view; the pixel rows (or
    // columns) at scale 2 that turn black, the one before and after staying white.
    const struct {
        const char* name;
        QRectF line;
        QPointF holderOrigin;   // the view holding the line, placed in the root
        QPointF contentOffset;  // the holder's, when it scrolls
        bool vertical;
        // Twice the sum of line position and holder origin less the content offset. For the row
        // half a point down that is (19.5 + 10.5) × 2 = 60, and for the scrolled content (10 -
        // 0.5) × 2 = 19.
        int pixel;
    } cases[] = {
        {"at the bottom edge", {0, 43.5, 100, 0.5}, {}, {}, false, 87},
        {"at the top edge", {0, 0, 100, 0.5}, {}, {}, false, 0},
        {"at the right edge", {99.5, 0, 0.5, 44}, {}, {}, true, 199},
        {"at the bottom of a row half a point down", {0, 19.5, 100, 0.5}, {0, 10.5}, {}, false, 60},
        {"in content scrolled by half a point", {0, 10, 100, 0.5}, {}, {0, 0.5}, false, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pf::View root(QRectF(0, 0, 100, 44));
        root.setBackgroundColor(Qt::white);
        auto* holder =
            new pf::ScrollView(QRectF(c.holderOrigin, QSizeF(100, 44 - c.holderOrigin.y())), &root);
        // Taller than the 44 point holder, so the half point offset lies within the scrollable
        // range.
        holder->setContentSize(QSizeF(100, 100));
        holder->setContentOffset(c.contentOffset);
        auto* line = new pf::View(c.line, holder);
        line->setBackgroundColor(Qt::black);
        const QImage image = pf::Render::toImage(&root);
        ASSERT_EQ(image.size(), QSize(200, 88));
        // Samples across the line: p runs along x for a vertical line and along y for a horizontal
        // one, with the other coordinate fixed at 40.
        const auto at = [&](int p) { return c.vertical ? image.pixelColor(p, 40) : image.pixelColor(40, p); };
        EXPECT_EQ(at(c.pixel), QColor(Qt::black));
        // Lines at an image edge have a neighbour on one side only: pixel 0 has none before it,
        // and 87 and 199 have none after. A line smeared over two pixels would fail the exact
        // colour checks.
        if (c.pixel > 0) {
            EXPECT_EQ(at(c.pixel - 1), QColor(Qt::white));
        }
        if (c.pixel + 1 < (c.vertical ? 200 : 88)) {
            EXPECT_EQ(at(c.pixel + 1), QColor(Qt::white));
        }
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
