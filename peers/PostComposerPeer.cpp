/*
 * Plays the server side of the composers: it records what arrives and answers with file ids,
 * scripted failures or a success envelope. The setters and the handlers that install registers
 * meet in one State, read anew on each request, so names, faults and scripts may change while the
 * server runs. The handlers hold that State by shared pointer and can go on answering after the
 * peer object is gone. Uploads take their failures from the scripts of each part name; the other
 * endpoints look up a fault by path before anything else.
 */
#include "peers/PostComposerPeer.h"

#include "platform/BlankText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>

namespace peers {

namespace {
using Reply = HttpTestServer::Reply;
using Request = HttpTestServer::Request;
}  // namespace

struct PostComposerPeer::State {
    mutable QMutex lock;
    QStringList names;
    NameSource nameSource;
    QJsonObject boundList;
    QMap<QString, QList<UploadScript>> scripts;
    QMap<QString, std::optional<Reply>> faults;
    QList<Upload> uploads;
    QStringList boundSources;
    QString acceptedMessage = QStringLiteral("发布成功");
    int nextFile = 1;
    int posts = 0;

    // Takes the lock itself, and QMutex is not recursive, so a handler must call this before its
    // own locker. A path never set reads as no fault, like one set to nullopt.
    std::optional<Reply> fault(const QString& path) const {
        QMutexLocker locker(&lock);
        return faults.value(path);
    }
};

// The first field that is not blank lets the comment through: a text of spaces with a voice note
// passes, for example.
QString PostComposerPeer::emptyCommentRefusal(const Request& request) {
    for (const char* carried : {"comments", "audio", "poster"})
        if (!BlankText::isBlank(request.field(QString::fromLatin1(carried)))) return {};
    return QString::fromUtf8(kNothingToComment);
}

PostComposerPeer::PostComposerPeer() : _state(std::make_shared<State>()) {}
PostComposerPeer::~PostComposerPeer() = default;

void PostComposerPeer::setNameSource(NameSource source) {
    QMutexLocker locker(&_state->lock);
    _state->nameSource = std::move(source);
}

void PostComposerPeer::setNames(const QStringList& names) {
    QMutexLocker locker(&_state->lock);
    _state->names = names;
}

void PostComposerPeer::setBoundList(const QJsonObject& data) {
    QMutexLocker locker(&_state->lock);
    _state->boundList = data;
}

// Replaces what is left of the part's queue rather than adding to it; an empty list clears it.
void PostComposerPeer::scriptUploads(const QString& field, const QList<UploadScript>& scripts) {
    QMutexLocker locker(&_state->lock);
    _state->scripts[field] = scripts;
}

void PostComposerPeer::setFault(const QString& path, std::optional<Reply> fault) {
    QMutexLocker locker(&_state->lock);
    _state->faults[path] = std::move(fault);
}

void PostComposerPeer::setAcceptedMessage(const QString& message) {
    QMutexLocker locker(&_state->lock);
    _state->acceptedMessage = message;
}

QList<PostComposerPeer::Upload> PostComposerPeer::uploads() const {
    QMutexLocker locker(&_state->lock);
    return _state->uploads;
}

QStringList PostComposerPeer::boundSources() const {
    QMutexLocker locker(&_state->lock);
    return _state->boundSources;
}

int PostComposerPeer::posts() const {
    QMutexLocker locker(&_state->lock);
    return _state->posts;
}

void PostComposerPeer::install(HttpTestServer& server, bool shared) {
    auto state = _state;
    server.handle("POST", kUpload, [state](const Request& request) {
        QMutexLocker locker(&state->lock);
        QJsonArray files;
        std::optional<Reply> fault;
        int delay = 0;
        // fault and delay live across the parts. With three parts and a fault scripted for the
        // second, the first keeps its id, the second and third get none, and the whole request is
        // answered with the fault.
        for (const HttpTestServer::Part& part : request.parts) {
            const QString field = QString::fromUtf8(part.name);
            Upload upload{field,
                          QString::fromUtf8(part.fileName),
                          QString::fromUtf8(part.contentType),
                          int(part.data.size()),
                          {}};
            QList<UploadScript>& scripts = state->scripts[field];
            if (!scripts.isEmpty()) {
                // One part uses up one script of its name, even when an earlier part has already
                // failed the request.
                const UploadScript script = scripts.takeFirst();
                // The delays of several parts do not add up: 200 and 500 ms give 500.
                delay = qMax(delay, script.delayMs);
                if (script.fault) fault = script.fault;
            }
            // An empty part is still recorded below, but gets no id and uses up no file number.
            if (!fault && !part.data.isEmpty()) {
                upload.fileId = QStringLiteral("f%1").arg(state->nextFile++);
                files.append(QJsonObject{{"fileId", upload.fileId}});
            }
            state->uploads.append(upload);
        }
        Reply reply =
            fault ? *fault
                  : (files.isEmpty() ? Reply::envelope(0, 0, QStringLiteral("文件为空")) : Reply::ok(files));
        if (delay > 0) reply.delay(delay);
        return reply;
    });
    // Makes the handler of one path. Posts and comments share the posts counter, and a faulted or
    // refused request leaves it as it was.
    auto accept = [state](const QString& path) {
        const bool comment = path == QLatin1String(kCommentPost) || path == QLatin1String(kCommentActivity) ||
                             path == QLatin1String(kCommentSubject);
        return [state, path, comment](const Request& request) {
            if (auto fault = state->fault(path)) return *fault;
            if (const QString empty = comment ? emptyCommentRefusal(request) : QString(); !empty.isEmpty())
                return Reply::envelope(0, 1, empty);
            QMutexLocker locker(&state->lock);
            ++state->posts;
            return Reply::envelope(1, 1, state->acceptedMessage);
        };
    };
    for (const char* path : {kPost, kVotePost, kCommentPost, kCommentActivity})
        server.handle("POST", QString::fromLatin1(path), accept(QString::fromLatin1(path)));
    server.handle("POST", kAtFind, [state](const Request& request) {
        if (auto fault = state->fault(kAtFind)) return *fault;
        QMutexLocker locker(&state->lock);
        const QString key = request.formField(QStringLiteral("key"));
        QJsonArray found;
        // A name source takes the place of the fixed list, and the keyword filters either. It runs
        // with the lock held, so it must not call back into this peer.
        for (const QString& name : state->nameSource ? state->nameSource(request) : state->names)
            if (key.isEmpty() || name.contains(key, Qt::CaseInsensitive)) found.append(name);
        // No match answers "list" as an empty string instead of an empty array, so a reader has to
        // accept both forms.
        if (found.isEmpty()) return Reply::ok(QJsonObject{{"list", ""}});
        return Reply::ok(QJsonObject{{"list", found}});
    });
    if (!shared) return;
    server.handle("POST", kCommentSubject, accept(QString::fromLatin1(kCommentSubject)));
    server.handle("GET", kRecordInfo, [state](const Request&) {
        if (auto fault = state->fault(kRecordInfo)) return *fault;
        return Reply::ok(QJsonObject{{"grade", 4}, {"seconds", 30}});
    });
    server.handle("*", kBoundList, [state](const Request&) {
        if (auto fault = state->fault(kBoundList)) return *fault;
        QMutexLocker locker(&state->lock);
        return Reply::ok(state->boundList);
    });
    server.handle("POST", kAddBound, [state](const Request& request) {
        if (auto fault = state->fault(kAddBound)) return *fault;
        QMutexLocker locker(&state->lock);
        state->boundSources.append(request.formField(QStringLiteral("source")));
        return Reply::ok();
    });
}

}  // namespace peers
