/*
 * Uploads a composer's voice note and pictures and reports when everything is in place. start()
 * sends only what is still outstanding, each upload raising _running and showing activity; each
 * answer goes through finishedOne(), which undoes both. The pictures and the note are reached
 * through pointers, so the owner's changes during an upload are seen here.
 */
#include "posts/GXMediaUploader.h"

#include "kit/GXActivity.h"
#include "posts/GXVoiceNote.h"

GXMediaUploader::GXMediaUploader(QObject* owner, Naming naming, QList<GXImage>* pictures, GXVoiceNote* voice)
    : _owner(owner), _naming(std::move(naming)), _slots(pictures), _voice(voice) {}

bool GXMediaUploader::hasUploadedImageAndAudio() const {
    // A note counts as uploaded only once it has an id, whereas a picture counts by its mark, even
    // without one.
    if (_voice && _voice->hasNote() && _voice->recordid().isEmpty()) return false;
    for (const GXImage& slot : *_slots)
        if (slot.hasPicture() && !slot.uploaded()) return false;
    return true;
}

void GXMediaUploader::start(std::function<void()> ready, std::function<void(Kind)> failed) {
    _ready = std::move(ready);
    _failed = std::move(failed);
    if (_voice && _voice->hasNote() && _voice->recordid().isEmpty()) {
        MediaPart part{QStringLiteral("audio"),
                       _naming.voiceFileName,
                       _naming.voiceType,
                       _voice->recorderFilePath(),
                       {}};
        ++_running;
        GXActivity::show(true);
        PostsService::uploadMedia(_owner, part, PostsService::FileIdRule::Last,
                                  [this](const PostsService::Upload& upload, const ServiceFailure& failure) {
                                      const bool ok = !failure && upload.accepted;
                                      if (ok && !upload.fileId.isEmpty()) _voice->setRecordid(upload.fileId);
                                      finishedOne(ok, Kind::Voice);
                                  });
    }
    for (int i = 0; i < _slots->size(); ++i) {
        const GXImage& slot = (*_slots)[i];
        // Skipping finished slots lets a second start() after a failure leave out the pictures
        // that already got through.
        if (!slot.hasPicture() || !slot.imgid().isEmpty() || slot.uploaded()) continue;
        // A fixed name (the comment composer's one slot) has no index to fill in.
        const QString fileName = _naming.pictureFileName.contains(QLatin1String("%1"))
                                     ? _naming.pictureFileName.arg(i)
                                     : _naming.pictureFileName;
        MediaPart part{QStringLiteral("photo"),
                       fileName,
                       _naming.pictureType,
                       {},
                       _naming.pictureAsJpeg ? slot.image().jpegData(0.3) : slot.image().pngData()};
        ++_running;
        GXActivity::show(true);
        // The slot's picture may change while the upload runs: the answer belongs to the picture
        // that was sent, so it is kept only when that picture is still in the slot.
        const qint64 sent = slot.image().pixels().cacheKey();
        PostsService::uploadMedia(
            _owner, part, _naming.pictureRule,
            [this, i, sent](const PostsService::Upload& upload, const ServiceFailure& failure) {
                const bool ok = !failure && upload.accepted;
                // The slot is looked up again by index, so the list must still hold more than i
                // entries when the answer arrives.
                GXImage& target = (*_slots)[i];
                if (ok && target.hasPicture() && target.image().pixels().cacheKey() == sent)
                    target.markUploaded(upload.fileId);
                // An accepted upload counts as ok even when its picture has left the slot; an
                // emptied slot no longer holds ready back.
                finishedOne(ok, Kind::Picture);
            });
    }
    // With nothing to send, ready runs before start() returns; otherwise an answer triggers it
    // through finishedOne().
    if (_running == 0 && hasUploadedImageAndAudio() && _ready) _ready();
}

void GXMediaUploader::finishedOne(bool ok, Kind kind) {
    --_running;
    GXActivity::hide(true);
    // Each failed upload is reported separately, and _ready stays set.
    if (!ok) {
        if (_failed) _failed(kind);
        return;
    }
    if (hasUploadedImageAndAudio() && _ready) {
        // Once: a later answer of the same send finds nothing to do.
        auto ready = std::move(_ready);
        // Cleared before the call, so a start() made from inside ready can set a new callback that
        // survives.
        _ready = nullptr;
        ready();
    }
}
