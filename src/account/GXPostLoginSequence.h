#pragma once

#include <QString>

#include <functional>
#include <optional>

// The ordered steps that turn a successful login into a running session, with one variant per
// login road. The shell's steps go through the application context; the Thrift session is
// opened through the service layer. The Thrift answer may come after the login screen is gone,
// so nothing here calls back into a screen.
//
// The stored login state reaches the disk before any step after 1 runs (with the progress
// indicator up; within UserDefaults::kStoreNowMs): a start after a crash finds who the screens show.
// A store the disk did not take is told with what the next start will do (notStoredText()) and the
// road goes on: told on the screen the road ends on (the home as the login closes, the next screen
// of a road that goes on elsewhere), for the time it takes to read.
//
//   1 store the login state        6 the tab bar again, home tab selected
//   2 restart the chat session     7 system-notice and version checks
//   3 rebuild the four tabs        8 open the Thrift session with the "idSession" of the login
//   4 mark the tab roots to reload 9 keep the Thrift session token (the service layer does)
//   5 register for push           10 close the login presentation
class GXPostLoginSequence final {
public:
    using StoreState = std::function<void()>;
    // What the student reads when the login did not reach the disk and the disk holds no login.
    static constexpr char kLoginNotStored[] = "登录未能保存到磁盘, 下次启动需重新登录";
    // ... and when the disk still holds a login (%1: the name it holds, an earlier logout that was
    // not stored either): the next start logs that one in.
    static constexpr char kEarlierLoginStays[] = "登录未能保存到磁盘, 下次启动将登录 %1";
    // What the student reads after a login that did not reach the disk, from what the disk holds.
    static QString notStoredText();
    // Step 1's end for a road of its own (a registration): `next` once the stored state is on the
    // disk (or told that it is not), the progress indicator up meanwhile.
    static void storeThen(std::function<void()> next);

    // Community login: the voice-message allowance first, then 1, 2, 3, 4, 5, 7, 8; the progress
    // indicator is shown once more while the Thrift login runs and hidden when it answered; then
    // 10. Without an "idSession" the road closes at once without a Thrift session.
    static void runCommunity(const StoreState& store, const std::optional<QString>& sessionId);
    // Campus login (bound account): 1 to 7, 8 started, then 10 at once without waiting for the
    // Thrift answer; the caller's progress indicator is hidden after 10.
    static void runCampus(const StoreState& store, const std::optional<QString>& sessionId);
    // Roads that end on the recommended-users screen: 1, then 8 started; `next` runs at once,
    // without waiting for the Thrift answer.
    static void runBeforeRecommended(const StoreState& store, const std::optional<QString>& sessionId,
                                     const std::function<void()>& next);
    // Social-platform login: 1; 2 and 3 unless `chatAndTabsLater`; then 8, and `next(opened)`
    // after the Thrift answer. Without an "idSession" `next` runs at once (opened false).
    static void runSocial(const StoreState& store, const std::optional<QString>& sessionId,
                          bool chatAndTabsLater, const std::function<void(bool opened)>& next);
    // The end of a social login that needs no completion: 2 and 3 when they were left for later,
    // then 4, 5 and 10.
    static void finishSocial(bool chatAndTabsLater);
    // What the recommended-users screen runs when the user leaves it: what the road stored since
    // (the Thrift session) on the disk, the offline cache cleared, then 2, 4, 5, 6, 7 and 10.
    static void finishFromRecommended();

    // The named steps (2 to 7 and 10 ask the shell; 8 and 9 the service layer).
    static void restartChat();
    static void rebuildTabs();
    static void markTabsForReload();
    static void registerPush();
    static void showHomeTab();
    static void startChecks();
    // 8 and 9: done(opened) runs once; at once when there is no session id.
    static void openThriftSession(const std::optional<QString>& sessionId,
                                  const std::function<void(bool)>& done);
    static void closeLogin();

private:
    // Step 1's end: `next` once the stored state is on the disk (or told that it is not).
    static void afterStored(std::function<void()> next);
};
