// What a circle's owner does to a member stays: a muted member is in the muted list when the
// management is opened again.
#include "support/TourFixture.h"

#include "circles/GXCircleDetailsView.h"
#include "circles/GXCircleDetailsViewController.h"
#include "demo/UserCenterDemo.h"
#include "platform/Button.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

class ModerationTour : public TourTest {
protected:
    // The student's own circle's member management, from its page's menu.
    void openManagement() {
        auto* page = qobject_cast<GXCircleDetailsViewController*>(driver().screen());
        ASSERT_TRUE(page && page->viewDetails()) << driver().describe().toStdString();
        driver().tap(page->viewDetails()->btnMore());
        ASSERT_TRUE(driver().tap(QStringLiteral("成员管理"))) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().screenClass() == "GXCircleMemberManageController";
        })) << driver().describe().toStdString();
    }
};

// The owner mutes a member from the members' tab; back on the circle's page and in the management
// again, the member is in 禁言名单.
TEST_F(ModerationTour, AMutedMemberIsInTheMutedList) {
    ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("我的圈子"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("棋艺社"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleDetailsViewController"; }))
        << driver().describe().toStdString();
    openManagement();
    if (HasFatalFailure()) return;
    const QString member = peers::circleMemberName(1);
    ASSERT_TRUE(driver().waitForText(member)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(member));
    ASSERT_TRUE(driver().tap(QStringLiteral("禁言"))) << driver().describe().toStdString();
    // The confirmation's own button.
    driver().settle();
    ASSERT_TRUE(driver().tap(QStringLiteral("禁言"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().toasts().contains(QStringLiteral("禁言成功")); }))
        << driver().toasts().join(' ').toStdString();

    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleDetailsViewController"; }))
        << driver().describe().toStdString();
    openManagement();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver().tap(QStringLiteral("禁言名单"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(member)) << driver().describe().toStdString();
    // The demo's member muted before stays there too.
    EXPECT_TRUE(driver().scrollTo(peers::circleMemberName(5))) << driver().describe().toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
