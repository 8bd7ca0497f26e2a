// The campus platform's identity service ("/service/oIdentityService"): logins with a campus
// account (credential type 7) or with the community session id (type 8), guest sessions, the
// device report and the campus user's summary. Sessions live in memory for the run.
#include "demo/DemoAccounts.h"
#include "demo/DemoModule.h"

#include "OIdentityService.h"

#include <QUuid>

#include <thrift/TApplicationException.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

namespace peers {
namespace {

// Campus accounts of the demo students: the student number and password typed on the campus login
// screen, and the platform's record of the same people (user codes as in DemoAccounts.h).
struct CampusAccount {
    const char* idsNo;
    const char* password;
    const char* userCode;
    const char* realname;
    std::int64_t enterDate;  // ms since 1970
    std::int32_t gender;     // 1 male, 2 female
    const char* districtCode;
};

constexpr CampusAccount kCampusAccounts[] = {
    {"20260001", "demo123", "10001", "王小明", 1788192000000LL, 1, "110101"},
    {"20260002", "demo123", "10002", "李小红", 1788192000000LL, 2, "310101"},
    // Not bound to a community account yet: the campus login goes on to create one.
    {"20260003", "demo123", "", "张小刚", 1788192000000LL, 1, "440106"},
};

// The campus-only session of an account without a community user code.
constexpr char kCampusOnlyPrefix[] = "ids:";
// The file id of the avatars the file server keeps under "/fs/user-avatar/".
constexpr std::int64_t kCampusAvatarId = 3;

constexpr std::int32_t kCredentialCampusAccount = 7;
constexpr std::int32_t kCredentialCommunitySession = 8;

::Type::TZulException platformError(std::int32_t code, const std::string& message) {
    ::Type::TZulException error;
    error.__set_code(code);
    error.__set_msg(message);
    return error;
}

const demo::Account* studentByCode(const std::string& code) {
    for (const auto& account : demo::kStudents) {
        if (code == account.userCode) return &account;
    }
    return nullptr;
}

class IdentityDemo final : public ::Identity::OIdentityServiceNull {
public:
    // The session token of the request being answered ("ZUL-ST").
    void setCurrentToken(std::string token) { _current = std::move(token); }

    void createGuestSession(std::string& token, const int64_t) override {
        token = newToken("guest-");
        std::lock_guard lock(_mutex);
        _sessions[token] = std::string();
    }

    void login(std::string& token, const ::Identity::TCredential& credential, const int64_t) override {
        std::string userCode;
        if (credential.type == kCredentialCampusAccount) {
            for (const auto& account : kCampusAccounts) {
                if (credential.name == account.idsNo && credential.value == account.password) {
                    userCode = *account.userCode ? std::string(account.userCode)
                                                 : std::string(kCampusOnlyPrefix) + account.idsNo;
                }
            }
        } else if (credential.type == kCredentialCommunitySession) {
            userCode = demo::sessionUser(QByteArray::fromStdString(credential.name)).toStdString();
        }
        if (userCode.empty()) throw platformError(401, "账号或密码错误");
        token = newToken("zul-");
        demo::rememberPlatformSession(token, userCode);
        std::lock_guard lock(_mutex);
        _sessions[token] = userCode;
    }

    void logout() override {
        demo::forgetPlatformSession(_current);
        std::lock_guard lock(_mutex);
        _sessions.erase(_current);
    }

    int32_t validateSession() override {
        std::lock_guard lock(_mutex);
        return _sessions.count(_current) ? 0 : 1;
    }

    void logSessionTerminal(const ::Session::TTerminalEnvironment&) override { signedInUser(); }

    int64_t createCredential(const ::Identity::TCredential&) override { return ++_credentials; }

    void getSimpleUser(::Identity::OUser& user) override {
        const std::string code = signedInUser();
        for (const auto& account : kCampusAccounts) {
            const demo::Account* student = studentByCode(account.userCode);
            const bool campusOnly = code == std::string(kCampusOnlyPrefix) + account.idsNo;
            if (!campusOnly && (code != account.userCode || !student)) continue;
            user.__set_id(student ? std::stoll(code) : std::stoll(account.idsNo));
            user.__set_idsNo(account.idsNo);
            user.__set_nickname(student ? student->nickname : "小刚");
            user.__set_realname(account.realname);
            user.__set_gender(account.gender);
            user.__set_enterDate(account.enterDate);
            user.__set_departmentName("计算机学院");
            user.__set_specialtyName("软件工程");
            user.__set_email(std::string(account.idsNo) + "@campus.local");
            if (campusOnly) user.__set_avatar(kCampusAvatarId);
            ::Standard::TRegion region;
            region.__set_code(account.districtCode);
            user.__set_birthRegion(region);
            return;
        }
        throw platformError(202, "请先登录");
    }

private:
    std::string signedInUser() {
        std::lock_guard lock(_mutex);
        const auto found = _sessions.find(_current);
        if (found == _sessions.end() || found->second.empty()) throw platformError(202, "请先登录");
        return found->second;
    }

    static std::string newToken(const char* prefix) {
        return prefix + QUuid::createUuid().toString(QUuid::Id128).toStdString();
    }

    std::mutex _mutex;
    std::map<std::string, std::string> _sessions;  // token -> user code ("" for a guest)
    std::atomic<std::int64_t> _credentials{100};
    static thread_local std::string _current;
};

thread_local std::string IdentityDemo::_current;

const DemoModule::Registration kIdentity("campus identity", [](DemoPeers& peers) {
    auto handler = std::make_shared<IdentityDemo>();
    auto processor = std::make_shared<::Identity::OIdentityServiceProcessor>(handler);
    peers.thrift.setHandler("oIdentityService", [handler, processor](const QByteArray& message,
                                                                     const HttpTestServer::Request& request) {
        handler->setCurrentToken(request.header("ZUL-ST").toStdString());
        std::string error;
        if (auto reply = ThriftTestServer::process(*processor, message, &error)) return *reply;
        // A message the processor cannot read gets the protocol's own error.
        ThriftTestServer::Call call;
        ThriftTestServer::readMessageHeader(message, call);
        return ThriftTestServer::exceptionMessage(
            call.method, call.seqid, apache::thrift::TApplicationException::PROTOCOL_ERROR, error);
    });
});

}  // namespace
}  // namespace peers
