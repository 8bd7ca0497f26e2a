/*
 * Logs one user into the chat server through gloox, driven by the Qt loop, and acts on what
 * arrives. The handlers object turns gloox callbacks into signals and passes messages with a body
 * to received(), which relays room lines, answers private chats and confirms receipts. Outgoing
 * messages go out only while the driver reports a connection. sendChecked() and carryAs() put a
 * ping behind their message, and the handlers match the ping answers to message ids by order, so
 * each queued id needs exactly one ping.
 */
#include "ChatRelayBot.h"

#include "chat/GXChatStreamLoader.h"
#include "chat/GlooxQtDriver.h"

#include <gloox/client.h>
#include <gloox/error.h>
#include <gloox/event.h>
#include <gloox/eventhandler.h>
#include <gloox/message.h>
#include <gloox/messagehandler.h>
#include <gloox/receipt.h>
#include <gloox/tag.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace peers {

namespace {
// A client that also writes a stanza as it is given.
class RawClient final : public gloox::Client {
public:
    using gloox::Client::Client;
    // Opens the base's text overload to callers. The casts in carryAs() and sendStanza() rely on
    // the constructor creating the client as this type.
    void sendRaw(const std::string& xml) { send(xml); }
};
}  // namespace

// A friend of the bot, so it can call received() and keep the bot's _refusedIds in step with its
// own queue of checked ids.
class ChatRelayBotHandlers final : public gloox::MessageHandler, public gloox::EventHandler {
public:
    explicit ChatRelayBotHandlers(ChatRelayBot& bot) : _bot(bot) {}
    void handleMessage(const gloox::Message& message, gloox::MessageSession*) override {
        // An error under one of its messages: the server did not take it, whatever the reason (its
        // filter's refusal, a receiver it has no account of), so nobody will read it.
        if (message.subtype() == gloox::Message::Error) {
            const gloox::Error* error = message.error();
            const QString id = QString::fromStdString(message.id());
            // Only ids with a ping still out are remembered, since handleEvent() is what removes
            // them again. The signal below is sent for other messages too.
            if (_checked.contains(id)) _bot._refusedIds.insert(id);
            emit _bot.refused(id, error ? QString::fromStdString(error->text()) : QString());
            // An error may carry the original body back, which must not be taken for a new
            // message.
            return;
        }
        const auto* receipt = message.findExtension<gloox::Receipt>(gloox::ExtReceipt);
        // A receipt usually has no body and ends at the next check; a message carrying both is
        // handled as both.
        if (receipt && receipt->rcpt() == gloox::Receipt::Received)
            emit _bot.receiptReceived(QString::fromStdString(receipt->id()));
        if (message.body().empty()) return;
        // The bare user name identifies the sender, while the full address, resource included, is
        // kept so that a receipt returns to the very login that asked.
        _bot.received(QString::fromStdString(message.from().username()),
                      QString::fromStdString(message.body()), QString::fromStdString(message.id()),
                      receipt && receipt->rcpt() == gloox::Receipt::Request,
                      QString::fromStdString(message.from().full()));
    }

    // The ping behind a checked message: the message was handled (the pings are answered in the
    // order they went, each after its message).
    void handleEvent(const gloox::Event& event) override {
        // A ping answered with an error counts as well, because it too shows that the server has
        // got past the message before it.
        if (event.eventType() != gloox::Event::PingPong && event.eventType() != gloox::Event::PingError)
            return;
        if (_checked.isEmpty()) return;
        // With A and B queued and A refused, the first ping answer takes A, finds it among the
        // refused and stays silent; the second takes B and reports it as passed.
        const QString id = _checked.takeFirst();
        if (!_bot._refusedIds.remove(id)) emit _bot.passed(id);
    }
    QStringList _checked;  // the messages whose ping is still out, oldest first

private:
    ChatRelayBot& _bot;
};

