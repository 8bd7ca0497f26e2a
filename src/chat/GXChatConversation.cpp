#include "chat/GXChatConversation.h"

#include "chat/GXChatStore.h"
#include "platform/Clock.h"
#include "services/GXFileManager.h"

#include <QHash>
#include <QUrl>

#include <QStringView>

#include <algorithm>
#include <utility>

GXChatConversation::GXChatConversation(GXChatStore* store, std::shared_ptr<Chatter> partner, QString user)
    : _store(store), _partner(std::move(partner)), _user(std::move(user)) {}

bool GXChatConversation::isSystem() const {
    return _partner && _partner->f_id == QLatin1String(Chatter::kSystemUser);
}

bool GXChatConversation::isFeedback() const {
    return _partner && _partner->f_id == QLatin1String(Chatter::kFeedbackUser);
}

bool GXChatConversation::load() {
    _allMsg.clear();
    _restData.clear();
    _loadFailed = false;
    if (!_store || !_partner) return false;
    // A partner with no row has no history, unless the store is off its file (which fails the read).
    std::optional<QList<ChatMsg>> read = _store->loadPrivateHistory(*_partner);
    // An unread history is no empty one: nothing is downloaded into a store that failed.
    if (!read) {
        _loadFailed = true;
        return false;
    }
    const QList<ChatMsg>& stored = *read;
    const qsizetype kept = std::max<qsizetype>(0, stored.size() - kFirstPage);
    _restData = stored.mid(0, kept);
    _allMsg = stored.mid(kept);
    // A cleared conversation asks for nothing; an empty one asks each time it opens, one holding
    // only what arrived before it was first opened asks once.
    if (_partner->f_hasClearHistory == QLatin1String("1") || isSystem()) return false;
    return stored.isEmpty() || !_partner->historyRead;
}

int GXChatConversation::pullOlder() {
    const int count = static_cast<int>(_restData.size());
    if (count == 0) return 0;
    _allMsg = _restData + _allMsg;
    _restData.clear();
    return count;
}

LatterstMsg GXChatConversation::summaryOf(const ChatMsg& message) {
    return LatterstMsg{0,
                       message.m_msgType,
                       message.m_msgContent,
                       message.m_msgTime,
                       message.m_recvTime,
                       message.m_senderId};
}

namespace {

// What tells a message of the history from a stored one: its sender, kind and content (the times
// differ: a received message's is its sender's, the history's the campus's). It refers to the
// texts of the message or entry it is made from, which outlive it.
struct HistoryKey {
    QStringView sender;
    QStringView type;
    QStringView content;
    bool operator==(const HistoryKey& other) const {
        return sender == other.sender && type == other.type && content == other.content;
    }
};

size_t qHash(const HistoryKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.sender, key.type, key.content);
}

HistoryKey historyKey(const QString& sender, const QString& type, const QString& content) {
    return HistoryKey{sender, type, content};
}

}  // namespace

bool GXChatConversation::historyToCome() const {
    return _partner && !_partner->historyRead && _partner->f_hasClearHistory != QLatin1String("1") &&
           !isSystem();
}

bool GXChatConversation::removeStored(const ChatMsg& message, bool remember) {
    deleteMedia(message);
    if (!_store->deleteMessage(message)) return false;
    // A history still to be read would bring it back.
    return !remember || _store->rememberGone(message);
}

