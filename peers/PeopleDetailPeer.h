#pragma once

#include "peers/HttpTestServer.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace peers {

class UserCenterPeer;

// The user-detail service's pages of another user on an HttpTestServer: the user information of
// a user's page ("/getUserInfo4New?": profile, counters, the caller's relation to the user, photos,
// medals, merged comments and the first feed entries), older feed pages by time stamp, the full
// profile ("/getUserDetail") and the greeting ("/sayHello?", once per caller and user, carried by
// the courier when one is set). Follows,
// blacklists and remarks are the user centre's (UserCenterPeer), read at each request. Handlers
// run on the server's thread; the state is behind one lock.
class PeopleDetailPeer final {
public:
    static constexpr char kUserInfo[] = "/sid/userDetailService/vid/getUserInfo4New";
    static constexpr char kUserFeeds[] = "/sid/userDetailService/vid/getUserFeedList";
    static constexpr char kUserDetail[] = "/sid/userDetailService/vid/getUserDetail";
    static constexpr char kSayHello[] = "/sid/userDetailService/vid/sayHello";
    // Feed entries of the user-information reply, and of each further page.
    static constexpr int kFirstFeeds = 5;
    static constexpr int kFeedPage = 5;

    struct Profile {
        QString code;
        QString name;
        int sex = 1;  // 2 female
        QString department;
        QString departmentCode;
        QString schoolYear;
        QString signature;
        QString grade;
        QString school;
        bool online = false;
        QString onlineDesc;
        bool canSayHello = false;
        bool acceptsMessages = false;  // "flagMessage": anybody may write to the user
        QString certifyInfo;
        QString certifyUrl;  // paths on the same server; empty: none
        QString avatar;
        QString maxAvatar;
        QString background;
        QList<QPair<QString, QString>> photos;  // small and large picture paths
        QStringList medals;                     // medal picture paths
        QList<QJsonObject> comments;            // entries of "sharedFeedCmtList"
        QList<QJsonObject> feeds;               // feed entries, newest first (by "timestamp")
        // Their post count is the user centre's (the posts their own home counts).
        int circles = 0;
        // The detail page's extra fields.
        QString hometown;
        QString birthday;
        QString special;
        QString qq;
        QString email;
        QString mobile;
    };
    // Who a request comes from (its session); an empty code is refused as not signed in.
    using Caller = std::function<QString(const HttpTestServer::Request&)>;

    PeopleDetailPeer();
    ~PeopleDetailPeer();
    PeopleDetailPeer(const PeopleDetailPeer&) = delete;
    PeopleDetailPeer& operator=(const PeopleDetailPeer&) = delete;

    void setProfile(const Profile& profile);
    std::optional<Profile> profileOf(const QString& code) const;
    // What a greeting answers as its data (merged with "codeUser"); a non-object answers as is. Its
    // "greetContent" is the greeting's words (kGreetingWords when it has none).
    void setGreetingData(const QJsonValue& data);
    static constexpr char kGreetingWords[] = "你好，认识一下吧！";
    // Carries a greeting from one user to another, with its words, and tells done (once, from any
    // thread) how it went: empty once it reached them (or the chat server keeps it for them),
    // otherwise the words it was refused with, which the greeting answers (and it is not said).
    // Called on the server's thread, without the peer's lock; it must not wait there: the greeting
    // is answered when done is told, and the server answers everyone else meanwhile. None set: a
    // greeting goes nowhere.
    using Courier = std::function<void(const QString& from, const QString& to, const QString& words,
                                       std::function<void(const QString& why)> done)>;
    void setCourier(Courier courier);
    // Greetings sent so far, "from>to".
    QStringList greetings() const;

    // relations: the user centre whose follows, blacklists and remarks the replies tell (the
    // handlers hold a copy of it, which shares its state).
    void install(HttpTestServer& server, Caller caller, const UserCenterPeer& relations);
    // While set, the endpoint of the path answers this reply instead.
    void setFault(const QString& path, std::optional<HttpTestServer::Reply> fault);

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace peers
