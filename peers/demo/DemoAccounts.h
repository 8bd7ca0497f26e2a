#pragma once

#include <QByteArray>

#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace peers::demo {

// The demo people of the local peers. The community login answers the chat password as "key";
// the same password is registered with the chat server under the user code.
struct Account {
    const char* userCode;   // chat user part and "codeUser"
    const char* loginName;  // community login name
    const char* password;   // community password
    const char* chatKey;    // chat password
    const char* nickname;
};

inline constexpr std::array<Account, 2> kStudents{{
    {"10001", "student1", "campus123", "chat-10001", "小明"},
    {"10002", "student2", "campus123", "chat-10002", "小红"},
}};

// Server users: "100" the system user, "102" notices, "103" circle chat-room traffic.
inline constexpr std::array<Account, 3> kServerUsers{{
    {"100", "", "", "notice-100", "系统消息"},
    {"102", "", "", "notice-102", "通知"},
    {"103", "", "", "notice-103", "圈子聊天室"},
}};

// A schoolmate of the demo students who is always online on the chat server and answers every
// private message at once (the chat relay's partner): the first schoolmate of the user centre's
// people, in every student's chat-friend list.
inline constexpr Account kChatPartner{"20001", "", "", "chat-20001", "王子涵"};

// The community login's session id ("idSession" cookie) of a demo person: this prefix and the
// user code.
inline constexpr char kSessionPrefix[] = "demo-session-";
inline QByteArray sessionId(const Account& account) { return kSessionPrefix + QByteArray(account.userCode); }

// Community accounts made while the peers run (a campus account bound through "/sns/dova/login"):
// the campus account number, the new user code and its chat password. Any thread.
struct CreatedAccount {
    std::string idsNo;
    std::string userCode;
    std::string chatKey;
};
inline std::mutex& createdAccountsMutex() {
    static std::mutex mutex;
    return mutex;
}
inline std::map<std::string, CreatedAccount>& createdAccounts() {
    static std::map<std::string, CreatedAccount> accounts;  // by campus account number
    return accounts;
}
inline std::optional<CreatedAccount> createdAccountForIds(const std::string& idsNo) {
    std::lock_guard lock(createdAccountsMutex());
    const auto found = createdAccounts().find(idsNo);
    if (found == createdAccounts().end()) return std::nullopt;
    return found->second;
}
inline bool isCreatedUserCode(const std::string& code) {
    std::lock_guard lock(createdAccountsMutex());
    for (const auto& [ids, account] : createdAccounts()) {
        if (account.userCode == code) return true;
    }
    return false;
}

// Stores the login token of the demo student with this login name or user code in the campus
// application's user defaults of the current home, so that its next launch logs in by itself.
// False for anyone else. (For the demo run of two students side by side.)
bool storeLoginForApplication(const QByteArray& name);

}  // namespace peers::demo
