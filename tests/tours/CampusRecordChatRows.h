#pragma once

// The private chats' rows of the table of CampusRecordTest.cpp: a message a student sends through
// the chat server (not an endpoint of the peers: the action logs in to the chat server as the
// student and waits until the server kept the message) shows in both students' chat friends (its
// summary, the time the server took it, who sent it) and in both sides' chat history. They come
// after the table's "delChatFriend" row, in which 小明 let 小红 go: his message brings her back.
#include "CampusRecordReads.h"

#include "peers/ChatRelayBot.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <vector>

namespace campus_record_reads {

const QString kChatFriends = QStringLiteral("/sid/imService/vid/chatFriends");
const QString kChatRecords = QStringLiteral("/sid/imService/vid/chatRecords");

// The time the chat server gave the last message a row sent (milliseconds since 1970, as text).
inline QString& chatRowsSentAt() {
    static QString at;
    return at;
}

// Sends body from student to the user code through the tour peers' chat server; the answer is
// "state" 1 once the server kept it (its message file has it), 0 when it answered the message with
// an error (a receiver without a chat account) or did not keep it in time.
inline QJsonObject sendThroughChatServer(const QString& from, const QString& to, const QVariantMap& body) {
    peers::ProsodyServer& chat = tourPeers()->chat;
    QString password;
    for (const auto& account : peers::demo::kStudents)
        if (from == QLatin1String(account.userCode)) password = QString::fromLatin1(account.chatKey);
    peers::ChatRelayBot sender(from, password, chat.host());
    sender.setCaCertificates({chat.caCertificatePath()});
    sender.start(chat.clientPort());
    if (!testing_support::spinUntil([&] { return sender.isOnline(); }, 20000))
        return {{"state", 0}, {"msg", "the sender did not log in to the chat server"}};
    QFile log(chat.messageLogPath());
    const qint64 start = log.exists() ? log.size() : 0;
    bool refused = false, passed = false;
    QObject::connect(&sender, &peers::ChatRelayBot::refused,
                     [&](const QString&, const QString&) { refused = true; });
    QObject::connect(&sender, &peers::ChatRelayBot::passed, [&](const QString&) { passed = true; });
    sender.sendChecked(to, body);
    if (!testing_support::spinUntil([&] { return refused || passed; }, 10000) || refused)
        return {{"state", 0}, {"msg", "the chat server did not take the message"}};
    const QString text = body.value("message").toString();
    const bool kept = testing_support::spinUntil(
        [&] {
            if (!log.isOpen() && !log.open(QIODevice::ReadOnly)) return false;
            log.seek(start);
            for (const QByteArray& line : log.readAll().split('\n')) {
                const QJsonObject o = QJsonDocument::fromJson(line).object();
                const QJsonObject sentBody =
                    QJsonDocument::fromJson(o.value("body").toString().toUtf8()).object();
                if (o.value("from").toString() == from && o.value("to").toString() == to &&
                    sentBody.value("message").toString() == text) {
                    chatRowsSentAt() = o.value("at").toString();
                    return true;
                }
            }
            return false;
        },
        10000);
    if (!kept) return {{"state", 0}, {"msg", "the chat server did not keep the message"}};
    return {{"state", 1}};
}

inline Ask chatMessage(const char* student, const char* to, const QVariantMap& body) {
    const QString from = QString::fromLatin1(student);
    const QString recipient = QString::fromLatin1(to);
    return {student, {}, {}, {}, [from, recipient, body](const Platform&) {
                return sendThroughChatServer(from, recipient, body);
            }};
}

// The chat friends' row of a person tells the last message: its summary, who sent it ("2" the
// person, "1" the reader) and the time the chat server took it.
inline Shows lastMessage(const QString& code, const QString& summary, const char* flagRs) {
    return [=](const QJsonValue&, const QJsonValue& after) -> std::string {
        const QJsonObject row = rowWith(after, "codeUser", code);
        if (row.isEmpty()) return "no row of " + code.toStdString();
        std::string wrong;
        if (text(row.value("lastMsg")) != summary)
            wrong += "lastMsg is \"" + text(row.value("lastMsg")).toStdString() + "\"; ";
        if (text(row.value("flagRs")) != QLatin1String(flagRs))
            wrong += "flagRs is " + text(row.value("flagRs")).toStdString() + "; ";
        if (text(row.value("lastTimestamp")) != chatRowsSentAt())
            wrong += "lastTimestamp is " + text(row.value("lastTimestamp")).toStdString() +
                     ", the server took it at " + chatRowsSentAt().toStdString();
        return wrong;
    };
}

// The history ends with the message (of sender, of the type, sent when the server took it), every
// message in time order.
inline Shows historyEndsWith(const QString& sender, const char* type, const QString& content) {
    return [=](const QJsonValue&, const QJsonValue& after) -> std::string {
        const QJsonArray list = after.toObject().value("list").toArray();
        if (list.isEmpty()) return "no message";
        for (qsizetype i = 1; i < list.size(); ++i)
            if (text(list.at(i).toObject().value("timeSend")).toLongLong() <
                text(list.at(i - 1).toObject().value("timeSend")).toLongLong())
                return "message " + std::to_string(i) + " is older than the one before";
        const QJsonObject last = list.last().toObject();
        if (text(last.value("codeSender")) != sender || text(last.value("type")) != QLatin1String(type) ||
            text(last.value("content")) != content || text(last.value("timeSend")) != chatRowsSentAt())
            return "the last message is " + QJsonDocument(last).toJson(QJsonDocument::Compact).toStdString();
        return {};
    };
}

inline std::vector<Row> chatRows() {
    const QString words = QStringLiteral("周六一起去图书馆吗？");
    const QString picture = QStringLiteral("http://127.0.0.1/fileserver/file/?filePath=/chat/library.jpg");
    const QString toClassmate = QStringLiteral("你好，我是小红，想借一下你的笔记");
    const auto records = [](const char* student, const char* other) {
        return post(student, kChatRecords, {{"codeUser", QString::fromLatin1(other)}});
    };
    return {
        // Failed before: the chat friends answered every friend without a message and at the time
        // of the answer, and the history was the one seeded conversation.
        {"a private message (小明 to 小红, through the chat server)",
         chatMessage(kMing, kHong, {{"type", "1"}, {"message", words}}),
         {{"his chat friends (she is back after he let her go)", post(kMing, kChatFriends),
           listed("codeUser", kHong)},
          {"his chat friends' row of her", post(kMing, kChatFriends), lastMessage(kHong, words, "1")},
          {"her chat friends' row of him", post(kHong, kChatFriends), lastMessage(kMing, words, "2")},
          {"his history with her", records(kMing, kHong), historyEndsWith(kMing, "1", words)},
          {"her history with him", records(kHong, kMing), historyEndsWith(kMing, "1", words)}}},
        // A picture's summary is "[图片]". Failed before: no summary, the time of the answer.
        {"a picture (小红 to 小明, through the chat server)",
         chatMessage(kHong, kMing, {{"type", "2"}, {"message", picture}}),
         {{"his chat friends' row of her", post(kMing, kChatFriends),
           lastMessage(kHong, QStringLiteral("[图片]"), "2")},
          {"her chat friends' row of him", post(kHong, kChatFriends),
           lastMessage(kMing, QStringLiteral("[图片]"), "1")},
          {"his history with her", records(kMing, kHong), historyEndsWith(kHong, "2", picture)}}},
        // A schoolmate with a page but without a chat account (no client of their own) cannot
        // receive it: the chat server bounces it, and neither her chat friends nor her history hold
        // it. Failed before: the message log kept it, and both listed a conversation nobody read.
        {"a private message (小红 to a schoolmate without a chat account, through the chat server)",
         chatMessage(kHong, "20003", {{"type", "1"}, {"message", toClassmate}}),
         {{"her chat friends", post(kHong, kChatFriends), absent("codeUser", "20003")},
          {"her history with the schoolmate", records(kHong, "20003"), counted("list", 0)},
          {"his chat friends", post(kMing, kChatFriends), absent("codeUser", "20003")}},
         true},
        // A circle room's packet to the relay is no conversation: neither the relay nor the room's
        // members enter anyone's chat friends.
        {"a room's packet (小明 to the relay \"103\", through the chat server)",
         chatMessage(kMing, "103",
                     {{"type", "1"}, {"message", QStringLiteral("大家好")}, {"idCircle", "34"}}),
         {{"his chat friends", post(kMing, kChatFriends), absent("codeUser", "103")},
          {"his chat friends' row of her", post(kMing, kChatFriends),
           holds("lastMsg", QStringLiteral("[图片]"), "codeUser", kHong)},
          {"his history with the relay", records(kMing, "103"), counted("list", 0)}}},
    };
}

}  // namespace campus_record_reads
