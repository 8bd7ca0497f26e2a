// The texts of the goods rows and pages worked out offline, and the hot-word cloud on the test clock.
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Window.h"
#include "sharing/ShareHandler.h"
#include "support/TestSupport.h"
#include "takeaway/goods/GoodsText.h"
#include "takeaway/goods/ShopHotItemView.h"

#include <gtest/gtest.h>

namespace {
namespace CAMPUS_TEST_FILE {

// Checks the display texts of goods against fixed tables, then drives the hot-word cloud with time
// moved by hand. The text tests build plain values, call static functions and compare the strings,
// so they need no clock. The cloud tests run in a fixture that holds a manual clock and an
// application: the first word is placed as soon as the titles are set, and the others follow as
// the clock advances. The random generator therefore has to be seeded before the titles are set,
// or the first position would not be repeatable.
commerce::Goods::Limit limit(int type, int64_t t1) { return {type, t1}; }

// The sold count stays at 12 in every case, while the ordered count varies, because the remaining
// stock is worked out from the orders and not from the sales.
commerce::Goods goods(QList<commerce::Goods::Limit> limits, int64_t ordered) {
    commerce::Goods g;
    g.unit = QStringLiteral("份");
    g.soldCount = 12;
    g.orderCount = ordered;
    g.limits = limits;
    return g;
}

// The colour of each character of a styled text ('r' red, 'g' grey, '.' none given).
QString colours(const GoodsText::Styled& styled, const QColor& red) {
    QString out(styled.text.size(), QLatin1Char('.'));
    for (const auto& run : styled.runs)
        for (int i = run.start; i < run.start + run.length && i < out.size(); ++i)
            out[i] = run.color == red ? QLatin1Char('r') : QLatin1Char('g');
    return out;
}

TEST(GoodsText, StarsStockFeeAndSold) {
    const QColor red(0xf4, 0x4b, 0x2e);
    const QColor grey(0xa6, 0xa6, 0xa6);
    // Scores outside 0 to 5 are clamped: 7 still gives five red stars, and -2 gives five grey
    // ones.
    const struct {
        int score;
        const char* look;
    } stars[] = {{3, "rrrgg"}, {0, "ggggg"}, {7, "rrrrr"}, {-2, "ggggg"}, {5, "rrrrr"}};
    for (const auto& c : stars) {
        SCOPED_TRACE(c.score);
        const GoodsText::Styled line = GoodsText::stars(c.score, grey);
        EXPECT_EQ(line.text, "★★★★★");
        EXPECT_EQ(colours(line, red), QString::fromLatin1(c.look));
    }

    // The remaining stock is the limit of type 1 minus the orders, never below zero: 30 - 12 = 18,
    // while 10 - 12 shows as 0. With two limits of type 1 the last one wins, so 15 - 12 = 3, and
    // the limit of type 2 between them plays no part.
    const struct {
        const char* name;
        commerce::Goods goods;
        QString left;
    } stock[] = {
        {"limit below the orders", goods({limit(1, 10)}, 12), "0 份"},
        {"limit above the orders", goods({limit(1, 30)}, 12), "18 份"},
        {"the later of two limits counts", goods({limit(1, 30), limit(2, 5), limit(1, 15)}, 12), "3 份"},
        {"no stock limit", goods({limit(2, 30)}, 12), "不限"},
        {"no limits at all", goods({}, 0), "不限"},
    };
    for (const auto& c : stock) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GoodsText::remaining(c.goods), c.left);
        EXPECT_EQ(GoodsText::sold(c.goods), "12 份");
        EXPECT_EQ(GoodsText::fee(c.goods), "¥ 0.00");  // no delivery entries
    }
    commerce::Goods delivered = goods({}, 0);
    // Of the two entries the first one sets the fee, so its 2 is shown as 2.00 and the 5 is
    // ignored.
    delivered.deliveries = {{1, 2}, {2, 5}};
    EXPECT_EQ(GoodsText::fee(delivered), "¥ 2.00");
}

