// A message the chat server bounces: "sent" means the server has it for its receiver, so a message
// it answers with an error under its id (service-unavailable for a code without a chat account)
// ends failed, is never sent again, and the error shows as nobody's message. Errors that are about
// nothing pending of ours (another id, a message that went elsewhere, from someone else) change
// nothing. Through the real chat server on loopback, with and without stream management (without
// it a message counts sent once written, so the bounce comes after).
#include "ChatSessionSupport.h"
#include "QuietChatHost.h"
#include "RawChatUser.h"
#include "chat/GXChatInbox.h"
#include "chat/GXChatOutbox.h"
#include "chat/GXChatStore.h"
#include "chat/GXChatStreamLoader.h"
#include "chat/GXXMPPChatSession.h"
#include "chat/GlooxQtDriver.h"
#include "peers/ProsodyServer.h"
#include "support/ScopedApplicationContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <gloox/client.h>
#include <gloox/loghandler.h>

#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::ProsodyServer;
using testing_support::spinUntil;

using chat_session_testing::OutgoingLog;
using chat_session_testing::RawUser;

// One student's chat side as the application wires it, with the outbox that sends their texts.
struct Student {
    Student(const QString& user, const QString& storePath, const ProsodyServer& chat)
        : user(user), storePath(storePath) {
        chat_session_testing::wireChatSide(user, storePath, &host, chat.caCertificatePath(),
                                           chat.clientPort(), store, inbox, session);
        outbox = std::make_unique<GXChatOutbox>(store.get(), session.get(), user);
        QObject::connect(outbox.get(), &GXChatOutbox::stateChanged,
                         [this](qint64 row, int state) { told[row] << state; });
        session->setAccount(user, "k-" + user);
        session->setupStream();
        session->connect();
    }
    // A text of theirs to the partner's code, in a conversation of its own.
    ChatMsg write(const QString& partner, const QString& text) {
        auto conversation = inbox->getSpecificUser(partner);
        if (!conversation) {
            conversation = store->newChatter();
            conversation->f_id = partner;
            conversation->f_receiverId = user;
            store->saveChatter(*conversation);
        }
        return outbox->sendText(conversation, text);
    }
    int state(const ChatMsg& message) const {
        const auto stored = store->message(message.rowId);
        return stored ? stored->m_needUpload : -1;
    }
    // Everything the conversation with the partner holds, as "sender: text".
    QStringList history(const QString& partner) const {
        QStringList lines;
        if (const auto conversation = inbox->getSpecificUser(partner))
            for (const ChatMsg& m : store->privateHistory(*conversation))
                lines << m.m_senderId + QStringLiteral(": ") + m.m_msgContent;
        return lines;
    }
    QString user;
    QString storePath;
    QuietChatHost host;
    std::unique_ptr<GXChatStore> store;
    std::unique_ptr<GXChatInbox> inbox;
    std::unique_ptr<GXXMPPChatSession> session;
    std::unique_ptr<GXChatOutbox> outbox;
    std::map<qint64, QList<int>> told;  // the outbox's state changes, by message row
};

class BouncedMessage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
        context.emplace(QVariantMap{{"chatdomain", "localhost"}, {"chatserver", "127.0.0.1"}});
    }
    // A chat server over TLS with accounts for the users given (password "k-<user>").
    std::unique_ptr<ProsodyServer> chatServer(const QStringList& users, bool streamManagement) {
        ProsodyServer::Options options;
        options.tls = true;
        options.rooms = false;
        options.streamManagement = streamManagement;
        auto chat = std::make_unique<ProsodyServer>(options);
        for (const QString& user : users) EXPECT_TRUE(chat->addAccount(user, "k-" + user));
        if (!chat->start()) {
            ADD_FAILURE() << "the chat server did not start: " << chat->errorString().toStdString();
            return nullptr;
        }
        return chat;
    }
    testing_support::ManualClock clock;
    QTemporaryDir stores;
    std::optional<testing_support::ScopedApplicationContext> context;
};

const char* stateName(int state) {
    switch (state) {
        case ChatMsg::kSent:
            return "sent";
        case ChatMsg::kSendFailed:
            return "failed";
        case ChatMsg::kTextSending:
            return "sending";
        default:
            return "other";
    }
}

