/*
 * Keeps a room's history as two lists in the store's order: a listed tail and a held-back head.
 * load() fills both from the store in one read, and pullOlder() then only moves entries between
 * them in memory. Appending, refreshing, trimming and the sender checks work on the listed part
 * alone. The store pointer may be null; each method then skips its store work and still gives a
 * defined answer.
 */
#include "chat/GXChatRoomMessages.h"

#include "chat/GXChatStore.h"
#include "platform/Clock.h"
#include "services/GXFileManager.h"

#include <QUrl>

GXChatRoomMessages::GXChatRoomMessages(GXChatStore* store, QString circleId, QString currentUser)
    : _store(store), _circleId(std::move(circleId)), _currentUser(std::move(currentUser)) {}

void GXChatRoomMessages::load() {
    _allMsg.clear();
    _restData.clear();
    _loadFailed = false;
    if (!_store) return;
    std::optional<QList<ChatMsg>> read = _store->loadRoomHistory(_circleId);
    // An empty optional is a failed read and sets the flag; an empty list is a room without
    // messages and loads normally.
    if (!read) {
        _loadFailed = true;
        return;
    }
    QList<ChatMsg>& all = *read;
    _store->markRoomRead(_circleId);
    // These copies were read before markRoomRead(), so they need the flag set by hand to agree
    // with the store.
    for (ChatMsg& m : all) m.m_flagRead = true;
    // With 45 messages split is 25, so 25 are held back and 20 listed; with 12 it is clamped to 0
    // and all are listed.
    const qsizetype split = std::max<qsizetype>(0, all.size() - kPageSize);
    _restData = all.mid(0, split);
    _allMsg = all.mid(split);
}

int GXChatRoomMessages::pullOlder() {
    const qsizetype moved = std::min<qsizetype>(kPageSize, _restData.size());
    if (moved == 0) return 0;
    // Takes the newest held-back messages: of 25, the first pull moves indexes 5 to 24, the next
    // the remaining 5, and a third returns 0.
    const QList<ChatMsg> older = _restData.mid(_restData.size() - moved);
    _restData.remove(_restData.size() - moved, moved);
    _allMsg = older + _allMsg;
    return static_cast<int>(moved);
}

void GXChatRoomMessages::append(const ChatMsg& message) {
    ChatMsg m = message;
    // Only an unread message that has a row id causes a store write; the listed copy is flagged
    // read in either case.
    if (!m.m_flagRead && _store && m.rowId) {
        m.m_flagRead = true;
        _store->markRoomRead(_circleId);
    }
    m.m_flagRead = true;
    _allMsg.append(m);
}

int GXChatRoomMessages::refreshMessage(qint64 rowId) {
    for (int i = 0; i < _allMsg.size(); ++i) {
        if (_allMsg[i].rowId != rowId) continue;
        if (_store) {
            // A row that can't be read leaves the listed copy as it was, and the index is still
            // returned.
            if (const auto stored = _store->message(rowId)) _allMsg[i] = *stored;
        }
        return i;
    }
    return -1;
}

int GXChatRoomMessages::trimOnLeave() {
    const int extra = static_cast<int>(_allMsg.size()) - kKeptOnLeave;
    if (extra <= 0 || !_store) return 0;
    for (int i = 0; i < extra; ++i) {
        const ChatMsg& m = _allMsg[i];
        // For types other than "1" the content is the URL of a media file, which goes together
        // with the row.
        if (m.m_msgType != QLatin1String("1")) GXFileManager::deleteChatFile(QUrl(m.m_msgContent));
        _store->deleteMessage(m);
    }
    _allMsg.remove(0, extra);
    return extra;
}

std::shared_ptr<Chatter> GXChatRoomMessages::senderRow(const QString& userId) {
    if (!_store || userId.isEmpty()) return nullptr;
    // A look-up that failed makes no row: the sender may have one in the file.
    const auto rows = _store->loadChattersById(userId);
    if (!rows) return nullptr;
    if (!rows->isEmpty()) return rows->last();
    auto row = _store->newChatter();
    row->f_id = userId;
    _store->saveChatter(*row);
    return row;
}

bool GXChatRoomMessages::determineFrequentlyMessage() {
    const qint64 now = pf::Clock::shared().now();
    // A refused try leaves the time alone: after a text accepted at 0 ms, one at 4000 is refused
    // and one at 5000 accepted.
    if (_preSendTime && now - *_preSendTime < kTextIntervalMs) return false;
    _preSendTime = now;
    return true;
}

bool GXChatRoomMessages::headerLongPressEnabled(const ChatMsg& message, const QString& currentUser,
                                                bool isManager, bool enableHeaderLongPress) {
    if (message.m_isManager == 1 || message.m_senderId == currentUser) return false;
    if (message.m_msgType == QLatin1String("1") && message.m_isManager == 2 && isManager) return false;
    return enableHeaderLongPress;
}

bool GXChatRoomMessages::listsSender(const QString& userId) const {
    for (const ChatMsg& m : _allMsg)
        if (m.m_senderId == userId) return true;
    return false;
}

bool GXChatRoomMessages::isMuted(const QString& userId) const {
    // The listed check comes first, so a mark kept in the store reads as false until the user has
    // a listed message.
    return _store && listsSender(userId) && _store->roomMark(_circleId, userId).shutup;
}

bool GXChatRoomMessages::isBlacklisted(const QString& userId) const {
    return _store && listsSender(userId) && _store->roomMark(_circleId, userId).black;
}

void GXChatRoomMessages::setMuted(const QString& userId, bool muted) {
    if (!_store) return;
    // Reads the whole mark before changing one flag, so that the blacklist flag survives the
    // write.
    auto mark = _store->roomMark(_circleId, userId);
    mark.shutup = muted;
    _store->setRoomMark(_circleId, userId, mark);
}

void GXChatRoomMessages::setBlacklisted(const QString& userId) {
    if (!_store) return;
    auto mark = _store->roomMark(_circleId, userId);
    mark.black = true;
    _store->setRoomMark(_circleId, userId, mark);
}