TEST(GoodsText, BuyableIntroductionSourcesAndCommentHeights) {
    const struct {
        bool hasShop;
        int shopStatus, goodsStatus;
        bool buyable;
    } states[] = {{true, 0, 1, true},  {true, 1, 1, false}, {true, 0, 0, false},
                  {true, 0, 2, false}, {true, 0, 4, false}, {false, 0, 1, false}};
    for (const auto& c : states) {
        // Packs the three inputs into one number for the failure message: a shop with status 0 and
        // goods with status 2 read as 102.
        SCOPED_TRACE(c.hasShop * 100 + c.shopStatus * 10 + c.goodsStatus);
        commerce::Goods g;
        g.hasShop = c.hasShop;
        g.shop.status = c.shopStatus;
        g.status = c.goodsStatus;
        EXPECT_EQ(GoodsText::buyable(g), c.buyable);
    }

    // The text is cut at 100 of its 150 characters before the link is added. An empty text still
    // gets the link.
    const QString long150(150, QLatin1Char('a'));
    EXPECT_EQ(GoodsText::introductionMarkup(long150),
              QString(100, QLatin1Char('a')) + " >> <a href=''><font color='#94825e'>查看更多</font></a>");
    EXPECT_EQ(GoodsText::introductionMarkup(""), " >> <a href=''><font color='#94825e'>查看更多</font></a>");

    // Platform types: 0 Renren, 1 and 2 WeChat, 3 Qzone, 4 QQ, 5 Sina Weibo.
    const QStringList sources{"03", "", "", "07", "07", "01", ""};
    // The position in the list is the platform type, so the seventh entry checks that the unknown
    // type 6 gives an empty code.
    for (int type = 0; type < sources.size(); ++type)
        EXPECT_EQ(ShareHandler::boundPlatformCode(type), sources[type]) << type;

    commerce::GoodsComment comment;
    EXPECT_EQ(GoodsText::commentHeight(comment), 70);  // 15 for an empty comment, and 55
    comment.customer.departmentName = QStringLiteral("文学院");
    // The department adds one line of 15 to the height: 70 + 15 = 85.
    EXPECT_EQ(GoodsText::commentHeight(comment), 85);
    comment.comment = QString(400, QLatin1Char('x'));
    EXPECT_GT(GoodsText::commentHeight(comment), 100);
}

namespace {

ShopHotItemView::Words words(std::initializer_list<const char*> list) {
    ShopHotItemView::Words out;
    for (const char* w : list) out.append(QString::fromUtf8(w));
    return out;
}

// The clock is declared before the application, so it is constructed first and destroyed last, and
// is there for the application's whole life.
class HotCloudTest : public ::testing::Test {
protected:
    testing_support::ManualClock clock;
    pf::Application app;
};

}  // namespace

TEST_F(HotCloudTest, WordsAppearOneByOneWithRepeatingColoursAndNoOverlap) {
    ShopHotItemView cloud(QRectF(0, 0, 320, 500));
    cloud.setRandomGenerator(QRandomGenerator(7));
    // The horizontal centre is half the width, but the vertical one is 150 and not the 250 that
    // half the height would give.
    EXPECT_EQ(cloud.viewCenter(), QPointF(160, 150));
    cloud.setTitleArray(words({"奶茶", "麻辣香锅", "水果", "煎饼", "超市", "薯片", "矿泉水"}));
    EXPECT_EQ(cloud.hotButtons().size(), 1);
    // Pins the interval between words at exactly 100 ms: nothing new after 99, the second word one
    // millisecond later.
    clock.advance(99);
    EXPECT_EQ(cloud.hotButtons().size(), 1);
    clock.advance(1);
    EXPECT_EQ(cloud.hotButtons().size(), 2);
    // Five words are left at 100 ms each, so 500 ms completes the seven.
    clock.advance(500);
    const QList<pf::Button*> buttons = cloud.hotButtons();
    ASSERT_EQ(buttons.size(), 7);
    for (int i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        // QColor::name() starts with '#', which mid(1) drops to match the entries of the colour
        // array. There are five colours in turn, so the sixth word has the first colour again.
        EXPECT_EQ(buttons[i]->backgroundColor().name().mid(1), ShopHotItemView::colorArray().at(i % 5));
        EXPECT_TRUE(QRectF(0, 0, 320, 500).contains(buttons[i]->frame()));
        // Comparing only with earlier buttons covers each pair once and never a button with
        // itself.
        for (int j = 0; j < i; ++j) EXPECT_FALSE(buttons[i]->frame().intersects(buttons[j]->frame()));
    }
    EXPECT_EQ(buttons[1]->title(), "麻辣香锅");

    // The same seed lays the cloud out the same way.
    ShopHotItemView again(QRectF(0, 0, 320, 500));
    again.setRandomGenerator(QRandomGenerator(7));
    again.setTitleArray(cloud.titleArray());
    clock.advance(1000);
    ASSERT_EQ(again.hotButtons().size(), 7);
    EXPECT_EQ(again.hotButtons()[3]->frame(), buttons[3]->frame());
}

TEST_F(HotCloudTest, AWordWithoutRoomEndsTheCloud) {
    // Room for one short word only: the long second word finds no place and ends the cloud.
    ShopHotItemView cloud(QRectF(0, 0, 320, 260));
    cloud.setRandomGenerator(QRandomGenerator(3));
    cloud.setTitleArray(words({"奶", "一个非常非常非常非常非常非常非常非常非常非常长的热门搜索词语", "果"}));
    clock.advance(1000);
    const QList<pf::Button*> shown = cloud.hotButtons();
    for (pf::Button* b : shown) EXPECT_NE(b->title(), "果");
    EXPECT_LE(shown.size(), 1);
    // The index stays on the word that found no place: with one word shown it is 1, the long word,
    // and it never moves on to the third.
    EXPECT_EQ(cloud.currentTitleIndex(), shown.size());
    // Called directly, the same word reports the lack of room as an empty rectangle.
    EXPECT_EQ(cloud.createHotButton("一个非常非常非常非常非常非常非常非常非常非常长的热门搜索词语", 0),
              QRectF());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
