/*
 * Runs the blocking score and identity calls in the background and leads the user into the grade
 * query. Each call wraps one client method in a lambda for run(), which turns its return value or
 * exception into a ServiceObject and delivers it to the caller's done. The entry checks the
 * account's binding, then loads the grades through loadEntryScores(), and entryScoresAnswered()
 * pushes a screen, shows a toast or lets the retry rule repeat the load. The stored account lives
 * in the user defaults, while the delegate and the user code are kept in the shared instance.
 */
#include "campus/GradeManager.h"

#include "campus/GXGradeDetailController.h"
#include "campus/GXNewGradeController.h"
#include "campus/GradeDelegate.h"
#include "interfaces/identity/Identity.h"
#include "interfaces/identity/IdentityService.h"
#include "interfaces/identity/Score.h"
#include "kit/GXActivity.h"
#include "kit/GXTipView.h"
#include "kit/KitService.h"
#include "kit/NSBundleGXExtend.h"
#include "kit/UIColorHex.h"
#include "platform/Dispatcher.h"
#include "platform/Image.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "services/GXSessionState.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceObject.h"

#include <QLoggingCategory>
#include <QPointer>

#include <exception>

Q_LOGGING_CATEGORY(lcGrade, "campus.grade")

namespace {

// Only a null text removes the entry; an empty text that is not null is stored as such.
void saveText(const QString& value, const char* key) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    if (value.isNull())
        defaults.removeObjectForKey(QString::fromLatin1(key));
    else
        defaults.setObject(value, QString::fromLatin1(key));
    defaults.synchronize();
}

// Credential types of the identity calls.
constexpr std::int32_t kCredentialNamePasswordLogin = 6;
constexpr std::int32_t kCredentialNamePassword = 16;

std::shared_ptr<IdentityTCredential> identityCredential(std::int32_t type, const QString& name,
                                                        const QString& value) {
    // A null text becomes an absent field, while an empty one is still passed on as an empty
    // string.
    const auto text = [](const QString& v) -> std::optional<std::string> {
        if (v.isNull()) return std::nullopt;
        return v.toStdString();
    };
    return IdentityTCredential::initWithId0(0, 0, type, text(name), text(value), std::nullopt);
}

constexpr char kNotBound[] = "您的账号没有绑定统一身份认证，暂时无法查询";
constexpr char kLoginFailed[] = "登录失败";

// The entry's grades call, asked again once after a re-login on 202.
void loadEntryScores(QPointer<pf::NavigationController> nav, bool newScores, bool retried);

// Ends one round of loadEntryScores(). The activity is hidden first because every path below
// either finishes or starts a new round, which shows it again.
void entryScoresAnswered(QPointer<pf::NavigationController> nav, bool newScores, bool retried,
                         const GradeManager::Scores& scores, const ServiceFailure& failure) {
    GXActivity::hide(true);
    if (failure) {
        qCInfo(lcGrade).noquote() << "grades at the entry failed:" << failure.description();
        // This must come before the toasts: 202 has no text in tipForGradeLoginErrorCode(), so an
        // expired session would otherwise end without a word. The repeat passes true for retried,
        // which limits it to one.
        if (GradeManager::retryOnExpiredSession(failure, retried,
                                                [nav, newScores] { loadEntryScores(nav, newScores, true); }))
            return;
        if (failure.layer() == ServiceFailure::Layer::Network) {
            GXTipView::tipNetworkFail();
            return;
        }
        // A code outside 3601 to 3608 shows nothing; it is left to the log line above.
        GradeManager::showWithGradeLoginErrorCode(failure.code());
        return;
    }
    if (!nav) return;
    // Each level is checked because the answer, its list of groups and the groups themselves may
    // all be absent. An answer without groups falls through to the screen of all grades.
    if (newScores && scores && scores->yearAndScores() && !scores->yearAndScores()->empty()) {
        auto* screen = new GXNewGradeController();
        screen->setScores(scores);
        nav->pushViewController(screen, true);
        return;
    }
    auto* screen = new GXGradeDetailController();
    // New grades without any group open all grades, which load themselves.
    if (!newScores) screen->setScores(scores);
    nav->pushViewController(screen, true);
}

