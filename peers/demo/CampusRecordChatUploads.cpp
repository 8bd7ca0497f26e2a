// The campus record's chat uploads (the pictures and voice notes chat messages carry, with their
// bytes), the mark that the placed authors joined their circles and the mark that the made-up threads
// went in.
#include "demo/CampusRecord.h"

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

void CampusRecord::chatUploadsTo(QJsonObject& json) const {
    QJsonObject uploads;
    for (auto it = _chatUploads.begin(); it != _chatUploads.end(); ++it)
        uploads.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    json.insert("chatUploads", uploads);
    if (_authorsPlaced) json.insert("authorsPlaced", true);
    if (_threadsMadeUp) json.insert("threadsMadeUp", true);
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
}

void CampusRecord::clearChatUploads() {
    _chatUploads.clear();
    _authorsPlaced = false;
    _threadsMadeUp = false;
}

}  // namespace peers::demo
