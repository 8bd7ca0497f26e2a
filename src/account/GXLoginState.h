#pragma once

#include <QString>
#include <QVariant>

// The one writer of the stored login state that every login road, the automatic login and the
// logout share. A road writes its keys in one batch and then commits (synchronises): the batch
// reaches the disk whole (from the writer's making to commit(), or to its end without one), so the
// stored name never sits beside another login's secrets.
//
// A value the reply lacks (absent or JSON null) removes its key rather than storing a stale or
// empty one; the automatic-login token alone is kept when the reply has none.
class GXLoginState final {
public:
    static constexpr char kUserName[] = "username";
    static constexpr char kChatKey[] = "chatkey";
    static constexpr char kAutoLoginToken[] = "autologinpassword";
    static constexpr char kLoginName[] = "loingName";
    static constexpr char kPassword[] = "password";
    static constexpr char kLoginType[] = "logintype";
    static constexpr char kHasIMEI[] = "hasIMEI";
    static constexpr char kCampusAccount[] = "zulusername";
    static constexpr char kPlatformToken[] = "tokenfromplatform";
    // "logintype" values.
    static constexpr char kCommunityLogin[] = "0";
    static constexpr char kCampusLogin[] = "1";
    GXLoginState();
    ~GXLoginState();
    GXLoginState(const GXLoginState&) = delete;
    GXLoginState& operator=(const GXLoginState&) = delete;

    // What the student reads when a typed password cannot be kept.
    static constexpr char kPasswordNotKept[] = "密码未能保存, 下次登录时请重新输入";

    // A text value; absent or null removes the key.
    GXLoginState& setText(const char* key, const QVariant& value);
    // A value stored as sent (numbers stay numbers); absent or null removes the key.
    GXLoginState& setValue(const char* key, const QVariant& value);
    // "username" through the session state.
    GXLoginState& setUserCode(const QVariant& code);
    // "autologinpassword" only when the value is present, not null and not empty text.
    GXLoginState& setAutoLoginToken(const QVariant& token);
    // "password": the password as typed, encrypted with the build's password key. When it cannot
    // be encrypted nothing is stored (the stored password stays) and the student is told so.
    GXLoginState& setPassword(const QString& typed);
    GXLoginState& remove(const char* key);
    // Ends the batch and synchronises the user defaults.
    void commit();

    // Readers of what a login screen shows or sends.
    static QString loginName();
    static QString loginType();
    // The stored automatic-login token; empty when none.
    static QString autoLoginToken();
    static QString platformToken();
    static void storePlatformToken(const QString& token);

private:
    void endBatch();
    bool _open = true;
};
