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

}  // namespace
