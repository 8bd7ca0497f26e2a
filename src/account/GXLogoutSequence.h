#pragma once

#include <QString>

#include <array>

namespace pf {
class NavigationController;
}

// What a confirmed logout does, in this order:
//
//   1 the user's session generation ends: its running calls stop on the wire and no late answer
//     reaches a callback or a store
//   2 every cookie, the community session id and the Thrift session token are forgotten, so no
//     later request, community or Thrift ("ZUL-ST"), runs as the old user
//   3 the messages tab deletes its conversations, it and the user centre cancel their requests
//   4 the current user is dropped, the chat session ends, the notice flags and badges are
//     cleared; the four tabs get new roots
//   5 the settings stack is cut back to its first screen
//   6 the offline cache is emptied
//   7 the user defaults of the table below, then one synchronisation
//   8 the session's logout hooks: the features' own (the campus feature's grade account:
//     "kUDHasGradeUser" NO, its name and password removed)
//   9 the social platforms: Sina Weibo, Qzone and Renren signed out, their credentials deleted
//  10 once the changes of 2 to 9 are on the disk (the keychain's file and the defaults, written at
//     once off the window's thread, within UserDefaults::kStoreNowMs, the progress indicator up
//     meanwhile), a new login chooser is presented over the tabs; a store the disk did not take
//     is told (kLogoutNotStored) over it
//
// The shell's steps (3, 4, 6, 10) go through the application context. Kept: "username", "loingName",
// "logintype", "hasIMEI", "pushtoken", the night-mode, privacy and version keys.
class GXLogoutSequence final {
public:
    // What the student reads when the logout did not reach the disk.
    static constexpr char kLogoutNotStored[] = "注销未能写入磁盘, 下次启动可能仍为登录状态";
    enum class Change { Remove, SetNo, SetYes };
    struct DefaultsChange {
        const char* key;
        Change change;
    };
    static constexpr std::array<DefaultsChange, 28> kDefaultsChanges{{
        {"MyLatestNotice", Change::Remove},
        {"FriendLatestNotice", Change::Remove},
        {"BeforeLoginAction", Change::Remove},
        {"password", Change::Remove},
        {"autologinpassword", Change::Remove},
        {"chatkey", Change::Remove},
        {"tokenfromplatform", Change::Remove},
        {"lastSelectTabKey", Change::Remove},
        {"advertisement", Change::Remove},
        {"chatfriendtimestamp", Change::Remove},
        {"planes", Change::Remove},
        {"circlelistbackup", Change::Remove},
        {"zulusername", Change::Remove},
        {"adclosed", Change::SetNo},
        {"improveprofile", Change::SetNo},
        {"voiceMode", Change::SetYes},
        {"vibratingMode", Change::SetNo},
        {"circleMsgReadFlag", Change::Remove},
        {"friendClearList", Change::Remove},
        {"userCenter", Change::Remove},
        {"cullingad", Change::Remove},
        {"cullinglist", Change::Remove},
        {"hotroomList", Change::Remove},
        {"recommendList", Change::Remove},
        {"darenList", Change::Remove},
        {"chuanmenList", Change::Remove},
        {"circlePostList", Change::Remove},
        {"circleMineList", Change::Remove},
    }};
    // The social platforms' sign-out, in order: (sign out, platform type) / (delete credential, type).
    enum class ShareStep { SignOut, DeleteCredential };
    struct ShareCall {
        ShareStep step;
        int platform;
    };
    static constexpr std::array<ShareCall, 6> kShareCalls{{
        {ShareStep::SignOut, 5},
        {ShareStep::DeleteCredential, 5},
        {ShareStep::SignOut, 3},
        {ShareStep::DeleteCredential, 0},
        {ShareStep::SignOut, 0},
        {ShareStep::DeleteCredential, 3},
    }};

    // Steps 1 to 10; nav is the settings page's stack.
    static void run(pf::NavigationController* nav);
    // Step 5 alone.
    static void applyDefaultsChanges();
};
