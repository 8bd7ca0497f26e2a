// The lists a student walks show the rows the peers answered, in their order: my circles, the fans,
// the friends' feed and the conversations.
#include "support/TourFixture.h"

#include "peers/UserCenterPeer.h"

using testing_support::TourTest;

class ListRowsTour : public TourTest {
protected:
    // The first rows the peers answered for this path (by key, under listKey), as many as the
    // screen shows at once, are the screen's, in the same order.
    void expectFirstRowsAnswered(const QString& path, const QString& key, const QString& listKey, int count) {
        QStringList answered;
        ASSERT_TRUE(driver().waitFor([&] {
            return !(answered = answeredTexts(path, key, listKey)).isEmpty();
        })) << path.toStdString();
        answered = answered.mid(0, count);
        QStringList shown;
        ASSERT_TRUE(driver().waitFor([&] {
            shown.clear();
            for (const QString& text : driver().texts())
                if (answered.contains(text) && !shown.contains(text)) shown << text;
            return shown.size() == answered.size();
        })) << "answered: "
            << answered.join(' ').toStdString() << "\n"
            << driver().describe().toStdString();
        EXPECT_EQ(shown, answered);
    }
};

TEST_F(ListRowsTour, MyCirclesAreTheAnsweredCircles) {
    ASSERT_TRUE(driver().tap(QStringLiteral("身边事"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("我的圈子"))) << driver().describe().toStdString();
    expectFirstRowsAnswered(QStringLiteral("/sid/circleService/vid/newIndex/"), QStringLiteral("nameCircle"),
                            QStringLiteral("circleList"), 4);
}

TEST_F(ListRowsTour, TheFansAreTheAnsweredPeople) {
    ASSERT_TRUE(driver().tap(QStringLiteral("我"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("粉丝"), true)) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] {
        return driver().screenClass() == "GXUserCenterPersonsViewController";
    })) << driver().describe().toStdString();
    expectFirstRowsAnswered(QString::fromLatin1(peers::UserCenterPeer::kFanList), QStringLiteral("nameUser"),
                            QStringLiteral("list"), 5);
}

TEST_F(ListRowsTour, TheConversationsAreTheAnsweredChatFriends) {
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "FriendViewController"; }))
        << driver().describe().toStdString();
    const QStringList friends =
        answeredTexts(QStringLiteral("/sid/imService/vid/chatFriends"), QStringLiteral("nameUser"));
    ASSERT_FALSE(friends.isEmpty());
    for (const QString& name : friends)
        EXPECT_TRUE(driver().scrollTo(name)) << name.toStdString() << "\n"
                                             << driver().describe().toStdString();
}

TEST_F(ListRowsTour, TheFeedIsTheAnsweredFeed) {
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("好友动态"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "DynamicController"; }))
        << driver().describe().toStdString();
    expectFirstRowsAnswered(QStringLiteral("/sid/feedService/vid/sevenFeedList"), QStringLiteral("nameUser"),
                            QStringLiteral("list"), 2);
}
