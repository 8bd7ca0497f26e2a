#include "chat/GXGlooxChatStream.h"

#include "chat/GlooxQtDriver.h"

#include <gloox/client.h>
#include <gloox/error.h>
#include <gloox/message.h>
#include <gloox/messagehandler.h>
#include <gloox/presence.h>
#include <gloox/receipt.h>
#include <gloox/tag.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <unordered_map>

namespace {

// The text a message shows: the character data of its one body, a body in the client's namespace,
// without attributes, holding character data alone; "" for a message of any other form (it shows
// nothing). The chat server's filter and message log read a message the same way
// (peers/prosody/campus_reading.lib.lua), so what is shown is what they judged and kept.
std::string shownText(const gloox::Tag& message) {
    const gloox::Tag* body = nullptr;
    for (const gloox::Tag* child : message.children()) {
        if (child->name() != "body") continue;
        if (body) return {};
        body = child;
    }
    if (!body || !body->children().empty()) return {};
    if (const std::string xmlns = body->xmlns(); !xmlns.empty() && xmlns != gloox::XMLNS_CLIENT) return {};
    for (const gloox::Tag::Attribute* attribute : body->attributes())
        if (attribute->name() != "xmlns" || !attribute->prefix().empty()) return {};
    return body->cdata();
}

}  // namespace

// The gloox callbacks of the stream, kept out of its public face.
class GXGlooxChatStreamHandlers final : public gloox::MessageHandler {
public:
    explicit GXGlooxChatStreamHandlers(GXGlooxChatStream& stream) : _stream(stream) {}

    // The text of the message gloox is handling now (read off its element, as every message is).
    const std::string* handledText = nullptr;

    void handleMessage(const gloox::Message& message, gloox::MessageSession*) override {
        // An error under a message's id: the server (or the receiver) did not take it. Whatever
        // its condition, it is never a message of anyone's: the session decides whose it was.
        if (message.subtype() == gloox::Message::Error) {
            refused(message);
            return;
        }
        const auto* receipt = message.findExtension<gloox::Receipt>(gloox::ExtReceipt);
        // gloox counts the messages it reads itself.
        deliver(message.from().full(), message.to().full(), message.subtype() == gloox::Message::Chat,
                handledText ? *handledText : std::string(), message.id(),
                receipt ? receipt->rcpt() : gloox::Receipt::Invalid, receipt ? receipt->id() : std::string(),
                0);
    }

    // The answer refusing a message under its id (one of ours, if the session knows the id).
    void refused(const gloox::Message& message) {
        if (!_stream._events.message) return;
        GXChatStream::Message refusal;
        refusal.from = QString::fromStdString(message.from().full());
        refusal.to = QString::fromStdString(message.to().full());
        refusal.id = QString::fromStdString(message.id());
        refusal.error = true;
        if (const gloox::Error* error = message.error())
            refusal.errorText = QString::fromStdString(error->text());
        _stream._events.message(refusal);
    }

    void deliver(const std::string& from, const std::string& to, bool chat, const std::string& body,
                 const std::string& id, gloox::Receipt::ReceiptType receipt, const std::string& receiptId,
                 int sequence) {
        if (!_stream._events.message) {
            // Nobody to keep it: it counts as handled.
            handledBy(sequence);
            return;
        }
        GXChatStream::Message message;
        message.from = QString::fromStdString(from);
        message.to = QString::fromStdString(to);
        message.chat = chat;
        message.body = QString::fromStdString(body);
        message.id = QString::fromStdString(id);
        message.receipt = receipt == gloox::Receipt::Request    ? GXChatStream::Receipt::Request
                          : receipt == gloox::Receipt::Received ? GXChatStream::Receipt::Received
                                                                : GXChatStream::Receipt::None;
        message.receiptId = QString::fromStdString(receiptId);
        message.sequence = sequence;
        _stream._events.message(message);
    }

private:
    void handledBy(int sequence);
    GXGlooxChatStream& _stream;
};