void GXChatConversation::storeHistory(const QList<GXChatService::HistoryEntry>& entries) {
    if (!_store || !_partner) return;
    // An empty answer makes no conversation; an empty conversation asks again next time.
    if (entries.isEmpty() && !_partner->rowId) return;
    if (!_partner->rowId && !_store->saveChatter(*_partner)) return;
    // What the conversation holds already (what arrived before the history was read) is there once:
    // each stored message stands for one entry alike, and takes the entry's time as its place. Each
    // message the student deleted, or the trim dropped, meanwhile stands for one entry alike too,
    // which stays away. The conversation is read once: what it shows after is worked out here.
    std::optional<QList<ChatMsg>> held = _store->loadPrivateHistory(*_partner);
    if (!held) return;
    const std::optional<QList<GXChatStore::MessageKey>> gone = _store->goneMessages(*_partner);
    if (!gone) return;
    // What was read is what is shown: the keys below refer to its texts, which no write changes.
    QList<ChatMsg> shown = std::move(*held);
    QHash<HistoryKey, QList<qsizetype>> unmatched;
    unmatched.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const ChatMsg& m = std::as_const(shown)[i];
        if (m.m_circleId.isEmpty())
            unmatched[historyKey(m.m_senderId, m.m_msgType, m.m_msgContent)].append(i);
    }
    QHash<HistoryKey, int> goneLeft;
    for (const GXChatStore::MessageKey& key : *gone)
        ++goneLeft[historyKey(key.senderId, key.type, key.content)];
    const bool stored = _store->transaction([&] {
        bool added = false;
        QList<std::pair<qint64, qint64>> moves;
        for (const auto& entry : entries) {
            const HistoryKey key = historyKey(entry.codeSender, entry.type, entry.content);
            auto same = unmatched.find(key);
            if (same != unmatched.end() && !same->isEmpty()) {
                ChatMsg& there = shown[same->takeFirst()];
                if (there.m_recvTime != entry.timeSendMs) {
                    there.m_recvTime = entry.timeSendMs;
                    moves.append({there.rowId, there.m_recvTime});
                }
                continue;
            }
            if (auto left = goneLeft.find(key); left != goneLeft.end() && *left > 0) {
                --*left;
                continue;
            }
            ChatMsg message;
            message.chatter = _partner->rowId;
            message.m_msgType = entry.type;
            message.m_msgContent = entry.content;
            message.m_msgTime = entry.timeSendMs;
            message.m_recvTime = entry.timeSendMs;
            message.m_senderId = entry.codeSender;
            message.m_audioDuration = entry.audioTime;
            message.isHello = entry.isHello;
            if (!_store->insertMessage(message)) return false;
            shown.append(message);
            added = true;
        }
        if (!_store->moveMessages(moves)) return false;
        _partner->historyRead = true;
        if (!_store->forgetGone(*_partner)) return false;
        const auto& last = entries.isEmpty() ? GXChatService::HistoryEntry() : entries.last();
        if (added && (!_partner->f_msgTime || last.timeSendMs >= *_partner->f_msgTime)) {
            // The newest entry is the conversation's last message.
            ChatMsg newest;
            newest.m_msgType = last.type;
            newest.m_msgContent = last.content;
            newest.m_msgTime = last.timeSendMs;
            newest.m_recvTime = last.timeSendMs;
            newest.m_senderId = last.codeSender;
            _partner->f_msgTime = newest.m_msgTime;
            if (!_store->replaceLatestMessage(*_partner, summaryOf(newest))) return false;
        }
        return _store->saveChatter(*_partner);
    });
    if (!stored) return;
    // Shown whole, in the order the store reads it (by time, then as stored); a history in the
    // order the messages arrived leaves them where they were.
    const auto before = [](const ChatMsg& a, const ChatMsg& b) {
        return a.m_recvTime != b.m_recvTime ? a.m_recvTime < b.m_recvTime : a.rowId < b.rowId;
    };
    if (!std::is_sorted(std::as_const(shown).begin(), std::as_const(shown).end(), before))
        std::stable_sort(shown.begin(), shown.end(), before);
    _allMsg = std::move(shown);
    _restData.clear();
}

void GXChatConversation::applyProfile(const GXChatService::UserInfo& info) {
    if (!_partner) return;
    _partner->f_gender = info.codeSex;
    _partner->f_iconUrl = info.iconUser;
    _partner->f_name = info.nameUser;
    _partner->f_certification = info.certified;
    _partner->f_certifyURL = info.userCertifyUrl;
    _partner->flag = 2;
    if (_partner->rowId) _store->saveChatter(*_partner);
}

