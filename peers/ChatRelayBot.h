#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace gloox {
class Client;
}
class GlooxQtDriver;

namespace peers {

class ChatRelayBotHandlers;

// One relay user of the chat server, logged in on the Qt loop: "103" fans circle chat-room
// packets out to the room's members, "100" and "102" send system messages and notices on demand.
//
// A chat partner (setAnswersPrivateChats): answers every private text, picture and voice note at once
// with a text of its own, as a schoolmate who happens to be online would.
//
// Room packets (to "103"): type "101" joins the sender to the body's circle, "102" quits it, any
// other type goes to every other member (unless the room's rules withhold it) as a message from
// "103", rebuilt from the record (roomMessage), under the sender's stanza id (so a resend is
// recognised). A packet that asks for a delivery receipt is confirmed once it was passed on; a line
// the room's rules withhold is never confirmed: the packet they answer it with names it
// ("idMessage": its stanza id).
class ChatRelayBot final : public QObject {
    Q_OBJECT
public:
    ChatRelayBot(const QString& user, const QString& password, const QString& domain,
                 QObject* parent = nullptr, const QString& resource = QStringLiteral("relay"));
    ~ChatRelayBot() override;

    // Names shown for senders in room messages.
    void setNames(const QHash<QString, QString>& names) { _names = names; }
    // Head pictures (addresses) of senders in room messages, so that every member sees a sender's
    // own photo; a sender without one has none.
    void setIcons(const QHash<QString, QString>& icons) { _icons = icons; }
    // The CA the server's certificate must verify against (a server offering TLS).
    void setCaCertificates(const QStringList& pemFiles);
    // Connects to the server at 127.0.0.1:port.
    void start(quint16 port);
    bool isOnline() const { return _online; }

    // Answers the private messages it receives (texts, pictures, voice notes) with a text.
    void setAnswersPrivateChats(bool answers) { _answers = answers; }
    // The text it answers a private message body with (empty: no answer).
    static QString answerTo(const QVariantMap& body);
    int answered() const { return _answered; }

    // Sends body from this user to the user code.
    void send(const QString& toCode, const QVariantMap& body);
    // The same, asking for a delivery receipt (receiptReceived with the id answers it); the
    // message's id, empty while offline.
    QString sendWithReceipt(const QString& toCode, const QVariantMap& body);
    // Writes a stanza as it is given, unchecked (what no client of ours sends: a test's odd message).
    void sendStanza(const QString& xml);
    // The same as send, then a ping of the server behind it: the server handles one stream's stanzas
    // in order, so the ping's answer comes after the message was routed on or answered with an
    // error. One of passed(id) or refused(id, words) follows; the message's id, empty while offline.
    QString sendChecked(const QString& toCode, const QVariantMap& body);
    // The same for a message from another user of the host, which the server sends as theirs
    // without a login of theirs (ProsodyServer::carryMessagesFrom names this user the carrier):
    // passed(id) once it went on, refused(id, words) when it went nowhere. Given a deadline
    // (milliseconds since 1970), a server that reads it only after that refuses it: a message given
    // up on never goes on later.
    QString carryAs(const QString& fromCode, const QString& toCode, const QVariantMap& body,
                    qint64 deadline = 0);
    // The priority of its presence (set before start()): a negative one takes no message sent to
    // the account rather than to this login (a login of a student's account for one message).
    void setPriority(int priority);
    // Members the relay knows of a room before any join packet (its circle's members); a quit
    // packet takes a known member out like any other.
    void setRoomMembers(const QString& circleId, const QSet<QString>& codes) { _rooms[circleId] += codes; }
    // Roles of a room's members: 1 owner, 2 vice-owner; relayed messages carry them as
    // "isCircleOwner" and "isCircleManager".
    void setRoomRoles(const QString& circleId, const QHash<QString, int>& roles) { _roles[circleId] = roles; }
    // The product code every room line carries.
    static constexpr char kRoomProduct[] = "102";
    // A room message as the relay fans it out, from the member fromCode, sent now or, for a line of
    // a room's history, at its own time (milliseconds since 1970), the same for every member. Of
    // body only the line's kind ("type") and its text or media address ("message") are kept; a
    // voice note's length ("audioTime") is the rules' reading of its file (none when they have no
    // reading); the sender's code, name, head, badge and role, the room, the product code and the
    // time are the relay's.
    QVariantMap roomMessage(const QString& circleId, const QString& fromCode, const QVariantMap& body,
                            qint64 at = 0) const;
    // A sender as a room line names them: the name, the head picture's address and the address of
    // their certification badge (empty: none).
    struct Sender {
        QString name;
        QString icon;
        QString certify;
    };
    // The rooms' rules as they are when a line comes, in place of the members, roles, names and
    // heads set here and the join and quit packets: who a room's lines go to (the sender aside),
    // whether a sender's line of a kind ("type") is withheld (nullopt: passed on; a packet type:
    // withheld, and the sender is answered with that packet, none when it is empty), the role a
    // line carries of its sender (1 owner, 2 vice-owner) and the name and head it carries (a sender
    // the rules do not know is named by their code, with no head), and the length of the voice note
    // a line's media address names, read from the file (empty: none known, and the line says none).
    // A sender's own word on a length is never taken.
    struct RoomRules {
        std::function<QStringList(const QString& circleId)> listeners;
        std::function<std::optional<QString>(const QString& circleId, const QString& code,
                                             const QString& type)>
            withheld;
        std::function<int(const QString& circleId, const QString& code)> role;
        std::function<Sender(const QString& code)> sender;
        std::function<QString(const QString& address)> voiceLength;
    };
    void setRoomRules(RoomRules rules) { _rules = std::move(rules); }
    int withheld() const { return _withheld; }
    // Members of a room, as the join and quit packets left them.
    QSet<QString> members(const QString& circleId) const { return _rooms.value(circleId); }
    int relayed() const { return _relayed; }

signals:
    void online();
    // Every message with a body it receives: the sender's user code and the body read as JSON.
    void bodyReceived(const QString& fromCode, const QVariantMap& body);
    // A delivery receipt for the message of this id (sendWithReceipt).
    void receiptReceived(const QString& id);
    // The server answered the message of this id with an error, with the error's words (empty when
    // it has none): its filter's refusal ("not-acceptable"), a receiver without an account
    // ("service-unavailable"), any other; the message reaches nobody.
    void refused(const QString& id, const QString& words);
    // The server routed the message of this id on, or kept it for its receiver (sendChecked).
    void passed(const QString& id);

private:
    friend class ChatRelayBotHandlers;
    QString sendBody(const QString& toCode, const QVariantMap& body, bool askReceipt);
    void received(const QString& fromCode, const QString& body, const QString& id, bool wantsReceipt,
                  const QString& fromFull);

    QString _user;
    QString _domain;
    std::unique_ptr<gloox::Client> _client;
    std::unique_ptr<GlooxQtDriver> _driver;
    std::unique_ptr<ChatRelayBotHandlers> _handlers;
    QHash<QString, QSet<QString>> _rooms;
    QHash<QString, QString> _names;
    QHash<QString, QString> _icons;
    QHash<QString, QHash<QString, int>> _roles;
    RoomRules _rules;
    bool _online = false;
    bool _answers = false;
    int _relayed = 0;
    int _withheld = 0;
    int _answered = 0;
    QSet<QString> _refusedIds;  // messages of sendChecked the server refused, until their ping
};

}  // namespace peers