// gloox matches every incoming stanza against each registered extension's XPath filter, parsing
// the paths again each time; on a flood of chat messages that costs more than storing them. A chat
// message is read here directly (addresses, its text, id and the receipt element, the only
// extension the session uses); everything else takes gloox's own way. Messages read here stay out of
// gloox's XML log, so their bodies are never logged.
//
// Stream management: gloox enables it and answers the server's requests; the client reports the
// server's acknowledged counts to the session, keeps the handled count it tells the server, and
// mends two gaps of gloox's resumption: a resumed stream can be resumed again, and a refused
// resumption is reported (the session then logs in anew) instead of leaving the stream half open.
//
// The handled count is what the server may forget: a chat message read here counts only once the
// session reported it kept (stored), so one that could not be stored stays with the server, which
// sends it again on the resumed stream or offers it at the next login. Every stanza after it stays
// uncounted too (the count is a single number); what of them was stored comes again and is
// recognised by its id.
class GXXMPPChatClient final : public gloox::Client {
public:
    explicit GXXMPPChatClient(const std::string& server) : gloox::Client(server) {}
    void setHandlers(GXGlooxChatStreamHandlers* handlers) { _handlers = handlers; }
    // The server acknowledged every stanza up to count (since stream management was enabled).
    std::function<void(int count)> onAcknowledged;
    // The server did not resume the stream; the client is of no further use.
    std::function<void()> onResumeRefused;
    // The server answered a request for acknowledgement (not the count of a resumption).
    std::function<void()> onAnswered;

    bool streamManagementActive() const { return m_smContext >= CtxSMEnabled; }
    // Stanzas received that the handled count does not cover.
    int heldBack() const { return streamManagementActive() ? _received - m_smHandled : 0; }
    // Stanzas sent under stream management, the last one's number.
    int sentCount() const { return stanzasSent(); }
    // The stream can be resumed after an accidental loss: the server offered resumption and the
    // counters of the lost stream are intact (gloox clears them when it closed the stream itself).
    bool resumable() const { return _resumable && m_smContext >= CtxSMEnabled && stanzasSent() > 0; }

    // An address as gloox normalizes it (each part through stringprep), remembered: a stream's
    // messages and receipts go to and come from a few addresses, and normalizing one costs more
    // than storing a message.
    const gloox::JID& normalized(const std::string& address) {
        if (const auto it = _addresses.find(address); it != _addresses.end()) return it->second;
        if (_addresses.size() >= kRememberedAddresses) _addresses.clear();
        return _addresses.emplace(address, gloox::JID(address)).first->second;
    }

    void handleTag(gloox::Tag* tag) override {
        if (tag && tag->xmlns() == gloox::XMLNS_STREAM_MANAGEMENT && handleStreamManagement(tag)) return;
        if (tag && authed() && tag->name() == "iq" && swallowed(*tag)) {
            countReceived();
            return;
        }
        if (!_handlers || !tag || !authed() || tag->name() != "message" ||
            (!tag->xmlns().empty() && tag->xmlns() != gloox::XMLNS_CLIENT) ||
            tag->findAttribute("type") != "chat") {
            // What gloox counts as handled is received here: it counts as handled like the rest.
            const int before = m_smHandled;
            const std::string text = tag && tag->name() == "message" ? shownText(*tag) : std::string();
            if (_handlers) _handlers->handledText = &text;
            gloox::Client::handleTag(tag);
            if (_handlers) _handlers->handledText = nullptr;
            if (m_smHandled > before) {
                _received += m_smHandled - before;
                m_smHandled = handledCount();
            }
            return;
        }
        const int sequence = countReceived(true);
        const std::string body = shownText(*tag);
        gloox::Receipt::ReceiptType receipt = gloox::Receipt::Invalid;
        std::string receiptId;
        if (tag->findChild("request", "xmlns", gloox::XMLNS_RECEIPTS)) {
            receipt = gloox::Receipt::Request;
        } else if (const gloox::Tag* received = tag->findChild("received", "xmlns", gloox::XMLNS_RECEIPTS)) {
            receipt = gloox::Receipt::Received;
            receiptId = received->findAttribute("id");
        }
        // Copied: the second look-up may forget the first.
        const std::string from = normalized(tag->findAttribute("from")).full();
        const std::string to = normalized(tag->findAttribute("to")).full();
        _handlers->deliver(from, to, true, body, tag->findAttribute("id"), receipt, receiptId, sequence);
    }

