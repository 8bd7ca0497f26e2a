// A conversation's place and summary in the messages tab come from what the students wrote: after
// 小明 writes to 小红, a later sync of the chat friends leaves the conversation at the time the chat
// server took the message (not the time of the sync), and 小红, on a phone that never held the
// conversation, finds it with its last message once the peers and the application started again.
#include "support/TourFixture.h"

#include "app/AppDelegate.h"
#include "app/GXTabBar.h"
#include "chat/Chatter.h"
#include "chat/GXChatStore.h"
#include "demo/DemoAccounts.h"
#include "kit/GXTabBarItem.h"
#include "peers/ChatRelayBot.h"
#include "peers/ProsodyServer.h"
#include "platform/Button.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrlQuery>

namespace {
namespace CAMPUS_TEST_FILE {

using testing_support::TourTest;

const QString kFriends = QStringLiteral("/sid/imService/vid/chatFriends");

class ChatLastMessageTour : public TourTest {
protected:
    // The last message of the conversation as the peers' chat history tells it to student.
    QJsonObject lastRecord(const QByteArray& student, const char* other) {
        const QJsonObject answer =
            QJsonDocument::fromJson(testing_support::askTourPeers(
                                        _manager, "POST", QStringLiteral("/sid/imService/vid/chatRecords"),
                                        student, {{"codeUser", QString::fromLatin1(other)}}))
                .object();
        const QJsonArray list =
            answer.value("json").toObject().value("data").toObject().value("list").toArray();
        return list.isEmpty() ? QJsonObject() : list.last().toObject();
    }
    // The conversation with partner in the application's store, as owner has it.
    std::shared_ptr<Chatter> conversation(const char* partner, const char* owner) {
        return app()->managedObjectContext()->conversation(QString::fromLatin1(partner),
                                                           QString::fromLatin1(owner));
    }
    // Syncs the chat friends again (a tap on the messages tab) and waits for the peers' answer.
    bool syncFriends() {
        const QByteArray before = peersAnswer("", kFriends);
        auto* tabs = driver().find<GXTabBar>();
        if (!tabs) return false;
        driver().tap(tabs->itemChat()->button());
        return driver().waitFor([&] { return peersAnswer("", kFriends) != before; });
    }

    QNetworkAccessManager _manager;
};

TEST_F(ChatLastMessageTour, AConversationKeepsTheTimeAndTheLastMessageTheServerTook) {
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("小红"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("小红"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; }));
    const QString words = QStringLiteral("周六一起去图书馆吗？");
    ASSERT_TRUE(driver().tap(QStringLiteral("请在此输入内容"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(words));
    ASSERT_TRUE(driver().tap(QStringLiteral("发送"))) << driver().describe().toStdString();
    // The chat server took it: the peers' history of the pair ends with it.
    QJsonObject sent;
    ASSERT_TRUE(testing_support::spinUntil(
        [&] {
            sent = lastRecord("10001", "10002");
            return sent.value("content").toString() == words;
        },
        20000))
        << "the peers' history ends with " << QJsonDocument(sent).toJson().toStdString();
    const qint64 at = sent.value("timeSend").toString().toLongLong();
    ASSERT_TRUE(driver().back());

    // Two syncs, an hour and two hours later by the application's clock: the conversation stays at
    // the time the server took the message. Before, each sync moved it to the time of the answer.
    for (int sync = 1; sync <= 2; ++sync) {
        SCOPED_TRACE(sync);
        clock().advance(3600 * 1000);
        ASSERT_TRUE(syncFriends()) << driver().describe().toStdString();
        const auto chatter = conversation("10002", "10001");
        ASSERT_TRUE(chatter);
        EXPECT_EQ(chatter->f_msgTime.value_or(0), at);
    }

    // 小红 reads it on a phone of hers that answers at once (it takes the server's copy), so the
    // phone here never receives it: what she finds here is what the chat friends tell.
    peers::ProsodyServer& chat = testing_support::tourPeers()->chat;
    QString answer;
    {
        peers::ChatRelayBot hers(QStringLiteral("10002"),
                                 QString::fromLatin1(peers::demo::kStudents[1].chatKey), chat.host());
        hers.setCaCertificates({chat.caCertificatePath()});
        hers.setAnswersPrivateChats(true);
        hers.start(chat.clientPort());
        // (It answers the system's cards waiting for her too, which are no conversation.)
        answer = peers::ChatRelayBot::answerTo({{"type", "1"}, {"message", words}});
        ASSERT_TRUE(testing_support::spinUntil(
            [&] { return lastRecord("10002", "10001").value("content").toString() == answer; }, 20000))
            << "her other phone did not answer";
    }
    const qint64 answeredAt = lastRecord("10002", "10001").value("timeSend").toString().toLongLong();

    // Her phone, after the peers and the application started again. Before, her conversation with
    // him came without a message and at the time of the answer.
    relaunchWithPeers(QStringLiteral("student2"));
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
    std::shared_ptr<Chatter> chatter;
    ASSERT_TRUE(driver().waitFor([&] { return (chatter = conversation("10001", "10002")) != nullptr; }))
        << driver().describe().toStdString();
    EXPECT_EQ(chatter->f_msgTime.value_or(0), answeredAt);
    const auto summary = app()->managedObjectContext()->latestMessage(*chatter);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->m_msgContent, answer);
    EXPECT_EQ(summary->m_senderId, QStringLiteral("10002"));
    EXPECT_TRUE(driver().find(answer.left(8), true)) << driver().describe().toStdString();
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
