// The takeaway's stars as a student sees them drawn: the milk tea shop's row in its category's shop
// list, the shop page's header and the milk tea's row on the shop's menu, each "★★★★★" with as many
// red as the comments they stand for tell. 小红's one-star comment on the milk tea takes them from
// five to three on 小明's phone, and they stay so after a relaunch of the application and the peers.
#include "TakeawayPlatform.h"

#include "support/TourFixture.h"

#include "kit/SideDrawerController.h"
#include "platform/Label.h"
#include "platform/ViewController.h"
#include "takeaway/shop/ShopCategoryCell.h"
#include "takeaway/shop/ShopDetailGoodsCell.h"
#include "takeaway/shop/ShopDetailNameCell.h"

#include <QColor>

namespace {
namespace CAMPUS_TEST_FILE {

using takeaway_platform::Platform;
using takeaway_platform::platformSession;
using testing_support::TourTest;

const QString kShop = QStringLiteral("一点点奶茶（南湖店）");
const QString kGoods = QStringLiteral("珍珠奶茶");
constexpr int64_t kGoodsId = 3004;

// How many of the five stars a label draws red (the stars' red, "f44b2e"); -1 without a label.
int redStars(const pf::Label* label) {
    if (!label || !label->text().startsWith(QStringLiteral("★★★★★"))) return -1;
    const QColor red(QStringLiteral("#f44b2e"));
    QList<bool> drawnRed(5, false);
    for (const pf::Label::Run& run : label->runs())
        if (run.color.isValid() && run.color.rgb() == red.rgb())
            for (int i = run.start; i < run.start + run.length && i < 5; ++i)
                if (i >= 0) drawnRed[i] = true;
    return int(drawnRed.count(true));
}

// The red stars of the shop's row, its page's header and the goods item's row on its page.
struct Drawn {
    int row = -1;
    int page = -1;
    int goodsRow = -1;
    bool operator==(const Drawn&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    return out << "{shop row " << d.row << ", shop page " << d.page << ", goods row " << d.goodsRow << "}";
}

class TakeawayStarsTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << describe();
    }
    std::string describe() { return driver().describe().toStdString(); }
    QString shownClass() {
        pf::ViewController* top = driver().screen();
        if (auto* drawer = qobject_cast<SideDrawerController*>(top); drawer && drawer->centerViewController())
            top = drawer->centerViewController();
        return top ? QString::fromLatin1(top->metaObject()->className()) : QString();
    }
    bool waitForScreen(const char* name) {
        return driver().waitFor([&] { return shownClass() == QLatin1String(name); });
    }

    // From the home tab: the takeaway, its drink shops, the shop's row and its page; back home after.
    Drawn drawnStars() {
        Drawn drawn;
        while (driver().back()) driver().settle();
        EXPECT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << describe();
        EXPECT_TRUE(driver().tap(QStringLiteral("校园外卖"))) << describe();
        EXPECT_TRUE(waitForScreen("GoodsRecommendController")) << describe();
        // The categories are the drawer's, drawn out leftwards over the bar.
        auto* home = qobject_cast<SideDrawerController*>(driver().screen());
        if (!home) return drawn;
        driver().swipe(QPointF(200, 44), QPointF(40, 44));
        EXPECT_TRUE(driver().waitFor([&] { return home->isRightDrawerOpen(); })) << describe();
        EXPECT_TRUE(driver().tap(QStringLiteral("奶茶饮品"))) << describe();
        EXPECT_TRUE(waitForScreen("ShopCategoryController")) << describe();
        EXPECT_TRUE(driver().waitForText(kShop)) << describe();
        for (pf::View* view : driver().findAll("ShopCategoryCell")) {
            auto* cell = qobject_cast<ShopCategoryCell*>(view);
            if (cell && cell->nameLabel()->text() == kShop) drawn.row = redStars(cell->commentLabel());
        }
        EXPECT_TRUE(driver().tap(kShop)) << describe();
        EXPECT_TRUE(waitForScreen("ShopDetailController")) << describe();
        EXPECT_TRUE(driver().waitForText(kGoods)) << describe();
        if (auto* header = driver().find<ShopDetailNameCell>()) drawn.page = redStars(header->commentLabel());
        for (pf::View* view : driver().findAll("ShopDetailGoodsCell")) {
            auto* cell = qobject_cast<ShopDetailGoodsCell*>(view);
            if (cell && cell->nameLabel()->text() == kGoods) drawn.goodsRow = redStars(cell->starView());
        }
        return drawn;
    }
};

// Failed before: every place drew the data set's stars (the shop four, the milk tea five) whatever
// its comments said, and 小红's one-star comment moved none of them.
TEST_F(TakeawayStarsTour, AOneStarCommentMovesTheStarsDrawnForTheOtherStudent) {
    // The milk tea's one comment gives five stars, to it and to its shop.
    EXPECT_EQ(drawnStars(), (Drawn{5, 5, 5}));
    ASSERT_FALSE(HasFatalFailure());

    // 小红 gives it one star from her phone: (5 + 1) / 2.
    peers::ThriftTestServer& thrift = testing_support::tourPeers()->thrift;
    const Platform hers{thrift, platformSession(thrift, "10002")};
    Product::TProductAssessing taken;
    ASSERT_EQ(hers.call<Product::OProductServiceClient>(
                  "oProductService", [](auto& c) { c.send_assessing(kGoodsId, 1, "小红：珍珠煮硬了", {}); },
                  [&](auto& c) { c.recv_assessing(taken); }),
              std::string());
    EXPECT_EQ(drawnStars(), (Drawn{3, 3, 3})) << "after 小红's comment";

    relaunchWithPeers();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << describe();
    EXPECT_EQ(drawnStars(), (Drawn{3, 3, 3})) << "after a relaunch of the application and the peers";
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
