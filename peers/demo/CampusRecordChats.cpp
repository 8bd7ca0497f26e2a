// The campus record's private chats: what two people wrote each other, by the pair, and the time
// the campus's conversations begin.
#include "demo/CampusRecord.h"
#include "demo/JsonBytes.h"

#include <algorithm>

namespace peers::demo {

namespace {

// A pair's key: the two codes in order, so that both sides find the one conversation.
QString pairOf(const QString& a, const QString& b) { return a < b ? a + '|' + b : b + '|' + a; }

// One message per sender and id.
QString chatIdKey(const CampusRecord::ChatMessage& m) { return m.from + '\n' + m.id; }

std::optional<CampusRecord::ChatMessage> messageFrom(const QJsonObject& o) {
    CampusRecord::ChatMessage m;
    m.from = o.value("from").toString();
    m.to = o.value("to").toString();
    m.id = o.value("id").toString();
    m.at = o.value("at").toString().toLongLong();
    m.type = o.value("type").toString();
    m.content = o.value("content").toString();
    m.audioTime = o.value("audioTime").toString();
    m.extensionType = o.value("extensionType").toString();
    // A message needs a sender, a different recipient and a type. The id may be empty, and a time
    // that cannot be parsed has become 0.
    if (m.from.isEmpty() || m.to.isEmpty() || m.from == m.to || m.type.isEmpty()) return std::nullopt;
    return m;
}

}  // namespace

// False means the message was not stored: it lacked a sender or recipient, had the same person as
// both, or repeated a sender and id already held.
bool CampusRecord::addChatMessage(const ChatMessage& message) { return addChatMessages({message}) == 1; }

// Returns how many messages were stored. Those that fail a check are skipped one by one, and the
// rest of the batch still goes in.
int CampusRecord::addChatMessages(const QList<ChatMessage>& messages) {
    int added = 0;
    {
        std::lock_guard lock(_mutex);
        for (const ChatMessage& message : messages) {
            if (message.from.isEmpty() || message.to.isEmpty() || message.from == message.to) continue;
            // Only messages with an id are checked for repeats; one without an id is stored each
            // time it is given.
            if (!message.id.isEmpty()) {
                const QString key = chatIdKey(message);
                if (_chatIds.contains(key)) continue;
                _chatIds.insert(key);
            }
            QList<ChatMessage>& pair = _chats[pairOf(message.from, message.to)];
            // After every message of its time or before it: the pair stays in time order.
            const auto at = std::upper_bound(pair.begin(), pair.end(), message.at,
                                             [](qint64 when, const ChatMessage& m) { return when < m.at; });
            // With times 10, 20, 20, 30 in the list, a new 20 goes in at index 3, behind its
            // equals and before the 30.
            pair.insert(at, message);
            // A conversation let go comes back with its next message, on both sides.
            for (const auto& [who, other] :
                 {std::pair(message.from, message.to), std::pair(message.to, message.from)}) {
                // Uses find so that a person without an entry in _own does not get an empty one
                // here.
                const auto own = _own.find(who);
                if (own != _own.end()) own->droppedChatFriends.remove(other);
            }
            ++added;
        }
    }
    // The whole batch is one change of the campus.
    if (added) changed();
    return added;
}

// The order of the two codes does not matter. A pair that never wrote gives an empty list.
QList<CampusRecord::ChatMessage> CampusRecord::chatBetween(const QString& a, const QString& b) const {
    std::lock_guard lock(_mutex);
    return _chats.value(pairOf(a, b));
}

QList<CampusRecord::ChatMessage> CampusRecord::lastChatsOf(const QString& code) const {
    std::lock_guard lock(_mutex);
    QList<ChatMessage> out;
    for (const QList<ChatMessage>& pair : _chats) {
        if (pair.isEmpty()) continue;
        // The last element is the latest message only because insertion keeps each pair in time
        // order.
        const ChatMessage& last = pair.last();
        if (last.from == code || last.to == code) out.append(last);
    }
    // The conversation with the most recent message comes first.
    std::stable_sort(out.begin(), out.end(),
                     [](const ChatMessage& a, const ChatMessage& b) { return a.at > b.at; });
    return out;
}

void CampusRecord::setChatsBegin(qint64 at) {
    {
        std::lock_guard lock(_mutex);
        _chatsBegin = at;
    }
    changed();
}

qint64 CampusRecord::chatsBegin() const {
    std::lock_guard lock(_mutex);
    return _chatsBegin;
}

// Appends the JSON text straight to out, without building a QJsonObject first. It takes no lock,
// so the caller must keep the chats from changing meanwhile.
void CampusRecord::chatsTo(QByteArray& out) const {
    out += "{\"begin\":";
    // Written as a string because chatsFromJson reads it with toString; a bare number would come
    // back as 0.
    JsonBytes::appendString(out, QString::number(_chatsBegin));
    out += ",\"messages\":";
    JsonBytes messages(out);
    messages.beginArray();
    for (const QList<ChatMessage>& pair : _chats)
        for (const ChatMessage& m : pair)
            messages.beginObject()
                .field("from", m.from)
                .field("to", m.to)
                .field("id", m.id)
                .field("at", m.at)
                .field("type", m.type)
                .field("content", m.content)
                .field("audioTime", m.audioTime)
                .field("extensionType", m.extensionType)
                .endObject();
    messages.endArray();
    out += '}';
}

// Replaces the chats held. It inserts by the same rules of id and time as addChatMessages, but
// without locking, calling changed() or touching droppedChatFriends, so loading does not bring
// back a conversation someone let go.
void CampusRecord::chatsFromJson(const QJsonObject& json) {
    clearChats();
    _chatsBegin = json.value("begin").toString().toLongLong();
    for (const QJsonValue& v : json.value("messages").toArray()) {
        const auto m = messageFrom(v.toObject());
        if (!m) continue;
        if (!m->id.isEmpty()) {
            // Of several messages with one sender and id, the first in the array is kept.
            if (_chatIds.contains(chatIdKey(*m))) continue;
            _chatIds.insert(chatIdKey(*m));
        }
        QList<ChatMessage>& pair = _chats[pairOf(m->from, m->to)];
        const auto at = std::upper_bound(pair.begin(), pair.end(), m->at,
                                         [](qint64 when, const ChatMessage& c) { return when < c.at; });
        pair.insert(at, *m);
    }
}

// The ids have to go together with the messages: any left behind would make a later load skip
// those messages as repeats.
void CampusRecord::clearChats() {
    _chats.clear();
    _chatIds.clear();
    _chatsBegin = 0;
}

}  // namespace peers::demo
