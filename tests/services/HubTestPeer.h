/*
 * Plays the identity service for tests: each overridden call first records its decoded arguments
 * and then throws the scripted exception or gives the scripted answer. One private step does both
 * the recording and the throwing, so a call answered with an exception is still on record. A mutex
 * guards the recorded calls only; the scripted fields are read without it.
 */
#pragma once

// The identity service as an independent peer for the hub's tests: Apache's generated processor
// over a handler that records the decoded arguments and answers as scripted.
#include "OIdentityService.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace hub_test {

// Arguments that a method does not have stay at their defaults, so a recorded logout has ttl 0 and
// an untouched credential.
struct DecodedCall {
    std::string method;
    ::Identity::TCredential credential;
    std::int64_t ttl = 0;
    ::Session::TTerminalEnvironment environment;
};

class RecordingIdentity final : public ::Identity::OIdentityServiceNull {
public:
    // Scripted answers; set before the call starts.
    std::string token = "session-token-1";
    std::string guestToken = "guest-token-1";
    std::int32_t validity = 0;
    std::int64_t credentialId = 42;
    std::optional<std::int32_t> failCode;  // throw the platform exception with this code
    std::string failMessage = "platform says no";

    std::vector<DecodedCall> calls() const {
        // The copy is made under the lock, so a test can walk it while more calls arrive.
        std::lock_guard lock(_mutex);
        return _calls;
    }

    void createGuestSession(std::string& result, const int64_t ttl) override {
        record({"createGuestSession", {}, ttl, {}});
        result = guestToken;
    }
    void login(std::string& result, const ::Identity::TCredential& credential, const int64_t ttl) override {
        record({"login", credential, ttl, {}});
        result = token;
    }
    void logout() override { record({"logout", {}, 0, {}}); }
    int32_t validateSession() override {
        record({"validateSession", {}, 0, {}});
        return validity;
    }
    void logSessionTerminal(const ::Session::TTerminalEnvironment& environment) override {
        record({"logSessionTerminal", {}, 0, environment});
    }
    int64_t createCredential(const ::Identity::TCredential& credential) override {
        record({"createCredential", credential, 0, {}});
        return credentialId;
    }
    void getSimpleUser(::Identity::OUser& user) override {
        record({"getSimpleUser", {}, 0, {}});
        user.__set_id(10001);
        user.__set_idsNo("20260001");
        user.__set_nickname("小明");
    }

private:
    // Each override calls this before it sets its answer: with failCode set, the throw leaves the
    // override and no result is written. The push must stay ahead of the throw.
    void record(DecodedCall call) {
        std::lock_guard lock(_mutex);
        _calls.push_back(std::move(call));
        if (failCode) {
            ::Type::TZulException error;
            error.__set_code(*failCode);
            error.__set_msg(failMessage);
            throw error;
        }
    }

    mutable std::mutex _mutex;
    std::vector<DecodedCall> _calls;
};

}  // namespace hub_test