void loadEntryScores(QPointer<pf::NavigationController> nav, bool newScores, bool retried) {
    // The repeat after a login may run much later, when the navigation controller is gone.
    // Returning before the activity is shown matters, since no answer would come to hide it.
    if (!nav) return;
    GXActivity::show(true);
    // Carries retried along to the answer, so that a second 202 is recognised as one.
    auto done = [nav, newScores, retried](GradeManager::Scores scores, const ServiceFailure& failure) {
        entryScoresAnswered(nav, newScores, retried, scores, failure);
    };
    if (newScores)
        GradeManager::shareInstance().listNewScores(nav, std::move(done));
    else
        GradeManager::shareInstance().listAllScores(nav, std::move(done));
}

}  // namespace

GradeManager& GradeManager::shareInstance() {
    static GradeManager instance;
    return instance;
}

std::optional<QString> GradeManager::zul_st() const { return GXSessionState::token(); }

// Resets only the fields of the instance; the account in the user defaults stays.
void GradeManager::resetForTesting() {
    _delegate = nullptr;
    _userCode.clear();
    _needCaptcha = false;
}

// The completion is made before the work moves to the background. The worker holds the client by
// shared pointer, so it lives until the blocking call has returned, even though the caller keeps
// no reference. T selects the branch below: a ThriftVoid call has no value to pack.
template <class T, class Client, class Invoke>
void GradeManager::run(const QObject* owner, std::shared_ptr<Client> client, Invoke invoke, Done<T> done) {
    ServiceCompletion completion = thriftResult<T>(owner, std::move(done));
    pf::Dispatcher::background([client, invoke = std::move(invoke), completion]() mutable {
        std::shared_ptr<ServiceObject> result;
        try {
            if constexpr (std::is_same_v<T, ThriftVoid>) {
                // There is nothing to return, so success is state 1 with an empty std::any; the
                // other branch uses the same state with the value.
                invoke(*client);
                result = ServiceObject::objectWithState(1, std::any(), nullptr);
            } else {
                result = ServiceObject::objectWithState<T>(1, invoke(*client), nullptr);
            }
        } catch (const std::exception&) {
            // The failure is only the result: no session notice, no login, no offline toast.
            result = ServiceObject::objectWithException(std::current_exception());
            qCInfo(lcGrade).noquote()
                << "score call failed:" << (result->error() ? result->error()->message() : QString());
        }
        // Reached after success and after a caught exception alike, so both kinds of result take
        // the same way to done.
        ServiceAPIManager::deliver(completion, std::move(result));
    });
}

template <class T, class Invoke>
void GradeManager::runScore(const QObject* owner, Invoke invoke, Done<T> done) {
    // Built here, on the main thread: the worker touches only the client and the arguments.
    run<T>(owner, ServiceAPIManager::shareManager().scoreServiceClient(), std::move(invoke), std::move(done));
}

void GradeManager::listNewScores(const QObject* owner, Done<Scores> done) {
    runScore<Scores>(
        owner, [](ScoreOScoreServiceClient& client) { return client.listNewScores(); }, std::move(done));
}

void GradeManager::listAllScores(const QObject* owner, Done<Scores> done) {
    runScore<Scores>(
        owner, [](ScoreOScoreServiceClient& client) { return client.listAllScores(); }, std::move(done));
}

void GradeManager::refresh(const QObject* owner, Done<Scores> done) {
    runScore<Scores>(
        owner, [](ScoreOScoreServiceClient& client) { return client.refresh(); }, std::move(done));
}

// The texts are converted before the call is queued, so the worker owns its copies and shares no
// QString with the screen. A null captcha goes out as an absent field, which differs from an empty
// one.
void GradeManager::login(const QString& name, const QString& pass, const QString& captcha,
                         const QObject* owner, Done<ThriftVoid> done) {
    const auto text = [](const QString& value) -> std::optional<std::string> {
        if (value.isNull()) return std::nullopt;
        return value.toStdString();
    };
    runScore<ThriftVoid>(
        owner,
        [name = text(name), pass = text(pass), captcha = text(captcha)](ScoreOScoreServiceClient& client) {
            client.login(name, pass, captcha);
        },
        std::move(done));
}

void GradeManager::logout(const QObject* owner, Done<ThriftVoid> done) {
    runScore<ThriftVoid>(
        owner, [](ScoreOScoreServiceClient& client) { client.logout(); }, std::move(done));
}

void GradeManager::getCaptcha(const QObject* owner, Done<std::shared_ptr<ScoreTCaptcha>> done) {
    runScore<std::shared_ptr<ScoreTCaptcha>>(
        owner, [](ScoreOScoreServiceClient& client) { return client.requestCaptcha(); }, std::move(done));
}