    // The session dealt with the messages numbered sequences (see GXChatStream::handled()).
    void handled(const QList<int>& sequences, bool kept) {
        for (const int sequence : sequences) {
            const auto it =
                std::lower_bound(_unreported.begin(), _unreported.end(), sequence,
                                 [](const Unreported& entry, int n) { return entry.sequence < n; });
            if (it == _unreported.end() || it->sequence != sequence || it->reported) continue;
            it->reported = true;
            if (!kept && (_refusedAt == 0 || sequence < _refusedAt)) _refusedAt = sequence;
        }
        while (!_unreported.empty() && _unreported.front().reported) _unreported.pop_front();
        m_smHandled = handledCount();
        // The server's last request was answered with less than this: it learns the new count now
        // rather than at its next request, which may not come before the stream ends. Only on a
        // stream whose management is running: a report that comes while a new connection is set up
        // (a message's commit reached the disk meanwhile) waits for the count of the resumption.
        if (_managedNow && _answeredBehind && m_smHandled > _answered && state() == gloox::StateConnected)
            answer();
    }

private:
    struct Unreported {
        int sequence = 0;
        bool reported = false;
    };

    // A stanza received under stream management: its number, 0 without. A chat message waits for
    // the session's report.
    int countReceived(bool message = false) {
        if (m_smContext < CtxSMEnabled) return 0;
        ++_received;
        if (message) _unreported.push_back({_received, false});
        m_smHandled = handledCount();
        return _received;
    }

    // Everything received, up to the first message not reported kept.
    int handledCount() const {
        int count = _unreported.empty() ? _received : _unreported.front().sequence - 1;
        if (_refusedAt > 0) count = std::min(count, _refusedAt - 1);
        return count;
    }

    // A new count of received stanzas starts at the handled count: on an enabled stream, and on a
    // resumed one, where the server sends again everything after the count it was told.
    void restartCount() {
        _received = m_smHandled;
        _unreported.clear();
        _refusedAt = 0;
        _answered = m_smHandled;
        _answeredBehind = false;
    }

    void answer() {
        ackStreamManagement();
        _answered = m_smHandled;
        _answeredBehind = m_smHandled < _received;
    }

    void handleConnect(const gloox::ConnectionBase* connection) override {
        _managedNow = false;
        gloox::Client::handleConnect(connection);
    }
    void handleDisconnect(const gloox::ConnectionBase* connection, gloox::ConnectionError reason) override {
        _managedNow = false;
        gloox::Client::handleDisconnect(connection, reason);
    }

    // True when the element was dealt with here.
    bool handleStreamManagement(gloox::Tag* tag) {
        const std::string& name = tag->name();
        if (name == "enabled") {
            const std::string& resume = tag->findAttribute("resume");
            _resumable = (resume == "true" || resume == "1") && !tag->findAttribute("id").empty();
            gloox::Client::handleTag(tag);
            restartCount();
            _managedNow = true;
            return true;
        }
        if (name == "r") {
            answer();
            return true;
        }
        if (name == "failed" && m_smContext == CtxSMResume) {
            _resumable = false;
            m_smContext = CtxSMFailed;
            if (onResumeRefused) onResumeRefused();
            return true;
        }
        if (name == "resumed" || name == "a") {
            if (name == "resumed") restartCount();
            gloox::Client::handleTag(tag);
            if (name == "resumed") _managedNow = true;
            // gloox resumes only a stream it enabled itself, not one it resumed.
            if (m_smContext == CtxSMResumed) m_smContext = CtxSMEnabled;
            const int count = std::atoi(tag->findAttribute("h").c_str());
            if (name == "a" && onAnswered) onAnswered();
            if (onAcknowledged && m_smContext >= CtxSMEnabled) onAcknowledged(count);
            return true;
        }
        return false;
    }