// Sets up the client, handlers and driver in that order, as each later part needs an earlier one.
// Nothing connects until start().
ChatRelayBot::ChatRelayBot(const QString& user, const QString& password, const QString& domain,
                           QObject* parent, const QString& resource)
    : QObject(parent), _user(user), _domain(domain) {
    _client = std::make_unique<RawClient>(
        gloox::JID(QString("%1@%2/%3").arg(user, domain, resource).toStdString()), password.toStdString());
    // Uses TLS when the server offers it and goes on without it otherwise.
    _client->setTls(gloox::TLSOptional);
    _client->disableRoster();
    // Without this registration gloox would not parse receipts, and findExtension() in
    // handleMessage() would find none. The client owns the object.
    _client->registerStanzaExtension(new gloox::Receipt(gloox::Receipt::Request));
    _handlers = std::make_unique<ChatRelayBotHandlers>(*this);
    _client->registerMessageHandler(_handlers.get());
    _driver = std::make_unique<GlooxQtDriver>(*_client);
    _driver->setKeepAliveClock(GXChatStreamLoader::applicationClock(_driver.get()));
    connect(_driver.get(), &GlooxQtDriver::connected, this, [this] {
        // Messages sent before this point are dropped or return an empty id, so callers wait for
        // online().
        _online = true;
        emit online();
    });
    connect(_driver.get(), &GlooxQtDriver::disconnected, this, [this](int) { _online = false; });
}

// The driver goes first because it works on the client. The handler is then unregistered by hand,
// since members are destroyed in reverse order and the handlers would otherwise go while the
// client still points to them.
ChatRelayBot::~ChatRelayBot() {
    if (_driver) _driver->disconnectFromHost();
    _driver.reset();
    _client->removeMessageHandler(_handlers.get());
}

void ChatRelayBot::setCaCertificates(const QStringList& pemFiles) { _driver->setCaCertificates(pemFiles); }

void ChatRelayBot::start(quint16 port) { _driver->connectToHost(QStringLiteral("127.0.0.1"), port); }

// A chat message to the user with the body as its JSON text and an id of its own, as every client
// gives them (the receiver keeps one copy per id); a receipt asked for when said. Returns the id.
QString ChatRelayBot::sendBody(const QString& toCode, const QVariantMap& body, bool askReceipt) {
    const QString text =
        QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(body)).toJson(QJsonDocument::Compact));
    gloox::Message message(gloox::Message::Chat, gloox::JID((toCode + "@" + _domain).toStdString()),
                           text.toStdString());
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    message.setID(id.toStdString());
    // The message takes ownership of the extension.
    if (askReceipt) message.addExtension(new gloox::Receipt(gloox::Receipt::Request));
    _client->send(message);
    return id;
}

// While offline the message is dropped without a signal; sendWithReceipt() and sendChecked() show
// the same case by an empty id.
void ChatRelayBot::send(const QString& toCode, const QVariantMap& body) {
    if (_online) sendBody(toCode, body, false);
}

QString ChatRelayBot::sendWithReceipt(const QString& toCode, const QVariantMap& body) {
    return _online ? sendBody(toCode, body, true) : QString();
}

QString ChatRelayBot::sendChecked(const QString& toCode, const QVariantMap& body) {
    if (!_online) return {};
    const QString id = sendBody(toCode, body, false);
    // Queued after the message is sent and before the ping, so the answer to the ping finds the id
    // in its place.
    _handlers->_checked.append(id);
    _client->xmppPing(gloox::JID(_domain.toStdString()), _handlers.get());
    return id;
}

