/*
 * Measures a Chinese sentence with the platform's fonts, unbounded, confined to a width and
 * confined to a height, and checks that a label follows its line limit. The tests share one
 * sentence, wider than 200 points on a single line at size 14, so narrower widths must wrap it.
 * Most bounds come from the measured line height, not fixed pixel counts.
 */
#include "platform/Font.h"
#include "platform/Label.h"

#include <gtest/gtest.h>

#include <QFontInfo>

namespace {
namespace CAMPUS_TEST_FILE {

const QString kChinese =
    QStringLiteral("校园社区的同学们今天下午三点在图书馆门口集合，一起去参加志愿者活动。");

TEST(FontTest, SystemFontIsTheCjkFamily) {
    // QFontInfo tells the font Qt matched, not the one asked for, so a substituted family would
    // show here.
    EXPECT_EQ(QFontInfo(pf::Font::systemFont(14)).family(), pf::Font::family());
    EXPECT_TRUE(QFontInfo(pf::Font::boldSystemFont(14)).bold());
}

TEST(FontTest, ChineseTextMeasuresAndWrapsWithinTheWidth) {
    const QFont font = pf::Font::systemFont(14);
    const double line = pf::Font::lineHeight(font);
    ASSERT_GT(line, 14);
    const QSizeF one =
        pf::Font::sizeOfText(kChinese, font, QSizeF(pf::Font::kUnbounded, pf::Font::kUnbounded));
    EXPECT_GT(one.width(), 200);
    EXPECT_LE(one.height(), std::ceil(line));

    const QSizeF wrapped = pf::Font::sizeOfText(kChinese, font, QSizeF(200, pf::Font::kUnbounded));
    EXPECT_LE(wrapped.width(), 200);
    // The sentence is over 200 wide unwrapped, so it needs at least two lines here; the 1 allows
    // for rounding.
    EXPECT_GE(wrapped.height(), 2 * line - 1);

    // Limited by lines and by height: never taller than asked.
    EXPECT_LE(pf::Font::sizeOfText(kChinese, font, QSizeF(100, pf::Font::kUnbounded),
                                   pf::LineBreakMode::WordWrap, 2)
                  .height(),
              std::ceil(2 * line));
    EXPECT_LE(pf::Font::sizeOfText(kChinese, font, QSizeF(100, 35)).height(), 35);
    EXPECT_EQ(pf::Font::sizeOfText(QString(), font, QSizeF(100, 100)), QSizeF(0, 0));
}

TEST(FontTest, LabelSizeThatFitsFollowsNumberOfLines) {
    pf::Label label;
    label.setFont(pf::Font::systemFont(16));
    label.setText(kChinese);
    const QSizeF single = label.sizeThatFits(QSizeF(120, 0));
    label.setNumberOfLines(0);
    const QSizeF multi = label.sizeThatFits(QSizeF(120, 0));
    EXPECT_GT(single.width(), 120);  // one line ignores the width
    EXPECT_LE(multi.width(), 120);
    EXPECT_GT(multi.height(), 2 * single.height() - 1);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
