// The counter tile and the row of four tiles: the tile's geometry, the numbers a model gives and
// the taps each tile reports.
#include "usercenter/CellSocialInfo.h"

#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "session/GXUserCenterModel.h"
#include "userrows/SocialInfoButton.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {
namespace CAMPUS_TEST_FILE {

TEST(SocialInfoButtonTest, PartsFollowTheTileSizeAndTheBadgeSticksOutOnTheRight) {
    struct Row {
        double w, h;
    } rows[] = {{80, 60}, {320 / 4.0, 75}, {40, 30}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.w);
        SocialInfoButton tile(QRectF(0, 0, row.w, row.h));
        tile.layoutSubviews();
        EXPECT_EQ(tile.button()->frame(), QRectF(0, 0, row.w, row.h));
        const double ln = pf::Font::lineHeight(tile.labNumber()->font());
        const double lt = pf::Font::lineHeight(tile.labTitle()->font());
        EXPECT_EQ(tile.labNumber()->frame(), QRectF(0, 10, row.w, ln));
        EXPECT_EQ(tile.labTitle()->frame(), QRectF(0, row.h - lt - 10, row.w, lt));
        EXPECT_EQ(tile.labNew()->frame(), QRectF(row.w - 17.5, 2, 27, 14));
        EXPECT_EQ(tile.labLine()->frame(), QRectF(row.w - 0.5, 10, 0.5, row.h - 20));
        EXPECT_TRUE(tile.labNew()->isHidden());
        EXPECT_TRUE(tile.ivIcon()->isHidden());
        EXPECT_EQ(tile.labNew()->text(), "new");
    }
    // An 80-wide tile puts its badge from 62.5 to 89.5, beyond its own right edge.
    SocialInfoButton tile(QRectF(0, 0, 80, 60));
    tile.layoutSubviews();
    EXPECT_EQ(tile.labNew()->frame().left(), 62.5);
    EXPECT_EQ(tile.labNew()->frame().right(), 89.5);
}

struct Taps : SocailInfoDelegate {
    QStringList seen;
    void socialInfoDidClickPost(SocialInfoButton*) override { seen << "post"; }
    void socialInfoDidClickActivity(SocialInfoButton*) override { seen << "activity"; }
    void socialInfoDidClickCollect(SocialInfoButton*) override { seen << "collect"; }
    void socialInfoDidClickComment(SocialInfoButton*) override { seen << "comment"; }
};

TEST(CellSocialInfoTest, FourTilesShowTheModelCountsAndReportTheirTaps) {
    CellSocialInfo cell;
    cell.setFrame(QRectF(0, 0, 320, 60));
    cell.layoutSubviews();
    SocialInfoButton* tiles[] = {cell.btnPost(), cell.btnActivity(), cell.btnCollect(), cell.btnComment()};
    const QStringList titles = {"帖子", "活动", "收藏", "评论"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tiles[i]->labTitle()->text(), titles[i]);
        EXPECT_EQ(tiles[i]->frame(), QRectF(i * 80, 0, 80, 60));
    }
    EXPECT_EQ(cell.ivbg()->frame(), QRectF(0, 0, 320, 60));

    // No model, and a model without counters: zeros everywhere.
    GXUserCenterModel model;
    const GXUserCenterModel* models[] = {nullptr, &model};
    for (const GXUserCenterModel* m : models) {
        cell.setUserModel(m);
        for (SocialInfoButton* tile : tiles) EXPECT_EQ(tile->labNumber()->text(), "0");
    }
    model.numberPosts = 12;
    model.numberActivities = 3;
    model.numberFavorites = 40;
    model.numberComments = 7;
    cell.setUserModel(&model);
    // The cell keeps its own copy: the shell replacing its model changes nothing here.
    model.numberPosts = 99;
    const QStringList numbers = {"12", "3", "40", "7"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tiles[i]->labNumber()->text(), numbers[i]);

    // Taps without a delegate go nowhere; with one each tile reports itself.
    for (SocialInfoButton* tile : tiles) tile->button()->sendActions(pf::Control::TouchUpInside);
    Taps taps;
    cell.setDelegate(&taps);
    for (SocialInfoButton* tile : tiles) tile->button()->sendActions(pf::Control::TouchUpInside);
    EXPECT_EQ(taps.seen, QStringList({"post", "activity", "collect", "comment"}));
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