// A text to a code the server has no account of (it bounces it, service-unavailable) ends failed,
// in the store and on the screen's word, and after the store is opened again; one to an account
// nobody is logged in to ends sent (the server keeps it for them). Neither goes again at the next
// login, and the bounce is stored as nobody's message. With and without stream management.
// Failed before: the text to nobody ended sent.
TEST_F(BouncedMessage, ATextToACodeWithoutAChatAccountEndsFailedAndOneToAnOfflineAccountSent) {
    for (const bool managed : {true, false}) {
        SCOPED_TRACE(managed ? "with stream management" : "without stream management");
        const auto chat = chatServer({"ming", "lei"}, managed);
        ASSERT_TRUE(chat);
        const QString path = stores.filePath(QStringLiteral("ming-%1.sqlite").arg(managed));
        QString lost;
        QString kept;
        {
            Student ming("ming", path, *chat);
            ASSERT_TRUE(spinUntil([&] { return ming.session->isOnline(); }, 20000));
            EXPECT_EQ(ming.session->streamManaged(), managed);
            const ChatMsg toNobody = ming.write(QStringLiteral("20007"), QStringLiteral("你也喜欢摄影吗？"));
            const ChatMsg toLei = ming.write(QStringLiteral("lei"), QStringLiteral("明天见"));
            lost = toNobody.m_stanzaId;
            kept = toLei.m_stanzaId;
            ASSERT_TRUE(spinUntil([&] { return ming.state(toLei) == ChatMsg::kSent; }))
                << stateName(ming.state(toLei));
            // The bounce comes before the acknowledgement of what was sent after it; without stream
            // management, after the write: waited for with a deadline.
            spinUntil([&] { return ming.state(toNobody) == ChatMsg::kSendFailed; }, 5000);
            EXPECT_STREQ(stateName(ming.state(toNobody)), "failed");
            ASSERT_FALSE(ming.told[toNobody.rowId].isEmpty());
            EXPECT_EQ(ming.told[toNobody.rowId].last(), ChatMsg::kSendFailed);
            EXPECT_STREQ(stateName(ming.state(toLei)), "sent");
            // Nothing of the bounce is anybody's message.
            EXPECT_EQ(ming.history(QStringLiteral("20007")),
                      QStringList{QStringLiteral("ming: 你也喜欢摄影吗？")});
            EXPECT_EQ(ming.history(QStringLiteral("lei")), QStringList{QStringLiteral("ming: 明天见")});

            // The next login sends neither again.
            ming.session->disconnect();
            ASSERT_TRUE(spinUntil([&] { return !ming.session->isOnline(); }));
            ming.session->connect();
            OutgoingLog written;
            ming.session->client()->logInstance().registerLogHandler(gloox::LogLevelDebug,
                                                                     gloox::LogAreaXmlOutgoing, &written);
            ASSERT_TRUE(spinUntil([&] { return ming.session->isOnline(); }, 20000));
            const ChatMsg after = ming.write(QStringLiteral("lei"), QStringLiteral("在吗"));
            ASSERT_TRUE(spinUntil([&] { return ming.state(after) == ChatMsg::kSent; }));
            EXPECT_EQ(written.count(lost), 0) << written.lines.join('\n').toStdString();
            EXPECT_EQ(written.count(kept), 0) << written.lines.join('\n').toStdString();
            EXPECT_STREQ(stateName(ming.state(toNobody)), "failed");
            ming.session->client()->logInstance().removeLogHandler(&written);
        }
        // Read again from its file.
        GXChatStore again(path);
        const auto nobody = again.messageByStanzaId(lost, QStringLiteral("ming"));
        const auto lei = again.messageByStanzaId(kept, QStringLiteral("ming"));
        ASSERT_TRUE(nobody && lei);
        EXPECT_STREQ(stateName(nobody->m_needUpload), "failed");
        EXPECT_STREQ(stateName(lei->m_needUpload), "sent");
    }
}

// Errors that are not the server's answer to a pending message of ours change nothing, and none is
// stored as a message: another user's error under the id of a text we sent someone else, under an
// unknown id, without an id, with a body of the client's own form. The sent text stays sent.
TEST_F(BouncedMessage, ErrorsAboutNothingPendingOfOursChangeNothing) {
    const auto chat = chatServer({"ming", "lei", "hong"}, true);
    ASSERT_TRUE(chat);
    Student ming("ming", stores.filePath("ming.sqlite"), *chat);
    RawUser hong("hong", chat->caCertificatePath(), chat->clientPort());
    ASSERT_TRUE(spinUntil([&] { return ming.session->isOnline() && hong.online; }, 20000));
    const ChatMsg toLei = ming.write(QStringLiteral("lei"), QStringLiteral("明天见"));
    ASSERT_TRUE(spinUntil([&] { return ming.state(toLei) == ChatMsg::kSent; }));
    const QString body =
        QStringLiteral("{&quot;type&quot;:&quot;1&quot;,&quot;message&quot;:&quot;%1&quot;}");
    const QString error =
        QStringLiteral("<error type='cancel'><%1 xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error>");
    const struct {
        const char* what;
        QString id;
        const char* condition;
    } rows[] = {
        {"our sent text's id, from another", toLei.m_stanzaId, "service-unavailable"},
        {"our sent text's id, refused by another", toLei.m_stanzaId, "not-acceptable"},
        {"an unknown id", QStringLiteral("nobody-knows"), "service-unavailable"},
        {"no id", QString(), "item-not-found"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString idAttribute = row.id.isEmpty() ? QString() : QStringLiteral(" id='%1'").arg(row.id);
        // To his stream's full address: the server passes an error on to a resource only.
        hong.write(QStringLiteral("<message to='%1' type='error'%2><body>%3</body>%4</message>")
                       .arg(ming.session->jid(), idAttribute, body.arg(QLatin1String(row.what)),
                            error.arg(QLatin1String(row.condition))));
    }
    // Behind them, a text of hers: once it shows, the errors were read.
    hong.write(QStringLiteral("<message to='ming@localhost' type='chat' id='h1'><body>%1</body></message>")
                   .arg(body.arg(QStringLiteral("你好"))));
    ASSERT_TRUE(spinUntil([&] { return ming.history(QStringLiteral("hong")).contains("hong: 你好"); }));
    EXPECT_EQ(ming.history(QStringLiteral("hong")), QStringList{QStringLiteral("hong: 你好")});
    EXPECT_STREQ(stateName(ming.state(toLei)), "sent");
    EXPECT_EQ(ming.told[toLei.rowId], QList<int>{ChatMsg::kSent});
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
