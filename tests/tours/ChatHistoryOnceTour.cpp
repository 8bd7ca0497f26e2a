// A conversation's history is read once, whatever reached the phone before it was first opened:
// 小明 writes to 小红 while her phone runs and before she ever opened their conversation; when she
// opens it, every earlier message the campus holds of the two is there, once and in the campus's
// order, and his new message once at its end. Failed before: the conversation held his message, so
// its history was never read, and the five earlier messages never showed.
#include "ChatWithHim.h"

#include "chat/ChatMsg.h"
#include "chat/ChatingViewController.h"
#include "chat/GXChatConversation.h"
#include "platform/TableView.h"

namespace {
namespace CAMPUS_TEST_FILE {

class ChatHistoryOnceTour : public chat_with_him::ChatWithHimTour {};

TEST_F(ChatHistoryOnceTour, AMessageThatArrivedFirstLeavesEveryEarlierMessageOnceInOrder) {
    const QString words = QStringLiteral("今晚社团开会，记得来");
    // His phone writes to her while hers runs; it reached her phone, which holds nothing else of
    // their conversation.
    ASSERT_NO_FATAL_FAILURE(hisPhoneWrites({words}, 20000));
    const auto chatter = conversationWithHim();
    ASSERT_TRUE(chatter);
    ASSERT_EQ(app()->managedObjectContext()->privateHistory(*chatter).size(), 1);
    const QStringList expected = record();
    ASSERT_GT(expected.size(), 1) << "the campus holds no earlier message of the two";
    ASSERT_EQ(expected.last(), line("10001", "1", words));

    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << describe();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("小明"))) << describe();
    ASSERT_TRUE(driver().tap(QStringLiteral("小明"))) << describe();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; }))
        << describe();
    auto* screen = qobject_cast<ChatingViewController*>(driver().screen());
    ASSERT_TRUE(screen);
    const auto shown = [&] {
        QStringList lines;
        for (const ChatMsg& m : screen->conversation()->messages())
            lines << line(m.m_senderId, m.m_msgType, m.m_msgContent);
        return lines;
    };
    driver().waitFor([&] { return shown().size() >= expected.size(); });
    driver().settle(1000);
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(screen->table()->numberOfSections(), expected.size());
    // What she reads: his new message, and the first text of theirs at the top of the list.
    EXPECT_TRUE(driver().waitForText(words)) << describe();
    EXPECT_TRUE(driver().scrollTo(QStringLiteral("明天的社团活动你去吗？"))) << describe();
    // Kept so: the phone holds each once.
    EXPECT_EQ(app()->managedObjectContext()->privateHistory(*chatter).size(), expected.size());
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
