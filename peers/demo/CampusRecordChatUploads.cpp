// The campus record's chat uploads (the pictures and voice notes chat messages carry, with their
// bytes), the mark that the placed authors joined their circles, the mark that the made-up threads
// went in and the rooms' seeded histories: when they begin and whom they were sent to.
#include "demo/CampusRecord.h"

#include <QJsonArray>

namespace peers::demo {

namespace {

bool plainUploadName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

}  // namespace

void CampusRecord::setChatUpload(const QString& name, const QByteArray& bytes) {
    if (!plainUploadName(name)) return;
    {
        std::lock_guard lock(_mutex);
        _chatUploads.insert(name, bytes);
    }
    changed();
}

QByteArray CampusRecord::chatUpload(const QString& name) const {
    std::lock_guard lock(_mutex);
    return _chatUploads.value(name);
}

bool CampusRecord::hasChatUpload(const QString& name) const {
    std::lock_guard lock(_mutex);
    return _chatUploads.contains(name);
}

bool CampusRecord::authorsPlaced() const {
    std::lock_guard lock(_mutex);
    return _authorsPlaced;
}

void CampusRecord::setAuthorsPlaced() {
    {
        std::lock_guard lock(_mutex);
        if (_authorsPlaced) return;
        _authorsPlaced = true;
    }
    changed();
}

bool CampusRecord::threadsMadeUp() const {
    std::lock_guard lock(_mutex);
    return _threadsMadeUp;
}

void CampusRecord::setThreadsMadeUp() {
    {
        std::lock_guard lock(_mutex);
        if (_threadsMadeUp) return;
        _threadsMadeUp = true;
    }
    changed();
}

qint64 CampusRecord::roomHistoryStart(const QString& room, qint64 start) {
    {
        std::lock_guard lock(_mutex);
        const auto kept = _roomHistoryStarts.constFind(room);
        if (kept != _roomHistoryStarts.constEnd()) return *kept;
        _roomHistoryStarts.insert(room, start);
    }
    changed();
    return start;
}

bool CampusRecord::takeRoomHistory(const QString& room, const QString& code) {
    {
        std::lock_guard lock(_mutex);
        QSet<QString>& sent = _roomHistoriesSent[room];
        if (sent.contains(code)) return false;
        sent.insert(code);
    }
    changed();
    return true;
}

void CampusRecord::chatUploadsTo(QJsonObject& json) const {
    QJsonObject uploads;
    for (auto it = _chatUploads.begin(); it != _chatUploads.end(); ++it)
        uploads.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    json.insert("chatUploads", uploads);
    if (_authorsPlaced) json.insert("authorsPlaced", true);
    if (_threadsMadeUp) json.insert("threadsMadeUp", true);
    QJsonObject rooms;
    for (auto it = _roomHistoryStarts.begin(); it != _roomHistoryStarts.end(); ++it) {
        QStringList sent = _roomHistoriesSent.value(it.key()).values();
        sent.sort();
        rooms.insert(it.key(), QJsonObject{{"start", QString::number(it.value())},
                                           {"sentTo", QJsonArray::fromStringList(sent)}});
    }
    json.insert("roomHistories", rooms);
}

void CampusRecord::chatUploadsFrom(const QJsonObject& json) {
    _chatUploads.clear();
    const QJsonObject uploads = json.value("chatUploads").toObject();
    for (auto it = uploads.begin(); it != uploads.end(); ++it)
        if (plainUploadName(it.key()) && it.value().isString())
            _chatUploads.insert(it.key(), QByteArray::fromBase64(it.value().toString().toLatin1()));
    // A record without the mark was written before the placement was: it is done once more.
    _authorsPlaced = json.value("authorsPlaced").toBool();
    // Nor the made-up threads: they go in once more.
    _threadsMadeUp = json.value("threadsMadeUp").toBool();
    // A record without them (older peers) sends the histories once more, dated anew.
    _roomHistoryStarts.clear();
    _roomHistoriesSent.clear();
    const QJsonObject rooms = json.value("roomHistories").toObject();
    for (auto it = rooms.begin(); it != rooms.end(); ++it) {
        const QJsonObject room = it.value().toObject();
        const qint64 start = room.value("start").toString().toLongLong();
        if (start <= 0) continue;
        _roomHistoryStarts.insert(it.key(), start);
        for (const QJsonValue& code : room.value("sentTo").toArray())
            if (code.isString() && !code.toString().isEmpty())
                _roomHistoriesSent[it.key()].insert(code.toString());
    }
}

void CampusRecord::clearChatUploads() {
    _chatUploads.clear();
    _authorsPlaced = false;
    _threadsMadeUp = false;
    _roomHistoryStarts.clear();
    _roomHistoriesSent.clear();
}

}  // namespace peers::demo
