#pragma once

#include "peers/HttpTestServer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace peers {
class AccountSettingsPeer;
class ProsodyServer;
}  // namespace peers

namespace peers::demo {

// The demo people of the local peers. The community login answers the chat password as "key";
// the same password is registered with the chat server under the user code. Every demo module
// answers a person's name and sex from this one record.
struct Account {
    const char* userCode;   // chat user part and "codeUser"
    const char* loginName;  // community login name
    const char* password;   // community password
    const char* chatKey;    // chat password
    const char* nickname;
    int sex = 1;  // "codeSex": 1 male, 2 female
};

inline constexpr std::array<Account, 2> kStudents{{
    {"10001", "student1", "campus123", "chat-10001", "小明", 1},
    {"10002", "student2", "campus123", "chat-10002", "小红", 2},
}};

// Server users: "100" the system user, "102" notices, "103" circle chat-room traffic.
inline constexpr std::array<Account, 3> kServerUsers{{
    {"100", "", "", "notice-100", "系统消息"},
    {"102", "", "", "notice-102", "通知"},
    {"103", "", "", "notice-103", "圈子聊天室"},
}};

// The feedback account the settings' 意见反馈 writes to (its welcome comes with the chat history): a
// chat account nobody logs in to, which keeps what it is sent (the conversation with it holds it).
inline constexpr Account kFeedbackUser{"101", "", "", "feedback-101", "意见反馈"};

// The system users: the server users and the feedback account. Every rule between people and every
// reading of their conversations asks this one list.
inline const QStringList& systemUsers() {
    static const QStringList codes = [] {
        QStringList all;
        for (const Account& account : kServerUsers) all << QString::fromLatin1(account.userCode);
        return all << QString::fromLatin1(kFeedbackUser.userCode);
    }();
    return codes;
}
inline bool isSystemUser(const QString& code) { return systemUsers().contains(code); }

// A schoolmate of the demo students who is always online on the chat server and answers every
// private message at once (the chat relay's partner): the first schoolmate of the user centre's
// people, in every student's chat-friend list.
// She is the first of the schoolmates (demo/UserCenterDemo.h), with the same name and sex.
inline constexpr Account kChatPartner{"20001", "", "", "chat-20001", "王子涵", 2};

// The community login's session id ("idSession" cookie) of a demo person: this prefix and the
// user code.
inline constexpr char kSessionPrefix[] = "demo-session-";
inline QByteArray sessionId(const Account& account) { return kSessionPrefix + QByteArray(account.userCode); }

// Community accounts made while the peers run: a campus account bound through "/sns/dova/login"
// or an e-mail registration. They log in again with their e-mail and password (or the login
// token), every demo module knows their session, and with a state file they outlive a restart of
// the peers. Any thread.
struct CreatedAccount {
    std::string idsNo;     // the campus account number, or "mail:" and the registered e-mail
    std::string userCode;  // the community user code (also the chat user)
    std::string chatKey;   // the chat password
    std::string mail;      // the e-mail the account logs in with
    std::string password;  // its community password (the settings password is the same)
    std::string nickname;
};
// The name a created account goes by: its nickname, "新同学" until it gives one.
QString createdAccountName(const CreatedAccount& account);
std::optional<CreatedAccount> createdAccountForIds(const std::string& idsNo);
std::optional<CreatedAccount> createdAccountForCode(const std::string& userCode);
bool isCreatedUserCode(const std::string& code);
// A free user code for a new account: the next after every account made so far, at least floor.
std::string nextCreatedUserCode(int floor);
// Keeps the account (replacing one of the same campus account number): its chat account on the
// chat server of installCreatedAccounts(), its settings and its person in the user centre, and
// the state file, before it returns. False when the chat server would not take it, or the state
// file could not be written (the store and the chat server's accounts then hold what they held
// before).
bool addCreatedAccount(const CreatedAccount& account);
// Work of a demo module for every created account, the loaded ones included (its person, its
// settings, its home), run again when its nickname changes. Register while installing.
void whenAccountMade(std::function<void(const CreatedAccount&)> work);
// Drops the work registered so far (DemoModule::installAll starts every install over).
void forgetAccountWork();
// A new nickname (the profile saved after a registration), in the state file before it returns:
// false when it cannot be written (the account keeps the nickname it had).
bool renameCreatedAccount(const std::string& userCode, const std::string& nickname);
// A new nickname of anyone: a made account's goes to its account and its profile in the record, in
// the state file before it returns, and false when it cannot be written (both keep the name they
// had); a demo student's is kept in memory by the endpoint that changes it (true).
bool keepNickname(const QString& code, const QString& nickname);

// Where created accounts and the campus are kept across runs (empty: for this run only); loads what
// the file holds, after writing what the file used before was still owed. Call before
// installCreatedAccounts(). A file that does not read (damaged, of another version) is set aside
// beside it under a name of its own and never written over: the answer says so (empty when the file
// read, or there was none), and the campus starts from the seeds.
QString useStateFile(const QString& path);
// Whether a state file is in use, and writing it now (the campus record's seeds, once installed).
bool usesStateFile();
void saveCampusState();
// Changes are written a moment after they are made, on a thread of the store's own; this writes
// what is pending now (false when the write failed), as the peers do when they stop.
bool flushCampusState();
// Why the last write of the state file failed, which file and since when the changes not in it
// wait; empty when the last write went through.
QString campusStateFailure();
// Whole writes of the state file so far in this process.
int campusStateWrites();
// Forgets what the store holds in memory (what stopping the peers does): the created accounts and
// the demo students' changed passwords, for a test of the next start's useStateFile().
void forgetCreatedAccounts();
// Registers the loaded accounts with the chat server, the settings and the user centre; the chat
// server takes the accounts made later.
void installCreatedAccounts(ProsodyServer& chat);
// The chat server given to installCreatedAccounts() goes away (its peers stop): accounts made
// from now on get no chat account until the next install, and the demo's logins to it go
// (DemoModule::chatStopped). Call before destroying it, on the peers' thread.
void forgetChatServer(const ProsodyServer& chat);

// The user code of a request's community session (the "idSession" cookie): a demo student or a
// created account; empty for anyone else.
QString callerCode(const HttpTestServer::Request& request);

// A bound platform as the campus record names it, by the source code the client binds it with
// ("01" sina, "03" renren, "07" qq); empty for any other.
inline QString boundPlatformName(const QString& source) {
    if (source == QLatin1String("01")) return QStringLiteral("sina");
    if (source == QLatin1String("03")) return QStringLiteral("renren");
    if (source == QLatin1String("07")) return QStringLiteral("qq");
    return {};
}

// The campus platform's sessions (the identity service's "ZUL-ST" tokens) and whose they are, so
// the platform's other services answer the caller of a call. An empty user code is a guest's or
// no session at all. Any thread.
void rememberPlatformSession(const std::string& token, const std::string& userCode);
void forgetPlatformSession(const std::string& token);
std::string platformSessionUser(const std::string& token);

// A community login: the person whose login name, user code or e-mail and password match, or
// whose login token this is. Its user code, chat key and the name it goes by now (its latest rename).
struct LoginMatch {
    QByteArray userCode;
    QByteArray chatKey;
    QString nickname;
};
std::optional<LoginMatch> communityLogin(const QString& name, const QString& password, const QString& token);
// Sets the password of a demo person (what the settings' password change does). A made account's
// is in the state file before it returns: false when it cannot be written (the account keeps the
// password it had, and its logins). A demo student's changed password is kept in memory only.
// Given the community session that made the change (the settings' road; empty for none): every
// other login of the person ends, its token and its session, and so does a demo student's standing
// token; the login of that session stays.
bool setPassword(const QString& userCode, const QString& password,
                 const std::optional<QByteArray>& changedBy = std::nullopt);

// The credentials of a new login of a person (a demo student or a made account): the login token
// its phone keeps for its next start ("token") and its community session ("idSession" cookie). Each
// login makes its own; the store keeps salted digests of them only (in the state file too), the
// newest kMaxLogins of each person.
inline constexpr int kMaxLogins = 16;
struct IssuedLogin {
    QByteArray token;
    QByteArray session;
};
IssuedLogin issueLogin(const QByteArray& userCode);
// The user code of a community session: a login's session, or a person's standing session
// ("demo-session-" and the user code, what tests and tools ask with); empty for anything else and
// for a login's session a password change ended.
QString sessionUser(const QByteArray& session);

// The standing login token of a demo student, which --store-login keeps for the application
// without a login: it opens the student's account until a password change of theirs ends it (for
// the run: a demo student's changed password is not kept either).
QByteArray loginToken(const QByteArray& userCode);

// The account settings of every demo person (name, e-mail, the password they log in with).
AccountSettingsPeer& accountSettingsPeer();

// Stores the login token of the demo student with this login name or user code in the campus
// application's user defaults of the current home, so that its next launch logs in by itself.
// False for anyone else. (For the demo run of two students side by side.)
bool storeLoginForApplication(const QByteArray& name);

}  // namespace peers::demo
