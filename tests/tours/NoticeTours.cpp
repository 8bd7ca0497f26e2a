// What one student does to the other is told on the other's phone: 小明 opens 小红's page from his
// fans and follows her again; on her phone the user centre's tab shows the new fan's dot, the visit's
// banner names him, and her 访客 lists him first.
#include "TourSteps.h"

#include "kit/GXPostNoticeView.h"
#include "kit/GXTabBarItem.h"
#include "people/GXUserDetailsViewController.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "session/GXUserCenterVisitorModel.h"
#include "usercenter/CellVisitors.h"
#include "userrows/CellUserHome.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>

namespace {
namespace CAMPUS_TEST_FILE {

class NoticeTours : public tour_steps::StepsTour {
protected:
    // 小红's page from his fans (she follows him), loaded.
    GXUserDetailsViewController* openHerPage() {
        if (!openTile(&CellUserHome::btnFan, "GXUserCenterPersonsViewController")) return nullptr;
        if (!driver().scrollTo(QStringLiteral("小红")) || !driver().tap(QStringLiteral("小红")) ||
            !waitForScreen("GXUserDetailsViewController"))
            return nullptr;
        auto* page = qobject_cast<GXUserDetailsViewController*>(driver().screen());
        // The loading indicator covers the page until her data arrives.
        if (!page || !driver().waitFor([&] { return page->headerCell() != nullptr; })) return nullptr;
        return page;
    }
    // The tab bar's item of this title.
    GXTabBarItem* tabItem(const QString& title) {
        for (pf::View* view : driver().findAll("GXTabBarItem"))
            if (auto* item = qobject_cast<GXTabBarItem*>(view); item && item->labTitle()->text() == title)
                return item;
        return nullptr;
    }
};

// He unfollows and follows her again from her page: on her phone, the user centre's tab shows the
// red dot of a new fan (the notice "2"; drawn, not only set) and 我的家 counts her fans as the peers
// do. Before, nothing was ever sent: the dot never showed.
TEST_F(NoticeTours, ANewFanShowsOnHerUserCentreTab) {
    GXUserDetailsViewController* page = openHerPage();
    ASSERT_TRUE(page) << describe();
    pf::Button* follow = page->headerCell()->btnFollowing();
    ASSERT_EQ(follow->title(), QStringLiteral("取消关注"));
    driver().tap(follow);
    ASSERT_TRUE(pressAlert(QStringLiteral("确认"))) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return follow->title() == QStringLiteral("关注"); })) << describe();
    driver().tap(follow);
    ASSERT_TRUE(driver().waitFor([&] { return follow->title() == QStringLiteral("取消关注"); }))
        << describe();

    relaunchAs(QStringLiteral("student2"));
    if (HasFatalFailure()) return;
    GXTabBarItem* me = nullptr;
    ASSERT_TRUE(driver().waitFor(
        [&] {
            me = tabItem(QStringLiteral("我"));
            return me && driver().isVisible(me->btnBadge());
        },
        15000))
        << "no new fan's dot on 我: " << describe();
    // The dot is drawn: its centre is red.
    const QImage drawn = me->grab().toImage();
    const QRectF dot = me->btnBadge()->frame();
    const QColor centre = drawn.pixelColor((dot.center() * drawn.devicePixelRatio()).toPoint());
    EXPECT_GT(centre.red(), 150) << centre.name().toStdString();
    EXPECT_LT(centre.green(), 120) << centre.name().toStdString();
    const int fans = homeCount(&CellUserHome::btnFan);
    const QJsonObject home =
        QJsonDocument::fromJson(peersAnswer("GET", QStringLiteral("/sid/userCenterService/vid/index")))
            .object()
            .value("json")
            .toObject()
            .value("data")
            .toObject();
    EXPECT_EQ(fans, home.value("fanCount").toInt());
}

// He opens her page: her phone shows the visit's banner naming him, and her 访客 counts one more,
// his head first. After the peers started again from their state file, her 访客 still does. Before,
// the seven visitors the demo gave her never changed.
TEST_F(NoticeTours, HerVisitorsShowHimOnceHeOpenedHerPage) {
    ASSERT_TRUE(openHerPage()) << describe();
    relaunchAs(QStringLiteral("student2"));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(driver().waitForText(QStringLiteral("小明访问了你的家"), true, 15000)) << describe();
    const auto shownVisitors = [&]() -> CellVisitors* {
        if (!openHome()) return nullptr;
        CellVisitors* cell = nullptr;
        driver().waitFor([&] {
            driver().scrollTo(QStringLiteral("位访客"), true);
            cell = driver().find<CellVisitors>();
            return cell && !cell->arrVisitors().isEmpty();
        });
        return cell;
    };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "now" : "after the peers started again");
        if (run == 1) {
            relaunchWithPeers();
            if (HasFatalFailure()) return;
        }
        CellVisitors* cell = shownVisitors();
        ASSERT_TRUE(cell) << describe();
        EXPECT_EQ(cell->arrVisitors().first()->mdlVisitorId, QStringLiteral("10001"));
        EXPECT_EQ(cell->labNumber()->text(), QStringLiteral("最近有8位访客"));
        ASSERT_FALSE(cell->arrViews().isEmpty());
        EXPECT_EQ(cell->arrViews().first()->object()->code(), QStringLiteral("10001"));
        EXPECT_FALSE(cell->arrViews().first()->url().isEmpty());
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
