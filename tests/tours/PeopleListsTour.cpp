// The people lists and the cart as the two students meet them on their phones, after a save:
// 小红's new nickname is what 小明's 找人 search finds her by, and her home town (南京市, his too)
// puts each of them in the other's 老乡, also after the peers and the application start again; a
// batch order from the cart ("购买成功") takes what it ordered out of the cart. Failed before: the
// search found her only as 小红, neither was in the other's 老乡, and the ordered goods stayed in
// the cart.
#include "CampusRecordReads.h"
#include "support/TourFixture.h"

#include "kit/GXSearchBar.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TextField.h"
#include "takeaway/order/CartListCell.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QSet>
#include <QUrlQuery>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::askTourPeers;
using testing_support::TourTest;

constexpr char kHong[] = "10002";
const QString kSaveUserInfo = QStringLiteral("/sid/userCenterService/vid/saveUserInfo");
const QString kHerName = QStringLiteral("红红同学");
// The goods of his cart he orders.
const QString kOrdered = QStringLiteral("珍珠奶茶");

class PeopleListsTour : public TourTest {
protected:
    std::string describe() { return driver().describe().toStdString(); }
    bool reached(const char* screen) {
        return driver().waitFor([&] { return driver().screenClass() == QLatin1String(screen); });
    }
    // 找人 from the home tab.
    void openFindPeople() {
        ASSERT_TRUE(driver().tap(QStringLiteral("找人"))) << describe();
        ASSERT_TRUE(reached("FriendSearch3Controller")) << describe();
    }
    // Back to the home tab from 找人 and what it opened.
    void leaveFindPeople() {
        for (int i = 0; i < 4; ++i) {
            const QString screen = driver().screenClass();
            if (screen != QLatin1String("FriendSearch3Controller") &&
                screen != QLatin1String("LaoxiangController"))
                return;
            driver().back();
        }
    }
    // 找人's search for a name: whether a row shows the name.
    bool searchFinds(const QString& key, const QString& name) {
        openFindPeople();
        if (HasFatalFailure()) return false;
        EXPECT_TRUE(driver().tap(QStringLiteral("请输入昵称搜索"))) << describe();
        EXPECT_TRUE(driver().type(key));
        auto* bar = driver().find<GXSearchBar>();
        EXPECT_TRUE(bar) << describe();
        if (!bar) return false;
        bar->txfield()->returnForTesting();
        const bool found = driver().waitForText(name);
        leaveFindPeople();
        return found;
    }
    // 找人's 老乡: whether it shows the name.
    bool townsmenShow(const QString& name) {
        openFindPeople();
        if (HasFatalFailure()) return false;
        EXPECT_TRUE(driver().tap(QStringLiteral("找老乡"))) << describe();
        EXPECT_TRUE(reached("LaoxiangController")) << describe();
        const bool found = driver().waitForText(name) || driver().scrollTo(name);
        leaveFindPeople();
        return found;
    }
};

// 小红 saves a new nickname and her home town (as from her phone); on his phone 小明 finds her by it
// in 找人 and sees her in 老乡; on hers she sees him in 老乡; and so again after the peers and the
// application started again.
TEST_F(PeopleListsTour, HerSavedNameAndHomeTownAreWhatHisSearchAndTheirTownsmenRead) {
    QNetworkAccessManager manager;
    const QByteArray saved = askTourPeers(manager, "POST", kSaveUserInfo, kHong,
                                          QUrlQuery{{"nameUser", kHerName}, {"districtCode", "320100"}});
    ASSERT_EQ(QJsonDocument::fromJson(saved).object().value("json").toObject().value("state").toInt(), 1);
    struct Restore {
        QNetworkAccessManager& manager;
        ~Restore() { askTourPeers(manager, "POST", kSaveUserInfo, kHong, QUrlQuery{{"nameUser", "小红"}}); }
    } restore{manager};
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after the peers and the application started again" : "after her save");
        if (restarted) relaunchWithPeers(QStringLiteral("student1"));
        EXPECT_TRUE(searchFinds(QStringLiteral("红红"), kHerName)) << describe();
        EXPECT_TRUE(townsmenShow(kHerName)) << describe();
        relaunchAs(QStringLiteral("student2"));
        EXPECT_TRUE(townsmenShow(QStringLiteral("小明"))) << describe();
        relaunchAs(QStringLiteral("student1"));
    }
}

