#pragma once

#include "demo/CampusRecord.h"
#include "peers/HttpTestServer.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace peers::demo {

// The voice note and the picture a comment carries: the composer uploads them first and names them
// in the comment by the file ids the upload answered ("audio", "poster"). The campus record keeps
// them with the comment, and every list of comments shows them under the client's keys.
class CommentMedia final {
public:
    // What a comment request names, read before the comment is taken. A comment that names a file
    // these peers do not hold (an upload of peers that ran before, or none at all) cannot show it:
    // refusal() tells why, and such a comment is refused whatever else it carries.
    explicit CommentMedia(const HttpTestServer::Request& request);
    const QString& refusal() const { return _refusal; }
    // The uploads kept in the campus record, named in the comment with the voice note's length.
    void keepInto(CampusRecord::Comment& comment) const;

    // A comment's row in a thread (a post's, a subject's, an activity's): its voice note
    // ("commAudio", "commAudioTime") and picture ("minPoster", "maxPoster"), addresses on base.
    static void addThreadKeys(QJsonObject& row, const CampusRecord::Comment& comment, const QString& base);
    // A row of someone's comments (我的评论, a person page's): "audioPath", "audioTime", "picPath"
    // and "picOriPath".
    static void addListKeys(QJsonObject& row, const CampusRecord::Comment& comment, const QString& base);

    // The length of a voice note as the voice button shows it ("00:04", whole seconds rounded up),
    // read from its bytes: the recorder's stand-in file or AAC in ADTS frames; empty when they are
    // neither.
    static QString lengthOf(const QByteArray& voice);

private:
    struct Upload {
        QString name;
        QByteArray bytes;
    };
    std::optional<Upload> _voice;
    std::optional<Upload> _picture;
    QString _refusal;
};

}  // namespace peers::demo
