// A conversation's place and summary in the messages tab come from what the students wrote: after
// 小明 writes to 小红, a later sync of the chat friends leaves the conversation at the time the chat
// server took the message (not the time of the sync), and 小红, on a phone that never held the
// conversation, finds it with its last message once the peers and the application started again;
// what they sent after the last read of a chat list is there after that restart too.
#include "support/TourFixture.h"

#include "app/AppDelegate.h"
#include "app/GXTabBar.h"
#include "chat/ChatMsg.h"
#include "chat/ChatingViewController.h"
#include "chat/Chatter.h"
#include "chat/GXChatInputBar.h"
#include "chat/GXChatStore.h"
#include "demo/DemoAccounts.h"
#include "kit/GXTabBarItem.h"
#include "peers/ChatRelayBot.h"
#include "peers/ProsodyServer.h"
#include "platform/Button.h"
#include "platform/ImagePicker.h"

#include <QFile>
#include <QImage>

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

// What the chat server took after the last read of a chat list outlives a restart of the peers: 小明
// sends 小红 a text and a picture from his conversation with her, and her other phone answers with
// a voice note, all after his 消息 list was read; after the peers and the application started
// again, his conversation and hers hold all three, and both 消息 rows end with the voice note at the
// time the server took it. Failed before: the stop wrote the campus without them (they were only in
// the chat server's file, which the run command's next start did not have).
TEST_F(ChatLastMessageTour, MessagesAfterTheLastListReadOutliveARestartOfThePeers) {
    ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitForText(QStringLiteral("小红"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().tap(QStringLiteral("小红"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; }));
    // When the chat server (of the peers running now) kept the last message of the sender's of this
    // type (read from its file: a list read would take it into the campus); empty for none.
    const auto kept = [&](const char* from, const char* type) {
        QFile log(testing_support::tourPeers()->chat.messageLogPath());
        if (!log.open(QIODevice::ReadOnly)) return QString();
        QString at;
        for (const QByteArray& line : log.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            const QJsonObject body = QJsonDocument::fromJson(o.value("body").toString().toUtf8()).object();
            if (o.value("from").toString() == QLatin1String(from) &&
                body.value("type").toVariant().toString() == QLatin1String(type))
                at = o.value("at").toString();
        }
        return at;
    };
    const QString words = QStringLiteral("图书馆三楼见，带上笔记");
    ASSERT_TRUE(driver().tap(QStringLiteral("请在此输入内容"))) << driver().describe().toStdString();
    ASSERT_TRUE(driver().type(words));
    ASSERT_TRUE(driver().tap(QStringLiteral("发送"))) << driver().describe().toStdString();
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(0x3c, 0x9d, 0x5a));
    pf::ImagePicker::shared().enqueuePickForTesting({picture, 0, QStringLiteral("notes.jpg")});
    auto* screen = qobject_cast<ChatingViewController*>(driver().screen());
    ASSERT_TRUE(screen) << driver().describe().toStdString();
    GXChatInputBar* bar = screen->inputBar();
    driver().tap(bar->btnMedia());
    ASSERT_TRUE(driver().isVisible(bar->mediaBgView())) << driver().describe().toStdString();
    driver().tap(bar->mediaBgView()->subviews().at(3));
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return !kept("10001", "1").isEmpty() && !kept("10001", "2").isEmpty(); }, 20000))
        << "the chat server did not keep his text and picture";
    // Her other phone answers with a voice note; his open conversation shows it.
    QString voiceAt;
    {
        peers::ProsodyServer& chat = testing_support::tourPeers()->chat;
        peers::ChatRelayBot hers(QStringLiteral("10002"),
                                 QString::fromLatin1(peers::demo::kStudents[1].chatKey), chat.host());
        hers.setCaCertificates({chat.caCertificatePath()});
        hers.start(chat.clientPort());
        ASSERT_TRUE(testing_support::spinUntil([&] { return hers.isOnline(); }, 20000));
        hers.send(QStringLiteral("10001"),
                  {{"type", "3"},
                   {"message", QStringLiteral("fileserver/file/?filePath=/chat/demo-voice.caf")},
                   {"audioTime", "00:04"}});
        ASSERT_TRUE(
            testing_support::spinUntil([&] { return !(voiceAt = kept("10002", "3")).isEmpty(); }, 20000))
            << "the chat server did not keep her voice note";
        ASSERT_TRUE(driver().waitFor([&] { return !driver().findAll("AudioCell").isEmpty(); }))
            << driver().describe().toStdString();
    }
    // The conversation of the logged-in student with the other, as their phone holds it: the
    // kinds of its messages from the sender, and the 消息 row's last message.
    const auto check = [&](const char* partner, const char* owner) {
        SCOPED_TRACE(owner);
        ASSERT_TRUE(driver().tap(QStringLiteral("消息"))) << driver().describe().toStdString();
        std::shared_ptr<Chatter> chatter;
        ASSERT_TRUE(driver().waitFor([&] {
            chatter = conversation(partner, owner);
            return chatter && chatter->f_msgTime.value_or(0) == voiceAt.toLongLong();
        })) << "the conversation is at "
            << (chatter ? chatter->f_msgTime.value_or(0) : 0) << ", her voice note at "
            << voiceAt.toStdString();
        // The row tells a voice note (as the server's summary or as the phone's own words).
        EXPECT_TRUE(driver().waitFor([&] {
            return driver().find(QStringLiteral("[音频]")) || driver().find(QStringLiteral("录音消息"));
        })) << driver().describe().toStdString();
        // Opened, the conversation has the three.
        ASSERT_TRUE(driver().tap(
            QString::fromUtf8(QLatin1String(partner) == QLatin1String("10002") ? "小红" : "小明")))
            << driver().describe().toStdString();
        ASSERT_TRUE(driver().waitFor([&] { return driver().screenClass() == "ChatingViewController"; }));
        driver().settle(1500);
        // Who sent what: the demo's seeded conversation has a picture of hers and a voice note of
        // his, none of his pictures nor of her voice notes.
        QStringList held;
        chatter = conversation(partner, owner);
        ASSERT_TRUE(chatter);
        for (const ChatMsg& m : app()->managedObjectContext()->privateHistory(*chatter))
            held << m.m_senderId + ":" + (m.m_msgType == QLatin1String("1") ? m.m_msgContent : m.m_msgType);
        for (const QString& one : {"10001:" + words, QStringLiteral("10001:2"), QStringLiteral("10002:3")})
            EXPECT_TRUE(held.contains(one))
                << one.toStdString() << " is not in " << held.join(" | ").toStdString();
        ASSERT_TRUE(driver().back());
    };
    // The campus the stop wrote holds the three, as the chat server took them: a run command that
    // starts its chat server afresh has them from there.
    const QString textAt = kept("10001", "1");
    const QString pictureAt = kept("10001", "2");
    relaunchWithPeers(QStringLiteral("student1"), [&](const QString& folder) {
        QFile state(folder + "/state.json");
        ASSERT_TRUE(state.open(QIODevice::ReadOnly));
        QStringList written;
        for (const QJsonValue& v : QJsonDocument::fromJson(state.readAll())
                                       .object()
                                       .value("campus")
                                       .toObject()
                                       .value("chats")
                                       .toObject()
                                       .value("messages")
                                       .toArray()) {
            const QJsonObject m = v.toObject();
            written << m.value("from").toString() + ":" + m.value("type").toString() + ":" +
                           m.value("at").toString();
        }
        for (const QString& one : {"10001:1:" + textAt, "10001:2:" + pictureAt, "10002:3:" + voiceAt})
            EXPECT_TRUE(written.contains(one)) << one.toStdString() << " is not in the state file";
    });
    ASSERT_FALSE(HasFatalFailure());
    check("10002", "10001");
    relaunchAs(QStringLiteral("student2"));
    ASSERT_FALSE(HasFatalFailure());
    check("10001", "10002");
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
