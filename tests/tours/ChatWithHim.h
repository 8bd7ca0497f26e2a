#pragma once

// The fixture of the tours that follow 小红's conversation with 小明 (student2 and student1): her
// phone, his phone writing to hers, the campus's history of the two as the peers tell it to her, and
// the conversation her phone holds.
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include "app/AppDelegate.h"
#include "chat/ChatMsg.h"
#include "chat/Chatter.h"
#include "chat/GXChatStore.h"
#include "demo/DemoAccounts.h"
#include "peers/ChatRelayBot.h"
#include "peers/ProsodyServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <memory>
#include <string>

namespace chat_with_him {

class ChatWithHimTour : public testing_support::TourTest {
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
            QJsonDocument::fromJson(testing_support::askTourPeers(
                                        _manager, "POST", QStringLiteral("/sid/imService/vid/chatRecords"),
                                        "10002", {{"codeUser", QStringLiteral("10001")}}))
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
    // His phone (a chat client of his on the tour peers' chat server), once online, writes her each
    // text in turn; done when her phone's store holds the last as his, within ms. His phone stays
    // online until the test ends.
    void hisPhoneWrites(const QStringList& texts, int ms) {
        peers::ProsodyServer& chat = testing_support::tourPeers()->chat;
        _his = std::make_unique<peers::ChatRelayBot>(
            QStringLiteral("10001"), QString::fromLatin1(peers::demo::kStudents[0].chatKey), chat.host());
        _his->setCaCertificates({chat.caCertificatePath()});
        _his->start(chat.clientPort());
        ASSERT_TRUE(testing_support::spinUntil([&] { return _his->isOnline(); }, 20000))
            << "his phone never came online";
        for (const QString& text : texts)
            _his->send(QStringLiteral("10002"), {{"type", "1"}, {"message", text}});
        ASSERT_TRUE(driver().waitFor(
            [&] {
                const auto chatter = conversationWithHim();
                if (!chatter) return false;
                const auto held = app()->managedObjectContext()->privateHistory(*chatter);
                return !held.isEmpty() && line(held.last().m_senderId, held.last().m_msgType,
                                               held.last().m_msgContent) == line("10001", "1", texts.last());
            },
            ms))
            << "his texts never reached her phone";
    }
    void TearDown() override {
        _his.reset();
        testing_support::TourTest::TearDown();
    }

    QNetworkAccessManager _manager;
    std::unique_ptr<peers::ChatRelayBot> _his;
};

}  // namespace chat_with_him