int GXChatConversation::indexOf(qint64 rowId) const {
    for (int i = 0; i < _allMsg.size(); ++i) {
        if (_allMsg[i].rowId == rowId) return i;
    }
    return -1;
}

bool GXChatConversation::appendIncoming(qint64 rowId) {
    const auto message = _store ? _store->message(rowId) : std::nullopt;
    if (!message || !_partner || message->chatter != _partner->rowId || indexOf(rowId) >= 0) return false;
    _allMsg.append(*message);
    _partner->f_unreadCount = 0;
    _store->saveChatter(*_partner);
    return true;
}

ChatMsg GXChatConversation::insertMedia(const QString& type, const QString& address,
                                        const QString& audioDuration) {
    const qint64 now = pf::Clock::shared().wallTime();
    ChatMsg message;
    message.m_msgType = type;
    message.m_msgContent = address;
    message.m_msgTime = now;
    message.m_recvTime = now;
    message.m_senderId = _user;
    message.m_needUpload = ChatMsg::kMediaStored;
    message.m_audioDuration = audioDuration;
    if (!_store || !_partner) return message;
    if (!_partner->rowId) _store->saveChatter(*_partner);
    message.chatter = _partner->rowId;
    _store->transaction([&] {
        if (!_store->insertMessage(message)) return false;
        _partner->f_msgTime = now;
        return _store->replaceLatestMessage(*_partner, summaryOf(message)) && _store->saveChatter(*_partner);
    });
    _allMsg.append(message);
    return message;
}

void GXChatConversation::appendOwn(const ChatMsg& message) {
    if (indexOf(message.rowId) < 0) _allMsg.append(message);
}

int GXChatConversation::refreshMessage(qint64 rowId) {
    const int index = indexOf(rowId);
    if (index < 0) return -1;
    if (const auto stored = _store->message(rowId)) _allMsg[index] = *stored;
    return index;
}

void GXChatConversation::deleteMedia(const ChatMsg& message) {
    if (message.m_msgType != QLatin1String("1") && !message.m_msgContent.isEmpty())
        GXFileManager::deleteChatFile(QUrl(message.m_msgContent));
}

void GXChatConversation::clearAll() {
    if (!_store || !_partner) return;
    std::optional<QList<ChatMsg>> read = _store->loadPrivateHistory(*_partner);
    // What could not be read is not marked cleared.
    if (!read) return;
    const QList<ChatMsg>& all = *read;
    _store->transaction([&] {
        for (const ChatMsg& message : all) {
            if (!removeStored(message, false)) return false;
        }
        _store->removeLatestMessage(*_partner);
        _partner->f_msgTime.reset();
        // A cleared conversation reads no history: nothing that went needs remembering.
        _partner->f_hasClearHistory = QStringLiteral("1");
        return _store->forgetGone(*_partner) && _store->saveChatter(*_partner);
    });
    _allMsg.clear();
    _restData.clear();
}

bool GXChatConversation::deleteAt(int index) {
    if (index < 0 || index >= _allMsg.size() || !_store || !_partner) return false;
    const ChatMsg message = _allMsg.takeAt(index);
    if (index == _allMsg.size()) _partner->f_hasClearHistory = QStringLiteral("1");
    const bool remember = historyToCome();
    _store->transaction([&] { return removeStored(message, remember) && _store->saveChatter(*_partner); });
    return true;
}

std::optional<ChatMsg> GXChatConversation::leave() {
    if (!_partner || !_store) return std::nullopt;
    _partner->f_unreadCount = 0;
    const qsizetype excess = _allMsg.size() - kRetained;
    if (excess > 0) {
        const bool remember = historyToCome();
        _store->transaction([&] {
            for (qsizetype i = 0; i < excess; ++i) {
                if (!removeStored(_allMsg[i], remember)) return false;
            }
            return true;
        });
    }
    if (_partner->rowId) _store->saveChatter(*_partner);
    if (_allMsg.isEmpty()) return std::nullopt;
    return _allMsg.last();
}