// The overload without a captcha is a different login: it goes to the identity client rather than
// the score client and answers with a text instead of ThriftVoid.
void GradeManager::login(const QString& name, const QString& pass, const QObject* owner, Done<QString> done) {
    auto credential = identityCredential(kCredentialNamePasswordLogin, name, pass);
    run<QString>(
        owner, ServiceAPIManager::shareManager().identityClient(),
        [credential](IdentityOIdentityServiceClient& client) {
            return QString::fromStdString(client.login(credential, kIdentityLoginTtl));
        },
        std::move(done));
}

void GradeManager::createCredentialWithName(const QString& name, const QString& password,
                                            const QObject* owner, Done<QString> done) {
    auto credential = identityCredential(kCredentialNamePassword, name, password);
    run<QString>(
        owner, ServiceAPIManager::shareManager().identityClient(),
        [credential](IdentityOIdentityServiceClient& client) {
            // The id is a number; done receives it as text, so 42 arrives as "42".
            return QString::number(client.createCredential(credential));
        },
        std::move(done));
}

void GradeManager::listCredentials(const QObject* owner, Done<Credentials> done) {
    run<Credentials>(
        owner, ServiceAPIManager::shareManager().identityClient(),
        [](IdentityOIdentityServiceClient& client) {
            Credentials credentials = client.listCredentials();
            // Their values are passwords and tokens: only the count is logged.
            qCInfo(lcGrade) << "listCredentials:" << credentials.size();
            return credentials;
        },
        std::move(done));
}

void GradeManager::removeCredential(const std::shared_ptr<IdentityTCredential>& credential,
                                    const QObject* owner, Done<ThriftVoid> done) {
    // Only the id and the type are logged, because a credential's value may be a password or a
    // token.
    if (credential)
        qCInfo(lcGrade) << "removeCredential: id" << credential->id0() << "type" << credential->type();
    run<ThriftVoid>(
        owner, ServiceAPIManager::shareManager().identityClient(),
        [credential](IdentityOIdentityServiceClient& client) { client.removeCredential(credential); },
        std::move(done));
}

bool GradeManager::hasUser() {
    return pf::UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(kHasUserKey));
}

void GradeManager::saveHasUser(bool hasUser) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setBool(hasUser, QString::fromLatin1(kHasUserKey));
    defaults.synchronize();
}

QString GradeManager::username() {
    return pf::UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(kUserNameKey));
}

void GradeManager::saveUsername(const QString& name) { saveText(name, kUserNameKey); }

QString GradeManager::password() {
    return pf::UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(kPasswordKey));
}

void GradeManager::savePassword(const QString& password) { saveText(password, kPasswordKey); }

// The null QString makes saveText() remove the password entry; an empty literal would store an
// empty password instead.
void GradeManager::exitAndClear() {
    saveHasUser(false);
    savePassword(QString());
}

QColor GradeManager::themeColor() { return UIColorHex::hexChangeFloat(QStringLiteral("279ff3")); }

QString GradeManager::linkForShare() { return QStringLiteral("https://m.campus.example/"); }

// The user id comes from the shared instance, where the grade entry puts it, so a share made
// before any entry carries an empty one.
ShareObj GradeManager::objForShareWith(const Scores&) {
    ShareObj object;
    object.type = 6;
    object.imgData = pf::Image::named(iconForShare()).pngData();
    object.title = QStringLiteral("我刚刚在\"%1\"查到考试成绩了！彪悍的神器不需要解释，点我你懂的！")
                       .arg(NSBundleGXExtend::appName());
    object.shareLink = linkForShare();
    object.userId = shareInstance().userCode();
    return object;
}

// Walks down from the groups to the name and returns a null text at the first level that is absent
// or empty. With two groups it reads the first score of the second; if that group is empty it does
// not fall back to the first group.
QString GradeManager::userNameFromScores(const Scores& scores) {
    if (!scores || !scores->yearAndScores() || scores->yearAndScores()->empty()) return {};
    const auto& last = scores->yearAndScores()->back();
    if (!last || !last->scores() || last->scores()->empty()) return {};
    const auto& first = last->scores()->front();
    if (!first || !first->uname()) return {};
    return QString::fromStdString(*first->uname());
}

