/*
 * Answers the home-page requests of a signed-in user from state that tests fill and inspect
 * through setters and getters. The handlers that install registers work on the same locked state,
 * so a setter's change shows in the next reply, and a change made by a request shows in the
 * getters. Pictures take two steps: an upload stores the bytes and hands out a file id, and a
 * later request names that id to make it the avatar, a wall photo or the background. Stored paths
 * stay relative to the server and gain the host only when a reply is built.
 */
#include "peers/UserHomePeer.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace peers {

// Held by shared pointer from both the peer and its handlers, so a handler can still answer after
// the peer object is gone. Every access to the fields below takes the lock first.
struct UserHomePeer::State {
    struct User {
        QJsonObject profile;
        QList<Photo> photos;
        QStringList medals;
        QJsonArray visitors;
        QString background;
        QString avatar;
    };
    mutable QMutex lock;
    QHash<QString, User> users;
    QHash<QString, QByteArray> files;       // name under kFiles → bytes
    // Covers both upload endpoints and all users; files put in by addFile get no id here, so no
    // request can name them by one.
    QHash<QString, QString> uploadedPaths;  // file id → path
    QHash<QString, std::optional<HttpTestServer::Reply>> faults;
    int nextFile = 1;
    int uploads = 0;
};

namespace {

using Reply = HttpTestServer::Reply;

// Only paths that start with a slash get the request's host in front. An empty path stays empty,
// so an unset picture does not turn into a bare host address, and a full address passes unchanged.
QString absolute(const HttpTestServer::Request& request, const QString& path) {
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/'))) return path;
    return "http://" + QString::fromLatin1(request.header("Host")) + path;
}

Reply refused(const QString& message) { return Reply::envelope(0, 1, message); }

}  // namespace

UserHomePeer::UserHomePeer() : _state(std::make_shared<State>()) {}
UserHomePeer::~UserHomePeer() = default;

void UserHomePeer::setProfile(const QString& code, const QJsonObject& profile) {
    QMutexLocker locked(&_state->lock);
    _state->users[code].profile = profile;
}

void UserHomePeer::setPhotos(const QString& code, const QList<Photo>& photos) {
    QMutexLocker locked(&_state->lock);
    _state->users[code].photos = photos;
}

// Reads with value(), which gives an empty list for an unknown user and adds no entry; the setters
// use operator[], which creates the user on first use.
QList<UserHomePeer::Photo> UserHomePeer::photosOf(const QString& code) const {
    QMutexLocker locked(&_state->lock);
    return _state->users.value(code).photos;
}

void UserHomePeer::setMedals(const QString& code, const QStringList& urls) {
    QMutexLocker locked(&_state->lock);
    _state->users[code].medals = urls;
}

void UserHomePeer::setVisitors(const QString& code, const QJsonArray& visitors) {
    QMutexLocker locked(&_state->lock);
    _state->users[code].visitors = visitors;
}

void UserHomePeer::setBackground(const QString& code, const QString& path) {
    QMutexLocker locked(&_state->lock);
    _state->users[code].background = path;
}

QString UserHomePeer::backgroundOf(const QString& code) const {
    QMutexLocker locked(&_state->lock);
    return _state->users.value(code).background;
}

void UserHomePeer::setAvatar(const QString& code, const QString& path) {
    QMutexLocker locked(&_state->lock);
    _state->users[code].avatar = path;
}

QString UserHomePeer::avatarOf(const QString& code) const {
    QMutexLocker locked(&_state->lock);
    return _state->users.value(code).avatar;
}

void UserHomePeer::addFile(const QString& name, const QByteArray& bytes) {
    QMutexLocker locked(&_state->lock);
    _state->files.insert(name, bytes);
}

// Cuts the kFiles prefix off the stored path to get the key in files: "/fs/home/f1.png" gives
// "f1.png".
QByteArray UserHomePeer::uploadedBytes(const QString& fileId) const {
    QMutexLocker locked(&_state->lock);
    const QString path = _state->uploadedPaths.value(fileId);
    return _state->files.value(path.mid(QString::fromLatin1(kFiles).size()));
}

int UserHomePeer::uploadCount() const {
    QMutexLocker locked(&_state->lock);
    return _state->uploads;
}

// Storing nullopt ends the fault, because the handlers treat an empty optional like a path that
// was never set.
void UserHomePeer::setFault(const QString& path, std::optional<HttpTestServer::Reply> fault) {
    QMutexLocker locked(&_state->lock);
    _state->faults[path] = std::move(fault);
}

