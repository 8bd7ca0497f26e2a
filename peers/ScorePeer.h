#pragma once

#include "peers/ThriftTestServer.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace peers {

// The platform's score service ("oScoreService") on a ThriftTestServer: the grades of one student
// over four school years, the new grades, a forced refresh, the captcha and the grade login.
//
// Switches (safe from any thread): a student whose every call is refused with a code (3606 for a
// wrong grade password), and a number of calls answered with code 202 (session expired) before
// the service answers again. Handlers run on the server's thread.
class ScorePeer final {
public:
    static constexpr char kService[] = "oScoreService";
    // The grade account the login takes; any other password is refused with 3606.
    static constexpr char kAccount[] = "2023010101";
    static constexpr char kPassword[] = "grade-pass";

    ScorePeer();
    ~ScorePeer();

    // Every call refused with this code (0: none).
    void setRefusal(int32_t code);
    // The next `calls` calls answer 202, then the service answers again.
    void expireSession(int calls);
    // New grades with no year group (the entry then opens all grades).
    void setNoNewScores(bool none);
    // All grades replaced by `years` year groups of `perYear` courses each (large data sets).
    void setGeneratedScores(int years, int perYear);
    // The captcha picture's address (the login asks for none unless the app does).
    void setCaptchaURL(const std::string& url);
    // How many calls the service answered, refusals included.
    int callCount() const;
    std::string lastLoginName() const;

    void install(ThriftTestServer& server);

    struct State;

private:
    std::shared_ptr<State> _state;
};

}  // namespace peers
