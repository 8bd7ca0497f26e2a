#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Render.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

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

    for (const bool round : {false, true}) {
        avatar->setCornerRadius(round ? 20 : 0);
        avatar->setClipsToBounds(round);
        const QImage image = pf::Render::toImage(&root);  // at scale 2: 80 × 80
        EXPECT_EQ(image.pixelColor(40, 40), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(1, 1), round ? QColor(Qt::white) : QColor(Qt::red)) << "round " << round;
    }
    // A border is drawn over the picture.
    avatar->setBorder(3, Qt::blue);
    EXPECT_EQ(pf::Render::toImage(&root).pixelColor(40, 2), QColor(Qt::blue));
}

}  // namespace
