#pragma once

#include "services/CommunityCall.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a composer sends with a post, read from its screen at sending time.
struct PostDraft {
    QString title;
    QString content;
    QString recordid;
    QStringList posterIds;  // the slots' file ids in slot order, slots without id left out
    QString circleId;
    QString idLive;
    bool hasCoordinate = false;
    double latitude = 0;
    double longitude = 0;
    int locating = 0;    // 0 idle, 1 locating, 2 looked up, 3 failed
    QString placeTitle;  // the place button's title
    bool shareSina = false;
    bool shareTencent = false;
    bool shareRenRen = false;
    bool isVote = false;
    bool voteSingle = true;
    QString voteJson;
};

// What the comment composer sends: module 0 post, 1 activity, 2 subject.
struct CommentDraft {
    int module = 0;
    QString postID;
    QString commentID;
    QString recordid;
    QString imgid;
    bool hasCoordinate = false;
    double latitude = 0;
    double longitude = 0;
    bool shareToFeed = false;
    QString strAddress;
    QString text;
};

// One media file for the post service's file store.
struct MediaPart {
    QString fieldName;  // "audio" or "photo"
    QString fileName;
    QString contentType;
    QString path;     // a file on disk, or
    QByteArray data;  // the bytes themselves
};

// The community requests of the composers, typed. Every call is tied to its owner: when the
// owner goes first the request is cancelled and `done` never runs.
class PostsService final {
public:
    using Fields = QList<QPair<QString, QString>>;
    // An action's envelope, kept whether or not it was accepted: the post composer shows the
    // envelope's "msg" either way.
    struct Outcome {
        bool hasEnvelope = false;
        bool accepted = false;
        QString message;
    };
    using OutcomeDone = std::function<void(const Outcome& outcome, const ServiceFailure& failure)>;
    // A media upload: accepted, and the file id the reply named (null when it named none).
    struct Upload {
        bool accepted = false;
        QString fileId;
    };
    using UploadDone = std::function<void(const Upload& upload, const ServiceFailure& failure)>;
    // The bound social platforms and the switch states the server remembers.
    struct BoundList {
        bool sina = false, tencent = false, renren = false;
        bool lastSina = false, lastTencent = false, lastRenren = false;
    };
    enum class FileIdRule { First, Last };

    // The post's form fields, in wire order, each under its condition.
    static Fields postFields(const PostDraft& draft);
    static Fields commentFields(const CommentDraft& draft);
    static QString commentURL(int module);
    // The "fileId" of the reply's data array: the first element's, or the last non-null one.
    static QString fileIdFromData(const QVariant& data, FileIdRule rule);

    static void uploadMedia(const QObject* owner, const MediaPart& part, FileIdRule rule, UploadDone done);
    static void createPost(const QObject* owner, const PostDraft& draft, OutcomeDone done);
    static void comment(const QObject* owner, const CommentDraft& draft, OutcomeDone done);
    // The session probe before a comment: accepted when the envelope's "status" is 1.
    static void recordInfo(const QObject* owner,
                           std::function<void(bool status, const ServiceFailure&)> done);
    // The @-search: the names found, or none when the reply has no usable list.
    static void atFind(const QObject* owner, const QString& keyword,
                       std::function<void(std::optional<QStringList> names, const ServiceFailure&)> done);
    static void boundList(const QObject* owner, CommunityCall::Done<std::optional<BoundList>> done);
    // Binds a social-platform account. The tokens never reach a log.
    static void addBound(const QObject* owner, const QString& source, const QString& accountId,
                         const QString& accessToken, const QString& expiresIn, OutcomeDone done);
};
