// A comment that carries only a voice note or a picture is kept with it: the thread the student
// reads shows its voice note (its address and length) or its picture, and so does 我的评论, also
// after the peers start again from their state file; a file the peers never took is refused with
// words, and nothing is kept.
#include "CampusRecordReads.h"
#include "demo/CommentMedia.h"
#include "peers/ActivitiesPeer.h"
#include "peers/PostComposerPeer.h"

#include <gtest/gtest.h>

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include <string>
#include <vector>

namespace {
namespace CAMPUS_TEST_FILE {

using campus_record_reads::envelopeOf;
using campus_record_reads::kHong;
using campus_record_reads::kMing;
using campus_record_reads::kMyComments;
using campus_record_reads::kPersonPage;
using campus_record_reads::StateFilePeers;
using campus_record_reads::text;

const QString kPostPage = QStringLiteral("/sid/postService/vid/postInfo");
const QString kSubjectPage = QStringLiteral("/sid/subjectService/vid/details");
const QString kActivityComments = QString::fromLatin1(peers::ActivitiesPeer::kComments);

// A voice note as the recorder writes it, 3.2 seconds long: the voice button shows "00:04".
const QByteArray kVoice = QByteArrayLiteral("campus-voice 3200");

// A file uploaded as the comment composer uploads it; its file id (empty when refused).
QString upload(QNetworkAccessManager& manager, peers::HttpTestServer& http, const QString& field,
               const QString& file, const QString& type, const QByteArray& bytes) {
    return campus_record_reads::uploadFile(manager, http, kMing,
                                           QString::fromLatin1(peers::PostComposerPeer::kUpload), field, file,
                                           type, bytes);
}

QByteArray bytesAt(QNetworkAccessManager& manager, const QString& url) {
    if (url.isEmpty()) return {};
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
    EXPECT_TRUE(testing_support::spinUntil([reply] { return reply->isFinished(); }));
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return body;
}

// A kind of thread: where the composer sends a comment on it and where the client reads it.
struct Thread {
    const char* what;
    const char* kind;    // the record's kind of comment
    const char* path;    // the composer's endpoint
    const char* item;    // the thread's key
    const char* target;  // the thread
    const char* reply;   // the key of the comment answered; null: a comment on the thread itself
};
const Thread kThreads[] = {
    {"a post", "1", peers::PostComposerPeer::kCommentPost, "idPost", "p2", nullptr},
    {"a circle's post", "1", peers::PostComposerPeer::kCommentPost, "idPost", "p4", nullptr},
    {"a subject", "3", peers::PostComposerPeer::kCommentSubject, "idSubject", "3", nullptr},
    {"an activity", "2", peers::PostComposerPeer::kCommentActivity, "idActivity", "a1", nullptr},
    {"an activity's comment", "2", peers::PostComposerPeer::kCommentActivity, "idActivity", "a1",
     "idActComment"},
};

// The rows of a thread as the client reads them: a post's page, a subject's page, an activity's
// comment list, each newest first.
QJsonArray threadRows(QNetworkAccessManager& manager, peers::HttpTestServer& http, const Thread& thread) {
    const auto ask = [&](const QString& path, const QUrlQuery& fields) {
        return envelopeOf(manager, http, "POST", path, kMing, fields).value("data").toObject();
    };
    const QString target = QString::fromLatin1(thread.target);
    switch (thread.kind[0]) {
        case '1':
            return ask(kPostPage, {{"idPost", target}, {"modeView", "0"}}).value("commentsList").toArray();
        case '3':
            return ask(kSubjectPage, {{"idSubject", target}, {"modeView", "0"}})
                .value("comment")
                .toObject()
                .value("commentList")
                .toArray();
        default:
            return ask(kActivityComments, {{"idActivity", target}, {"modeView", "1"}})
                .value("list")
                .toArray();
    }
}

QJsonObject rowOf(const QJsonArray& rows, const char* key, const QString& id) {
    for (const QJsonValue& row : rows)
        if (text(row.toObject().value(QString::fromLatin1(key))) == id) return row.toObject();
    return {};
}

// What a row shows of the comment's media, under the keys the client reads: the voice note's length
// and whether its address answers the note sent, the picture's two addresses and whether they answer
// the picture sent.
std::string media(QNetworkAccessManager& manager, const QJsonObject& row, bool thread,
                  const QByteArray& voice, const QByteArray& picture) {
    if (row.isEmpty()) return "not listed";
    const char* audioKey = thread ? "commAudio" : "audioPath";
    const char* lengthKey = thread ? "commAudioTime" : "audioTime";
    const char* smallKey = thread ? "minPoster" : "picPath";
    const char* bigKey = thread ? "maxPoster" : "picOriPath";
    QStringList shown;
    if (const QString audio = text(row.value(audioKey)); !audio.isEmpty())
        shown << QStringLiteral("voice %1%2")
                     .arg(text(row.value(lengthKey)),
                          bytesAt(manager, audio) == voice ? ", its note" : ", another");
    for (const char* key : {smallKey, bigKey})
        if (const QString address = text(row.value(key)); !address.isEmpty())
            shown << QStringLiteral("%1%2").arg(
                QString::fromLatin1(key), bytesAt(manager, address) == picture ? " its picture" : " another");
    return shown.isEmpty() ? std::string("no voice, no picture") : shown.join(", ").toStdString();
}

// 小明's comments on each kind of thread with only a voice note or only a picture: each thread
// shows it with its media under the keys the client reads, 我的评论 too, and so after a restart of
// the peers. Failed before: the rows showed "no voice, no picture" (posts, subjects), and the
// activity's comment and answer were not kept, yet answered 发布成功.
TEST(CampusCommentMedia, AVoiceOrPictureOnlyCommentIsListedWithItAlsoAfterARestart) {
    StateFilePeers peersOnFile("comment-media");
    QNetworkAccessManager manager;
    const QByteArray picture = campus_record_reads::pngOf(QColor("#40a070"));
    struct Row {
        std::string what;
        const Thread* thread;
        bool voice;
        QString commentId = {};
    };
    std::vector<Row> rows;
    for (const Thread& thread : kThreads)
        for (const bool voice : {true, false})
            rows.push_back({std::string(voice ? "a voice note" : "a picture") + " alone on " + thread.what,
                            &thread, voice});
    const auto seen = [&](peers::HttpTestServer& http, const Row& row) {
        const std::string inThread =
            media(manager, rowOf(threadRows(manager, http, *row.thread), "idComment", row.commentId), true,
                  kVoice, picture);
        const QJsonArray mine = envelopeOf(manager, http, "POST", kMyComments, kMing, {})
                                    .value("data")
                                    .toObject()
                                    .value("list")
                                    .toArray();
        return "thread: " + inThread +
               "; 我的评论: " + media(manager, rowOf(mine, "cmtid", row.commentId), false, kVoice, picture);
    };
    const std::string voiceShown = "voice 00:04, its note";
    const std::string pictureShown = "minPoster its picture, maxPoster its picture";
    const auto expected = [&](const Row& row) {
        const std::string& shown = row.voice ? voiceShown : pictureShown;
        const std::string mine = row.voice ? voiceShown : "picPath its picture, picOriPath its picture";
        return "thread: " + shown + "; 我的评论: " + mine;
    };
    peersOnFile.run([&](peers::HttpTestServer& http) {
        for (Row& row : rows) {
            SCOPED_TRACE(row.what);
            const Thread& t = *row.thread;
            const QString file = row.voice
                                     ? upload(manager, http, "audio", "temp.caf", "caf", kVoice)
                                     : upload(manager, http, "photo", "icon.jpg", "image/jpeg", picture);
            if (file.isEmpty()) {
                ADD_FAILURE() << "the upload was refused";
                continue;
            }
            QUrlQuery fields{{QString::fromLatin1(t.item), QString::fromLatin1(t.target)},
                             {row.voice ? "audio" : "poster", file}};
            const QString kind = QString::fromLatin1(t.kind);
            const QString target = QString::fromLatin1(t.target);
            if (t.reply) {
                const auto thread = peers::demo::campusRecord().commentsOn(kind, target);
                if (thread.isEmpty()) {
                    ADD_FAILURE() << "no comment to answer";
                    continue;
                }
                fields.addQueryItem(QString::fromLatin1(t.reply), thread.first().id);
            }
            QSet<QString> before;
            for (const auto& c : peers::demo::campusRecord().commentsOn(kind, target)) before.insert(c.id);
            const QJsonObject answer =
                envelopeOf(manager, http, "POST", QString::fromLatin1(t.path), kMing, fields);
            QStringList kept;
            for (const auto& c : peers::demo::campusRecord().commentsOn(kind, target))
                if (!before.contains(c.id)) kept << c.id;
            EXPECT_EQ(answer.value("state").toInt(), 1) << text(answer.value("msg")).toStdString();
            if (kept.size() != 1) {
                ADD_FAILURE() << "answered \"" << text(answer.value("msg")).toStdString() << "\", kept "
                              << kept.size() << " comments";
                continue;
            }
            row.commentId = kept.first();
            EXPECT_EQ(seen(http, row), expected(row));
            // His page, as 小红 reads it, shows his newest comments: this one first.
            const QJsonArray onPage =
                envelopeOf(manager, http, "POST", kPersonPage, kHong, {{"codeUser", kMing}})
                    .value("data")
                    .toObject()
                    .value("sharedFeedCmtList")
                    .toArray();
            EXPECT_EQ(media(manager, rowOf(onPage, "cmtid", row.commentId), false, kVoice, picture),
                      row.voice ? voiceShown : "picPath its picture, picOriPath its picture")
                << "on his page";
        }
        // A comment that names a voice note or a picture the peers never took is refused with words
        // and keeps nothing: it cannot show what it names.
        for (const char* carried : {"audio", "poster"}) {
            SCOPED_TRACE(carried);
            const qsizetype before = peers::demo::campusRecord().commentsOn("1", "p2").size();
            const QJsonObject answer =
                envelopeOf(manager, http, "POST", peers::PostComposerPeer::kCommentPost, kMing,
                           {{"idPost", "p2"}, {"comments", "看看"}, {carried, "f999"}});
            EXPECT_EQ(answer.value("state").toInt(), 0);
            EXPECT_FALSE(text(answer.value("msg")).isEmpty());
            EXPECT_EQ(peers::demo::campusRecord().commentsOn("1", "p2").size(), before);
        }
    });
    peersOnFile.run([&](peers::HttpTestServer& http) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what + ", after a restart");
            if (row.commentId.isEmpty()) continue;
            EXPECT_EQ(seen(http, row), expected(row));
        }
    });
}

