// The takeaway cart as a student reaches it: the home tab's takeaway shortcut, the floating cart
// button, and the cart with the demo's goods of three shops.
#include "support/TourFixture.h"

#include "platform/Button.h"
#include "platform/Render.h"
#include "platform/View.h"
#include "platform/ViewController.h"
#include "takeaway/order/CartListCell.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

namespace {

const QString kTakeawayShortcut = QStringLiteral("校园外卖");
// A hot shop of the takeaway home's demo data.
const QString kHotShop = QStringLiteral("一点点奶茶（南湖店）");

}  // namespace

class TakeawayCartTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << driver().describe().toStdString();
    }
};

TEST_F(TakeawayCartTour, TheCartButtonOpensTheCartWithItsShopsAndTotal) {
    ASSERT_TRUE(driver().tap(kTakeawayShortcut)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("人气店铺"))) << driver().describe().toStdString();
    pf::View* cartButton = nullptr;
    const auto cartButtonShown = [&] { return (cartButton = driver().findClass("KQDragView")) != nullptr; };
    // The floating button is there on the home's first appearance.
    ASSERT_TRUE(driver().waitFor(cartButtonShown)) << driver().describe().toStdString();
    driver().tap(cartButton);
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "CartController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("购物车"))) << driver().describe().toStdString();
    // The demo cart: three shops, every goods ticked on arrival.
    for (const char* shop : {"南湖麻辣香锅", "一点点奶茶（南湖店）", "校园鲜果铺"})
        EXPECT_TRUE(driver().scrollTo(QString::fromUtf8(shop))) << shop << "\n"
                                                                << driver().describe().toStdString();
    EXPECT_TRUE(driver().scrollTo(QStringLiteral("已下架"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("总价 : ¥139.00"), true)) << driver().describe().toStdString();
    // The quantity buttons hang below their column: the top row's minus button is drawn whole.
    driver().scrollToTop();
    const QList<pf::View*> rows = driver().findAll("CartListCell");
    ASSERT_FALSE(rows.isEmpty()) << driver().describe().toStdString();
    pf::Button* minus = static_cast<CartListCell*>(rows.first())->minusButton();
    ASSERT_TRUE(driver().isVisible(minus));
    EXPECT_EQ(testing_support::pixelsCutFromView(minus), 0) << "the minus button is cut";
    // The cart is drawn, never blank.
    EXPECT_FALSE(pf::Render::isBlank(pf::Render::toImage(driver().screen()->view(), 1)));
    if (!qEnvironmentVariableIsEmpty("CAMPUS_SHOTS_DIR"))
        pf::Render::toPng(driver().screen()->view(), qEnvironmentVariable("CAMPUS_SHOTS_DIR") + "/cart.png");
    ASSERT_TRUE(driver().back());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