void UserHomePeer::install(HttpTestServer& server, Caller caller) {
    const std::shared_ptr<State> state = _state;
    // Every handler: the fault of its path, then the caller, then the work under the lock.
    const auto route = [state, caller](const QString& path, auto work) {
        return [state, caller, path, work](const HttpTestServer::Request& request) -> Reply {
            // The lock is held while caller runs too. QMutex is not recursive by default, so a
            // caller that used this peer's own methods would deadlock.
            QMutexLocker locked(&state->lock);
            // Comes before the sign-in check, so a fault also answers requests without a user, and
            // a faulted upload stores nothing and is not counted.
            if (auto fault = state->faults.value(path)) return *fault;
            const QString me = caller(request);
            if (me.isEmpty()) return Reply::envelope(1, 0, QStringLiteral("请先登录"));
            return work(request, *state, me);
        };
    };

    server.handle(
        "GET", kIndex, route(kIndex, [](const HttpTestServer::Request& request, State& s, const QString& me) {
            const State::User user = s.users.value(me);
            QJsonObject data = user.profile;
            // Inserted after the profile is copied, as are the keys below, so these values replace
            // any of the same name in the profile.
            data.insert("codeUser", me);
            QJsonArray photos;
            for (const Photo& photo : user.photos) {
                const QString url = absolute(request, photo.path);
                photos.append(QJsonObject{{"photoId", photo.id}, {"photoUrl", url}, {"largePhotoUrl", url}});
            }
            data.insert("photoList", photos);
            data.insert("photoCount", int(user.photos.size()));
            QJsonArray medals;
            for (const QString& url : user.medals)
                medals.append(QJsonObject{{"url", absolute(request, url)}});
            data.insert("medalList", medals);
            data.insert("visitorList", user.visitors);
            data.insert("visitorCount", int(user.visitors.size()));
            data.insert("bgImg", absolute(request, user.background));
            data.insert("photoUser", absolute(request, user.avatar));
            return Reply::ok(data);
        }));

    const auto upload = [](const HttpTestServer::Request& request, State& s, const QString&) {
        const HttpTestServer::Part* part = request.part("photo");
        // Refused before an id is taken, so an empty upload leaves the numbering and the count as
        // they were.
        if (!part || part->data.isEmpty()) return refused(QStringLiteral("没有图片"));
        // The first upload becomes id "f1", file "f1.png" and path "/fs/home/f1.png"; the counter
        // only grows, so ids are not reused.
        const QString id = QStringLiteral("f%1").arg(s.nextFile++);
        const QString name = id + QStringLiteral(".png");
        s.files.insert(name, part->data);
        const QString path = QString::fromLatin1(kFiles) + name;
        s.uploadedPaths.insert(id, path);
        ++s.uploads;
        return Reply::ok(QJsonArray{QJsonObject{{"fileId", id}, {"filePath", absolute(request, path)}}});
    };
    server.handle("POST", kAvatarUpload, route(kAvatarUpload, upload));
    server.handle("POST", kPhotoUpload, route(kPhotoUpload, upload));

    server.handle(
        "POST", kUpdateUserPhoto,
        route(kUpdateUserPhoto, [](const HttpTestServer::Request& request, State& s, const QString& me) {
            // Accepts an id from either upload endpoint. The avatar changes only here, not when
            // the picture is uploaded.
            const QString path = s.uploadedPaths.value(request.formField("fileId"));
            if (path.isEmpty()) return refused(QStringLiteral("头像不存在"));
            s.users[me].avatar = path;
            return Reply::ok();
        }));

    server.handle(
        "POST", kNewUpdatePhoto,
        route(kNewUpdatePhoto, [](const HttpTestServer::Request& request, State& s, const QString& me) {
            const QString idNew = request.formField("idNewPhoto");
            const QString idOld = request.formField("idOldPhoto");
            // A reference into the hash, so the edits below change the stored wall directly; it
            // stays valid because nothing is added to users while it is in use.
            QList<Photo>& photos = s.users[me].photos;
            int old = -1;
            for (int i = 0; i < photos.size(); ++i)
                if (photos[i].id == idOld) old = i;
            // An old id that is given must be on the wall; without this check a replacement with
            // an unknown old id would be appended as a new photo.
            if (!idOld.isEmpty() && old < 0) return refused(QStringLiteral("照片不存在"));
            // The two ids choose the action: only old removes, only new appends, both replace, and
            // neither is refused.
            if (idNew.isEmpty()) {
                if (old < 0) return refused(QStringLiteral("参数错误"));
                photos.removeAt(old);
                return Reply::ok();
            }
            const QString path = s.uploadedPaths.value(idNew);
            if (path.isEmpty()) return refused(QStringLiteral("图片不存在"));
            // Replacing keeps the position: with a, b, c on the wall, old b and new f3 give a, f3,
            // c.
            if (old >= 0)
                photos[old] = Photo{idNew, path};
            else
                photos.append(Photo{idNew, path});
            return Reply::ok();
        }));

    server.handle("POST", kSetBgImg,
                  route(kSetBgImg, [](const HttpTestServer::Request& request, State& s, const QString& me) {
                      const QString idBg = request.formField("idBgPhoto");
                      const QString idPhoto = request.formField("idPhoto");
                      // With no picture named, the background is cleared only when modeDirect is
                      // "1"; otherwise the request is refused and the background stays.
                      if (idBg.isEmpty() && idPhoto.isEmpty()) {
                          if (request.formField("modeDirect") != QLatin1String("1"))
                              return refused(QStringLiteral("参数错误"));
                          s.users[me].background.clear();
                          return Reply::ok();
                      }
                      // An uploaded file wins; the wall is searched by idPhoto only when idBgPhoto
                      // is empty or unknown.
                      QString path = s.uploadedPaths.value(idBg);
                      if (path.isEmpty())
                          for (const Photo& photo : s.users[me].photos)
                              if (photo.id == idPhoto) path = photo.path;
                      if (path.isEmpty()) return refused(QStringLiteral("图片不存在"));
                      // Keeps the path, not the photo's id, so taking that photo off the wall
                      // later leaves the background in place.
                      s.users[me].background = path;
                      return Reply::ok();
                  }));

    // Registered without route, so pictures are served without a signed-in user and setFault has
    // no effect on them.
    server.handlePrefix("GET", kFiles, [state](const HttpTestServer::Request& request) {
        QMutexLocker locked(&state->lock);
        const QString name = request.path.mid(QString::fromLatin1(kFiles).size());
        if (!state->files.contains(name)) return Reply::notFound();
        return Reply::raw(state->files.value(name), "image/png");
    });
}

}  // namespace peers
