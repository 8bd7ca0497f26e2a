// One reading of a private message: every form a sender can write goes through the real chat server
// (its filter of private messages and its message log) to the receivers' real clients (stream,
// session, store). Whatever a client shows, the filter judged and the log kept, word for word; what
// the filter refuses, the sender is told, and no client shows. The server takes from a user only the
// forms the campus's clients send, so a form no client sends is refused with its own words whatever
// the rules say, and a message with a text is refused while the server holds no rules.
#include "ChatSessionSupport.h"
#include "QuietChatHost.h"
#include "RawChatUser.h"
#include "chat/GXChatBody.h"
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
#include <gloox/error.h>
#include <gloox/message.h>
#include <gloox/messagehandler.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using peers::ProsodyServer;
using testing_support::spinUntil;

constexpr char kBlacklisted[] = "对方已将你加入黑名单，你不能给Ta发私信";
// The chat server's words for a form no client of the campus sends, and for a message written
// before it read any rules.
constexpr char kNotAClientMessage[] = "消息格式不正确，未能发送";
constexpr char kNoRulesYet[] = "私信暂时无法发送，请稍后再试";

using chat_session_testing::RawUser;

// One student's client: the application's chat session and store on the server.
struct Client {
    Client(const QString& user, const QString& storePath, const ProsodyServer& chat) : user(user) {
        chat_session_testing::wireChatSide(user, storePath, &host, chat.caCertificatePath(),
                                           chat.clientPort(), store, inbox, session);
        session->setAccount(user, "k-" + user);
        session->setupStream();
        session->connect();
        QObject::connect(session.get(), &GXXMPPChatSession::partnerReceipt,
                         [this](const QString& id) { receipts << id; });
    }
    // What it shows of code's messages, oldest first.
    QStringList shownFrom(const QString& code) const {
        QStringList texts;
        const auto chatter = inbox->getSpecificUser(code);
        if (!chatter) return texts;
        for (const ChatMsg& m : store->privateHistory(*chatter))
            if (m.m_senderId == code) texts << m.m_msgContent;
        return texts;
    }
    QString user;
    QStringList receipts;  // the ids of the partners' receipts it read
    QuietChatHost host;
    std::unique_ptr<GXChatStore> store;
    std::unique_ptr<GXChatInbox> inbox;
    std::unique_ptr<GXXMPPChatSession> session;
};

// A chat server over TLS with its own certificates, keeping its message log and filtering private
// messages, with the accounts given (password "k-<user>"); rules written before it starts unless none.
std::unique_ptr<ProsodyServer> chatServer(const QStringList& users, const QByteArray& rules) {
    ProsodyServer::Options options;
    options.tls = true;
    options.rooms = false;
    auto chat = std::make_unique<ProsodyServer>(options);
    chat->keepMessageLog();
    chat->filterPrivateMessages();
    for (const QString& user : users) EXPECT_TRUE(chat->addAccount(user, "k-" + user));
    QString why;
    if (!rules.isEmpty())
        EXPECT_TRUE(ProsodyServer::replacePrivateRules(chat->privateRulesPath(), rules, &why))
            << why.toStdString();
    if (!chat->start()) {
        ADD_FAILURE() << "the chat server did not start: " << chat->errorString().toStdString();
        return nullptr;
    }
    return chat;
}

// The text the message log kept of the message of this id ("" for none): the "message" of its body.
QString kept(const ProsodyServer& chat, const QString& id) {
    QFile log(chat.messageLogPath());
    if (!log.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.value("id").toString() != id) continue;
        const QString body = entry.value("body").toString();
        const QJsonObject json = QJsonDocument::fromJson(body.toUtf8()).object();
        return json.isEmpty() ? "(not JSON) " + body : json.value("message").toString();
    }
    return {};
}

// The application's body of a text message, compact JSON.
QString jsonOf(const QString& words) {
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"type", "1"}, {"message", words}}).toJson(QJsonDocument::Compact));
}

// The body's text with every character but ASCII letters and digits as a character reference.
QString asReferences(const QString& text) {
    QString out;
    for (const char32_t c : text.toUcs4())
        out += (c < 0x80 && QChar(c).isLetterOrNumber()) ? QString(QChar(c))
                                                         : QStringLiteral("&#x%1;").arg(uint(c), 0, 16);
    return out;
}

