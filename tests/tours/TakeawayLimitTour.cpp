// A goods item's limit as a student meets it buying at once: the goods page tells what the limit
// leaves them (less what their orders hold); more pieces than it leaves them by the time they
// confirm are refused with the message the client shows for too many pieces and nothing is
// ordered, and what is left goes on to the confirmation.
#include "TakeawayPlatform.h"

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/View.h"
#include "support/TourFixture.h"
#include "takeaway/goods/GoodsDetailInfoCell.h"
#include "takeaway/order/CartPrepareController.h"
#include "takeaway/order/ZuzOraInfoView.h"

#include <QJsonObject>

namespace {
namespace CAMPUS_TEST_FILE {

using takeaway_platform::Platform;
using takeaway_platform::platformSession;
using takeaway_platform::Takeaway;
using testing_support::tourPeers;

// 小明's milk tea: a limit of nine a student, five of them held by his open orders.
constexpr int64_t kMilkTea = 3004;
const QString kMilkTeaName = QStringLiteral("珍珠奶茶");

class TakeawayLimitTour : public testing_support::TourTest {
protected:
    std::string describe() { return driver().describe().toStdString(); }
    bool reached(const char* screen) {
        return driver().waitFor([&] { return driver().screenClass() == QLatin1String(screen); });
    }
    // His open orders and what he ordered of the milk tea, as the platform tells him.
    static QJsonObject his() {
        const Platform platform{tourPeers()->thrift, platformSession(tourPeers()->thrift, "10001")};
        const QJsonObject goods = Takeaway::goods(kMilkTea)(platform).value("data").toObject();
        const QJsonObject orders = Takeaway::orders(Takeaway::openTab())(platform).value("data").toObject();
        return {{"orderCount", goods.value("orderCount")},
                {"left", goods.value("left")},
                {"soldCount", goods.value("soldCount")},
                {"openOrders", orders.value("total")}};
    }
};

// The buy-now screen lets him choose no more than the goods page said was left; an order of one
// more milk tea from his other phone meanwhile leaves him one fewer, and the preparation refuses.
// Failed before: the pieces went on to the confirmation, beyond his limit, as the peer took any
// number.
TEST_F(TakeawayLimitTour, PiecesBeyondWhatTheLimitLeavesNowAreRefusedAndWhatIsLeftGoesOn) {
    ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("校园外卖"))) << describe();
    // The milk tea from its shop's page, first among the home's hot shops.
    ASSERT_TRUE(driver().waitForText(QStringLiteral("人气店铺"))) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("一点点奶茶（南湖店）"))) << describe();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("-招牌推荐- 更多 >>"))) << describe();
    ASSERT_TRUE(driver().tap(kMilkTeaName)) << describe();
    GoodsDetailInfoCell* info = nullptr;
    ASSERT_TRUE(driver().waitFor([&] {
        info = driver().find<GoodsDetailInfoCell>();
        return info && !info->leftNumValueLabel()->text().isEmpty();
    })) << describe();
    const int left = his().value("left").toInt();
    ASSERT_GT(left, 1) << "his limit of the milk tea is used up already";
    EXPECT_EQ(info->leftNumValueLabel()->text(), QStringLiteral("%1 杯").arg(left));

    ASSERT_TRUE(driver().tap(QStringLiteral("立即购买"))) << describe();
    ASSERT_TRUE(reached("CartPrepareController")) << describe();
    auto* buy = qobject_cast<CartPrepareController*>(driver().screen());
    ASSERT_TRUE(buy);
    while (buy->num() < left) {
        const int was = buy->num();
        driver().tap(buy->plusButton());
        ASSERT_GT(buy->num(), was) << "the plus button stopped at " << was;
    }
    EXPECT_FALSE(buy->plusButton()->isEnabled()) << "no more than the page said was left";

    // His other phone orders one milk tea meanwhile.
    const Platform otherPhone{tourPeers()->thrift, platformSession(tourPeers()->thrift, "10001")};
    Takeaway takeaway;
    ASSERT_EQ(takeaway.submitLines(2002, {{kMilkTea, 1}}, "小明")(otherPhone).value("state").toInt(), 1);
    const QJsonObject before = his();
    EXPECT_EQ(before.value("left").toInt(), left - 1);

    ASSERT_TRUE(driver().tap(QStringLiteral("确定购买"))) << describe();
    ZuzOraInfoView* sheet = nullptr;
    EXPECT_TRUE(driver().waitFor([&] { return (sheet = driver().find<ZuzOraInfoView>()) != nullptr; }))
        << describe();
    if (sheet) {
        EXPECT_EQ(sheet->info(),
                  QStringLiteral("1 : 您购买的【珍珠奶茶】已超出库存数量，请修改后重新购买。\n"));
    }
    EXPECT_EQ(driver().screenClass(), QStringLiteral("CartPrepareController"));
    EXPECT_EQ(his(), before) << "nothing is ordered";
    if (sheet) {
        driver().tap(sheet->okButton());
        EXPECT_TRUE(driver().waitFor([&] { return driver().find<ZuzOraInfoView>() == nullptr; }))
            << describe();

        // What is left now goes on to the confirmation.
        driver().tap(buy->minusButton());
        EXPECT_EQ(buy->num(), left - 1);
        ASSERT_TRUE(driver().tap(QStringLiteral("确定购买"))) << describe();
        EXPECT_TRUE(reached("CartComfirmController")) << describe();
        EXPECT_EQ(his(), before);
    }
    // His other phone takes its order back: the tours after this one find his milk tea as it was.
    EXPECT_EQ(takeaway.cancelOrder()(otherPhone).value("state").toInt(), 1);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
