/*
 * Uploads the file of a picture or voice message and passes the path the server returns to the
 * outbox, which sends the message body. start() picks the step from the state stored with the row,
 * and upload() makes the request. The reply blocks keep only the row id and read the message again
 * from the store. _running holds each request under its row id, which stops a second upload of the
 * same row and lets the destructor cancel what is left.
 */
#include "chat/GXChatMediaSender.h"

#include "chat/GXChatOutbox.h"
#include "chat/GXChatStore.h"
#include "platform/AudioFilePlayer.h"
#include "platform/UserDefaults.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPRequest.h"
#include "services/GXServiceURLs.h"
#include "services/WQJSON.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

#include <cmath>

Q_LOGGING_CATEGORY(lcChatMedia, "campus.chat.media")

GXChatMediaSender::GXChatMediaSender(GXChatStore* store, GXChatOutbox* outbox, const QString& user,
                                     QObject* parent)
    : QObject(parent), _store(store), _outbox(outbox), _user(user) {
    // No request of this sender exists yet, so a row marked as uploading is a leftover. start()
    // refuses that state; marking it failed makes the row startable again.
    for (const ChatMsg& message : _store->messagesInState(_user, ChatMsg::kUploading))
        _store->setSendState(message.rowId, ChatMsg::kSendFailed);
    if (_outbox) connect(_outbox, &GXChatOutbox::stateChanged, this, &GXChatMediaSender::stateChanged);
}

GXChatMediaSender::~GXChatMediaSender() {
    // The blocks capture this, so running requests are cut off before the sender goes.
    for (const auto& request : std::as_const(_running)) request->clearDelegatesAndCancel();
}

GXChatMediaSender::Part GXChatMediaSender::partFor(const ChatMsg& message) {
    const QUrl address(message.m_msgContent);
    Part part;
    part.path = GXFileManager::chatFilePathForURL(address);
    // Any type but "2" is treated as voice; start() lets only "2" and "3" through.
    if (message.m_msgType == QLatin1String("2")) {
        part.fieldName = QStringLiteral("photo");
        part.fileName = QStringLiteral("myphoto.jpg");
        part.contentType = QStringLiteral("image/jpeg");
    } else {
        part.fieldName = QStringLiteral("audio");
        part.fileName = GXFileManager::fileNameFromURL(address);
        part.contentType = QStringLiteral("caf");
    }
    return part;
}

QString GXChatMediaSender::durationText(double seconds, int cap) {
    // Limited to 0 up to cap, with part seconds rounded up: 31 s under a cap of 30 gives "00:30".
    // With a larger cap, 59.2 s rounds to 60 seconds, which the carry below turns into "01:00".
    const double d = std::max(0.0, std::min(seconds, static_cast<double>(cap)));
    int minutes = static_cast<int>(std::floor(d / 60));
    int secs = static_cast<int>(std::ceil(d - 60 * minutes));
    if (secs >= 60) {
        ++minutes;
        secs = 0;
    }
    return QString::asprintf("%02d:%02d", minutes, secs);
}

int GXChatMediaSender::audioSecondsCap() {
    const QVariant value =
        pf::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("audioSeconds"));
    return value.isValid() && !value.isNull() ? value.toInt() : 30;
}

QString GXChatMediaSender::filePathFromData(const QVariant& data) {
    // Data that is not a list gives an empty one and is then read as the element itself, so a bare
    // object with "filePath" works too.
    const QVariantList list = data.toList();
    const QVariant last = list.isEmpty() ? data : list.last();
    const QVariant path = last.toMap().value(QStringLiteral("filePath"));
    return path.isNull() ? QString() : path.toString();
}

bool GXChatMediaSender::start(qint64 rowId) {
    if (_running.contains(rowId)) return false;
    const auto message = _store->message(rowId);
    if (!message || message->m_senderId != _user) return false;
    if (message->m_msgType != QLatin1String("2") && message->m_msgType != QLatin1String("3")) return false;
    // Both failed states upload the file again from the start, even if an earlier try had already
    // got a server path.
    switch (message->m_needUpload) {
        case ChatMsg::kMediaStored:
        case ChatMsg::kSendFailed:
        case ChatMsg::kUploadFailed:
            upload(*message);
            return true;
        case ChatMsg::kUploaded:
            // The upload is done: only the body goes again.
            if (!_outbox || message->m_fid.isEmpty()) return false;
            _outbox->mediaUploaded(rowId, message->m_fid);
            return true;
        default:
            return false;
    }
}

void GXChatMediaSender::setState(qint64 rowId, int state) {
    // Stored before the signal, so a listener that reads the row finds the new state.
    _store->setSendState(rowId, state);
    emit stateChanged(rowId, state);
}

void GXChatMediaSender::upload(const ChatMsg& message) {
    const Part part = partFor(message);
    const qint64 row = message.rowId;
    if (part.path.isEmpty() || !QFileInfo(part.path).isFile()) {
        // Nothing to upload: failed at once, never left sending.
        qCInfo(lcChatMedia) << "media file missing for message" << row;
        setState(row, ChatMsg::kUploadFailed);
        return;
    }
    auto request = GXHTTPRequest::requestWithURL(QUrl(GXServiceURLs::fileUploadChatMedia()));
    request->setRequestMethod(QStringLiteral("POST"));
    request->setEffect(RequestEffect::Change);
    request->addFile(part.path, part.fileName, part.contentType, part.fieldName);
    request->setTimeOutSeconds(kUploadTimeoutSeconds);
    request->setOwner(this);
    request->setFailedBlock([this, row](GXHTTPRequest&) {
        // Removed before the state is announced, so a listener that calls start() at once is not
        // refused as already running.
        _running.remove(row);
        setState(row, ChatMsg::kUploadFailed);
    });
    request->setCompletionBlock([this, row](GXHTTPRequest& reply) {
        _running.remove(row);
        const auto json = WQJSON::wqjsonFromData(reply.responseData());
        // A reply that does not parse, reports no success or names no path leaves the text empty,
        // and the row fails below.
        const QString path = json && json->state() ? filePathFromData(json->data()) : QString();
        if (path.trimmed().isEmpty() || !_outbox) {
            setState(row, ChatMsg::kUploadFailed);
            return;
        }
        // A voice note's length is measured from its file when the file opens as audio.
        auto uploaded = _store->message(row);
        if (uploaded && uploaded->m_msgType == QLatin1String("3")) {
            const double seconds = pf::AudioFilePlayer::durationOfFile(partFor(*uploaded).path);
            // A negative length leaves the stored duration as it was. The update must come before
            // mediaUploaded(), which loads the row itself and puts its duration in the body.
            if (seconds >= 0) {
                uploaded->m_audioDuration = durationText(seconds, audioSecondsCap());
                _store->updateMessage(*uploaded);
            }
        }
        _outbox->mediaUploaded(row, path);
    });
    // Registered and marked as uploading before the request starts, so that an early end finds its
    // entry to remove and its final state is not overwritten by kUploading.
    _running.insert(row, request);
    setState(row, ChatMsg::kUploading);
    request->startAsynchronous();
}

#include "moc_GXChatMediaSender.cpp"