// A form of message: its type (nullptr: none), and its content, where %1 stands for the body's text
// escaped, %2 for the text raw (in a CDATA section), %3 and %4 for the escaped text's two halves,
// %5 for it as character references.
struct Form {
    const char* what;
    const char* type;
    const char* content;
    // The form the campus's clients send with a text (shown), or none it sends (refused), or one that
    // shows nothing and is not answered (a receipt alone goes on, an error goes nowhere).
    enum class Is { AClients, NotAClients, Unanswered } is;
};

const Form kForms[] = {
    {"the client's own form", "chat", "<body>%1</body>", Form::Is::AClients},
    {"a request for a receipt beside the text", "chat", "<body>%1</body><request xmlns='urn:xmpp:receipts'/>",
     Form::Is::AClients},
    {"the text in a CDATA section", "chat", "<body><![CDATA[%2]]></body>", Form::Is::AClients},
    {"the text in character references", "chat", "<body>%5</body>", Form::Is::AClients},
    {"an element after the text", "chat", "<body>%1<x xmlns='urn:x'/></body>", Form::Is::NotAClients},
    {"an element first", "chat", "<body><x xmlns='urn:x'/>%1</body>", Form::Is::NotAClients},
    {"an element in the middle", "chat", "<body>%3<x xmlns='urn:x'/>%4</body>", Form::Is::NotAClients},
    {"elements within an element in the middle", "chat", "<body>%3<b xmlns='urn:x'><i/>!<i/></b>%4</body>",
     Form::Is::NotAClients},
    {"an empty body", "chat", "<body/>", Form::Is::NotAClients},
    {"two bodies", "chat", "<body>%1</body><body>%1</body>", Form::Is::NotAClients},
    {"an empty body with a language first", "chat", "<body xml:lang=''/><body>%1</body>",
     Form::Is::NotAClients},
    {"a body with a language alone", "chat", "<body xml:lang='zh'>%1</body>", Form::Is::NotAClients},
    {"a body in a namespace of its own", "chat", "<body xmlns='urn:x'>%1</body>", Form::Is::NotAClients},
    {"a body in a namespace of its own first", "chat", "<body xmlns='urn:x'>hello</body><body>%1</body>",
     Form::Is::NotAClients},
    {"html beside the body", "chat",
     "<body>%1</body><html xmlns='http://jabber.org/protocol/xhtml-im'>"
     "<body xmlns='http://www.w3.org/1999/xhtml'><p>%1</p></body></html>",
     Form::Is::NotAClients},
    {"a subject alone", "chat", "<subject>%1</subject>", Form::Is::NotAClients},
    {"a thread beside the body", "chat", "<body>%1</body><thread>t1</thread>", Form::Is::NotAClients},
    {"an element of its own beside the body", "chat", "<body>%1</body><x xmlns='urn:x'/>",
     Form::Is::NotAClients},
    {"a receipt with a body", "chat", "<received xmlns='urn:xmpp:receipts' id='r1'/><body>%1</body>",
     Form::Is::NotAClients},
    {"a forwarded message", "chat",
     "<forwarded xmlns='urn:xmpp:forward:0'><message xmlns='jabber:client' type='chat'><body>%1</body>"
     "</message></forwarded>",
     Form::Is::NotAClients},
    {"a copy wrapped as sent elsewhere", "chat",
     "<sent xmlns='urn:xmpp:carbons:2'><forwarded xmlns='urn:xmpp:forward:0'><message xmlns='jabber:client' "
     "type='chat'><body>%1</body></message></forwarded></sent>",
     Form::Is::NotAClients},
    {"a receipt alone", "chat", "<received xmlns='urn:xmpp:receipts' id='r1'/>", Form::Is::Unanswered},
    {"of type normal", "normal", "<body>%1</body>", Form::Is::NotAClients},
    {"without a type", nullptr, "<body>%1</body>", Form::Is::NotAClients},
    {"of type headline", "headline", "<body>%1</body>", Form::Is::NotAClients},
    {"of type groupchat", "groupchat", "<body>%1</body>", Form::Is::NotAClients},
    {"of type error", "error",
     "<body>%1</body><error type='cancel'><not-acceptable "
     "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error>",
     Form::Is::Unanswered},
};

