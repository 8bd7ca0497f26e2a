#pragma once

#include "peers/HttpTestServer.h"

#include <QString>

#include <functional>
#include <memory>

namespace peers {

// The account and notice settings of the community's user-centre service on an HttpTestServer,
// kept per user: the account (nickname, e-mail, password, bound platforms), who may send private
// messages (flags sent as numbers) and the reminders (flags sent as text "1"/"0"). Requests from
// nobody (no session) are refused as not signed in. Handlers run on the server's thread; the
// state is behind one lock.
class AccountSettingsPeer final {
public:
    static constexpr char kAccountInfo[] = "/sid/userCenterService/vid/getAccountInfo";
    static constexpr char kSaveAccountInfo[] = "/sid/userCenterService/vid/saveAccountInfo";
    static constexpr char kAddBound[] = "/sid/userCenterService/vid/addBound";
    static constexpr char kRemoveBound[] = "/sid/userCenterService/vid/removeBound";
    static constexpr char kNoticeSetInfo[] = "/sid/userCenterService/vid/getNoticeSetInfo";
    static constexpr char kSaveNoticeSet[] = "/sid/userCenterService/vid/saveNoticeSet";
    static constexpr char kNotifyrecInfo[] = "/sid/userCenterService/vid/getNotifyrecInfo";
    static constexpr char kSaveNotifyrecSet[] = "/sid/userCenterService/vid/saveNotifyrecSet";

    struct User {
        QString code;
        QString name;
        QString mail;
        QString password;  // empty: none set
    };
    using Caller = std::function<QString(const HttpTestServer::Request&)>;

    AccountSettingsPeer();
    ~AccountSettingsPeer();
    AccountSettingsPeer(const AccountSettingsPeer&) = delete;
    AccountSettingsPeer& operator=(const AccountSettingsPeer&) = delete;

    // Passwords kept by the service's login instead of here: whether a user has one, whether the
    // given one is theirs, and the change to a new one, made with that community session ("idSession")
    // (false when it cannot be kept: the change is refused). Called under this peer's lock.
    struct PasswordStore {
        std::function<bool(const QString& code)> has;
        std::function<bool(const QString& code, const QString& given)> matches;
        std::function<bool(const QString& code, const QString& password, const QByteArray& session)> change;
    };
    void usePasswordStore(PasswordStore store);

    void addUser(const User& user);
    User user(const QString& code) const;
    // A setting flag as stored ("flagFan", "flagComment", ...); "1" or "0".
    QString flag(const QString& code, const QString& key) const;
    bool bound(const QString& code, const QString& source) const;

    void install(HttpTestServer& server, Caller caller);

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace peers
