// The takeaway's order road as a student walks it: from the home tab into the takeaway, a
// recommended goods item bought at once (cash on delivery, the person and address used last
// time, an arrival time), the purchase completion, the order lists and an order's detail.
#include "support/TourFixture.h"

#include "platform/View.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

namespace {

// A recommended goods item of the demo's takeaway home, from a shop the student bought from.
const QString kRecommended = QStringLiteral("招牌麻辣香锅");

}  // namespace

class TakeawayOrderTour : public TourTest {
protected:
    bool reached(const char* screen) {
        return driver().waitFor([&] { return driver().screenClass() == QLatin1String(screen); });
    }
};

TEST_F(TakeawayOrderTour, BuyNowThenTheCompletionThenTheOrdersThenAnOrder) {
    ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    // The home tab's way into the takeaway.
    ASSERT_TRUE(driver().tap(QStringLiteral("校园外卖"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(kRecommended, true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(kRecommended, true));
    ASSERT_TRUE(reached("GoodsDetaillController")) << driver().describe().toStdString();
    if (!driver().waitForText(QStringLiteral("立即购买")))
        GTEST_SKIP() << "the goods page offers no buy-now yet";
    ASSERT_TRUE(driver().tap(QStringLiteral("立即购买")));
    ASSERT_TRUE(reached("CartPrepareController")) << driver().describe().toStdString();

    // Bought at once: the confirmation starts with the person and address used last time.
    ASSERT_TRUE(driver().tap(QStringLiteral("确定购买")));
    ASSERT_TRUE(reached("CartComfirmController")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("货到付款"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("配送时间")));
    // The arrival-time sheet, where the folder has it: its first day and time.
    if (driver().waitForText(QStringLiteral("选择配送时间"), false, 2000)) {
        ASSERT_TRUE(driver().tap(QStringLiteral("确认")));
    }
    ASSERT_TRUE(driver().tap(QStringLiteral("确定"))) << driver().describe().toStdString();
    ASSERT_TRUE(reached("CartCompleteController")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("订单号 : "), true)) << driver().describe().toStdString();

    // The order lists, then the order on top of the open list.
    ASSERT_TRUE(driver().tap(QStringLiteral("查看订单")));
    ASSERT_TRUE(reached("OrderManageController")) << driver().describe().toStdString();
    pf::View* row = nullptr;
    ASSERT_TRUE(driver().waitFor([&] { return (row = driver().findClass("OrderManageCell")) != nullptr; }))
        << driver().describe().toStdString();
    driver().tap(row);
    ASSERT_TRUE(reached("OrderDetailController")) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("订单号 : "), true)) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("取消订单"))) << driver().describe().toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
