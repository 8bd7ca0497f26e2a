// The messages tab's roads besides a plain text: the schoolmate who answers at once (a text and a
// picture), the system cards and where they lead, a partner's refusal while their chat is open, a
// chat-friend sync that fails, and the friends' feed row.
#include "support/TourFixture.h"

#include "app/GXTabBar.h"
#include "chat/ChatingViewController.h"
#include "chat/GXChatInputBar.h"
#include "demo/ChatDemo.h"
#include "demo/DemoAccounts.h"
#include "kit/GXTabBarItem.h"
#include "platform/Button.h"
#include "platform/ImagePicker.h"

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

namespace {

const QString kPartner = QString::fromUtf8(peers::demo::kChatPartner.nickname);

}  // namespace

class ChatRoadsTour : public TourTest {
protected:
    void SetUp() override {
        TourTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "FriendViewController"; }))
            << driver().describe().toStdString();
    }
    ChatingViewController* chat() { return qobject_cast<ChatingViewController*>(driver().screen()); }
    // A conversation the chat server delivers (the system's) appears once the chat has logged in,
    // which takes its own seconds on a busy machine.
    bool openChat(const QString& name) {
        return driver().waitForText(name, false, 20000) && driver().tap(name) &&
               driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; });
    }
};

TEST_F(ChatRoadsTour, TheSchoolmateAnswersATextAndAPicture) {
    ASSERT_TRUE(openChat(kPartner)) << driver().describe().toStdString();
    // The pushed chat shows its title once it is on screen (a busy machine draws it a turn later).
    EXPECT_TRUE(driver().waitForText(kPartner)) << "the chat's title: " << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("请在此输入内容"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(QStringLiteral("明天一起去拍银杏吗？")));
    ASSERT_TRUE(driver().tap(QStringLiteral("发送"))) << driver().describe().toStdString();
    // The answer comes over the chat server from the schoolmate.
    EXPECT_TRUE(driver().waitForText(QStringLiteral("收到：“明天一起去拍银杏吗？”，我晚点回你～")))
        << driver().describe().toStdString();

    // A picture from the library: uploaded to the file server, sent, answered.
    const int picturesBefore = driver().findAll("ImageCell").size();
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(QColor(0xf5, 0xa6, 0x23));
    pf::ImagePicker::shared().enqueuePickForTesting({picture, 0, QStringLiteral("ginkgo.jpg")});
    GXChatInputBar* bar = chat()->inputBar();
    driver().tap(bar->btnMedia());
    ASSERT_TRUE(driver().isVisible(bar->mediaBgView())) << driver().describe().toStdString();
    // The panel's third button: the picture library.
    driver().tap(bar->mediaBgView()->subviews().at(3));
    EXPECT_TRUE(driver().waitForText(QStringLiteral("照片收到了，拍得真好！"), false, 15000))
        << driver().describe().toStdString();
    EXPECT_GT(driver().findAll("ImageCell").size(), picturesBefore) << driver().describe().toStdString();
    EXPECT_FALSE(peersAnswer("POST", QStringLiteral("/file/sid/message/flagTemp/0/")).isEmpty());

    // The conversation's row ends with the schoolmate's last answer.
    ASSERT_TRUE(driver().back());
    EXPECT_TRUE(driver().waitForText(QStringLiteral("照片收到了，拍得真好！")))
        << driver().describe().toStdString();
}

