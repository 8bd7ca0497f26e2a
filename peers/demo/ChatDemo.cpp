// The chat side of the demo: the relay users logged in (room fan-out by "103"; "100" and "102"
// send on demand through "/demo/chat/send"), the chat-friend list and the profile look-up of the
// community service, and the test CA published where the developer build looks for it.
#include "demo/ChatDemo.h"

#include "ChatRelayBot.h"
#include "demo/CampusRecord.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/DemoPeople.h"
#include "demo/UserCenterDemo.h"
#include "peers/ProsodyServer.h"
#include "peers/UserCenterPeer.h"
#include "services/GXBuildManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <memory>
#include <mutex>

namespace peers {
namespace {

// Where the developer build's configuration ("chatcafile": this name) finds the chat server's CA:
// both sides place it in the temporary folder the same way.
QString publishedCaPath() {
    return GXBuildManager::temporaryFile(QStringLiteral("campus-peers-chat-ca.crt"));
}

// Publishes the CA as a new file of ours, readable by all and writable by us alone (the
// application trusts no other): an old one is removed first, and a file or link someone else left
// at the path makes the publication fail instead of being written through.
bool publishCa(const QString& ca) {
    QFile source(ca);
    if (!source.open(QIODevice::ReadOnly)) return false;
    QFile::remove(publishedCaPath());
    QFile target(publishedCaPath());
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther))
        return false;
    return target.write(source.readAll()) == source.size();
}

std::map<QString, std::unique_ptr<ChatRelayBot>>& bots() {
    static std::map<QString, std::unique_ptr<ChatRelayBot>> running;
    return running;
}

// A person's head picture as the chat shows it: their record's photo on this server; none for the
// server users and for an account made on the spot that chose none.
QString photoOf(const QString& code, const QString& base) {
    const auto person = demo::campusPerson(code);
    return person && !person->photo.isEmpty() ? base + person->photo : QString();
}

QJsonObject profile(const demo::Account& account, const QString& base) {
    return {{"codeUser", account.userCode},
            {"nameUser", QString::fromUtf8(account.nickname)},
            {"codeSex", account.sex},
            {"iconUser", photoOf(QString::fromLatin1(account.userCode), base)},
            {"flagUserCertify", 0}};
}

std::mutex& chatFriendsFaultMutex() {
    static std::mutex mutex;
    return mutex;
}
std::optional<HttpTestServer::Reply>& chatFriendsFault() {
    static std::optional<HttpTestServer::Reply> fault;
    return fault;
}
// A fault set for the peers that ran goes with them.
const DemoModule::Forgetting kForgetChatFault([] { demo::setChatFriendsFault(std::nullopt); });

// A person as the chat names them: a demo student, the schoolmate who answers, anyone else the
// demo lists (a fan greeted, a schoolmate written to, a circle's member); nullopt for nobody.
std::optional<QJsonObject> personFace(const QString& code, const QString& base) {
    for (const auto& account : demo::kStudents) {
        if (code == account.userCode) return profile(account, base);
    }
    if (code == demo::kChatPartner.userCode) return profile(demo::kChatPartner, base);
    if (const auto listed = userCenterDemoPeer().personOf(code)) {
        return QJsonObject{{"codeUser", listed->code},
                           {"nameUser", listed->name},
                           {"codeSex", listed->sex},
                           {"iconUser", photoOf(listed->code, base)},
                           {"flagUserCertify", 0}};
    }
    if (const auto demoPerson = demo::demoPerson(code)) {
        return QJsonObject{{"codeUser", demoPerson->code},
                           {"nameUser", demoPerson->name},
                           {"codeSex", demoPerson->sex},
                           {"iconUser", photoOf(demoPerson->code, base)},
                           {"flagUserCertify", 0}};
    }
    return std::nullopt;
}

// The caller's chat friends: the other demo students and the schoolmate who answers at once, then
// everyone else they have a conversation with; each with the conversation's last message (who sent
// it, when the chat server took it). A friend nobody wrote to yet has no message and the time the
// campus's conversations begin. A friend the caller let go stays out until the next message.
HttpTestServer::Reply chatFriends(const HttpTestServer::Request& request, const QString& base) {
    {
        std::lock_guard lock(chatFriendsFaultMutex());
        if (chatFriendsFault()) return *chatFriendsFault();
    }
    demo::foldChatMessages();
    const demo::CampusRecord& record = demo::campusRecord();
    const QString myCode = demo::callerCode(request);
    QStringList people;
    for (const auto& account : demo::kStudents)
        if (myCode != QLatin1String(account.userCode)) people << QString::fromLatin1(account.userCode);
    people << QString::fromLatin1(demo::kChatPartner.userCode);
    QMap<QString, demo::CampusRecord::ChatMessage> last;
    if (!myCode.isEmpty()) {
        for (const demo::CampusRecord::ChatMessage& message : record.lastChatsOf(myCode)) {
            const QString other = message.from == myCode ? message.to : message.from;
            last.insert(other, message);
            if (!people.contains(other)) people << other;
        }
    }
    QJsonArray list;
    for (const QString& code : people) {
        // The conversations the caller let go of are not theirs any more.
        if (!myCode.isEmpty() && record.droppedChatFriend(myCode, code)) continue;
        std::optional<QJsonObject> row = personFace(code, base);
        if (!row) continue;
        row->remove("flagUserCertify");
        const auto message = last.constFind(code);
        const bool has = message != last.constEnd();
        row->insert("lastMsg", has ? demo::chatSummary(*message) : QString());
        row->insert("lastTimestamp", QString::number(has ? message->at : record.chatsBegin()));
        row->insert("flagRs", has && message->from == code ? "2" : "1");
        row->insert("flagDel", "0");
        list.append(*row);
    }
    return HttpTestServer::Reply::ok(
        QJsonObject{{"updateTime", QString::number(QDateTime::currentMSecsSinceEpoch())}, {"list", list}});
}

