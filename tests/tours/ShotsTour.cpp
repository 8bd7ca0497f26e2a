// Pictures of a few screens for people to look at, written into $CAMPUS_SHOTS_DIR (skipped without
// it): the chat list with partners without a photo, the curated subject with its body picture and a
// screen whose load failed, with its reload button; the grade list with its rows' half-point lines;
// the curated tiles, the loans and the cart; a circle member's row of actions.
#include "circles/GXCircleDetailsView.h"
#include "circles/GXCircleDetailsViewController.h"
#include "demo/UserCenterDemo.h"
#include "platform/Button.h"
#include "support/TourFixture.h"

#include "peers/HttpTestServer.h"
#include "platform/Render.h"
#include "platform/ViewController.h"
#include "router/GXScreenRegistry.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

class ShotsTour : public TourTest {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("CAMPUS_SHOTS_DIR"))
            GTEST_SKIP() << testing_support::kSkipAllowedOnCi << "no CAMPUS_SHOTS_DIR";
        TourTest::SetUp();
    }
    void shoot(const QString& name) {
        driver().settle(1500);
        EXPECT_TRUE(driver().saveScreenshot(qEnvironmentVariable("CAMPUS_SHOTS_DIR") + "/" + name));
    }
    void open(const QString& screen, const QVariantMap& values) {
        GXScreenRegistry::pushScreen(driver().screen()->navigationController(), screen, values);
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == screen; }))
            << driver().describe().toStdString();
    }
};

TEST_F(ShotsTour, ChatListSubjectAndReload) {
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("王子涵"))) << driver().describe().toStdString();
    shoot("chat-list.png");

    ASSERT_TRUE(driver().tap(QStringLiteral("广场"))) << driver().describe().toStdString();
    open("GXCullingSubjectController", {{"subjectid", "1"}});
    ASSERT_TRUE(driver().waitFor([&] { return http().requestCount("/fs/hometab/poster2.png") > 0; }));
    shoot("subject.png");
    ASSERT_TRUE(driver().back());

    // A subject whose details fail: the reload button covers the page.
    expectFailure("/sid/subjectService/vid/details", QStringLiteral("网络异常"));
    http().reply("POST", "/sid/subjectService/vid/details", peers::HttpTestServer::Reply::withStatus(500));
    open("GXCullingSubjectController", {{"subjectid", "2"}});
    ASSERT_TRUE(driver().waitForText(QStringLiteral("点击屏幕 重新加载")))
        << driver().describe().toStdString();
    shoot("reload.png");
}

TEST_F(ShotsTour, TheGradeList) {
    ASSERT_TRUE(driver().tap(QStringLiteral("成绩查询"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("2026-2027学年 第一学期")))
        << driver().describe().toStdString();
    shoot("grades.png");
}

// The curated tiles of the circle tab, the loans and the takeaway cart.
TEST_F(ShotsTour, CuratedTilesLoansAndCart) {
    ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleRoot2Controller"; }));
    shoot("hot.png");
    open("UCABookController", {});
    ASSERT_TRUE(driver().waitForText(QStringLiteral("深入理解计算机系统")))
        << driver().describe().toStdString();
    shoot("loans.png");
    ASSERT_TRUE(driver().back());
    open("CartController", {});
    ASSERT_TRUE(driver().waitForText(QStringLiteral("购物车"))) << driver().describe().toStdString();
    shoot("cart.png");
}

// The member management of the student's own circle with a member's row of actions open.
TEST_F(ShotsTour, TheMemberActions) {
    ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("我的圈子"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("棋艺社"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleDetailsViewController"; }));
    auto* page = qobject_cast<GXCircleDetailsViewController*>(driver().screen());
    ASSERT_TRUE(page && page->viewDetails());
    pf::Button* more = page->viewDetails()->btnMore();
    ASSERT_TRUE(driver().waitFor([&] { return driver().isVisible(more); }));
    driver().tap(more);
    ASSERT_TRUE(driver().tap(QStringLiteral("成员管理"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(peers::circleMemberName(1))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(peers::circleMemberName(1))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("禁言"))) << driver().describe().toStdString();
    shoot("members.png");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