// Addresses the stanza to the server's own domain and puts the real sender, receiver and JSON body
// into a "carry" element. The result is reported as for sendChecked(), through the same queue of
// ids.
QString ChatRelayBot::carryAs(const QString& fromCode, const QString& toCode, const QVariantMap& body,
                              qint64 deadline) {
    if (!_online) return {};
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    gloox::Tag message("message");
    message.addAttribute("to", _domain.toStdString());
    message.addAttribute("type", "normal");
    message.addAttribute("id", id.toStdString());
    // A tag created with a parent belongs to it, so the message on the stack frees this one and
    // the body below.
    auto* carry = new gloox::Tag(&message, "carry");
    carry->setXmlns("urn:campus:carry");
    carry->addAttribute("from", fromCode.toStdString());
    carry->addAttribute("to", toCode.toStdString());
    // Zero or a negative deadline leaves "until" out, which means no limit.
    if (deadline > 0) carry->addAttribute("until", QByteArray::number(deadline).toStdString());
    new gloox::Tag(
        carry, "body",
        QJsonDocument(QJsonObject::fromVariantMap(body)).toJson(QJsonDocument::Compact).toStdString());
    // Sent as text because gloox takes ownership of a tag passed to send(), and this one lives on
    // the stack.
    static_cast<RawClient&>(*_client).sendRaw(message.xml());
    _handlers->_checked.append(id);
    _client->xmppPing(gloox::JID(_domain.toStdString()), _handlers.get());
    return id;
}

void ChatRelayBot::setPriority(int priority) { _client->setPresence(gloox::Presence::Available, priority); }

// No id is queued and no ping follows, so passed() is never emitted for such a stanza, though an
// error that comes back still emits refused().
void ChatRelayBot::sendStanza(const QString& xml) {
    if (_online) static_cast<RawClient&>(*_client).sendRaw(xml.toStdString());
}

// Builds the line from an empty map and copies over two fields, so a name, role or time that the
// sender put into the body cannot reach the other members.
QVariantMap ChatRelayBot::roomMessage(const QString& circleId, const QString& fromCode,
                                      const QVariantMap& body, qint64 at) const {
    // From the sender only what is theirs to say: the line's kind, its text or media. Every other
    // field the client reads of a line is the record's, a voice note's length its file's.
    const QString type = body.value("type").toString();
    const QString message = body.value("message").toString();
    QVariantMap out{{"type", type}, {"message", message}};
    // Only type "3" gets a length, and an "audioTime" in the body is ignored even when the rules
    // have no reading.
    if (type == QLatin1String("3") && _rules.voiceLength)
        if (const QString length = _rules.voiceLength(message); !length.isEmpty())
            out.insert("audioTime", length);
    out.insert("idCircle", circleId);
    out.insert("codeUser", fromCode);
    out.insert("codeProduct", QString::fromLatin1(kRoomProduct));
    // A sender rule replaces the stored names and icons entirely; there is no falling back to them
    // for a user it does not know. Without the rule the badge stays empty.
    const Sender sender =
        _rules.sender ? _rules.sender(fromCode) : Sender{_names.value(fromCode), _icons.value(fromCode), {}};
    out.insert("nameUser", sender.name.isEmpty() ? fromCode : sender.name);
    if (!sender.icon.isEmpty()) out.insert("iconUser", sender.icon);
    // Always said, so a badge the record no longer gives leaves the sender's row too.
    out.insert("userCertifyUrl", sender.certify);
    // Milliseconds written as a string. A time of zero or less means now.
    out.insert("timestamp", QString::number(at > 0 ? at : QDateTime::currentMSecsSinceEpoch()));
    // An unknown room or member gives role 0, so both flags are "0". Role 2 gives "0" for owner
    // and "1" for manager.
    const int role = _rules.role ? _rules.role(circleId, fromCode) : _roles.value(circleId).value(fromCode);
    out.insert("isCircleOwner", role == 1 ? "1" : "0");
    out.insert("isCircleManager", role == 2 ? "1" : "0");
    return out;
}

// Chooses by the body's type: a text is quoted back, a picture and a voice note get fixed
// sentences, and any other type gets the empty string that received() takes as no answer.
QString ChatRelayBot::answerTo(const QVariantMap& body) {
    const QString type = body.value("type").toString();
    if (type == QLatin1String("1")) {
        const QString text = body.value("message").toString().trimmed();
        // A text of blanks only gets no answer. A longer one is quoted by its first 40 characters,
        // so 50 characters lose the last 10.
        return text.isEmpty() ? QString() : QStringLiteral("收到：“%1”，我晚点回你～").arg(text.left(40));
    }
    if (type == QLatin1String("2")) return QStringLiteral("照片收到了，拍得真好！");
    if (type == QLatin1String("3")) return QStringLiteral("语音收到了，我这会儿不方便听，打字吧～");
    return {};
}

