// The circle tab as a student walks it: my circles, a circle page of each role, a post, the
// categories to a circle the student has not joined, the member management to its last page.
#include "circlemodels/GXCircleCodes.h"
#include "circles/GXCircleDetailsView.h"
#include "circles/GXCircleDetailsViewController.h"
#include "circles/GXCircleMemberManageController.h"
#include "demo/UserCenterDemo.h"
#include "platform/Button.h"
#include "support/TourFixture.h"

#include <QSet>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

class CircleTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << driver().describe().toStdString();
        ASSERT_TRUE(driver().tap(QStringLiteral("我的圈子"))) << driver().describe().toStdString();
    }
    // The member management of 棋艺社, the circle the student owns, from its page's menu, its members
    // shown: until their first page answers, the progress indicator covers the list (the driver
    // can neither scroll it nor tap a row), however long the screen has been on top.
    void openManagement() {
        ASSERT_TRUE(driver().tap(QStringLiteral("棋艺社"), true)) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().screenClass() == "GXCircleDetailsViewController";
        })) << driver().describe().toStdString();
        auto* page = qobject_cast<GXCircleDetailsViewController*>(driver().screen());
        ASSERT_TRUE(page && page->viewDetails());
        pf::Button* more = page->viewDetails()->btnMore();
        ASSERT_TRUE(driver().waitFor([&] { return driver().isVisible(more); }))
            << driver().describe().toStdString();
        driver().tap(more);
        ASSERT_TRUE(driver().tap(QStringLiteral("成员管理"))) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().screenClass() == "GXCircleMemberManageController";
        })) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return !driver().findAll("CellForCircleMemberList").isEmpty(); }))
            << driver().describe().toStdString();
    }
};

TEST_F(CircleTour, MyCirclesListTheStudentsOwnAndEachOpensItsPage) {
    // The student's own circles of the circle pages first, then the tab's circles they manage or
    // joined.
    for (const char* name : {"棋艺社", "摄影协会", "篮球社0", "吉他社1"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(driver().waitForText(QString::fromUtf8(name), true)) << driver().describe().toStdString();
        ASSERT_TRUE(driver().tap(QString::fromUtf8(name), true));
        EXPECT_TRUE(driver().waitFor([&] {
            return driver().screenClass() == "GXCircleDetailsViewController";
        })) << driver().describe().toStdString();
        EXPECT_TRUE(driver().waitForText(QString::fromUtf8(name), true)) << driver().describe().toStdString();
        ASSERT_TRUE(driver().back()) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleRoot2Controller"; }))
            << driver().describe().toStdString();
    }
}

TEST_F(CircleTour, ACirclePageThenAPost) {
    ASSERT_TRUE(driver().tap(QStringLiteral("棋艺社"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXCircleDetailsViewController"; }))
        << driver().describe().toStdString();
    // The page's posts are the demo's: the newest first.
    // A post's row, tapped on its time (the name opens its writer's page).
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("今天"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("今天"), true)) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == "DynamicDetailController"; }))
        << driver().describe().toStdString();
    // The post the row named, with its writer: every post a circle page lists has its detail.
    // Its writer is a circle member, named as every demo module names them.
    EXPECT_TRUE(driver().waitFor([&] {
        for (int member = 0; member < 45; ++member)
            if (driver().find(peers::circleMemberName(member))) return true;
        return false;
    })) << driver().describe().toStdString();
    EXPECT_FALSE(driver().find(QStringLiteral("帖子不存在"), true)) << driver().describe().toStdString();
}

TEST_F(CircleTour, FindMoreCirclesThenAVisitorsCirclePage) {
    ASSERT_TRUE(driver().tap(QStringLiteral("发现更多圈子"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() != "GXCircleRoot2Controller"; }))
        << driver().describe().toStdString();
    EXPECT_EQ(driver().screenClass(), "GXCircleFind3Controller");
    // A category's circles, then one the student has not joined.
    ASSERT_TRUE(driver().tap(QStringLiteral("兴趣"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().scrollTo(QStringLiteral("美食社8"), true)) << driver().describe().toStdString();
    const QString list = driver().screenClass();
    ASSERT_TRUE(driver().tap(QStringLiteral("美食社8"), true));
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() != list; }))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("美食社8"), true)) << driver().describe().toStdString();
}

// The member management of the circle the student owns: a member's row opens its row of actions
// (the looks at the tour's end read their titles against the row's light grey).
TEST_F(CircleTour, TheOwnersMemberManagementThenAMembersActions) {
    openManagement();
    if (HasFatalFailure()) return;
    QString member;
    ASSERT_TRUE(driver().waitFor([&] {
        for (int m = 1; m < 45 && member.isEmpty(); ++m)
            if (driver().find(peers::circleMemberName(m))) member = peers::circleMemberName(m);
        return !member.isEmpty();
    })) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(member)) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitFor([&] {
        return driver().find(QStringLiteral("禁言")) || driver().find(QStringLiteral("拉黑"));
    })) << driver().describe().toStdString();
}

// Scrolled to its end, the member management shows each of 棋艺社's 46 members once: the peers'
// three pages, the owner's row (on the second) on top.
TEST_F(CircleTour, TheMemberManagementScrollsThroughEveryPage) {
    openManagement();
    if (HasFatalFailure()) return;
    auto* manage = qobject_cast<GXCircleMemberManageController*>(driver().screen());
    ASSERT_TRUE(manage);
    ASSERT_TRUE(driver().waitFor([&] { return !manage->list()->rows().isEmpty(); }))
        << driver().describe().toStdString();
    // A text no row holds: the driver scrolls to the end and asks for more until nothing comes.
    driver().scrollTo(QStringLiteral("no such member"));
    const auto& rows = manage->list()->rows();
    QSet<QString> codes;
    for (const auto& member : rows) codes.insert(member->mdlCode);
    EXPECT_EQ(rows.size(), 46);
    EXPECT_EQ(codes.size(), 46) << "each member once";
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first()->role(), int(GXCircleMemberRole::Owner));
    EXPECT_FALSE(manage->list()->hasMore());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
