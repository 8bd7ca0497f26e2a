/*
 * Takes a comment's voice note and picture from the request into the campus record, then out into
 * JSON rows. The constructor looks up the uploads the request names, and keepInto() stores them
 * and sets their names and the voice length on the comment. It does not look at refusal(), so
 * callers check that first. The row builders need only the stored comment.
 */
#include "demo/CommentMedia.h"

#include "demo/PublishedPosts.h"

#include <cmath>

namespace peers::demo {

namespace {

// The words the composer shows when a comment's voice note or picture is gone before it was sent.
constexpr char kUploadGone[] = "语音或图片已失效，请重新添加后再发送";

}  // namespace

CommentMedia::CommentMedia(const HttpTestServer::Request& request) {
    // A blank field means nothing was attached and is no refusal; one missing upload is enough to
    // set the refusal, even when the other was found.
    const auto held = [&](const char* field, std::optional<Upload>& into) {
        const QString id = request.field(QString::fromLatin1(field)).trimmed();
        if (id.isEmpty()) return;
        if (const std::optional<HeldUpload> upload = heldUpload(id))
            into = Upload{upload->name, upload->bytes};
        else
            _refusal = QString::fromUtf8(kUploadGone);
    };
    held("audio", _voice);
    held("poster", _picture);
}

void CommentMedia::keepInto(CampusRecord::Comment& comment) const {
    if (_voice) {
        comment.audio = keepUpload({_voice->name, _voice->bytes});
        comment.audioTime = lengthOf(_voice->bytes);
    }
    if (_picture) comment.picture = keepUpload({_picture->name, _picture->bytes});
}

void CommentMedia::addThreadKeys(QJsonObject& row, const CampusRecord::Comment& comment,
                                 const QString& base) {
    if (!comment.audio.isEmpty()) {
        row["commAudio"] = base + comment.audio;
        // An unreadable voice note has an empty length: its address is still sent, without a time.
        if (!comment.audioTime.isEmpty()) row["commAudioTime"] = comment.audioTime;
    }
    if (!comment.picture.isEmpty()) {
        row["minPoster"] = base + comment.picture;
        row["maxPoster"] = base + comment.picture;
    }
}

void CommentMedia::addListKeys(QJsonObject& row, const CampusRecord::Comment& comment, const QString& base) {
    if (!comment.audio.isEmpty()) {
        row["audioPath"] = base + comment.audio;
        if (!comment.audioTime.isEmpty()) row["audioTime"] = comment.audioTime;
    }
    if (!comment.picture.isEmpty()) {
        row["picPath"] = base + comment.picture;
        row["picOriPath"] = base + comment.picture;
    }
}

QString CommentMedia::lengthOf(const QByteArray& voice) {
    double seconds = -1;
    // The recorder's stand-in: its mark, then the length in milliseconds.
    static const QByteArray kStandIn = QByteArrayLiteral("campus-voice ");
    if (voice.startsWith(kStandIn)) {
        bool ok = false;
        // For "campus-voice 3200" this gives 3.2 seconds, shown as "00:04".
        const qint64 ms = voice.mid(kStandIn.size(), 32).trimmed().toLongLong(&ok);
        if (ok && ms >= 0) seconds = ms / 1000.0;
    } else {
        // ADTS frames: twelve sync bits, the sample-rate index and the frame's length; 1024 samples each.
        static constexpr int kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                         22050, 16000, 12000, 11025, 8000,  7350};
        qsizetype at = 0;
        double sum = 0;
        bool frames = false;
        while (at + 7 <= voice.size()) {
            const auto b = [&](qsizetype i) { return static_cast<quint8>(voice[at + i]); };
            const int rate = (b(2) >> 2) & 0x0f;
            // The 13-bit length spans three bytes and counts the header too, so adding it to the
            // position lands on the next frame.
            const int length = ((b(3) & 0x03) << 11) | (b(4) << 3) | (b(5) >> 5);
            // One bad header discards the whole sum. A length under 7 is refused because zero
            // would keep the loop in place for ever.
            if (b(0) != 0xff || (b(1) & 0xf0) != 0xf0 || rate >= int(std::size(kRates)) || length < 7) {
                frames = false;
                break;
            }
            sum += 1024.0 / kRates[rate];
            at += length;
            frames = true;
        }
        if (frames) seconds = sum;
    }
    if (seconds < 0) return {};
    int minutes = int(std::floor(seconds / 60));
    int rest = int(std::ceil(seconds - 60.0 * minutes));
    // Rounding up can fill the minute: 59.2 seconds gives 60 here, shown as "01:00" rather than
    // "00:60".
    if (rest == 60) {
        ++minutes;
        rest = 0;
    }
    return QString::asprintf("%02d:%02d", minutes, rest);
}

}  // namespace peers::demo