// Handles one message in a fixed order: signal, room handling, private answer, receipt. The
// receipt comes last so that it follows the relaying it confirms.
void ChatRelayBot::received(const QString& fromCode, const QString& text, const QString& id,
                            bool wantsReceipt, const QString& fromFull) {
    // Text that is not a JSON object becomes an empty map. It is still signalled, but has no type
    // or circle, so it is neither relayed nor answered.
    const QVariantMap body = QJsonDocument::fromJson(text.toUtf8()).object().toVariantMap();
    const QString type = body.value("type").toString();
    const QString circle = body.value("idCircle").toString();
    emit bodyReceived(fromCode, body);
    // Only the user "103" acts on room packets. For other users a body with a circle is just
    // signalled and, if asked for, confirmed.
    if (_user == QLatin1String("103") && !circle.isEmpty()) {
        if (type == QLatin1String("101")) {
            // Members are kept as a set, so joining twice has no further effect.
            _rooms[circle].insert(fromCode);
        } else if (type == QLatin1String("102")) {
            _rooms[circle].remove(fromCode);
        } else if (const std::optional<QString> withheld =
                       _rules.withheld ? _rules.withheld(circle, fromCode, type) : std::nullopt) {
            // Withheld: answered with the packet that says why, naming the line it answers, and
            // never confirmed (a receipt says a line was passed on).
            if (!withheld->isEmpty()) {
                QVariantMap answer{{"type", *withheld}, {"idCircle", circle}};
                if (!id.isEmpty()) answer.insert("idMessage", id);
                send(fromCode, answer);
            }
            ++_withheld;
            // Leaves before the receipt at the end, so the sender does not take the line as
            // delivered.
            return;
        } else {
            // Built once before the loop, so every member gets the same text with the same
            // timestamp.
            const QVariantMap out = roomMessage(circle, fromCode, body);
            const QString outText = QString::fromUtf8(
                QJsonDocument(QJsonObject::fromVariantMap(out)).toJson(QJsonDocument::Compact));
            // With a listeners rule the join and quit packets still change _rooms, but no longer
            // decide who gets a line.
            const QStringList members =
                _rules.listeners ? _rules.listeners(circle) : QStringList(_rooms.value(circle).values());
            for (const QString& member : members) {
                if (member == fromCode) continue;
                gloox::Message message(gloox::Message::Chat,
                                       gloox::JID((member + "@" + _domain).toStdString()),
                                       outText.toStdString());
                // The sender's code keeps equal ids of two senders apart: id "7" from "100"
                // becomes "100-7". A resend gets the same id again, and a line without one goes
                // out without one.
                if (!id.isEmpty()) message.setID((fromCode + "-" + id).toStdString());
                _client->send(message);
            }
            // Counts lines, not copies: one line sent to five members adds one.
            ++_relayed;
        }
    }
    // A body that names a circle is never answered as a private chat, whichever user this is.
    if (_answers && circle.isEmpty()) {
        const QString answer = answerTo(body);
        if (!answer.isEmpty()) {
            // No time of its own: the receiver dates it on arrival, after what it answers.
            send(fromCode, {{"type", "1"}, {"message", answer}});
            ++_answered;
        }
    }
    // A receipt names the message it confirms, so a request without an id cannot be answered. Join
    // and quit packets are confirmed here too.
    if (wantsReceipt && !id.isEmpty()) {
        gloox::Message receipt(gloox::Message::Chat, gloox::JID(fromFull.toStdString()));
        receipt.addExtension(new gloox::Receipt(gloox::Receipt::Received, id.toStdString()));
        _client->send(receipt);
    }
}

}  // namespace peers

#include "moc_ChatRelayBot.cpp"