// Each system card opens what it names, the takeaway's goods, shop and order among them.
TEST_F(ChatRoadsTour, EverySystemCardOpensWhatItNames) {
    ASSERT_TRUE(openChat(QStringLiteral("系统消息"))) << driver().describe().toStdString();
    struct Card {
        const char* text;
        const char* screen;
        const char* shows;  // a text the opened screen shows (empty: none checked)
    };
    const Card cards[] = {
        {"社团招新视频", "DynamicDetailController", "欢迎大家来看看"},
        {"校园十佳歌手", "GXActivityDetailsViewController", "校园十佳歌手"},
        {"毕业季", "GXCullingSubjectController", "评论("},
        {"秋日校园", "GXCullingAlbumController", "影集"},
        {"摄影协会", "GXCircleDetailsViewController", "摄影协会"},
        {"有人关注了你", "GXUserDetailsViewController", "小红"},
        {"迎新晚会直播", "GXDirectDetailController", "介绍"},
        {"推荐一个网页", "GXWebviewController", ""},
        {"成绩已公布，点击查询", "GXNewGradeController", "最新成绩"},
        // The takeaway's: a goods page, a shop and an order of the takeaway demo data.
        {"珍珠奶茶", "GoodsDetaillController", "经典奶茶加Q弹珍珠"},
        {"校园鲜果铺", "ShopDetailController", "校园鲜果铺"},
        {"订单 5403", "OrderDetailController", "精选果切拼盘"},
    };
    for (const Card& card : cards) {
        SCOPED_TRACE(card.text);
        driver().scrollToTop();
        ASSERT_TRUE(driver().scrollTo(QString::fromUtf8(card.text))) << driver().describe().toStdString();
        ASSERT_TRUE(driver().tap(QString::fromUtf8(card.text)));
        EXPECT_TRUE(driver().waitFor([&] { return driver().screenClass() == card.screen; }))
            << driver().describe().toStdString();
        if (*card.shows) {
            // Further down on a long page (the subject's comments follow its body and pictures).
            EXPECT_TRUE(driver().waitForText(QString::fromUtf8(card.shows), true, 4000) ||
                        driver().scrollTo(QString::fromUtf8(card.shows), true))
                << driver().describe().toStdString();
        }
        EXPECT_FALSE(driver().find(QStringLiteral("重新加载"), true)) << driver().describe().toStdString();
        ASSERT_TRUE(driver().back()) << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; }))
            << driver().describe().toStdString();
    }
}

// The chat server's refusal notice about the partner of the open chat shows there; one about
// someone else does not.
TEST_F(ChatRoadsTour, APartnersRefusalShowsInTheirOpenChat) {
    ASSERT_TRUE(openChat(QStringLiteral("小红"))) << driver().describe().toStdString();
    const auto refusal = [](const char* code, const char* text) {
        return QVariantMap{{"type", "16"}, {"codeUser", code}, {"message", QString::fromUtf8(text)}};
    };
    // The notice account may still be logging in to the chat server.
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return peers::demo::sendChatFrom("102", "10001", refusal("20005", "刘宇轩已拒收你的私信")); },
        20000));
    ASSERT_TRUE(peers::demo::sendChatFrom("102", "10001", refusal("10002", "小红已拒收你的私信")));
    EXPECT_TRUE(driver().waitFor([&] {
        return driver().toasts().contains(QStringLiteral("小红已拒收你的私信"));
    })) << driver().toasts().join(' ').toStdString();
    EXPECT_FALSE(driver().toasts().contains(QStringLiteral("刘宇轩已拒收你的私信")));
}

// The friends' feed row reads the teaser of the feed item the peers sent (the newest of someone
// else's in his 好友动态: 王子涵 joined 摄影协会); a sync of the chat friends that fails says so once
// and keeps the listed conversations.
TEST_F(ChatRoadsTour, TheFeedRowsTeaserAndAFailedSync) {
    EXPECT_TRUE(driver().waitForText(QStringLiteral("王子涵：加入了圈子")))
        << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(kPartner)) << driver().describe().toStdString();

    const QString failure = QStringLiteral("网络异常, 请稍后再试");
    expectFailure(QStringLiteral("/sid/imService/vid/chatFriends"), failure);
    peers::demo::setChatFriendsFault(peers::HttpTestServer::Reply::dropped());
    // Tapping the tab again syncs the chat friends.
    auto* tabs = driver().find<GXTabBar>();
    ASSERT_TRUE(tabs) << driver().describe().toStdString();
    driver().tap(tabs->itemChat()->button());
    EXPECT_TRUE(driver().waitFor([&] { return driver().toasts().contains(failure); }))
        << driver().toasts().join(' ').toStdString();
    peers::demo::setChatFriendsFault(std::nullopt);
    EXPECT_EQ(driver().toasts().count(failure), 1);
    // Once the toast has gone (it covers a row while it shows), the conversations are the ones
    // listed before.
    EXPECT_TRUE(driver().waitFor([&] { return !driver().find(failure); }))
        << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(kPartner)) << driver().describe().toStdString();
    EXPECT_TRUE(driver().find(QStringLiteral("小红"))) << driver().describe().toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