// A message of the form from sender to receiver, under id, carrying words.
QString stanza(const Form& form, const QString& receiver, const QString& id, const QString& words) {
    const QString json = jsonOf(words);
    const QString escaped = json.toHtmlEscaped();
    const qsizetype half = escaped.indexOf(QLatin1String("message"));
    QString content = QString::fromLatin1(form.content);
    const QString parts[] = {escaped, json, escaped.left(half), escaped.mid(half), asReferences(json)};
    for (int i = 0; i < 5; ++i) content.replace(QStringLiteral("%%1").arg(i + 1), parts[i]);
    return QStringLiteral("<message to='%1@localhost' id='%2'%3>%4</message>")
        .arg(receiver, id, form.type ? QStringLiteral(" type='%1'").arg(QLatin1String(form.type)) : QString(),
             content);
}

// What became of a message to a receiver: refused (the error under its id, the notice's words),
// shown by the receiver's client (and what the log kept of it), or nothing.
std::string outcome(const RawUser& sender, size_t noticesBefore, const Client& receiver, const QString& code,
                    const QString& words, const ProsodyServer& chat, const QString& id) {
    std::string out;
    if (const auto it = sender.refusals.find(id.toStdString()); it != sender.refusals.end()) {
        const auto notices = sender.notices.find(receiver.user.toStdString());
        const bool told = notices != sender.notices.end() && notices->second.size() > noticesBefore;
        out +=
            "refused: " + it->second + "; told: " + (told ? notices->second.back() : std::string("nothing"));
    }
    if (receiver.shownFrom(code).contains(words)) {
        if (!out.empty()) out += "; ";
        const QString log = kept(chat, id);
        out += "shown: " + words.toStdString() + "; kept: " + (log.isEmpty() ? "nothing" : log.toStdString());
    }
    return out.empty() ? "nothing" : out;
}

class OneReadingOfAMessage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ProsodyServer::available()) GTEST_SKIP() << "prosody is not installed";
        context.emplace(QVariantMap{{"chatdomain", "localhost"}, {"chatserver", "127.0.0.1"}});
    }
    QTemporaryDir stores;
    std::optional<testing_support::ScopedApplicationContext> context;
};