// A voice note's length as its row tells it, read from the bytes the composer uploaded: the
// recorder's stand-in and AAC in ADTS frames, whole seconds rounded up as the voice button shows
// them; anything else tells no length (the button then reads the downloaded file itself).
TEST(CampusCommentMedia, AVoiceNotesLengthIsReadFromItsBytes) {
    // ADTS frames at 8000 Hz, each 20 bytes long and 1024 samples (0.128 s).
    const auto frames = [](int count) {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += QByteArray("\xff\xf1\x6c\x80\x02\x9f\xfc", 7) + QByteArray(13, '\0');
        return out;
    };
    const struct {
        const char* what;
        QByteArray bytes;
        QString length;
    } cases[] = {
        {"the stand-in, 3.2 s", "campus-voice 3200", "00:04"},
        {"the stand-in, exactly 2 s", "campus-voice 2000", "00:02"},
        {"the stand-in, 59.5 s", "campus-voice 59500", "01:00"},
        {"the stand-in, 61 s", "campus-voice 61000", "01:01"},
        {"63 ADTS frames, 8.064 s", frames(63), "00:09"},
        {"ADTS frames, then bytes that are none", frames(4) + "not a frame at all", ""},
        {"the stand-in without a length", "campus-voice ", ""},
        {"a picture", campus_record_reads::pngOf(QColor("#102030")), ""},
        {"nothing", QByteArray(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(peers::demo::CommentMedia::lengthOf(c.bytes), c.length);
    }
}

}  // namespace CAMPUS_TEST_FILE
}  // namespace
