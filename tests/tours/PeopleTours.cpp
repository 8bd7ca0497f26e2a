// The user centre as a student walks it: their own home, their fans, another user's page.
#include "support/TourFixture.h"

using testing_support::TourTest;

TEST_F(TourTest, MeThenFansThenAnotherUsersPage) {
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserCenterRootViewController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("粉丝"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] {
        return driver().screenClass() == "GXUserCenterPersonsViewController";
    })) << driver().describe().toStdString();
    const QString before = driver().screenClass();
    pf::View* row = nullptr;
    ASSERT_TRUE(driver().waitFor([&] {
        return (row = driver().findClass("CellForUserCenterPersons")) != nullptr;
    })) << driver().describe().toStdString();
    driver().tap(row);
    EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserDetailsViewController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    EXPECT_EQ(driver().screenClass(), before);
}
