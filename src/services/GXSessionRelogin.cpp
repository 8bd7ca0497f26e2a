/*
 * Decides what a refused request does and keeps the state behind that answer: the leader, the
 * waiters, the count of accepted logins and the pause. A request asks decide(), then follows with
 * lead() or join(); loginEnded() closes the login and releases the waiters, and roundEnded() lifts
 * or starts the pause. Requests are held weakly, so waiting here does not keep one alive.
 */
#include "services/GXSessionRelogin.h"

#include "platform/Clock.h"
#include "services/ApplicationContext.h"
#include "services/GXHTTPQueue.h"
#include "services/GXHTTPRequest.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcRelogin, "campus.services.relogin")

GXSessionRelogin& GXSessionRelogin::shared() { return GXHTTPQueue::shared().relogin(); }

void GXSessionRelogin::studentAskedForFreshData() {
    if (ApplicationContext::installed()) shared().studentAsked();
}

bool GXSessionRelogin::isRunning() const { return !_leader.expired(); }

bool GXSessionRelogin::pauseApplies() const {
    // Still true once the pause has run out, so a further failure in the same session takes the
    // doubled length; a changed session number makes it false.
    return _hasPause && _pauseSession == ApplicationContext::current().session().number();
}

bool GXSessionRelogin::isPaused() const { return pauseApplies() && pf::Clock::shared().now() < _pausedUntil; }

qint64 GXSessionRelogin::pauseRemainingMs() const {
    return isPaused() ? _pausedUntil - pf::Clock::shared().now() : 0;
}

GXSessionRelogin::Decision GXSessionRelogin::decide(std::uint64_t sentAtRenewal) const {
    // Checked first, so it wins over a running login and a pause: a request sent at count 2 and
    // refused at count 3 replays.
    if (sentAtRenewal < _renewals) return Decision::Replay;
    if (isRunning()) return Decision::Wait;
    if (isPaused() && !studentRoundDue()) return Decision::Pause;
    return Decision::Lead;
}

void GXSessionRelogin::lead(const std::shared_ptr<GXHTTPRequest>& request) {
    _leader = request;
    _leaderAddress = request.get();
    // The round the student let through: the pause stays, and a failure of the round pauses again
    // for the next, doubled length.
    _throughPause = studentRoundDue() && isPaused();
    _studentRound = false;
    if (_throughPause) qCInfo(lcRelogin) << "the student's request lets one login round through the pause";
}

void GXSessionRelogin::join(const std::shared_ptr<GXHTTPRequest>& request) { _waiting.push_back(request); }

void GXSessionRelogin::loginEnded(const GXHTTPRequest* leader, LoginOutcome outcome) {
    // The bare address identifies the leader even when the weak pointer has expired; a report from
    // another request changes nothing.
    if (leader != _leaderAddress) return;
    _leader.reset();
    _leaderAddress = nullptr;
    if (outcome == LoginOutcome::Accepted) ++_renewals;
    if (outcome == LoginOutcome::Refused) pause();
    // Without an answer to its login the round cured nothing and failed nothing: the pause goes on.
    if (outcome == LoginOutcome::Failed || outcome == LoginOutcome::Abandoned) _throughPause = false;
    // Each waiter goes on by itself; one that leads a new round (after an abandoned one) gathers
    // the others again.
    std::vector<std::weak_ptr<GXHTTPRequest>> waiting = std::move(_waiting);
    // Emptied so that a join() during the loop fills a new list and not the one being walked.
    _waiting.clear();
    for (const auto& weak : waiting) {
        if (const auto request = weak.lock()) request->reloginEnded(outcome);
    }
}

void GXSessionRelogin::roundEnded(bool cured) {
    if (cured) {
        resume();
        return;
    }
    // A round refused at its login attempts paused already.
    if (!isPaused() || _throughPause) pause();
}

void GXSessionRelogin::pause() {
    // Must run before the session number and the flag are set below, as it reads both. Within one
    // session the lengths run 60, 120, 240, 480 and then 600 s, since 960 is cut to the limit.
    if (!pauseApplies()) _nextPauseMs = kFirstPauseMs;
    const qint64 length = _nextPauseMs;
    _pausedUntil = pf::Clock::shared().now() + length;
    _pauseSession = ApplicationContext::current().session().number();
    _hasPause = true;
    _studentRound = false;
    // Cleared so that roundEnded(false) for the same round finds a plain pause and does not double
    // it again.
    _throughPause = false;
    _nextPauseMs = std::min(length * 2, kLongestPauseMs);
    qCInfo(lcRelogin) << "the session is still refused after a re-login; no automatic login for"
                      << length / 1000 << "s";
}

void GXSessionRelogin::resume() {
    if (_hasPause) qCInfo(lcRelogin) << "automatic login allowed again";
    _hasPause = false;
    _pausedUntil = 0;
    _nextPauseMs = kFirstPauseMs;
    _studentRound = false;
    _throughPause = false;
}

bool GXSessionRelogin::studentRoundDue() const {
    // An unused permission lapses: asked for at 5000 ms, it holds up to 14999.
    return _studentRound && pf::Clock::shared().now() - _lastStudentRoundAt < kStudentRoundSpacingMs;
}

void GXSessionRelogin::studentAsked() {
    if (!isPaused()) return;
    const qint64 now = pf::Clock::shared().now();
    if (_hasStudentRound && now - _lastStudentRoundAt < kStudentRoundSpacingMs) return;
    _studentRound = true;
    _hasStudentRound = true;
    _lastStudentRoundAt = now;
}
