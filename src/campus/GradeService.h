#pragma once

#include "grades/GradeCaptcha.h"
#include "grades/GradeCredential.h"
#include "grades/GradeReport.h"
#include "services/RequestEffect.h"
#include "services/ServiceFailure.h"
#include "services/ThriftResult.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

class GradeDelegate;

// The client of the platform's score service (and of the identity calls on the same terms): the
// grade query's requests, each completing with a model of the grades module.
//
// Each score call builds a new client on the main thread (the hub's scoreServiceClient(): a new
// transport with "ZUL-AT", "ZUL-DM" and, while the session has one, "ZUL-ST"), makes the blocking
// call on the background queue and hands `done(result, failure)` to the main thread once, never
// after `owner` is gone. Unlike the hub's own calls a failure here only becomes that result: no
// session notice, no automatic login, no offline toast. What a screen does about an expired session
// (platform code 202) is the grade screens' retry rule (GradeScreenLook::retryOnExpiredSession).
class GradeService final {
public:
    template <class T>
    using Done = std::function<void(T result, const ServiceFailure& failure)>;
    // The grades of a reply; null with a failure or a reply that holds none.
    using Report = GradeReport::Ptr;

    static GradeService& shareInstance();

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
    void listNewScores(const QObject* owner, Done<Report> done);
    void listAllScores(const QObject* owner, Done<Report> done);
    void refresh(const QObject* owner, Done<Report> done);
    // captcha: null when none is asked for.
    void login(const QString& name, const QString& pass, const QString& captcha, const QObject* owner,
               Done<ThriftVoid> done);
    void logout(const QObject* owner, Done<ThriftVoid> done);
    void getCaptcha(const QObject* owner, Done<GradeCaptcha> done);

    // Identity calls on the same terms; nothing in the application makes them so far. The login
    // goes to the platform's identity service (GXBuildManager::ZULServiceIP), the credential calls
    // to the one beside the score service (GXBuildManager::ecomServiceIP).
    // A login with a name-and-password credential (type 6) for 30 days: the session token.
    static constexpr std::int64_t kIdentityLoginTtl = 2592000000LL;
    void login(const QString& name, const QString& pass, const QObject* owner, Done<QString> done);
    // A new name-and-password credential (type 16): its id.
    void createCredentialWithName(const QString& name, const QString& password, const QObject* owner,
                                  Done<qint64> done);
    // The account's credentials by type.
    using Credentials = std::map<std::int32_t, GradeCredential>;
    void listCredentials(const QObject* owner, Done<Credentials> done);
    void removeCredential(const GradeCredential& credential, const QObject* owner, Done<ThriftVoid> done);

    // Score failure codes: 202 an expired session, 3601 to 3608 a refused grade login.
    static constexpr int kCodeSessionExpired = 202;
    static bool isInvalidCredential(const ServiceFailure& failure);
    static QString tipForGradeLoginErrorCode(int code);

    void resetForTesting();

private:
    GradeService() = default;
    // The blocking call `invoke(client)` on the background queue, its result to `done`.
    template <class T, class Client, class Invoke>
    void run(const QObject* owner, std::shared_ptr<Client> client, Invoke invoke, Done<T> done);
    template <class T, class Invoke>
    void runScore(const QObject* owner, RequestEffect effect, Invoke invoke, Done<T> done);

    GradeDelegate* _delegate = nullptr;
    QString _userCode;
    bool _needCaptcha = false;
};