// Both ends count: 3601 and 3608 are in, while 202 is out, since an expired session belongs to
// retryOnExpiredSession().
bool GradeManager::isInvalidCredential(const ServiceFailure& failure) {
    return failure && failure.code() >= 3601 && failure.code() <= 3608;
}

// Codes without a text give a null string, which showWithGradeLoginErrorCode() takes as a sign to
// show no toast. The text for 3602 is the one the entry shows when its binding check finds no
// binding, so the two stay alike.
QString GradeManager::tipForGradeLoginErrorCode(int code) {
    switch (code) {
        case 3601:
            return QStringLiteral("不支持成绩抓取");
        case 3602:
            return QString::fromUtf8(kNotBound);
        case 3603:
            return QStringLiteral("不支持验证码");
        case 3604:
            return QString::fromUtf8(kLoginFailed);
        case 3605:
            return QStringLiteral("会话失效");
        case 3606:
            return QStringLiteral("用户名或密码错误");
        case 3607:
            return QStringLiteral("验证码错误");
        case 3608:
            return QStringLiteral("请求超时");
        default:
            return {};
    }
}

void GradeManager::showWithGradeLoginErrorCode(int code) {
    const QString tip = tipForGradeLoginErrorCode(code);
    if (!tip.isEmpty()) GXTipView::showWithTitle(tip);
}

// True means the failure has been dealt with and the caller shows nothing more; false leaves the
// toast to the caller. The caller must build repeat so that it passes retried as true.
bool GradeManager::retryOnExpiredSession(const ServiceFailure& failure, bool retried,
                                         std::function<void()> repeat) {
    // The layer is compared as well as the code, so a 202 reported by another layer does not start
    // a login.
    if (failure.layer() != ServiceFailure::Layer::Thrift || failure.code() != kCodeSessionExpired)
        return false;
    GradeDelegate* delegate = shareInstance().delegate();
    // On the first 202 retried is false and the delegate gets the repeat. If the repeated call
    // meets 202 again, retried is true and the toast ends it; without this test a session that
    // keeps expiring would go round through login and call endlessly.
    if (!delegate || retried) {
        GXTipView::showWithTitle(QString::fromUtf8(kLoginFailed));
        return true;
    }
    delegate->gradeRequestEncountError(failure.code(), std::move(repeat));
    return true;
}

void GradeManager::enterGradeQueryWithNavController(pf::NavigationController* navController,
                                                    const std::optional<QVariantMap>& pushInfo) {
    // Taken before the checks start, so that the screens pushed later share under the current
    // user's code.
    shareInstance().setUserCode(GXSessionState::userCode());
    // The binding answer comes later, so the controller is held weakly and loadEntryScores() tests
    // it before use.
    QPointer<pf::NavigationController> nav(navController);
    // Only the presence of the map counts, not its contents: an empty map asks for the new grades,
    // nullopt for all of them.
    const bool newScores = pushInfo.has_value();
    GXActivity::show(true);
    KitService::checkBinding([nav, newScores](KitService::Binding binding, const ServiceFailure& failure) {
        GXActivity::hide(true);
        // Transport failures are singled out first, so they get the network toast whatever message
        // they carry.
        if (failure.isTransport()) {
            GXTipView::tipNetworkFail();
            return;
        }
        // A reply that is no envelope says nothing of the binding: the network text; a refusal its
        // own message.
        if (failure) {
            if (failure.message().isEmpty())
                GXTipView::tipNetworkFail();
            else
                GXTipView::showWithTitle(failure.message());
            return;
        }
        if (!binding.bound) {
            GXTipView::showWithTitle(QString::fromUtf8(kNotBound));
            return;
        }
        // The number is stored only when the binding brings one; otherwise the earlier value
        // stays.
        if (binding.idsNo) {
            auto& defaults = pf::UserDefaults::standardUserDefaults();
            defaults.setObject(*binding.idsNo, QStringLiteral("zulusername"));
            defaults.synchronize();
        }
        // A fresh user action, so retried starts as false and one repeat is still allowed. The
        // activity hidden above is shown again for this second call.
        loadEntryScores(nav, newScores, false);
    });
}

void GradeManager::enterGradeQueryFromController(pf::ViewController* controller,
                                                 const std::optional<QVariantMap>& pushInfo) {
    // Without a controller nothing happens. A null navigation controller, by contrast, is passed
    // on: the binding check runs, and loadEntryScores() then stops before asking for grades.
    if (!controller) return;
    enterGradeQueryWithNavController(controller->navigationController(), pushInfo);
}
