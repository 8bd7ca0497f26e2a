// Another user's page as a student reaches it from their fans: follow, greet, then a private chat;
// the chat waits in the messages tab afterwards. The fan is a schoolmate of the record without a chat
// account: the greeting cannot reach him, so it is refused and not said, and the chat server bounces
// the text written to him, so it shows failed (never sent) with the mark that offers a resend.
#include "support/TourFixture.h"

#include "chat/GXChatCell.h"
#include "peers/PeopleDetailPeer.h"
#include "people/GXUserDetailsViewController.h"
#include "platform/Button.h"
#include "userrows/CellUserHome.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

namespace {

// A fan of the demo student whom the student does not follow back, online and not yet greeted.
const QString kFan = QStringLiteral("赵子涵");
// What a greeting the chat server could hand to nobody answers.
const QString kNotCarried = QStringLiteral("打招呼失败，请稍后再试");

}  // namespace

class UserPageTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << driver().describe().toStdString();
        ASSERT_TRUE(driver().tap(QStringLiteral("粉丝"), true)) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] {
            return driver().screenClass() == "GXUserCenterPersonsViewController";
        })) << driver().describe().toStdString();
        ASSERT_TRUE(driver().scrollTo(kFan)) << driver().describe().toStdString();
        ASSERT_TRUE(driver().tap(kFan));
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "GXUserDetailsViewController"; }))
            << driver().describe().toStdString();
        // The page's loading indicator covers it until the person's data arrives: a tap before
        // then lands on the indicator.
        ASSERT_TRUE(driver().waitFor([&] { return page()->headerCell() != nullptr && driver().find(kFan); }))
            << driver().describe().toStdString();
    }
    GXUserDetailsViewController* page() {
        return qobject_cast<GXUserDetailsViewController*>(driver().screen());
    }
};

TEST_F(UserPageTour, FollowThenGreetThenChatAndTheMessagesTabHoldsTheChat) {
    // The page names the fan the list showed.
    EXPECT_TRUE(driver().find(kFan)) << driver().describe().toStdString();

    // Follow: the button turns into "取消关注" on the peers' word.
    pf::Button* follow = page()->headerCell()->btnFollowing();
    ASSERT_EQ(follow->title(), QStringLiteral("关注"));
    ASSERT_TRUE(driver().isVisible(follow)) << driver().describe().toStdString();
    driver().tap(follow);
    EXPECT_TRUE(driver().waitFor([&] { return follow->title() == QStringLiteral("取消关注"); }))
        << driver().describe().toStdString();

    // Greet: nobody can receive it, so the refusal's words show and the button stays.
    pf::Button* hello = page()->btnHello();
    ASSERT_TRUE(hello && driver().isVisible(hello)) << driver().describe().toStdString();
    expectFailure(QString::fromLatin1(peers::PeopleDetailPeer::kSayHello), kNotCarried);
    driver().tap(hello);
    EXPECT_TRUE(driver().waitFor([&] { return driver().toasts().contains(kNotCarried); }))
        << driver().toasts().join(' ').toStdString();
    EXPECT_TRUE(driver().isVisible(hello)) << driver().describe().toStdString();

    // Chat: the private chat with the fan, without a greeting; a text sent.
    driver().tap(page()->headerCell()->btnChat());
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; }))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(kFan)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("请在此输入内容"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(QStringLiteral("你也喜欢摄影吗？")));
    ASSERT_TRUE(driver().tap(QStringLiteral("发送"))) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("你也喜欢摄影吗？")))
        << driver().describe().toStdString();
    // Nobody will ever have it: drawn failed, the message in state 3. Shown sent before.
    const auto line = [&]() -> GXChatCell* {
        for (pf::View* view : driver().findAll("GXChatCell"))
            if (auto* cell = qobject_cast<GXChatCell*>(view);
                cell && cell->msg().m_msgContent == QStringLiteral("你也喜欢摄影吗？") &&
                driver().isVisible(cell))
                return cell;
        return nullptr;
    };
    EXPECT_TRUE(driver().waitFor([&] { return line() && line()->cellStatus() == GXChatCell::Failed; }))
        << (line() ? "cell status " + std::to_string(line()->cellStatus()) : std::string("no cell")) << "; "
        << driver().describe().toStdString();
    if (GXChatCell* cell = line()) EXPECT_EQ(cell->msg().m_needUpload, ChatMsg::kSendFailed);
    EXPECT_FALSE(driver().find(QStringLiteral("你好，认识一下吧！"), true))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().back());
    EXPECT_EQ(driver().screenClass(), "GXUserDetailsViewController");

    // The messages tab lists the fan's conversation with the text last sent.
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().back());
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "FriendViewController"; }))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(kFan)) << driver().describe().toStdString();
    EXPECT_TRUE(driver().waitForText(QStringLiteral("你也喜欢摄影吗？"), true))
        << driver().describe().toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