HttpTestServer::Reply userInfo(const HttpTestServer::Request& request, const QString& base) {
    const QString code = request.field("codeUser");
    for (const auto& account : demo::kServerUsers) {
        if (code == account.userCode) return HttpTestServer::Reply::ok(profile(account, base));
    }
    if (code == demo::kFeedbackUser.userCode)
        return HttpTestServer::Reply::ok(profile(demo::kFeedbackUser, base));
    if (const auto person = personFace(code, base)) return HttpTestServer::Reply::ok(*person);
    return HttpTestServer::Reply::envelope(0, 1, "用户不存在");
}

// Sends a body from a relay user: from ("100", "102" or "103"), to (a user code), body (JSON).
HttpTestServer::Reply sendFromRelay(const HttpTestServer::Request& request) {
    const QVariantMap body = QJsonDocument::fromJson(request.field("body").toUtf8()).object().toVariantMap();
    if (!demo::sendChatFrom(request.field("from"), request.field("to"), body))
        return HttpTestServer::Reply::envelope(0, 1, "relay offline");
    return HttpTestServer::Reply::ok();
}

const DemoModule::Registration kChat("chat relay and chat friends", [](DemoPeers& peers) {
    HttpTestServer* http = &peers.http;
    peers.http.handle("*", "/sid/imService/vid/chatFriends", [http](const HttpTestServer::Request& request) {
        return chatFriends(request, http->baseUrl());
    });
    peers.http.handle(
        "*", "/sid/findPersonService/vid/userInfo",
        [http](const HttpTestServer::Request& request) { return userInfo(request, http->baseUrl()); });
    peers.http.handle("POST", "/demo/chat/send", sendFromRelay);
    ProsodyServer* chat = &peers.chat;
    // The chat server keeps the private messages for the chat lists.
    chat->keepMessageLog();
    // The relay users of a stopped chat server log out with it: a login the server took just
    // before it stopped must not come online afterwards and serve peers that are gone.
    DemoModule::whenChatStopped([] { bots().clear(); });
    DemoModule::whenChatStarted([chat] {
        demo::readChatMessagesFrom(chat->messageLogPath());
        const QString ca = chat->caCertificatePath();
        if (!ca.isEmpty() && !publishCa(ca))
            qWarning("the chat CA could not be published at %s", qPrintable(publishedCaPath()));
        QHash<QString, QString> names;
        for (const auto& account : demo::kStudents)
            names.insert(account.userCode, QString::fromUtf8(account.nickname));
        // The relay users log out while the loop still runs.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         [] { bots().clear(); });
        for (const auto& account : demo::kServerUsers) {
            auto bot = std::make_unique<ChatRelayBot>(account.userCode, account.chatKey, chat->host());
            bot->setNames(names);
            bot->setCaCertificates({ca});
            ChatRelayBot* raw = bot.get();
            const QString code = QString::fromLatin1(account.userCode);
            // The first login only: later reconnections do not repeat the relay's work.
            QObject::connect(
                raw, &ChatRelayBot::online, raw, [raw, code] { DemoModule::relayOnline(code, *raw); },
                Qt::SingleShotConnection);
            bot->start(chat->clientPort());
            bots()[account.userCode] = std::move(bot);
        }
        const demo::Account& partner = demo::kChatPartner;
        auto bot = std::make_unique<ChatRelayBot>(partner.userCode, partner.chatKey, chat->host());
        bot->setCaCertificates({ca});
        bot->setAnswersPrivateChats(true);
        bot->start(chat->clientPort());
        bots()[partner.userCode] = std::move(bot);
    });
});

}  // namespace

namespace demo {

bool sendChatFrom(const QString& from, const QString& to, const QVariantMap& body) {
    const auto bot = bots().find(from);
    if (bot == bots().end() || !bot->second->isOnline()) return false;
    bot->second->send(to, body);
    return true;
}

void setChatFriendsFault(std::optional<HttpTestServer::Reply> fault) {
    std::lock_guard lock(chatFriendsFaultMutex());
    chatFriendsFault() = std::move(fault);
}

}  // namespace demo
}  // namespace peers
