// A greeting (打招呼) reaches the one greeted as a chat message of the one who greets, in the form
// the client keeps as a greeting ("extensionType" "2"): the rules between them decide it as they
// decide any private message (a black list, 消息设置), and the chat server sends it as the greeter's
// own, through its filter and into its message log like a message they typed, so both
// conversations hold it and a student offline finds it at the next login. The system user "100"
// hands it to the chat server as its carrier (ProsodyServer::carryMessagesFrom): the greeter is not
// logged in for it, so their presence does not change, and the greeting is answered once the
// server has taken it (or refused it), off the thread that answers everyone's requests.
#include "ChatRelayBot.h"
#include "demo/ChatDemo.h"
#include "demo/DemoModule.h"
#include "demo/PersonRules.h"
#include "peers/ProsodyServer.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace peers {
namespace {

// What a greeting the chat server did not take answers: one it never confirmed, or answered with an
// error of no words (a schoolmate without a chat account, whom nobody can hand it to).
constexpr char kNotCarried[] = "打招呼失败，请稍后再试";
// How long the chat server has to take a greeting: one it reads later is refused.
constexpr int kCarryMs = 8000;
// Time kept for the server's answer to a greeting it took at the last moment.
constexpr int kAnswerMs = 1500;
// The user that hands greetings to the chat server.
constexpr char kCarrier[] = "100";

// Where greetings wait for the carrier: an object on the thread the chat server's loop runs (where
// the relay users' logins live) while the chat server runs.
struct ChatRoad {
    std::mutex mutex;
    std::unique_ptr<QObject> anchor;
};
ChatRoad& chatRoad() {
    static ChatRoad road;
    return road;
}
// On the anchor's thread only: the carrier's login once it is online, and the greetings that came
// before it was.
QPointer<ChatRelayBot>& carrier() {
    static QPointer<ChatRelayBot> relay;
    return relay;
}
QList<std::function<void(ChatRelayBot&)>>& waitingForCarrier() {
    static QList<std::function<void(ChatRelayBot&)>> waiting;
    return waiting;
}

// A greeting still on its way when the chat server stops is not carried: its watch goes with the
// anchor.
void forgetRoad() {
    std::unique_ptr<QObject> anchor;
    {
        std::lock_guard lock(chatRoad().mutex);
        anchor = std::move(chatRoad().anchor);
    }
    carrier() = nullptr;
    waitingForCarrier().clear();
}

const DemoModule::Forgetting kForgetRoad(forgetRoad);

// A greeting on its way: told once how it went; one that is dropped untold (its watch gone with the
// chat server before it answered) was not carried.
class Carrying final {
public:
    explicit Carrying(std::function<void(const QString&)> done) : _done(std::move(done)) {}
    ~Carrying() { tell(QString::fromUtf8(kNotCarried)); }
    Carrying(const Carrying&) = delete;
    Carrying& operator=(const Carrying&) = delete;
    void tell(const QString& why) {
        if (!_told.exchange(true)) _done(why);
    }
    bool told() const { return _told; }

private:
    std::function<void(const QString&)> _done;
    std::atomic_bool _told{false};
};

const DemoModule::Registration kChatGreetings("greetings carried by the chat server", [](DemoPeers& peers) {
    peers.chat.carryMessagesFrom(QString::fromLatin1(kCarrier));
    DemoModule::whenChatStopped(forgetRoad);
    DemoModule::whenChatStarted([] {
        std::lock_guard lock(chatRoad().mutex);
        chatRoad().anchor = std::make_unique<QObject>();
    });
    DemoModule::whenRelayOnline(QString::fromLatin1(kCarrier), [](ChatRelayBot& bot) {
        carrier() = &bot;
        for (const auto& carry : std::exchange(waitingForCarrier(), {})) carry(bot);
    });
});

}  // namespace

void demo::carryGreeting(const QString& from, const QString& to, const QString& words,
                         std::function<void(const QString& why)> done) {
    const auto carrying = std::make_shared<Carrying>(std::move(done));
    if (const QString why = personRules().refusal(PersonRules::Act::Message, from, to); !why.isEmpty())
        return carrying->tell(why);
    QPointer<QObject> anchor;
    {
        std::lock_guard lock(chatRoad().mutex);
        anchor = chatRoad().anchor.get();
    }
    if (!anchor) return;  // no chat server: not carried
    const qint64 begun = QDateTime::currentMSecsSinceEpoch();
    const QVariantMap body{
        {"type", "1"}, {"message", words}, {"extensionType", "2"}, {"timestamp", QString::number(begun)}};
    QMetaObject::invokeMethod(
        anchor,
        [anchor, from, to, body, begun, carrying] {
            // Watches this greeting until it is answered, or its deadline; it goes with the anchor.
            auto* watch = new QObject(anchor);
            const auto settle = [watch, carrying](const QString& why) {
                carrying->tell(why);
                watch->deleteLater();
            };
            QTimer::singleShot(kCarryMs, watch, [settle] { settle(QString::fromUtf8(kNotCarried)); });
            const QPointer<QObject> watching(watch);
            const auto carry = [watching, from, to, body, begun, settle, carrying](ChatRelayBot& relay) {
                if (!watching || carrying->told()) return;
                // The server's deadline comes first: one it took in time is answered before ours.
                const QString id = relay.carryAs(from, to, body, begun + kCarryMs - kAnswerMs);
                if (id.isEmpty()) return settle(QString::fromUtf8(kNotCarried));
                QObject::connect(&relay, &ChatRelayBot::passed, watching,
                                 [id, settle](const QString& passed) {
                                     if (passed == id) settle({});
                                 });
                QObject::connect(&relay, &ChatRelayBot::refused, watching,
                                 [id, settle](const QString& refused, const QString& why) {
                                     if (refused == id)
                                         settle(why.isEmpty() ? QString::fromUtf8(kNotCarried) : why);
                                 });
            };
            // Carried once the carrier is online (a greeting may come while it logs in).
            if (carrier() && carrier()->isOnline())
                carry(*carrier());
            else
                waitingForCarrier().append(carry);
        },
        Qt::QueuedConnection);
}

}  // namespace peers
