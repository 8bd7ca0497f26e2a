#pragma once

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

class GXHTTPRequest;

// The automatic re-login of the community session, shared by every request of one HTTP queue (the
// queue keeps the session's cookies; GXHTTPRequest's session check asks it what a refused request
// does):
//
// - At most one re-login runs at a time. The request whose refusal started it (the leader) makes
//   the login attempts; requests refused meanwhile wait for its outcome and then replay their own
//   URL (the login was accepted) or hand on their refused reply (it was not).
// - A request sent before the last accepted re-login and refused afterwards was refused for the
//   old session: it replays at once, without another login.
// - A round that does not cure the refusal (three refused attempts, or a replay refused again)
//   pauses the automatic re-login of that session: 60 s, doubling with each further failed round
//   up to 10 minutes. While paused, a refused reply goes to its screen as it is. A cured round and a
//   new session generation end the pause and start the doubling afresh.
// - The student's own request for fresh data (a pull-down, a tap on reload, a tab tapped again)
//   lets one round through the pause, at most one such round every 10 s however often the student
//   asks. The doubling holds: a round let through that fails pauses for the next, longer length.
//
// Main thread only.
class GXSessionRelogin final {
public:
    static constexpr qint64 kFirstPauseMs = 60000;
    static constexpr qint64 kLongestPauseMs = 600000;
    // The least time between two rounds the student's requests let through a pause.
    static constexpr qint64 kStudentRoundSpacingMs = 10000;

    enum class Decision {
        Lead,    // start a re-login: this request makes the login attempts
        Wait,    // a re-login runs: wait for its outcome (join() follows)
        Replay,  // the session was renewed after this request was sent: replay without a login
        Pause,   // no automatic re-login now: hand the refused reply on
    };

    // The current context's queue's.
    static GXSessionRelogin& shared();
    // The student asked for fresh data: the current queue's studentAsked().
    static void studentAskedForFreshData();

    // How many re-logins were accepted so far; a request notes it when it is sent.
    std::uint64_t renewals() const { return _renewals; }
    // What a request refused now does; sentAtRenewal is renewals() when it was sent.
    Decision decide(std::uint64_t sentAtRenewal) const;
    // The request leads a new round (after Lead).
    void lead(const std::shared_ptr<GXHTTPRequest>& request);
    // The request waits for the running round (after Wait).
    void join(const std::shared_ptr<GXHTTPRequest>& request);
    // The leader's outcome of its login attempts. The waiters are released: after Accepted (the
    // session is renewed) they replay their own URL; after Refused (three refused attempts, which
    // also pauses) and Failed (a login attempt got no reply) they hand on their refused reply;
    // after Abandoned (the leader was cancelled) they decide again, so one of them may lead.
    enum class LoginOutcome { Accepted, Refused, Failed, Abandoned };
    void loginEnded(const GXHTTPRequest* leader, LoginOutcome outcome);
    // The leader's replay answered: cured (a valid session) or not.
    void roundEnded(bool cured);

    // Pause state, for the log and tests.
    bool isPaused() const;
    qint64 pauseRemainingMs() const;
    bool isRunning() const;
    // Ends the pause and resets the doubling.
    void resume();
    // While paused, the next refused request within 10 s leads one round, unless a round was let
    // through in the last 10 s; the pause and its doubling stay otherwise.
    void studentAsked();

private:
    void pause();
    // The pause belongs to the session generation it started in.
    bool pauseApplies() const;
    // The student's request lets a round through now (for 10 s after it).
    bool studentRoundDue() const;

    std::weak_ptr<GXHTTPRequest> _leader;
    const GXHTTPRequest* _leaderAddress = nullptr;
    std::vector<std::weak_ptr<GXHTTPRequest>> _waiting;
    std::uint64_t _renewals = 0;
    qint64 _pausedUntil = 0;
    qint64 _nextPauseMs = kFirstPauseMs;
    std::uint64_t _pauseSession = 0;
    bool _hasPause = false;
    // The student let one round through the pause (it runs: _throughPause); when the last such
    // round was allowed.
    bool _studentRound = false;
    bool _throughPause = false;
    bool _hasStudentRound = false;
    qint64 _lastStudentRoundAt = 0;
};
