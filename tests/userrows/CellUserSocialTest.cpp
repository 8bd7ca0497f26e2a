/*
 * Runs layoutSubviews() on one 320 by 44 row twice, first without an icon picture and then with
 * one, and compares the resulting frames. Icon, title, number and badge form a chain from the
 * left, each placed from the right edge of the one before it. The arrow is measured from the right
 * edge of the content view instead, so the texts do not move it.
 */
#include "userrows/CellUserSocial.h"

#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

TEST(CellUserSocialTest, RowLaysOutIconTitleNumberBadgeAndArrow) {
    CellUserSocial cell;
    cell.setFrame(QRectF(0, 0, 320, 44));
    cell.titleLabel()->setText(QStringLiteral("Fans"));
    cell.numberLabel()->setText(QStringLiteral("12"));
    cell.layoutSubviews();
    // No icon picture: the icon takes no room and the title starts 10 pt after it.
    EXPECT_EQ(cell.iconView()->frame().width(), 0);
    // Inset 4, margin 10, an icon of width 0, then the gap of 10: the title starts at 24.
    EXPECT_DOUBLE_EQ(cell.titleLabel()->frame().left(), 4 + 10 + 10);
    EXPECT_LE(cell.titleLabel()->frame().width(), 160);
    EXPECT_DOUBLE_EQ(cell.numberLabel()->frame().left(), cell.titleLabel()->frame().right() + 5);
    EXPECT_DOUBLE_EQ(cell.badgeButton()->frame().left(), cell.numberLabel()->frame().right());
    EXPECT_EQ(cell.badgeButton()->frame().size(), QSizeF(20, 21));
    EXPECT_TRUE(cell.badgeButton()->isHidden());
    EXPECT_FALSE(cell.badgeButton()->isUserInteractionEnabled());
    EXPECT_EQ(cell.badgeButton()->title(), "1");
    EXPECT_DOUBLE_EQ(cell.arrowView()->frame().right(), cell.contentView()->bounds().width() - 4 - 10);
    EXPECT_EQ(cell.arrowView()->frame().width(), 7);
    // With an icon: 18 pt wide at 10 pt from the inset edge.
    QImage pixels(18, 18, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    cell.iconView()->setImage(pf::Image(pixels));
    // The frames are read straight away, so the layout is run again by hand after the picture
    // changes.
    cell.layoutSubviews();
    EXPECT_DOUBLE_EQ(cell.iconView()->frame().left(), 14);
    EXPECT_EQ(cell.iconView()->frame().width(), 18);
    EXPECT_DOUBLE_EQ(cell.titleLabel()->frame().left(), 14 + 18 + 10);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