// Every form, to a receiver whose rules take the sender (fang) and to one whose black list refuses
// him (hong). Failed before: a body holding an element (first, last, in the middle) reached both,
// past hong's black list, and the log kept nothing of what fang's client showed; a form no client
// sends and whose text no client shows (a subject alone, a body in another language) went unrefused.
TEST_F(OneReadingOfAMessage, EveryFormIsShownAsTheFilterJudgedAndTheLogKeptIt) {
    const QByteArray rules = R"({"people": {"hong": {"senders": {"ming": ")" + QByteArray(kBlacklisted) +
                             R"(", "lei": "", "hong": ""}, "others": ""}}, "notice": "102"})";
    const auto chat = chatServer({"ming", "lei", "hong", "fang"}, rules);
    ASSERT_TRUE(chat);
    RawUser ming("ming", chat->caCertificatePath(), chat->clientPort());
    RawUser lei("lei", chat->caCertificatePath(), chat->clientPort());
    Client hong("hong", stores.filePath("hong.sqlite"), *chat);
    Client fang("fang", stores.filePath("fang.sqlite"), *chat);
    ASSERT_TRUE(spinUntil(
        [&] { return ming.online && lei.online && hong.session->isOnline() && fang.session->isOnline(); },
        20000))
        << "the users did not log in";

    int row = 0;
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.what);
        ++row;
        const QString toHong = QStringLiteral("第%1行给小红").arg(row);
        const QString toFang = QStringLiteral("第%1行给小芳").arg(row);
        const QString hongId = QStringLiteral("h%1").arg(row), fangId = QStringLiteral("f%1").arg(row);
        const size_t hongNotices = ming.notices["hong"].size(), fangNotices = ming.notices["fang"].size();
        ming.write(stanza(form, "hong", hongId, toHong));
        ming.write(stanza(form, "fang", fangId, toFang));
        // Behind them, in the order the server takes them: a message to fang, one to himself (after
        // any answer of the server to him), and once both arrived one of lei's to hong (after
        // anything of his the server passed her).
        const QString mark = QStringLiteral("标记%1").arg(row);
        ming.write(stanza(kForms[0], "fang", "mf" + QString::number(row), mark));
        ming.write(stanza(kForms[0], "ming", "mm" + QString::number(row), mark));
        ASSERT_TRUE(spinUntil(
            [&] { return fang.shownFrom("ming").contains(mark) && ming.texts.contains(mark); }, 10000));
        lei.write(stanza(kForms[0], "hong", "lh" + QString::number(row), mark));
        ASSERT_TRUE(spinUntil([&] { return hong.shownFrom("lei").contains(mark); }, 10000));

        const std::string refused =
            std::string("refused: ") + kNotAClientMessage + "; told: " + kNotAClientMessage;
        switch (form.is) {
            case Form::Is::AClients:
                EXPECT_EQ(outcome(ming, hongNotices, hong, "ming", toHong, *chat, hongId),
                          std::string("refused: ") + kBlacklisted + "; told: " + kBlacklisted);
                EXPECT_EQ(outcome(ming, fangNotices, fang, "ming", toFang, *chat, fangId),
                          "shown: " + toFang.toStdString() + "; kept: " + toFang.toStdString());
                break;
            case Form::Is::NotAClients:
                EXPECT_EQ(outcome(ming, hongNotices, hong, "ming", toHong, *chat, hongId), refused);
                EXPECT_EQ(outcome(ming, fangNotices, fang, "ming", toFang, *chat, fangId), refused);
                break;
            case Form::Is::Unanswered:
                EXPECT_EQ(outcome(ming, hongNotices, hong, "ming", toHong, *chat, hongId), "nothing");
                EXPECT_EQ(outcome(ming, fangNotices, fang, "ming", toFang, *chat, fangId), "nothing");
                break;
        }
        // A receipt reaches the client that reads it.
        if (QString::fromLatin1(form.content).startsWith(QLatin1String("<received"))) {
            EXPECT_EQ(fang.receipts.count("r1"), form.is == Form::Is::Unanswered ? 1 : 0);
            fang.receipts.clear();
        }
    }
    // Hong's client showed nothing of his but what the rows above named: none of it.
    for (const QString& text : hong.shownFrom("ming"))
        ADD_FAILURE() << "hong was shown " << text.toStdString();
}

// Rules never written: a message with a text between two users is refused (the server cannot tell
// whether its receiver takes it), and a receipt alone still goes. Failed before: the filter let every
// message through until its first rules were read.
TEST_F(OneReadingOfAMessage, AMessageWrittenBeforeTheServerReadAnyRulesIsRefused) {
    const auto chat = chatServer({"ming", "fang"}, {});
    ASSERT_TRUE(chat);
    RawUser ming("ming", chat->caCertificatePath(), chat->clientPort());
    Client fang("fang", stores.filePath("fang.sqlite"), *chat);
    ASSERT_TRUE(spinUntil([&] { return ming.online && fang.session->isOnline(); }, 20000));
    const QString words = QStringLiteral("规则还没写下");
    ming.write(stanza(kForms[0], "fang", "norules", words));
    ASSERT_TRUE(spinUntil(
        [&] { return ming.refusals.count("norules") || fang.shownFrom("ming").contains(words); }, 10000));
    EXPECT_EQ(outcome(ming, 0, fang, "ming", words, *chat, "norules"),
              std::string("refused: ") + kNoRulesYet + "; told: nothing");
    // Written now: the same message goes.
    ASSERT_TRUE(
        ProsodyServer::replacePrivateRules(chat->privateRulesPath(), R"({"people": {}, "notice": "102"})"));
    ming.write(stanza(kForms[0], "fang", "rules", words));
    ASSERT_TRUE(spinUntil([&] { return fang.shownFrom("ming").contains(words); }, 10000));
    EXPECT_EQ(outcome(ming, 0, fang, "ming", words, *chat, "rules"),
              "shown: " + words.toStdString() + "; kept: " + words.toStdString());
}