    // A request the client has no answer for is taken as handled: no error reply goes back.
    // Pings, service discovery and version queries are answered by gloox; a bytestream offer is
    // refused with an error (no connection is ever made to a host a peer names).
    static bool swallowed(const gloox::Tag& iq) {
        const std::string& type = iq.findAttribute("type");
        if (type != "get" && type != "set") return false;
        for (const gloox::Tag* child : iq.children()) {
            const std::string xmlns = child->xmlns();
            for (const std::string* known :
                 {&gloox::XMLNS_XMPP_PING, &gloox::XMLNS_DISCO_INFO, &gloox::XMLNS_DISCO_ITEMS,
                  &gloox::XMLNS_VERSION, &gloox::XMLNS_BYTESTREAMS}) {
                if (xmlns == *known) return false;
            }
        }
        return true;
    }

    static constexpr std::size_t kRememberedAddresses = 256;
    GXGlooxChatStreamHandlers* _handlers = nullptr;
    bool _resumable = false;
    // Stanzas received under stream management since it was enabled or the stream resumed, counted
    // from the handled count at that point.
    int _received = 0;
    // The chat messages read here and not reported yet, or reported after an earlier one that was
    // not, oldest first.
    std::deque<Unreported> _unreported;
    int _refusedAt = 0;  // the first message not kept; the count stays below it
    int _answered = 0;   // the count last sent
    bool _answeredBehind = false;
    // Stream management runs on this connection (enabled or resumed on it): counts may be sent.
    bool _managedNow = false;
    std::unordered_map<std::string, gloox::JID> _addresses;
};

void GXGlooxChatStreamHandlers::handledBy(int sequence) {
    if (sequence > 0) _stream._client->handled({sequence}, true);
}

namespace {

GXChatStream::Error streamError(int error, const gloox::Client& client) {
    switch (error) {
        case gloox::ConnUserDisconnected:
            return GXChatStream::Error::UserDisconnected;
        case gloox::ConnDnsError:
            return GXChatStream::Error::NotFound;
        case gloox::ConnConnectionRefused:
            return GXChatStream::Error::Refused;
        case gloox::ConnTlsFailed:
        case gloox::ConnTlsNotAvailable:
            return GXChatStream::Error::Tls;
        case gloox::ConnAuthenticationFailed:
            return GXChatStream::Error::Authentication;
        case gloox::ConnStreamError:
            return client.streamError() == gloox::StreamErrorConflict ? GXChatStream::Error::Conflict
                                                                      : GXChatStream::Error::StreamError;
        case gloox::ConnIoError:
        case gloox::ConnStreamClosed:
            return GXChatStream::Error::Lost;
        default:
            return GXChatStream::Error::Other;
    }
}

}  // namespace

GXChatStream* GXGlooxChatStream::create(const Settings& settings) { return new GXGlooxChatStream(settings); }

GXGlooxChatStream::GXGlooxChatStream(const Settings& settings) : _events(settings.events) {
    _client = std::make_unique<GXXMPPChatClient>(settings.domain.toStdString());
    _client->setTls(gloox::TLSRequired);
    _client->setCompression(false);
    _client->disableRoster();
    // The available presence goes out as soon as the session is authenticated and bound.
    _client->setPresence(gloox::Presence::Available, 0);
    _client->registerStanzaExtension(new gloox::Receipt(gloox::Receipt::Request));
    _client->setStreamManagement(true, true);
    _handlers = std::make_unique<GXGlooxChatStreamHandlers>(*this);
    _client->registerMessageHandler(_handlers.get());
    _client->setHandlers(_handlers.get());
    _client->onAcknowledged = [this](int count) {
        if (_events.acknowledged) _events.acknowledged(count);
    };
    _client->onResumeRefused = [this] {
        if (_events.resumeRefused) _events.resumeRefused();
    };
    _client->onAnswered = [this] {
        if (_events.answered) _events.answered();
    };
    _driver = std::make_unique<GlooxQtDriver>(*_client);
    _driver->setKeepAliveInterval(settings.keepAliveMs);
    _driver->setKeepAliveClock(settings.keepAliveClock);
    _driver->setCaCertificates(settings.caFiles);
    _driver->setCloseOwner(settings.closeOwner);
    QObject::connect(_driver.get(), &GlooxQtDriver::connected, _driver.get(), [this] {
        if (_events.connected) _events.connected();
    });
    QObject::connect(_driver.get(), &GlooxQtDriver::disconnected, _driver.get(), [this](int error) {
        if (_events.disconnected) _events.disconnected(streamError(error, *_client));
    });
}

