#pragma once

#include "services/ServiceFailure.h"
#include "services/ThriftResult.h"
#include "sharing/ShareObj.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class GradeDelegate;
class ScoreTScores;
class ScoreTCaptcha;
class ScoreOScoreServiceClient;
class IdentityTCredential;
namespace pf {
class NavigationController;
class ViewController;
}  // namespace pf

// The one entry into the exam-grade query and the client of the platform's score service.
//
// Each score call builds a new client on the main thread (the hub's scoreServiceClient(): a new
// transport with "ZUL-AT", "ZUL-DM" and, while the session has one, "ZUL-ST"), makes the blocking
// call on the background queue and hands `done(result, failure)` to the main thread once, never
// after `owner` is gone. Unlike the hub's own calls a failure here only becomes that result: no
// session notice, no automatic login, no offline toast. What a screen does about an expired session
// (platform code 202) is the retry rule (`retryOnExpiredSession`).
class GradeManager final {
public:
    template <class T>
    using Done = std::function<void(T result, const ServiceFailure& failure)>;
    using Scores = std::shared_ptr<ScoreTScores>;

    static GradeManager& shareInstance();

    // Not owned; the application delegate from the launch on.
    GradeDelegate* delegate() const { return _delegate; }
    void setDelegate(GradeDelegate* delegate) { _delegate = delegate; }
    // The session token its calls send as "ZUL-ST": the session state's, read now.
    std::optional<QString> zul_st() const;
    // The current community user's code, taken at every grade entry; the share's user id.
    const QString& userCode() const { return _userCode; }
    void setUserCode(const QString& code) { _userCode = code; }
    // Whether the grade login asks for a captcha: never, so far.
    bool needCaptcha() const { return _needCaptcha; }
    void setNeedCaptcha(bool need) { _needCaptcha = need; }

    // The score calls.
    void listNewScores(const QObject* owner, Done<Scores> done);
    void listAllScores(const QObject* owner, Done<Scores> done);
    void refresh(const QObject* owner, Done<Scores> done);
    // captcha: null when none is asked for.
    void login(const QString& name, const QString& pass, const QString& captcha, const QObject* owner,
               Done<ThriftVoid> done);
    void logout(const QObject* owner, Done<ThriftVoid> done);
    void getCaptcha(const QObject* owner, Done<std::shared_ptr<ScoreTCaptcha>> done);

    // Identity calls on the same terms; nothing in the application makes them so far.
    // A login with a name-and-password credential (type 6) for 30 days: the session token.
    static constexpr std::int64_t kIdentityLoginTtl = 2592000000LL;
    void login(const QString& name, const QString& pass, const QObject* owner, Done<QString> done);
    // A new name-and-password credential (type 16): its id as decimal text.
    void createCredentialWithName(const QString& name, const QString& password, const QObject* owner,
                                  Done<QString> done);
    using Credentials = std::map<std::int32_t, std::shared_ptr<IdentityTCredential>>;
    void listCredentials(const QObject* owner, Done<Credentials> done);
    void removeCredential(const std::shared_ptr<IdentityTCredential>& credential, const QObject* owner,
                          Done<ThriftVoid> done);

    // The stored grade account, in the user defaults (the password in the keychain); each save
    // synchronises. A null text removes the value.
    static constexpr char kHasUserKey[] = "kUDHasGradeUser";
    static constexpr char kUserNameKey[] = "kUDGradeUserName";
    static constexpr char kPasswordKey[] = "kUDGradeUserPassword";
    static bool hasUser();
    static void saveHasUser(bool hasUser);
    static QString username();
    static void saveUsername(const QString& name);
    static QString password();
    static void savePassword(const QString& password);
    // The grade logout: the flag and the password go, the name stays for the next login.
    static void exitAndClear();

    // The grade screens' colour ("279ff3").
    static QColor themeColor();
    static QString iconForShare() { return QStringLiteral("app_icon"); }
    static QString linkForShare();
    // The share of the grade screens (kind 6); the scores are not read.
    static ShareObj objForShareWith(const Scores& scores);
    // The student's name: the first score of the last year group; null when there is none.
    static QString userNameFromScores(const Scores& scores);

    // Score failure codes 3601 to 3608 and their toasts.
    static constexpr int kCodeSessionExpired = 202;
    static bool isInvalidCredential(const ServiceFailure& failure);
    static QString tipForGradeLoginErrorCode(int code);
    static void showWithGradeLoginErrorCode(int code);

    // The retry rule of the grade screens for a failed score call. On code 202 with a delegate the
    // delegate logs in again and then runs `repeat`, once per user action: `retried` says whether
    // this action has already been repeated, and a second 202 shows "登录失败" instead. Without a
    // delegate 202 shows "登录失败". Returns true when it handled the failure (code 202).
    static bool retryOnExpiredSession(const ServiceFailure& failure, bool retried,
                                      std::function<void()> repeat);

    // The entry: the binding check, then the new grades (pushInfo set, even empty) or all grades
    // (pushInfo null), then the screen pushed on nav. A 202 on the grades call logs in again and
    // asks once more; a transport failure shows the network toast.
    static void enterGradeQueryWithNavController(pf::NavigationController* nav,
                                                 const std::optional<QVariantMap>& pushInfo);
    static void enterGradeQueryFromController(pf::ViewController* controller,
                                              const std::optional<QVariantMap>& pushInfo = std::nullopt);

    void resetForTesting();

private:
    GradeManager() = default;
    // The blocking call `invoke(client)` on the background queue, its result to `done`.
    template <class T, class Client, class Invoke>
    void run(const QObject* owner, std::shared_ptr<Client> client, Invoke invoke, Done<T> done);
    template <class T, class Invoke>
    void runScore(const QObject* owner, Invoke invoke, Done<T> done);

    GradeDelegate* _delegate = nullptr;
    QString _userCode;
    bool _needCaptcha = false;
};
