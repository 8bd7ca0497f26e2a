// A conversation's history is read once, whatever reached the phone before it was first opened:
// 小明 writes to 小红 while her phone runs and before she ever opened their conversation; when she
// opens it, every earlier message the campus holds of the two is there, once and in the campus's
// order, and his new message once at its end. Failed before: the conversation held his message, so
// its history was never read, and the five earlier messages never showed.
#include "support/TourFixture.h"

#include "app/AppDelegate.h"
#include "chat/ChatMsg.h"
#include "chat/ChatingViewController.h"
#include "chat/Chatter.h"
#include "chat/GXChatConversation.h"
#include "chat/GXChatStore.h"
#include "demo/DemoAccounts.h"
#include "peers/ChatRelayBot.h"
#include "peers/ProsodyServer.h"
#include "platform/TableView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

const QString kChatRecords = QStringLiteral("/sid/imService/vid/chatRecords");

class ChatHistoryOnceTour : public TourTest {
protected:
    QString student() const override { return QStringLiteral("student2"); }
    std::string describe() { return driver().describe().toStdString(); }
    // A message as the comparison reads it: who sent what of which kind.
    static QString line(const QString& sender, const QString& type, const QString& content) {
        return sender + " " + type + " " + content;
    }
    // Her conversation with him as the campus's history tells it to her, oldest first.
    QStringList record() {
        const QJsonObject answer =
            QJsonDocument::fromJson(testing_support::askTourPeers(_manager, "POST", kChatRecords, "10002",
                                                                  {{"codeUser", QStringLiteral("10001")}}))
                .object();
        QStringList lines;
        for (const QJsonValue& v :
             answer.value("json").toObject().value("data").toObject().value("list").toArray()) {
            const QJsonObject m = v.toObject();
            lines << line(m.value("codeSender").toString(), m.value("type").toString(),
                          m.value("content").toString());
        }
        return lines;
    }
    std::shared_ptr<Chatter> conversationWithHim() {
        return app()->managedObjectContext()->conversation(QStringLiteral("10001"), QStringLiteral("10002"));
    }

    QNetworkAccessManager _manager;
};

TEST_F(ChatHistoryOnceTour, AMessageThatArrivedFirstLeavesEveryEarlierMessageOnceInOrder) {
    const QString words = QStringLiteral("今晚社团开会，记得来");
    // His phone writes to her while hers runs.
    peers::ProsodyServer& chat = testing_support::tourPeers()->chat;
    peers::ChatRelayBot his(QStringLiteral("10001"), QString::fromLatin1(peers::demo::kStudents[0].chatKey),
                            chat.host());
    his.setCaCertificates({chat.caCertificatePath()});
    his.start(chat.clientPort());
    ASSERT_TRUE(testing_support::spinUntil([&] { return his.isOnline(); }, 20000));
    his.send(QStringLiteral("10002"), {{"type", "1"}, {"message", words}});
    // It reached her phone, which holds nothing else of their conversation.
    ASSERT_TRUE(driver().waitFor(
        [&] {
            const auto chatter = conversationWithHim();
            if (!chatter) return false;
            const auto held = app()->managedObjectContext()->privateHistory(*chatter);
            return !held.isEmpty() && held.last().m_msgContent == words;
        },
        20000))
        << "his message never reached her phone";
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
