// The takeaway cart is the student's own: 小红's holds none of 小明's goods, and what she puts in it
// is hers after a relaunch of the application and of the peers, never his. What he orders of a
// goods item leaves what her limit allows her as it was, and adds to the pieces sold she sees.
#include "TakeawayPlatform.h"

#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/View.h"
#include "support/TourFixture.h"
#include "takeaway/goods/GoodsDetailInfoCell.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

namespace {
namespace CAMPUS_TEST_FILE {

using takeaway_platform::Platform;
using takeaway_platform::platformSession;
using takeaway_platform::Takeaway;
using testing_support::tourPeers;

// The goods she takes from the takeaway home's 今日推荐: 小明's demo cart has one of them.
constexpr int64_t kSpicyPot = 3001;
const QString kSpicyPotName = QStringLiteral("招牌麻辣香锅（单人份）");

class TakeawayOwnCartTour : public testing_support::TourTest {
protected:
    QString student() const override { return QStringLiteral("student2"); }
    std::string describe() { return driver().describe().toStdString(); }

    void openTakeawayHome() {
        while (driver().back()) driver().settle();
        ASSERT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << describe();
        ASSERT_TRUE(driver().tap(QStringLiteral("校园外卖"))) << describe();
        ASSERT_TRUE(driver().waitForText(QStringLiteral("今日推荐"))) << describe();
    }
    // The cart from the takeaway home's floating cart button: the names of its goods rows.
    QStringList openCart() {
        openTakeawayHome();
        if (HasFatalFailure()) return {};
        pf::View* button = nullptr;
        EXPECT_TRUE(driver().waitFor([&] { return (button = driver().findClass("KQDragView")) != nullptr; }))
            << describe();
        if (!button) return {};
        driver().tap(button);
        EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == "CartController"; }))
            << describe();
        driver().settle(1500);
        QStringList names;
        for (const char* name :
             {"招牌麻辣香锅（单人份）", "酸梅汤", "珍珠奶茶", "精选果切拼盘", "进口车厘子"})
            if (driver().scrollTo(QString::fromUtf8(name))) names << QString::fromUtf8(name);
        return names;
    }
    // The spicy pot's page from 今日推荐: what her limit leaves her ("剩余") and the pieces sold
    // ("售出"), as the page shows them once it has the goods.
    QStringList spicyPotFigures() {
        openTakeawayHome();
        if (HasFatalFailure()) return {};
        EXPECT_TRUE(driver().tap(kSpicyPotName)) << describe();
        GoodsDetailInfoCell* info = nullptr;
        EXPECT_TRUE(driver().waitFor([&] {
            info = driver().find<GoodsDetailInfoCell>();
            return info && !info->soldValueLabel()->text().isEmpty();
        })) << describe();
        if (!info) return {};
        return {info->leftNumValueLabel()->text(), info->soldValueLabel()->text()};
    }
    // The goods rows of a student's cart as the platform tells them: product id -> pieces.
    static QMap<QString, int> cartOf(const char* student) {
        const Platform platform{tourPeers()->thrift, platformSession(tourPeers()->thrift, student)};
        QMap<QString, int> pieces;
        for (const QJsonValue& line :
             Takeaway::cart()(platform).value("data").toObject().value("lines").toArray())
            pieces.insert(line.toObject().value("productId").toString(),
                          line.toObject().value("quantity").toString().toInt());
        return pieces;
    }
};

// Failed before: her cart was 小明's (three shops, five goods), and the spicy pot she added went
// into his; after a relaunch of the peers it was gone.
TEST_F(TakeawayOwnCartTour, TheCartHoldsOnlyWhatTheStudentPutInIt) {
    const QMap<QString, int> his = cartOf("10001");
    EXPECT_EQ(his.value(QString::number(kSpicyPot)), 1) << "小明's demo cart";
    EXPECT_EQ(cartOf("10002"), (QMap<QString, int>{})) << "her cart before she adds anything";

    // The spicy pot from 今日推荐's goods page, into the cart.
    openTakeawayHome();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().tap(kSpicyPotName)) << describe();
    GoodsDetailInfoCell* info = nullptr;
    ASSERT_TRUE(driver().waitFor([&] { return (info = driver().find<GoodsDetailInfoCell>()) != nullptr; }))
        << describe();
    driver().tap(info->cartButton());
    ASSERT_TRUE(driver().waitFor([&] {
        return driver().toasts().contains(QStringLiteral("加入购物车成功"));
    })) << driver().toasts().join(' ').toStdString();

    const auto check = [&] {
        EXPECT_EQ(openCart(), QStringList{kSpicyPotName}) << describe();
        EXPECT_EQ(cartOf("10002"), (QMap<QString, int>{{QString::number(kSpicyPot), 1}}));
        EXPECT_EQ(cartOf("10001"), his) << "小明's cart";
    };
    {
        SCOPED_TRACE("at once");
        check();
    }
    if (HasFatalFailure()) return;
    relaunchWithPeers();
    if (HasFatalFailure()) return;
    SCOPED_TRACE("after a relaunch of the application and the peers");
    check();
}

// Failed before: his order took a piece from what her limit left her (剩余 50 份 became 49 份), and
// the pieces sold stayed as they were.
TEST_F(TakeawayOwnCartTour, AnotherStudentsOrderLeavesHerLimitAndAddsToThePiecesSold) {
    const QStringList before = spicyPotFigures();
    ASSERT_EQ(before.size(), 2) << describe();
    EXPECT_EQ(before.front(), QStringLiteral("50 份"));
    const Platform his{tourPeers()->thrift, platformSession(tourPeers()->thrift, "10001")};
    ASSERT_EQ(Takeaway().submit(2001, kSpicyPot, "小明")(his).value("state").toInt(), 1);
    const QStringList after{before.front(),
                            QStringLiteral("%1 份").arg(before.back().section(' ', 0, 0).toLongLong() + 1)};
    {
        SCOPED_TRACE("at once");
        EXPECT_EQ(spicyPotFigures(), after);
    }
    if (HasFatalFailure()) return;
    relaunchWithPeers();
    if (HasFatalFailure()) return;
    SCOPED_TRACE("after a relaunch of the application and the peers");
    EXPECT_EQ(spicyPotFigures(), after);
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