// The log keeps what the server could hand to an account of its own, at once or when they next log
// in, and nothing it bounced for want of one: a message to a user it has no account of (to the user
// or to one of their resources) is answered with service-unavailable, and no history shows it.
// Failed before: the log kept the messages to nobody as said.
TEST_F(OneReadingOfAMessage, TheLogKeepsNothingBouncedForWantOfAnAccount) {
    const auto chat = chatServer({"ming", "fang", "lei"}, R"({"people": {}, "notice": "102"})");
    ASSERT_TRUE(chat);
    RawUser ming("ming", chat->caCertificatePath(), chat->clientPort());
    Client fang("fang", stores.filePath("fang.sqlite"), *chat);
    ASSERT_TRUE(spinUntil([&] { return ming.online && fang.session->isOnline(); }, 20000));
    const struct {
        const char* what;
        const char* to;
        const char* expected;  // %1: the words
    } rows[] = {
        {"an account online", "fang@localhost", "kept: %1"},
        {"an account nobody is logged in to", "lei@localhost", "kept: %1"},
        {"no account", "nobody@localhost", "bounced: service-unavailable; kept: nothing"},
        {"a resource of no account", "nobody@localhost/phone", "bounced: service-unavailable; kept: nothing"},
    };
    int row = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const QString id = QStringLiteral("n%1").arg(++row);
        const QString words = QStringLiteral("第%1行的问候").arg(row);
        ming.write(QStringLiteral("<message to='%1' id='%2' type='chat'><body>%3</body></message>")
                       .arg(QLatin1String(r.to), id, jsonOf(words).toHtmlEscaped()));
        // Behind it, one to himself: the server answered the message before it passes this on.
        const QString mark = QStringLiteral("标记%1").arg(row);
        ming.write(stanza(kForms[0], "ming", "nm" + QString::number(row), mark));
        ASSERT_TRUE(spinUntil([&] { return ming.texts.contains(mark); }, 10000));
        std::string out;
        if (const auto it = ming.conditions.find(id.toStdString()); it != ming.conditions.end())
            out = it->second == gloox::StanzaErrorServiceUnavailable ? "bounced: service-unavailable; "
                                                                     : "bounced: another error; ";
        const QString log = kept(*chat, id);
        out += "kept: " + (log.isEmpty() ? std::string("nothing") : log.toStdString());
        EXPECT_EQ(out, QString::fromLatin1(r.expected).replace(QStringLiteral("%1"), words).toStdString());
    }
}

// The body of a message: the JSON text of a body map, escaped into the client's body element.
QString bodyOf(const QVariantMap& body) {
    return "<body>" + GXChatBody::toText(body).toHtmlEscaped() + "</body>";
}

// A row of the table of kinds: what a sender (a student, or one of the campus's own accounts) writes
// a receiver (fang, or the room account "103") as the message's children, where %1 stands for the
// message's id; and what became of it.
struct KindRow {
    QString what;
    QString from;
    QString to;
    QString content;
    std::string expected;
};

// What became of a row's message: refused (the words), kept by fang as a row of a conversation (with
// how much her unread count grew) or of the room, handed to her as a notice or a receipt, read by the
// room account, and kept in the server's log.
std::string kindOutcome(const KindRow& row, const QString& id, const RawUser& sender, Client& fang,
                        const RawUser& room, int unreadGrowth, const ProsodyServer& chat) {
    QStringList parts;
    if (const auto it = sender.refusals.find(id.toStdString()); it != sender.refusals.end())
        parts << "refused: " + QString::fromStdString(it->second);
    if (row.to == QLatin1String("fang")) {
        if (fang.store->messageByStanzaId(id, row.from)) parts << "a row";
        for (const ChatMsg& m : fang.store->roomHistory("31"))
            if (m.m_stanzaId == id) parts << "a room row";
        if (unreadGrowth != 0) parts << QStringLiteral("unread +%1").arg(unreadGrowth);
        for (const QVariantMap& notice : fang.host.noticeBodies)
            if (notice.value("message").toString() == id) parts << "a notice";
        if (fang.receipts.contains(id)) parts << "a receipt";
    } else if (room.ids.contains(id)) {
        parts << "read by 103";
    }
    QFile log(chat.messageLogPath());
    if (log.open(QIODevice::ReadOnly))
        for (const QByteArray& line : log.readAll().split('\n'))
            if (QJsonDocument::fromJson(line).object().value("id").toString() == id) parts << "logged";
    return parts.isEmpty() ? "nothing" : parts.join("; ").toStdString();
}

