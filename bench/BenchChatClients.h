#pragma once

// Bare gloox clients on the Qt loop for the chat benchmarks: the floor of an exchange, with no
// store, inbox or session of the application's between the wire and the count.

#include "chat/GlooxQtDriver.h"

#include <gloox/client.h>
#include <gloox/message.h>
#include <gloox/messagehandler.h>
#include <gloox/tag.h>

#include <QFile>
#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace bench_chat {

// The processor time of the server whose pid the file holds, in ms (user and system); 0 when it
// cannot be read.
inline qint64 serverCpuMs(const QString& pidFile) {
    QFile pid(pidFile);
    if (!pid.open(QIODevice::ReadOnly)) return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid.readAll().trimmed())));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command name in parentheses: utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return 0;
    return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
}

// A gloox client that counts what the server acknowledged under stream management.
class AckedClient final : public gloox::Client {
public:
    AckedClient(const gloox::JID& jid, const std::string& password) : gloox::Client(jid, password) {}
    void handleTag(gloox::Tag* tag) override {
        gloox::Client::handleTag(tag);
        if (tag && tag->xmlns() == gloox::XMLNS_STREAM_MANAGEMENT && tag->name() == "a")
            acknowledged = std::atoi(tag->findAttribute("h").c_str());
    }
    int sent() const { return stanzasSent(); }
    int acknowledged = 0;
};

// A user of the bench's server over TLS, counting the messages it receives and the errors the
// server answers its own with. With stream management it asks the server for an acknowledgement
// when told to and knows when all it sent was acknowledged. Given a run (the same for both sides of
// an exchange), what it sends carries the run in its id and it counts only what carries it: a bare
// client leaves without acknowledging what it handled, so the server hands an earlier run's last
// messages to the next one, which are counted apart (earlier).
class BareClient final : public gloox::MessageHandler {
public:
    BareClient(const QString& user, const QString& password, const QString& ca, bool managed = false,
               const QString& run = {})
        : client(gloox::JID((user + "@localhost/bench").toStdString()), password.toStdString()),
          driver(client),
          managed(managed),
          run(run.isEmpty() ? std::string() : run.toStdString() + ':') {
        client.setTls(gloox::TLSRequired);
        client.disableRoster();
        client.setStreamManagement(managed, managed);
        client.registerMessageHandler(this);
        driver.setCaCertificates({ca});
        QObject::connect(&driver, &GlooxQtDriver::connected, [this] { up = true; });
    }
    ~BareClient() override { client.removeMessageHandler(this); }
    void handleMessage(const gloox::Message& message, gloox::MessageSession*) override {
        if (!run.empty() && message.id().compare(0, run.size(), run) != 0)
            ++earlier;
        else if (message.subtype() == gloox::Message::Error)
            ++refused;
        else if (!message.body().empty())
            ++received;
    }
    void sendTo(const QString& user, const std::string& body) {
        gloox::Message message(gloox::Message::Chat, gloox::JID((user + "@localhost").toStdString()), body);
        message.setID(run + QUuid::createUuid().toString().toStdString());
        client.send(message);
    }
    void askForAcknowledgement() {
        if (managed) client.reqStreamManagement();
    }
    bool allAcknowledged() const { return !managed || client.acknowledged >= client.sent(); }
    AckedClient client;
    GlooxQtDriver driver;
    bool managed = false;
    const std::string run;  // with its ':'; empty: every message counts
    bool up = false;
    int received = 0;
    int refused = 0;
    int earlier = 0;  // messages (or errors) of an earlier run
};

}  // namespace bench_chat