// 小明's cart holds two milk teas and a mango green tea of one shop; he unticks the green tea and
// orders the rest from the cart's bar: "购买成功". The cart opened again holds the green tea alone,
// also after the peers and the application started again.
TEST_F(PeopleListsTour, ABatchOrderFromTheCartTakesWhatItOrderedOutOfTheCart) {
    {
        using campus_record_reads::Takeaway;
        const campus_record_reads::Platform his{
            testing_support::tourPeers()->thrift,
            campus_record_reads::platformSession(testing_support::tourPeers()->thrift, "10001")};
        ASSERT_EQ(Takeaway::clearItems()(his).value("state").toInt(), 1);
        ASSERT_EQ(Takeaway::addItem(3004, 2)(his).value("state").toInt(), 1);
        ASSERT_EQ(Takeaway::addItem(3006, 1)(his).value("state").toInt(), 1);
    }
    const auto openCart = [&] {
        EXPECT_TRUE(driver().waitForText(QStringLiteral("校园新闻"))) << describe();
        EXPECT_TRUE(driver().tap(QStringLiteral("校园外卖"))) << describe();
        EXPECT_TRUE(driver().waitForText(QStringLiteral("人气店铺"))) << describe();
        pf::View* cartButton = nullptr;
        EXPECT_TRUE(driver().waitFor([&] {
            return (cartButton = driver().findClass("KQDragView")) != nullptr;
        })) << describe();
        if (!cartButton) return false;
        driver().tap(cartButton);
        return reached("CartController") &&
               driver().waitFor([&] { return !driver().findAll("CartListCell").isEmpty(); });
    };
    // The goods the cart's rows name.
    const auto cartGoods = [&] {
        driver().settle(800);
        QMap<QString, CartListCell*> rows;
        for (pf::View* view : driver().findAll("CartListCell"))
            rows.insert(static_cast<CartListCell*>(view)->nameLabel()->text(),
                        static_cast<CartListCell*>(view));
        return rows;
    };
    const QString kept = QStringLiteral("芒果绿茶");
    ASSERT_TRUE(openCart()) << describe();
    const auto before = cartGoods();
    ASSERT_EQ(QSet<QString>(before.keyBegin(), before.keyEnd()), (QSet<QString>{kOrdered, kept}))
        << describe();
    driver().tap(before.value(kept)->selectedButton());
    auto* bar = driver().find<CartBottomView>();
    ASSERT_TRUE(bar) << describe();
    driver().tap(bar->purchaseButton());
    ASSERT_TRUE(reached("CartComfirmController")) << describe();
    // The shop's arrival time.
    ASSERT_TRUE(driver().tap(QStringLiteral("配送时间"))) << describe();
    if (driver().waitForText(QStringLiteral("选择配送时间"), false, 2000)) {
        ASSERT_TRUE(driver().tap(QStringLiteral("确认")));
    }
    auto* confirm = driver().find<CartBottomView>();
    ASSERT_TRUE(confirm) << describe();
    driver().tap(confirm->purchaseButton());
    ASSERT_TRUE(reached("CartCompleteController")) << describe();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("购买成功"))) << describe();
    // The cart opened again, on a new start of the application, then of the peers too.
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after the peers and the application started again" : "after the order");
        if (restarted)
            relaunchWithPeers();
        else
            relaunch();
        ASSERT_TRUE(openCart()) << describe();
        const auto after = cartGoods();
        EXPECT_EQ(QSet<QString>(after.keyBegin(), after.keyEnd()), QSet<QString>{kept}) << describe();
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
