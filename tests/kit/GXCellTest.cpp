/*
 * Checks how a grouped table row gets its look: the row type follows from group size and position,
 * and the type picks a stretchable background. The blank filler cell is checked apart from these.
 */
#include "kit/GXCell.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
namespace CAMPUS_TEST_FILE {

TEST(GXCellTest, RowTypeFromGroupSizeAndIndex) {
    struct Case {
        int count, index, type;
    };
    // A lone row is Single; otherwise the first is Up, the last Down and the rest Middle, so index
    // 3 of 5 is Middle. An empty group also gives Single.
    const Case cases[] = {
        {0, 0, GXCell::Single}, {1, 0, GXCell::Single}, {2, 0, GXCell::Up},   {2, 1, GXCell::Down},
        {3, 0, GXCell::Up},     {3, 1, GXCell::Middle}, {3, 2, GXCell::Down}, {5, 3, GXCell::Middle},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GXCell::typeForCount(c.count, c.index), c.type) << c.count << "/" << c.index;
    }
}

TEST(GXCellTest, BlankCellIsClearWithItsReuseIdentifier) {
    std::unique_ptr<pf::TableViewCell> cell(GXCell::blankCell());
    EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("nilcell"));
    EXPECT_EQ(cell->backgroundColor().alpha(), 0);
}

TEST(GXCellTest, BackgroundsStretchOnlyTheirCentre) {
    // Unknown types take the single-row picture.
    for (int type : {0, 1, 2, 3, 7}) {
        const pf::Image image = GXCell::imageForType(type, false);
        // A skip leaves the whole test at the first missing picture.
        if (image.isNull()) GTEST_SKIP() << "placeholder images not generated";
        EXPECT_TRUE(image.isResizable());
        // A picture 44 points high needs a top inset of 21.
        EXPECT_DOUBLE_EQ(image.capInsets().top, image.size().height() / 2 - 1);
        EXPECT_DOUBLE_EQ(image.capInsets().left, image.size().width() / 2 - 1);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
