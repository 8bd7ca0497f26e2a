#pragma once

// A demo student's notices as their phone receives them: a chat client logged in to the tour peers'
// chat server as the student (gloox on the Qt loop, as the application's chat stream is), keeping
// every body the notice account "102" sends them, in the order they come.
#include "demo/CampusNotices.h"
#include "demo/DemoAccounts.h"
#include "peers/ProsodyServer.h"
#include "support/TestSupport.h"
#include "support/TourFixture.h"

#include "chat/GXChatStreamLoader.h"
#include "chat/GlooxQtDriver.h"

#include <gloox/client.h>
#include <gloox/message.h>
#include <gloox/messagehandler.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace campus_record_reads {

class NoticeInbox final : public gloox::MessageHandler {
public:
    explicit NoticeInbox(const QString& student)
        : _student(student),
          _client(gloox::JID(QStringLiteral("%1@%2/notices").arg(student, chat().host()).toStdString()),
                  password(student).toStdString()),
          _driver(_client) {
        _client.setTls(gloox::TLSOptional);
        _client.disableRoster();
        _client.registerMessageHandler(this);
        _driver.setKeepAliveClock(GXChatStreamLoader::applicationClock(&_driver));
        _driver.setCaCertificates({chat().caCertificatePath()});
        QObject::connect(&_driver, &GlooxQtDriver::connected, [this] { _online = true; });
        QObject::connect(&_driver, &GlooxQtDriver::disconnected, [this](int) { _online = false; });
        _driver.connectToHost(QStringLiteral("127.0.0.1"), chat().clientPort());
    }
    ~NoticeInbox() override {
        _driver.disconnectFromHost();
        _client.removeMessageHandler(this);
    }
    NoticeInbox(const NoticeInbox&) = delete;
    NoticeInbox& operator=(const NoticeInbox&) = delete;

    bool waitOnline() {
        return testing_support::spinUntil([this] { return _online; }, 20000);
    }

    // The notices that came since the last call, every one the peers sent before it: a mark of the
    // test's own goes out from the notice account after every notice the peers were given so far
    // (those of an answered request, and those waiting for the account to log in, among them), and
    // what came before the mark is the answer. nullopt when the mark did not come in time.
    std::optional<QList<QVariantMap>> take() {
        const QString mark = QStringLiteral("mark-%1").arg(++_marks);
        peers::demo::sendAfterTheNotices(_student, {{"type", "mark"}, {"message", mark}});
        qsizetype at = -1;
        const bool came = testing_support::spinUntil(
            [&] {
                for (qsizetype i = 0; i < _received.size(); ++i)
                    if (_received.at(i).value("type") == QLatin1String("mark") &&
                        _received.at(i).value("message") == mark)
                        at = i;
                return at >= 0;
            },
            20000);
        if (!came) return std::nullopt;
        QList<QVariantMap> notices;
        for (qsizetype i = 0; i < at; ++i)
            if (_received.at(i).value("type") != QLatin1String("mark")) notices.append(_received.at(i));
        _received.remove(0, at + 1);
        return notices;
    }

    void handleMessage(const gloox::Message& message, gloox::MessageSession*) override {
        if (message.body().empty() || message.from().username() != "102") return;
        _received.append(
            QJsonDocument::fromJson(QByteArray::fromStdString(message.body())).object().toVariantMap());
    }

private:
    static peers::ProsodyServer& chat() { return testing_support::tourPeers()->chat; }
    static QString password(const QString& student) {
        for (const auto& account : peers::demo::kStudents)
            if (student == QLatin1String(account.userCode)) return QString::fromLatin1(account.chatKey);
        return {};
    }

    QString _student;
    gloox::Client _client;
    GlooxQtDriver _driver;
    bool _online = false;
    int _marks = 0;
    QList<QVariantMap> _received;
};

}  // namespace campus_record_reads
