#pragma once

#include "app/GXTabBar.h"
#include "app/GXTabBarController.h"
#include "app/GXTabBarDelegate.h"
#include "app/SplashDelegate.h"
#include "campus/GradeDelegate.h"
#include "chat/ChatStoreProblem.h"
#include "chat/GXChatSession.h"
#include "headlines/GXShortCutView.h"
#include "kit/GXAppContext.h"
#include "kit/GXPostNoticeView.h"
#include "platform/ApplicationDelegate.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/NavigationControllerDelegate.h"
#include "platform/Observable.h"
#include "platform/Window.h"
#include "services/LoginBackoff.h"
#include "services/PendingCall.h"
#include "services/TARVELPush.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class ApplicationContext;
class FriendViewController;
class GXChatStore;
class GXChatInbox;
class GXChatMediaSender;
class GXChatOutbox;
class GXCircleRoot2Controller;
class ServiceFailure;
class GXIMMessage;
class GXMainPageController;
class GXServiceHooks;
class GXTabBar;
class GXTabBarController;
class GXTabBarItem;
class GXUserCenterModel;
class GXUserCenterRootViewController;

namespace pf {
class Application;
class NavigationController;
class View;
class ViewController;
class Window;
}  // namespace pf

// The application delegate: the launch, the splash screen, the four-tab main screen, notices and
// badges, push and the life cycle, the chat store and session, and the automatic login with the
// current user. The one long-lived object of the shell; other parts reach it through app().
class AppDelegate final : public QObject,
                          public pf::ApplicationDelegate,
                          public pf::NavigationControllerDelegate,
                          public GXPostNoticing,
                          public GXTabBarDelegate,
                          public TARVELPushDelegate,
                          public SplashDelegate,
                          public GradeDelegate,
                          public GXChatSessionHost,
                          public ShortCutdelegate,
                          public GXAppContext {
    Q_OBJECT
public:
    // The name the desktop shows for the program: its window's title, its notifications' sender
    // (the "Name" of its desktop entry).
    static constexpr char kDisplayName[] = "校园";
    // Tag of the downloaded splash picture laid over the main screen.
    static constexpr int kFlashImageTag = 2000;
    static constexpr qint64 kTerminalRegistrationDelayMs = 300;
    // The latest moment the system's network backend is loaded when no first paint came.
    static constexpr qint64 kSystemNetworkBackendLatestMs = 2000;
    // How long after the first paint the system's network backend loads: the frame is out first.
    static constexpr int kSystemNetworkBackendAfterPaintMs = 200;
    static constexpr qint64 kSplashFadeWithoutLoginMs = 2000;
    static constexpr qint64 kSplashFadeAfterLoginMs = 1200;
    static constexpr qint64 kSplashFadeAfterFailureMs = 800;
    static constexpr double kSplashFadeSeconds = 0.3;
    static constexpr qint64 kFlashRetryDelayMs = 20000;
    static constexpr double kSplashRequestTimeOut = 3.0;
    static constexpr double kSplashDownloadTimeOut = 15.0;
    // Logged (and written to the error output) when the launch stops for want of a usable
    // "passwordaeskey"; didFinishLaunching then answers false and makes no window.
    static const char kMissingPasswordKeyMessage[];
    // Cache trimming: the file cache above 40 MiB or after 7 days, the avatars above 10 MiB.
    static constexpr quint64 kFileCacheLimit = 41943040;
    static constexpr double kFileCacheMaxAgeSeconds = 604800;
    static constexpr quint64 kHeadCacheLimit = 10485760;
    static constexpr qint64 kCountDownIntervalMs = 500;
    static constexpr char kNoticeSound[] = "notice";
    static constexpr char kCountDownNotification[] = "GXDirectCountDownTimerNotification";

    AppDelegate();
    ~AppDelegate() override;

    // The application's delegate (nullptr before the application exists).
    static AppDelegate* app();

    // --- launch and splash ---
    bool didFinishLaunching(pf::Application* application, const pf::LaunchOptions& options) override;
    void splashWillFinish(GXSplashController* splash) override;
    void checkSplash();
    void downloadFlash(const QUrl& url);
    void showLastFlash();
    // With a null image nothing is laid over the main screen.
    void showFlashImage(const pf::Image& image);
    // Fades the view (the window's view with kFlashImageTag when null), then starts the system
    // notices and the version check.
    void disappearSplash(pf::View* view = nullptr);
    void clearLastUserAfterUpgrade();
    // Ends the launch's hold on the defaults' writes (once).
    void releaseDefaultsWrites();
    void clearPlaneData();
    void clearCacheFile();
    static quint64 folderSize(const QString& path);
    static QString applicationDocumentsDirectory();
    void registerTerminal();
    void postDeviceInfo();
    void postDeviceInfoZuzOra();
    static QString platform();
    static QString platformString();
    static QString mobileOperator();

    pf::Window* window() const { return _window.get(); }
    GXTabBarController* tabBarCtrl() const { return _tabBarCtrl; }
    GXTabBar* tabbar() const { return _tabbar; }
    QVariantMap launchDictionary() const override { return _launchDictionary; }
    void setLaunchDictionary(const QVariantMap& payload) override { _launchDictionary = payload; }
    bool lanuchFromPlatform() const { return _lanuchFromPlatform; }
    bool isAutoLoging() const { return _isAutoLoging; }

    // --- tab shell ---
    void configTabViewControllers() override;
    pf::NavigationController* currentNavController() const override;
    GXMainPageController* mainPageController() const;
    GXCircleRoot2Controller* circleRootController() const;
    FriendViewController* friendController() const;
    void refreshMessagesBadge() override;
    GXUserCenterRootViewController* userCenterRootController() const;
    // The selected tab was tapped again: its root reloads.
    void refreshRootAtIndex(int index);
    void didClickItemAtIndex(GXTabBar* bar, int index) override;
    void willShowViewController(pf::NavigationController* nav, pf::ViewController* vc,
                                bool animated) override;
    void didShowViewController(pf::NavigationController* nav, pf::ViewController* vc, bool animated) override;
    void shortCutViewDidClickPost(GXShortCutView* view) override;
    void shortCutViewDidClickVote(GXShortCutView* view) override;
    void navigateToPost();
    void navigateToVotePost();

    // --- notices and badges ---
    // A notice from the notice account, by its type: "1" comment, "2" follower, "5" to "14"
    // (without "8" and "13") common notices, "15" feed, "16" "cannotsendmsg" and "17", "18"
    // "mainnewnotification" (user info {"msg": the notice}); other types are dropped.
    void handleNotice(const std::shared_ptr<GXIMMessage>& notice) override;
    void handleNoticeBody(const QVariantMap& body) override;
    void chatSessionReplaced() override;
    void chatMessagesNotSaved() override;
    // The store's answer to why messages were not saved, in the student's words.
    void tellChatMessagesNotSaved(ChatStoreProblem problem);
    // What the student reads of a problem of the chat store (persistent: whether the store still
    // keeps its chat on disk); empty for none.
    static QString chatStoreProblemText(ChatStoreProblem problem, bool persistent);
    // Tells the student of a problem of the chat store; a store made anew reloads the messages tab.
    void chatStoreProblem(ChatStoreProblem problem);
    // Shows the problem's words unless the student read them before in this run: the store's
    // opening and the chat's login (messages that could not be saved) meet the same problem. Words
    // found before the tabs stand (the store opens at the hand-over, under the splash picture) wait
    // for them; each shows for as long as it takes to read.
    void tellChatStoreProblem(ChatStoreProblem problem);
    void showChatStoreWords();
    // Whether a view of another kind than a toast lies over the view, in its superview.
    static bool isCovered(const pf::View* view);
    static constexpr qint64 kChatStoreWordsWatchMs = 100;
    void processNewCommentNotice(const std::shared_ptr<GXIMMessage>& notice);
    void processNewFanNotice(const std::shared_ptr<GXIMMessage>& notice);
    void processNewDynamic(const std::shared_ptr<GXIMMessage>& notice);
    void commonProcessForNotice(const std::shared_ptr<GXIMMessage>& notice);
    void soundRemindForNotice();
    bool isInEditingPages() const;
    void showPostNoticeViewWithMsg(const std::shared_ptr<GXIMMessage>& notice);
    void didClickPostNoticeView(GXPostNoticeView* view) override;
    // A click on a chat message's desktop notification: the window comes forward with the
    // conversation with that user open.
    void openConversationFromNotification(const QString& userCode);
    void saveMyLatestNotice();
    void clearMyLatestNotice() override;
    void loadMyLatestNotice();
    pf::Observable<bool>& hasNewPostNotice() { return _hasNewPostNotice; }
    bool isHasNewPostNotice() const override { return _hasNewPostNotice.get(); }
    void setHasNewPostNotice(bool value) { _hasNewPostNotice.set(value); }
    bool hasNewFan() const override { return _hasNewFan; }
    void setHasNewFan(bool value) override { _hasNewFan = value; }
    QString feedDesc() const override { return _feedDesc; }
    void setFeedDesc(const QString& text) { _feedDesc = text; }
    bool canTip() const override { return _canTip; }
    void setCanTip(bool canTip) override { _canTip = canTip; }
    void enableTip() override { _canTip = true; }
    void startCountDownTimer() override;
    void stopCountDownTimer() override;
    void showDate();

    // --- push, life cycle and chat store ---
    void registerAPNS() override;
    void didRegisterForRemoteNotifications(pf::Application* application,
                                           const QByteArray& deviceToken) override;
    void didFailToRegisterForRemoteNotifications(pf::Application* application,
                                                 const QString& error) override {}
    void sendPushTokenForRegister(const QByteArray& token);
    void tarvelPushDidFinishingWithData(const QByteArray& data) override;
    void tarvelPushDidFailedWithError(const QString& error) override;
    void registerPush(const QByteArray& token);
    void didReceiveRemoteNotification(pf::Application* application, const QVariantMap& payload) override;
    void willResignActive(pf::Application* application) override;
    void didEnterBackground(pf::Application* application) override;
    void willEnterForeground(pf::Application* application) override;
    void didBecomeActive(pf::Application* application) override;
    void willTerminate(pf::Application* application) override;
    bool openURL(pf::Application* application, const QUrl& url, const QString& sourceApplication) override;
    QString openurl() const { return _openurl; }
    // The chat store, opened on first use.
    GXChatStore* managedObjectContext();
    void saveContext();
    bool shouldReconnect() const override { return _shouldReconnect; }
    void setShouldReconnect(bool reconnect) override { _shouldReconnect = reconnect; }

    // The chat session (a stand-in that connects nowhere until one is set).
    GXChatSession* chatSession() const { return _chatSession.get(); }
    // The writer of incoming private messages, made with the chat store.
    GXChatInbox* chatInbox();
    void setChatSession(std::unique_ptr<GXChatSession> session);
    // The shell's part of a finished login (AppDelegateLoginRoad.cpp).
    void restartChatSession() override;
    void showTabBarAtHome() override;
    void startNoticeAndVersionChecks() override;
    void clearOfflineCache() override;
    void dismissLoginPresentation(bool animated) override;
    // The shell's part of a logout and the settings page's version offer (AppDelegateLogout.cpp).
    void clearFeedTeaser() override;
    void clearConversationsForLogout() override;
    void endUserSession() override;
    void presentLoginChooser() override;
    bool offerVersion(const QVariant& data) override;

    // Hands the chat store, inbox, session, outbox and media sender to the chat screens.
    void publishChatServices();
    void setupStream();
    void teardownStream();
    void connect();
    void disconnect();

    // --- automatic login and the current user ---
    // The login with the stored account. Only the service's refusal of it (an envelope that says
    // no) forgets the stored password and token and presents the login screen; a login without
    // such an answer (no reply, an HTTP error, a page that is no envelope) keeps them and is tried
    // again under the back-off (LoginBackoff) while nobody else logs in.
    void autoLogin(bool animated);
    void autoLogin(bool animated, std::function<void()> block);
    // The wait before the next automatic login after one without an answer, 0 when none is due.
    qint64 autoLoginRetryRemainingMs() const { return _autoLoginBackoff.remainingMs(); }
    void gradeRequestEncountError(int code, std::function<void()> block) override;
    bool isInLogProcess() const;
    void showLoginViewController() { showLoginViewController(true); }
    void showLoginViewController(bool animated);
    void acquireCurrentUser(bool showProgress, bool force) override;
    // Reads a reply of the current-user request: the new model and its notice, or the failure notice.
    void parseCurrentUser(const QByteArray& replyData);
    void applyCurrentUser(std::unique_ptr<GXUserCenterModel> user, const ServiceFailure& failure);
    void postUserDetailsSuccessfulNotification();
    void postUserDetailsFailedNotification();
    void queryAudioGrade() override;
    GXUserCenterModel* modelUser() const override { return _modelUser.get(); }
    void setModelUser(std::unique_ptr<GXUserCenterModel> model);
    // The running request for the current user, null when none runs.
    const PendingCall& userRequest() const { return _userRequest; }
    pf::Observable<bool>& refreshTable() { return _refreshTable; }
    pf::Observable<bool>* refreshTableFlag() override { return &_refreshTable; }
    bool isRefreshTable() const override { return _refreshTable.get(); }
    void setRefreshTable(bool value) override { _refreshTable.set(value); }

private:
    // Whether a login is stored for the automatic login: a login token, or a name with a password.
    static bool hasStoredLogin();
    // The login itself; `retry` marks a later attempt after one without an answer (the splash is
    // not its affair).
    void runAutoLogin(bool animated, std::function<void()> block, bool retry);
    // After a login without an answer: the next attempt once the back-off allows.
    void scheduleAutoLoginRetry();
    // A delayed call on this delegate (cancelled when it goes away).
    pf::Clock::TimerId after(qint64 ms, std::function<void()> fn);
    // Runs `work` once: `delayMs` after the window's first paint, or at the launch's latest moment
    // (kSystemNetworkBackendLatestMs) should no paint come first.
    void afterFirstPaint(int delayMs, std::function<void()> work);
    pf::NavigationController* tabNavController(int index) const;
    template <class T>
    T* tabRoot(int index) const;
    void finishSplash();

    // The application context made at launch (none when one was in place already); it ends last.
    std::unique_ptr<ApplicationContext> _context;
    std::unique_ptr<GXServiceHooks> _hooks;
    std::unique_ptr<pf::Window> _window;
    QPointer<GXTabBarController> _tabBarCtrl;
    QPointer<GXTabBar> _tabbar;
    QVariantMap _launchDictionary;
    bool _lanuchFromPlatform = false;
    bool _isAutoLoging = false;
    bool _holdsDefaultsWrites = false;
    bool _canTip = false;

    pf::Observable<bool> _hasNewPostNotice{false};
    bool _hasNewFan = false;
    QString _feedDesc;
    pf::Clock::TimerId _countDownTimer = 0;

    QString _openurl;
    bool _shouldReconnect = false;
    // The chat store outlives the screens that use it; the session uses neither.
    std::unique_ptr<GXChatStore> _chatStore;
    // The words of the chat store's problems the student read in this run, and those waiting for
    // the tabs to stand.
    QStringList _chatStoreProblemsTold;
    QStringList _chatStoreWordsToShow;
    // The splash picture is gone and the tabs stand (finishSplash()).
    bool _tabsStand = false;
    // Keeps incoming private messages; lives between the store and the session that feeds it.
    std::unique_ptr<GXChatInbox> _chatInbox;
    std::unique_ptr<GXChatSession> _chatSession;
    // The user's own messages and their media, made for each login's stream; they go before the
    // session they send through.
    std::unique_ptr<GXChatOutbox> _chatOutbox;
    std::unique_ptr<GXChatMediaSender> _chatMedia;

    // The automatic login's attempts without an answer, and the next one's timer: the first goes
    // again within seconds (a connection that dropped once), the back-off grows from there.
    LoginBackoff _autoLoginBackoff{LoginBackoff::kQuickFirstPauseMs};
    pf::Clock::TimerId _autoLoginRetry = 0;
    // What waits for the automatic login to open the session, in the order it asked.
    std::vector<std::function<void()>> _afterAutoLogin;
    // The re-logins of the HTTP layer when the last attempt failed: one since means a session.
    std::uint64_t _renewalsAtLoginFailure = 0;

    std::unique_ptr<GXUserCenterModel> _modelUser;
    PendingCall _userRequest;
    quint64 _userRequestSerial = 0;
    // The running current-user request showed the progress indicator.
    bool _userRequestShowsProgress = false;
    pf::Observable<bool> _refreshTable{false};
};
