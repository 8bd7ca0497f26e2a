// A greeting (打招呼) reaches the one greeted as a chat message of the one who greets, in the form
// the client keeps as a greeting ("extensionType" "2"): the rules between them decide it as they
// decide any private message (a black list, 消息设置), and the chat server carries it from a login
// of the greeter's own account, through its filter and into its message log like a message they
// typed, so both conversations hold it and a student offline finds it at the next login.
#include "ChatRelayBot.h"
#include "demo/ChatDemo.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"
#include "demo/PersonRules.h"
#include "peers/ProsodyServer.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>

namespace peers {
namespace {

// What a greeting the chat server did not take answers: one it never confirmed, or answered with an
// error of no words (a schoolmate without a chat account, whom nobody can hand it to).
constexpr char kNotCarried[] = "打招呼失败，请稍后再试";
// How long the chat server has to take a greeting (a login and one message).
constexpr int kCarryMs = 8000;

// Where the chat server of the running peers is, and an object on the thread its loop runs (where
// the greeters' logins live).
struct ChatRoad {
    std::mutex mutex;
    std::unique_ptr<QObject> anchor;
    QString host;
    quint16 port = 0;
    QString ca;
};
ChatRoad& chatRoad() {
    static ChatRoad road;
    return road;
}

void forgetRoad() {
    std::lock_guard lock(chatRoad().mutex);
    chatRoad().anchor.reset();
    chatRoad().port = 0;
}

const DemoModule::Forgetting kForgetRoad(forgetRoad);

// The chat password of a student who may greet (a demo student or an account made on the spot).
QString chatKeyOf(const QString& code) {
    for (const auto& student : demo::kStudents)
        if (code == QLatin1String(student.userCode)) return QString::fromLatin1(student.chatKey);
    if (const auto made = demo::createdAccountForCode(code.toStdString()))
        return QString::fromStdString(made->chatKey);
    return {};
}

const DemoModule::Registration kChatGreetings("greetings carried by the chat server", [](DemoPeers& peers) {
    ProsodyServer* chat = &peers.chat;
    // A greeting still on its way when the chat server stops is not carried (its login goes).
    DemoModule::whenChatStopped(forgetRoad);
    DemoModule::whenChatStarted([chat] {
        std::lock_guard lock(chatRoad().mutex);
        chatRoad().anchor = std::make_unique<QObject>();
        chatRoad().host = chat->host();
        chatRoad().port = chat->clientPort();
        chatRoad().ca = chat->caCertificatePath();
    });
});

}  // namespace

QString demo::carryGreeting(const QString& from, const QString& to, const QString& words) {
    if (const QString why = personRules().refusal(PersonRules::Act::Message, from, to); !why.isEmpty())
        return why;
    const QString key = chatKeyOf(from);
    QPointer<QObject> anchor;
    QString host, ca;
    quint16 port = 0;
    {
        std::lock_guard lock(chatRoad().mutex);
        anchor = chatRoad().anchor.get();
        host = chatRoad().host;
        port = chatRoad().port;
        ca = chatRoad().ca;
    }
    if (key.isEmpty() || !anchor || port == 0) return QString::fromUtf8(kNotCarried);
    const auto outcome = std::make_shared<std::promise<QString>>();
    std::future<QString> told = outcome->get_future();
    const QVariantMap body{{"type", "1"},
                           {"message", words},
                           {"extensionType", "2"},
                           {"timestamp", QString::number(QDateTime::currentMSecsSinceEpoch())}};
    QMetaObject::invokeMethod(
        anchor,
        [anchor, from, to, key, host, port, ca, body, outcome] {
            // A login of the greeter's account of its own, which takes none of their messages.
            auto* login = new ChatRelayBot(from, key, host, anchor,
                                           "greeting-" + QUuid::createUuid().toString(QUuid::Id128));
            login->setCaCertificates({ca});
            login->setPriority(-1);
            const auto settled = std::make_shared<bool>(false);
            const auto settle = [login, outcome, settled](const QString& why) {
                if (std::exchange(*settled, true)) return;
                outcome->set_value(why);
                login->deleteLater();
            };
            QObject::connect(
                login, &ChatRelayBot::online, login, [login, to, body] { login->sendChecked(to, body); },
                Qt::SingleShotConnection);
            QObject::connect(login, &ChatRelayBot::passed, login, [settle](const QString&) { settle({}); });
            QObject::connect(login, &ChatRelayBot::refused, login,
                             [settle](const QString&, const QString& why) {
                                 settle(why.isEmpty() ? QString::fromUtf8(kNotCarried) : why);
                             });
            QTimer::singleShot(kCarryMs, login, [settle] { settle(QString::fromUtf8(kNotCarried)); });
            login->start(port);
        },
        Qt::QueuedConnection);
    // A little longer than the login is given: its own deadline answers first.
    if (told.wait_for(std::chrono::milliseconds(kCarryMs + 2000)) != std::future_status::ready)
        return QString::fromUtf8(kNotCarried);
    return told.get();
}

}  // namespace peers
