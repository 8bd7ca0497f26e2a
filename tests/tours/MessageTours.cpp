// The messages tab as a student walks it: the private chat with the other demo student.
#include "support/TourFixture.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

TEST_F(TourTest, MessagesThenAPrivateChatThenSendAText) {
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "FriendViewController"; }))
        << driver().describe().toStdString();
    // The chat friends of the demo: the other student.
    ASSERT_TRUE(driver().tap(QStringLiteral("小红"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; }))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("请在此输入内容"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(QStringLiteral("周末一起去图书馆吗？"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("发送"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    EXPECT_EQ(driver().screenClass(), "FriendViewController");
    // The conversation's row now ends with the text sent.
    EXPECT_TRUE(driver().waitForText(QStringLiteral("周末一起去图书馆吗？")))
        << driver().describe().toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
