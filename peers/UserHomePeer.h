#pragma once

#include "peers/HttpTestServer.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace peers {

// The current user's home on an HttpTestServer, with state: the user-centre index (profile,
// photo wall, medals, visitors, background, avatar), the two picture uploads of the file service
// (the bytes are kept and served under "/fs/home/"), the avatar confirmation, the photo-wall
// changes and the background. Addresses in replies name the host the request came to.
class UserHomePeer final {
public:
    static constexpr char kIndex[] = "/sid/userCenterService/vid/index";
    static constexpr char kUpdateUserPhoto[] = "/sid/userCenterService/vid/updateUserPhoto";
    static constexpr char kNewUpdatePhoto[] = "/sid/userCenterService/vid/newUpdatePhoto";
    static constexpr char kSetBgImg[] = "/sid/userCenterService/vid/setBgImg";
    static constexpr char kAvatarUpload[] = "/file/sid/updateUserPhoto/flagTemp/0/";
    static constexpr char kPhotoUpload[] = "/file/sid/user/flagTemp/0/";
    static constexpr char kFiles[] = "/fs/home/";

    struct Photo {
        QString id;
        QString path;  // on this server ("/fs/…") or absolute
    };
    // Who a request comes from; an empty code is refused as not signed in.
    using Caller = std::function<QString(const HttpTestServer::Request&)>;

    UserHomePeer();
    ~UserHomePeer();
    UserHomePeer(const UserHomePeer&) = delete;
    UserHomePeer& operator=(const UserHomePeer&) = delete;

    // The index's fields of a user (without photos, medals, visitors, background and avatar).
    void setProfile(const QString& code, const QJsonObject& profile);
    void setPhotos(const QString& code, const QList<Photo>& photos);
    QList<Photo> photosOf(const QString& code) const;
    // Medal picture addresses (paths on this server or absolute).
    void setMedals(const QString& code, const QStringList& urls);
    // Visitor entries as the index sends them.
    void setVisitors(const QString& code, const QJsonArray& visitors);
    void setBackground(const QString& code, const QString& path);
    QString backgroundOf(const QString& code) const;
    void setAvatar(const QString& code, const QString& path);
    QString avatarOf(const QString& code) const;
    // A picture kept under "/fs/home/<name>" (what an upload stores).
    void addFile(const QString& name, const QByteArray& bytes);
    QByteArray uploadedBytes(const QString& fileId) const;
    int uploadCount() const;

    // While set, the path answers this reply instead (an HTTP status, a refusal, a dropped
    // connection, or an upload reply without a usable file id).
    void setFault(const QString& path, std::optional<HttpTestServer::Reply> fault);

    void install(HttpTestServer& server, Caller caller);

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace peers