GXGlooxChatStream::~GXGlooxChatStream() {
    // Nothing is reported to the stream's user any more.
    _events = {};
    _driver->disconnectFromHost();
    _driver.reset();
    _client->removeMessageHandler(_handlers.get());
    _client->setHandlers(nullptr);
    _client->onAcknowledged = nullptr;
    _client->onResumeRefused = nullptr;
    _client->onAnswered = nullptr;
    _client.reset();
    _handlers.reset();
}

gloox::Client* GXGlooxChatStream::client() const { return _client.get(); }

void GXGlooxChatStream::connectToHost(const QString& host, quint16 port, const QString& user,
                                      const QString& resource, const QString& password) {
    if (_driver->state() != GlooxQtDriver::State::Disconnected) return;
    _client->setUsername(user.toStdString());
    _client->setResource(resource.toStdString());
    _client->setPassword(password.toStdString());
    _driver->connectToHost(host, port);
}

void GXGlooxChatStream::disconnectFromHost() { _driver->disconnectFromHost(); }

GXChatStream::State GXGlooxChatStream::state() const {
    switch (_driver->state()) {
        case GlooxQtDriver::State::Disconnected:
            return State::Disconnected;
        case GlooxQtDriver::State::Resolving:
            return State::Resolving;
        case GlooxQtDriver::State::Connecting:
            return State::Connecting;
        case GlooxQtDriver::State::Connected:
            return State::Connected;
    }
    return State::Disconnected;
}

QString GXGlooxChatStream::jid() const { return QString::fromStdString(_client->jid().full()); }

QString GXGlooxChatStream::username() const { return QString::fromStdString(_client->username()); }

bool GXGlooxChatStream::streamManaged() const { return _client->streamManagementActive(); }

bool GXGlooxChatStream::resumable() const { return _client->resumable(); }

void GXGlooxChatStream::requestAcknowledgement() { _client->reqStreamManagement(); }

void GXGlooxChatStream::handled(const QList<int>& sequences, bool kept) { _client->handled(sequences, kept); }

int GXGlooxChatStream::heldBack() const { return _client->heldBack(); }

int GXGlooxChatStream::sendMessage(const QString& to, const QString& body, const QString& id) {
    gloox::Message message(gloox::Message::Chat, _client->normalized(to.toStdString()), body.toStdString());
    message.setID(id.toStdString());
    _client->send(message);
    return _client->streamManagementActive() ? _client->sentCount() : 0;
}

void GXGlooxChatStream::sendReceipt(const QString& to, const QString& id) {
    gloox::Message receipt(gloox::Message::Chat, _client->normalized(to.toStdString()));
    receipt.addExtension(new gloox::Receipt(gloox::Receipt::Received, id.toStdString()));
    _client->send(receipt);
}

void GXGlooxChatStream::sendPresence(Presence presence) {
    if (presence == Presence::Available) {
        _client->setPresence(gloox::Presence::Available, 0);
    } else {
        _client->send(gloox::Presence(gloox::Presence::Unavailable, gloox::JID()));
    }
}

void GXGlooxChatStream::holdWrites() { _driver->holdWrites(); }

void GXGlooxChatStream::releaseWrites() { _driver->releaseWrites(); }
