#pragma once

#include "platform/Observable.h"

#include <QVariantMap>

namespace pf {
class NavigationController;
}
class GXUserCenterModel;

// What the kit's screens and the feature folders ask of the application shell, which sits above
// them: the current tab's navigation controller and the shell's notice flags. The application
// delegate implements it and registers itself at launch.
class GXAppContext {
public:
    virtual ~GXAppContext() = default;

    // The registered shell; nullptr before the launch (and in tests that run without one).
    static GXAppContext* shared();
    static void setShared(GXAppContext* context);

    // The current tab's navigation controller: every screen pushes onto it.
    virtual pf::NavigationController* currentNavController() const = 0;
    // An unread notice about the user's posts or feed (the messages tab's dot).
    virtual bool isHasNewPostNotice() const = 0;
    // The latest notice about the user's posts as one line (the messages tab's second row), and
    // forgetting that it is unread. Empty and nothing until the shell implements them.
    virtual QString feedDesc() const { return {}; }
    virtual void clearMyLatestNotice() {}
    // A new follower (the user-centre tab's dot).
    // The current user's centre as the shell holds it (the same object every screen shows), or
    // nullptr before a login. The kit only passes it on: the model lives in the user centre.
    virtual GXUserCenterModel* modelUser() const { return nullptr; }
    virtual bool hasNewFan() const = 0;
    // Clears or sets that dot (the user centre clears it when the fans list opens).
    virtual void setHasNewFan(bool /*value*/) {}
    // The messages tab counts its badge again (its conversations' unread messages, or the dot of
    // a new feed or post notice). Nothing until the shell implements it.
    virtual void refreshMessagesBadge() {}
    // The push payload still to be shown, consumed by the messages tab.
    virtual QVariantMap launchDictionary() const = 0;
    virtual void setLaunchDictionary(const QVariantMap& payload) = 0;
    // Loads the current user's centre data (with the progress indicator; force: even when loaded).
    virtual void acquireCurrentUser(bool showProgress, bool force) = 0;

    // The shell's part of a finished login (the account folder runs them in its order). Each does
    // nothing until the shell implements it.
    // Tears the chat stream down, sets it up again and connects with the stored chat key.
    virtual void restartChatSession() {}
    // Builds new root screens for the four tabs.
    virtual void configTabViewControllers() {}
    // The tab roots reload when it becomes true.
    virtual void setRefreshTable(bool refresh) {}
    virtual void registerAPNS() {}
    // Lays the custom tab bar out again (window wide, at the bottom) and selects the home tab.
    virtual void showTabBarAtHome() {}
    // Starts the system-notice check and the silent version check.
    virtual void startNoticeAndVersionChecks() {}
    // Asks for the current user's voice-message allowance.
    virtual void queryAudioGrade() {}
    // Clears the offline cache and makes its folders again.
    virtual void clearOfflineCache() {}
    // Closes the login presentation over the tabs; nothing when none is up.
    virtual void dismissLoginPresentation(bool animated) {}
    // Whether a login has succeeded since launch (the feed requests nothing before).
    virtual bool isRefreshTable() const { return false; }
    // The shell's refreshTable flag: true while someone is logged in, set again after each login
    // (observers hear every assignment). nullptr where no shell keeps one.
    virtual pf::Observable<bool>* refreshTableFlag() { return nullptr; }

    // The shell's part of a logout (the account folder runs them in its order). Each does nothing
    // until the shell implements it.
    // Drops the latest friend-feed teaser (the shell's and the messages tab's) and refreshes the
    // messages tab's dot; done on every logout reply, refused or not.
    virtual void clearFeedTeaser() {}
    // The messages tab deletes its conversations from the chat store and cancels its requests;
    // the user centre cancels its requests.
    virtual void clearConversationsForLogout() {}
    // Ends the chat session, resets the notice flags and badges, drops the current user and builds
    // new tab roots.
    virtual void endUserSession() {}
    // Presents a new login chooser over the tabs.
    virtual void presentLoginChooser() {}
    // Offers the version of a version-check reply's data when it has one to offer (upgrade type 1
    // optional, 2 forced): remembers it under "lastversion" and shows the upgrade dialog; answers
    // whether it did. Without one, forgets "lastversion". Either way "upgradeskipped" becomes NO.
    virtual bool offerVersion(const QVariant& data) { return false; }

    // The shell's half-second countdown timer, which posts "GXDirectCountDownTimerNotification"
    // (once at once, then every 0.5 s). Screens that count hold it while they are shown: it runs
    // while anyone holds it, so one screen letting go never stops another's countdown.
    void retainCountDownTimer();
    void releaseCountDownTimer();
    int countDownHolders() const { return _countDownHolders; }

protected:
    // The timer itself; nothing until the shell implements them.
    virtual void startCountDownTimer() {}
    virtual void stopCountDownTimer() {}

private:
    int _countDownHolders = 0;
};