// The kinds of message a student's client sends, through the real chat server to fang's real
// client: each says one of them or is refused as a form no client sends, kept in the log and by
// her client as drawn and counted, and the campus's own accounts still reach her. Failed before:
// a blank body, plain text, a JSON of a type no client draws, one without its text, a text past
// the bound (also one of 100 KB) passed, the log kept them and her client kept rows of no type and
// no text, drawn 0 px high and counted unread; a type the client does not draw from the system user
// was kept and counted the same way.
TEST_F(OneReadingOfAMessage, EveryKindAStudentSendsAndNothingElseReachesHerAsDrawn) {
    const auto chat =
        chatServer({"ming", "fang", "100", "101", "102", "103"}, R"({"people": {}, "notice": "102"})");
    ASSERT_TRUE(chat);
    std::map<QString, std::unique_ptr<RawUser>> raw;
    for (const char* code : {"ming", "100", "101", "102", "103"})
        raw[code] = std::make_unique<RawUser>(code, chat->caCertificatePath(), chat->clientPort());
    Client fang("fang", stores.filePath("fang.sqlite"), *chat);
    ASSERT_TRUE(spinUntil(
        [&] {
            return fang.session->isOnline() &&
                   std::all_of(raw.begin(), raw.end(), [](const auto& user) { return user.second->online; });
        },
        20000))
        << "the users did not log in";

    const GXChatBody::Location here{32.06, 118.79};
    const auto privateBody = [&](const char* type, const QString& message, const QString& audio = {}) {
        QVariantMap body = GXChatBody::privateMessage(QString::fromLatin1(type), message, audio, here);
        body.insert("timestamp", "1766000000000");
        return bodyOf(body);
    };
    const auto roomBody = [&](const char* type, const QString& message, const QString& audio = {}) {
        return bodyOf(GXChatBody::roomMessage(QString::fromLatin1(type), message, audio, "31", here));
    };
    const QString picture = "fileserver/file/?filePath=/picture/1766000000000.jpg&w=800&h=600";
    const QString voice = "fileserver/file/?filePath=/audio/1766000000000.caf";
    const std::string refused = std::string("refused: ") + kNotAClientMessage;
    const std::string drawn = "a row; unread +1; logged";
    const std::vector<KindRow> rows = {
        {"a blank body", "ming", "fang", "<body>   </body>", refused},
        {"plain text", "ming", "fang", "<body>%1 你好</body>", refused},
        {"a JSON of a type no client draws", "ming", "fang", bodyOf({{"type", "16"}, {"message", "%1"}}),
         refused},
        {"a text without its text", "ming", "fang", bodyOf({{"type", "1"}, {"timestamp", "1766000000000"}}),
         refused},
        {"a voice note without its file", "ming", "fang", bodyOf({{"type", "3"}, {"audioTime", "4"}}),
         refused},
        {"a text of blanks alone", "ming", "fang", privateBody("1", QString::fromUtf8("\u3000 \u200b")),
         refused},
        {"a text past the bound", "ming", "fang", privateBody("1", "%1" + QString(501, QChar(0x5b57))),
         refused},
        {"a text of 100 KB", "ming", "fang", privateBody("1", "%1" + QString(34010, QChar(0x5b57))), refused},
        {"a field no client sends", "ming", "fang",
         bodyOf({{"type", "1"}, {"message", "%1"}, {"extension", QVariantMap{{"type", "1"}}}}), refused},
        {"a room's join to a person", "ming", "fang", bodyOf({{"type", "101"}, {"idCircle", "31"}}), refused},
        {"a text to the room without its circle", "ming", "103", privateBody("1", "%1"), refused},
        {"a text", "ming", "fang", privateBody("1", "%1 明天见"), drawn},
        {"emoji", "ming", "fang", privateBody("1", QString::fromUtf8("%1[微笑]\U0001F600")), drawn},
        {"a long text within the bound", "ming", "fang", privateBody("1", "%1" + QString(490, QChar(0x5b57))),
         drawn},
        {"an @ mention", "ming", "fang", privateBody("1", QString::fromUtf8("@小红 %1")), drawn},
        {"a picture", "ming", "fang", privateBody("2", picture), drawn},
        {"a voice note", "ming", "fang", privateBody("3", voice, "4"), drawn},
        {"a greeting", "ming", "fang",
         bodyOf(
             {{"type", "1"}, {"message", "%1 你好"}, {"extensionType", "2"}, {"timestamp", "1766000000000"}}),
         drawn},
        {"a receipt", "ming", "fang", "<received xmlns='urn:xmpp:receipts' id='%1'/>", "a receipt"},
        {"a room's text", "ming", "103", roomBody("1", "%1"), "read by 103; logged"},
        {"a room's @ mention", "ming", "103", roomBody("1", QString::fromUtf8("@小红 %1")),
         "read by 103; logged"},
        {"a room's picture", "ming", "103", roomBody("2", picture), "read by 103; logged"},
        {"a room's voice note", "ming", "103", roomBody("3", voice, "4"), "read by 103; logged"},
        {"joining a room", "ming", "103", bodyOf(GXChatBody::roomJoin("31")), "read by 103; logged"},
        {"leaving a room", "ming", "103", bodyOf(GXChatBody::roomQuit("31")), "read by 103; logged"},
        {"the system user's card", "100", "fang",
         bodyOf({{"type", "1"},
                 {"message", "%1"},
                 {"extension", QVariantMap{{"type", "5"}, {"title", "摄影协会"}}}}),
         drawn},
        {"the system user's type no client draws", "100", "fang", bodyOf({{"type", "16"}, {"message", "%1"}}),
         "logged"},
        {"the feedback account's answer", "101", "fang", bodyOf({{"type", "1"}, {"message", "%1"}}), drawn},
        {"a notice", "102", "fang", bodyOf({{"type", "16"}, {"message", "%1"}, {"codeUser", "ming"}}),
         "a notice; logged"},
        {"a room's line passed on", "103", "fang",
         bodyOf({{"type", "1"},
                 {"message", "%1"},
                 {"idCircle", "31"},
                 {"codeUser", "ming"},
                 {"nameUser", "小明"}}),
         "a room row; logged"},
    };
    int n = 0;
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.what.toStdString());
        const QString id = QStringLiteral("kind%1").arg(++n);
        RawUser& sender = *raw.at(row.from);
        const int unreadBefore = fang.inbox->unreadTotal();
        sender.write(QStringLiteral("<message to='%1@localhost' id='%2' type='chat'>%3</message>")
                         .arg(row.to, id, QString(row.content).replace("%1", id)));
        // Behind it, one of the sender's texts to the same receiver (a line of the room's to it), and
        // one to himself: the server answered the row before it passes those on.
        const QString mark = id + "-mark";
        const QString markBody = row.to == QLatin1String("103") || row.from == QLatin1String("103")
                                     ? roomBody("1", mark)
                                     : bodyOf({{"type", "1"}, {"message", mark}});
        sender.write(QStringLiteral("<message to='%1@localhost' id='%2' type='chat'>%3</message>")
                         .arg(row.to, mark, markBody));
        sender.write(QStringLiteral("<message to='%1@localhost' id='%2-self' type='chat'>%3</message>")
                         .arg(row.from, mark, bodyOf({{"type", "1"}, {"message", mark}})));
        bool markIsARow = false;
        ASSERT_TRUE(spinUntil(
            [&] {
                if (!sender.ids.contains(mark + "-self")) return false;
                if (row.to == QLatin1String("103")) return raw.at("103")->ids.contains(mark);
                markIsARow = bool(fang.store->messageByStanzaId(mark, row.from));
                if (markIsARow) return true;
                for (const ChatMsg& m : fang.store->roomHistory("31"))
                    if (m.m_stanzaId == mark) return true;
                for (const QVariantMap& notice : fang.host.noticeBodies)
                    if (notice.value("message").toString() == mark) return true;
                return false;
            },
            10000))
            << "the mark behind it did not arrive";
        const int growth = fang.inbox->unreadTotal() - unreadBefore - (markIsARow ? 1 : 0);
        EXPECT_EQ(kindOutcome(row, id, sender, fang, *raw.at("103"), growth, *chat), row.expected);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
