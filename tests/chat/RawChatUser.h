#pragma once

// What the chat tests that look at the wire share: the log of every stanza a gloox client writes,
// and a user of the chat server that writes whatever XML it is given and keeps what comes back.
#include "chat/GXChatStreamLoader.h"
#include "chat/GlooxQtDriver.h"

#include <gloox/client.h>
#include <gloox/error.h>
#include <gloox/loghandler.h>
#include <gloox/message.h>
#include <gloox/messagehandler.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

namespace chat_session_testing {

// Every stanza a gloox client writes, in order.
class OutgoingLog final : public gloox::LogHandler {
public:
    void handleLog(gloox::LogLevel, gloox::LogArea area, const std::string& message) override {
        if (area == gloox::LogAreaXmlOutgoing) lines << QString::fromStdString(message);
    }
    int count(const QString& needle) const {
        int n = 0;
        for (const QString& line : lines) n += line.contains(needle) ? 1 : 0;
        return n;
    }
    QStringList lines;
};

// A user of the chat server writing whatever it is given, and what comes back to it: the server's
// refusals under the ids of its messages, the notices of "102", the texts it is sent.
class RawUser final : public gloox::MessageHandler {
public:
    RawUser(const QString& user, const QString& ca, quint16 port)
        : client(gloox::JID((user + QStringLiteral("@localhost/raw")).toStdString()),
                 "k-" + user.toStdString()),
          driver(client) {
        driver.setKeepAliveClock(GXChatStreamLoader::applicationClock(&driver));
        driver.setCaCertificates({ca});
        client.setTls(gloox::TLSRequired);
        client.setPresence(gloox::Presence::Available, 0);
        client.registerMessageHandler(this);
        QObject::connect(&driver, &GlooxQtDriver::connected, [this] { online = true; });
        driver.connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    ~RawUser() override {
        driver.disconnectFromHost();
        client.removeMessageHandler(this);
    }
    void handleMessage(const gloox::Message& message, gloox::MessageSession*) override {
        if (message.subtype() == gloox::Message::Error) {
            refusals[message.id()] = message.error() ? message.error()->text() : std::string("(no error)");
            if (message.error()) conditions[message.id()] = message.error()->error();
            return;
        }
        ids << QString::fromStdString(message.id());
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(message.body())).object();
        if (message.from().username() == "102")
            notices[body.value("codeUser").toString().toStdString()].push_back(
                body.value("message").toString().toStdString());
        else
            texts << body.value("message").toString();
    }
    void write(const QString& xml) { client.sendXml(xml.toStdString()); }

    class Stream final : public gloox::Client {
    public:
        using gloox::Client::Client;
        void sendXml(const std::string& xml) { send(xml); }
    } client;
    GlooxQtDriver driver;
    bool online = false;
    std::map<std::string, std::string> refusals;              // by message id
    std::map<std::string, gloox::StanzaError> conditions;     // of the refusals, by message id
    std::map<std::string, std::vector<std::string>> notices;  // by the receiver they name
    QStringList texts;
    QStringList ids;  // of every message it was sent (refusals apart)
};

}  // namespace chat_session_testing
