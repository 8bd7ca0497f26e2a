#pragma once

#include "peers/HttpTestServer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace peers {

// The endpoints behind the post and comment composers on an HttpTestServer: the post media
// upload (file ids), plain and vote posts, comments on posts, activities and subjects, the
// session probe, the @-search, the bound-platform list and the binding of an account. Everything
// received is kept for tests (the binding's tokens are not); handlers run on the server's thread,
// the state is behind one lock.
class PostComposerPeer final {
public:
    static constexpr char kUpload[] = "/file/sid/post/flagTemp/0/";
    static constexpr char kPost[] = "/sid/postService/vid/topicPostWithCircle";
    static constexpr char kVotePost[] = "/sid/postService/vid/createVotePost";
    static constexpr char kCommentPost[] = "/sid/postService/vid/commentPost";
    static constexpr char kCommentActivity[] = "/sid/activityService/vid/postActivityComment";
    static constexpr char kCommentSubject[] = "/sid/subjectService/vid/comment";
    static constexpr char kRecordInfo[] = "/sid/gradeService/vid/getRecordInfo";
    static constexpr char kAtFind[] = "/sid/atService/vid/atFind";
    static constexpr char kBoundList[] = "/sid/postService/vid/boundList";
    static constexpr char kAddBound[] = "/sid/userCenterService/vid/addBound";

    // One upload as received.
    struct Upload {
        QString field;  // the part's name
        QString fileName;
        QString contentType;
        int size = 0;
        QString fileId;  // what the peer answered ("" when refused)
    };
    // A scripted answer for uploads of one part name: a refusal, an HTTP failure or a delay (ms).
    struct UploadScript {
        std::optional<HttpTestServer::Reply> fault;
        int delayMs = 0;
    };

    PostComposerPeer();
    ~PostComposerPeer();
    PostComposerPeer(const PostComposerPeer&) = delete;
    PostComposerPeer& operator=(const PostComposerPeer&) = delete;

    // What every comment and answer must carry: some text that is not blank (BlankText: more than
    // white space and invisible format characters), a voice note ("audio") or a picture
    // ("poster"). One that carries none is refused with these words, the composer's own for a
    // comment with nothing in it; empty: the comment may go on to its rules.
    static constexpr char kNothingToComment[] = "您还没有输入任何内容";
    static QString emptyCommentRefusal(const HttpTestServer::Request& request);

    // shared: also the probe, the bound list, the subject comment and the binding, which the
    // demo already answers elsewhere.
    void install(HttpTestServer& server, bool shared = true);

    // The @ names the default list (empty keyword) offers; a keyword finds the names holding it.
    void setNames(const QStringList& names);
    // The @ names by the request (its caller) in place of setNames' list.
    using NameSource = std::function<QStringList(const HttpTestServer::Request&)>;
    void setNameSource(NameSource source);
    // The bound list's data ("sina", "lastSina", ...); unset: every platform unbound.
    void setBoundList(const QJsonObject& data);
    // Scripts for the next uploads of a part ("photo", "audio"), used once each in order.
    void scriptUploads(const QString& field, const QList<UploadScript>& scripts);
    // While set, the named endpoint answers this instead.
    void setFault(const QString& path, std::optional<HttpTestServer::Reply> fault);
    // The "msg" of accepted posts and comments.
    void setAcceptedMessage(const QString& message);

    QList<Upload> uploads() const;
    QStringList boundSources() const;
    int posts() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace peers
