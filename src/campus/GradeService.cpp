/*
 * Carries the grade and identity calls between the screens and the Thrift services. Each request
 * obtains its client on the calling thread and passes it with a small lambda to run(), which
 * executes the lambda on a background worker and delivers the value or the exception through a
 * completion made from `owner` and `done`. Replies are converted to plain grade models inside the
 * lambda, so the screens handle no wire types. The single shared instance also holds the user code
 * and the delegate asked about expired sessions.
 */
#include "campus/GradeService.h"

#include "interfaces/identity/Identity.h"
#include "interfaces/identity/IdentityService.h"
#include "interfaces/identity/Score.h"
#include "platform/Dispatcher.h"
#include "services/GXBuildManager.h"
#include "services/GXSessionState.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceObject.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcGrade, "campus.grade")

namespace {

// Credential types of the identity calls.
constexpr std::int32_t kCredentialNamePasswordLogin = 6;
constexpr std::int32_t kCredentialNamePassword = 16;

constexpr char kNotBound[] = "您的账号没有绑定统一身份认证，暂时无法查询";
constexpr char kLoginFailed[] = "登录失败";

// The converters between the wire and the grade models: a text the wire leaves out stays null.
QString fromWire(const std::optional<std::string>& value) {
    // Keeps "left out" apart from "empty": only a missing value gives a null string.
    return value ? QString::fromStdString(*value) : QString();
}

// The inverse of fromWire: a null string is left out of the message, while an empty but non-null
// one is sent as empty text.
std::optional<std::string> wireText(const QString& value) {
    if (value.isNull()) return std::nullopt;
    return value.toStdString();
}

// A missing map and an empty one both come out empty, so the difference is lost here.
QMap<QString, QString> fromWireMap(const std::optional<std::map<std::string, std::string>>& values) {
    QMap<QString, QString> map;
    if (!values) return map;
    for (const auto& [key, value] : *values)
        map.insert(QString::fromStdString(key), QString::fromStdString(value));
    return map;
}

// Year and term are copied as they are; the texts go through fromWire and may be null, which the
// row's display helpers expect.
GradeCourse gradeCourse(const ScoreTScore& score) {
    GradeCourse course;
    course.year = score.year();
    course.term = score.term();
    course.idsNo = fromWire(score.idsNo());
    course.studentName = fromWire(score.uname());
    course.course = fromWire(score.course());
    course.result = fromWire(score.result());
    course.credit = fromWire(score.credit());
    course.courseType = fromWire(score.courseType());
    course.domain = fromWire(score.domain());
    return course;
}

// A null reply gives a null report, while a reply without a year list gives a report whose years
// are empty. Callers must check for both, as the entry does before it opens the new grades.
GradeService::Report gradeReport(const std::shared_ptr<ScoreTScores>& scores) {
    if (!scores) return nullptr;
    auto report = std::make_shared<GradeReport>();
    report->comment = fromWire(scores->comment());
    report->totalCredit = fromWire(scores->totalCredit());
    report->avgResult = fromWire(scores->avgResult());
    if (!scores->yearAndScores()) return report;
    // An upper bound only: null groups are skipped below, so fewer years may be appended.
    report->years.reserve(static_cast<qsizetype>(scores->yearAndScores()->size()));
    for (const auto& group : *scores->yearAndScores()) {
        if (!group) continue;
        GradeYear year;
        year.year = fromWire(group->year());
        if (group->scores()) {
            year.courses.reserve(static_cast<qsizetype>(group->scores()->size()));
            for (const auto& score : *group->scores()) {
                if (score) year.courses.append(gradeCourse(*score));
            }
        }
        // A year without courses is kept, so a non-empty `years` does not promise any course.
        report->years.append(std::move(year));
    }
    return report;
}

// Returns a value, not a pointer: a null reply gives a captcha with no url and no cookies instead
// of a null to test for.
GradeCaptcha gradeCaptcha(const std::shared_ptr<ScoreTCaptcha>& wire) {
    GradeCaptcha captcha;
    if (!wire) return captcha;
    captcha.url = fromWire(wire->url());
    captcha.cookies = fromWireMap(wire->cookies());
    return captcha;
}

GradeCredential gradeCredential(const IdentityTCredential& wire) {
    GradeCredential credential;
    credential.id = wire.id0();
    credential.accountId = wire.accountId();
    credential.type = wire.type();
    credential.name = fromWire(wire.name());
    credential.value = fromWire(wire.value());
    credential.attributes = fromWireMap(wire.attributes0());
    return credential;
}

// Builds the wire form of a credential, for new ones as well as for one that was listed and is now
// to be removed. Empty attributes are left out of the message altogether, not sent as an empty
// map.
std::shared_ptr<IdentityTCredential> identityCredential(const GradeCredential& credential) {
    std::optional<std::map<std::string, std::string>> attributes;
    if (!credential.attributes.isEmpty()) {
        attributes.emplace();
        for (auto it = credential.attributes.cbegin(); it != credential.attributes.cend(); ++it)
            attributes->emplace(it.key().toStdString(), it.value().toStdString());
    }
    return IdentityTCredential::initWithId0(credential.id, credential.accountId, credential.type,
                                            wireText(credential.name), wireText(credential.value),
                                            std::move(attributes));
}

std::shared_ptr<IdentityTCredential> identityCredential(std::int32_t type, const QString& name,
                                                        const QString& value) {
    // Id, account id and attributes keep the defaults of GradeCredential; only type, name and
    // value are set.
    GradeCredential credential;
    credential.type = type;
    credential.name = name;
    credential.value = value;
    return identityCredential(credential);
}

}  // namespace

// Created on first use and shared by all callers, so a delegate or user code set by one screen is
// seen by the others.
GradeService& GradeService::shareInstance() {
    static GradeService instance;
    return instance;
}

// Read from the session on each call and not kept, so a token replaced by a new login is picked
// up.
std::optional<QString> GradeService::zul_st() const { return GXSessionState::token(); }

// Clears the state kept in the shared instance, which would otherwise carry over from one test to
// the next.
void GradeService::resetForTesting() {
    _delegate = nullptr;
    _userCode.clear();
    _needCaptcha = false;
}

// The common path of all requests. `invoke` runs on the worker and must own what it uses, which is
// why the callers capture converted copies instead of references to their arguments. The client is
// held by shared pointer, so it lives until the call has ended.
template <class T, class Client, class Invoke>
void GradeService::run(const QObject* owner, std::shared_ptr<Client> client, Invoke invoke, Done<T> done) {
    // Made before the dispatch, so `owner` is not touched by the worker's own code.
    ServiceCompletion completion = thriftResult<T>(owner, std::move(done));
    pf::Dispatcher::background([client, invoke = std::move(invoke), completion]() mutable {
        std::shared_ptr<ServiceObject> result;
        try {
            // A call without a result has nothing to wrap, so success is told by state 1 with an
            // empty value; other calls wrap what `invoke` returned.
            if constexpr (std::is_same_v<T, ThriftVoid>) {
                invoke(*client);
                result = ServiceObject::objectWithState(1, std::any(), nullptr);
            } else {
                result = ServiceObject::objectWithState<T>(1, invoke(*client), nullptr);
            }
        } catch (const std::exception&) {
            // A call given up at the end of the run: nobody hears of it.
            if (pf::Dispatcher::draining()) return;
            // The failure is only the result: no session notice, no login, no offline toast.
            result = ServiceObject::objectWithException(std::current_exception());
            qCInfo(lcGrade).noquote()
                << "score call failed:" << (result->error() ? result->error()->message() : QString());
        }
        // Success and failure both leave through here, so a caller gets a single callback to
        // handle either.
        ServiceAPIManager::deliver(completion, std::move(result));
    });
}

// Binds run() to the score service. `effect` tells the client whether the call reads or changes
// something on the server.
template <class T, class Invoke>
void GradeService::runScore(const QObject* owner, RequestEffect effect, Invoke invoke, Done<T> done) {
    // Built here, on the main thread: the worker touches only the client and the arguments.
    run<T>(owner, ServiceAPIManager::shareManager().scoreServiceClient(effect), std::move(invoke),
           std::move(done));
}

void GradeService::listNewScores(const QObject* owner, Done<Report> done) {
    runScore<Report>(
        owner, RequestEffect::Read,
        [](ScoreOScoreServiceClient& client) { return gradeReport(client.listNewScores()); },
        std::move(done));
}

void GradeService::listAllScores(const QObject* owner, Done<Report> done) {
    runScore<Report>(
        owner, RequestEffect::Read,
        [](ScoreOScoreServiceClient& client) { return gradeReport(client.listAllScores()); },
        std::move(done));
}

// Returns a report like the two list calls, but is marked as a change, not as a read.
void GradeService::refresh(const QObject* owner, Done<Report> done) {
    runScore<Report>(
        owner, RequestEffect::Change,
        [](ScoreOScoreServiceClient& client) { return gradeReport(client.refresh()); }, std::move(done));
}

// The login to the score service, with a captcha. The texts are converted while the lambda is
// built, so the worker holds its own copies; a null captcha is left out of the message.
void GradeService::login(const QString& name, const QString& pass, const QString& captcha,
                         const QObject* owner, Done<ThriftVoid> done) {
    runScore<ThriftVoid>(
        owner, RequestEffect::Change,
        [name = wireText(name), pass = wireText(pass), captcha = wireText(captcha)](
            ScoreOScoreServiceClient& client) { client.login(name, pass, captcha); },
        std::move(done));
}

void GradeService::logout(const QObject* owner, Done<ThriftVoid> done) {
    runScore<ThriftVoid>(
        owner, RequestEffect::Change, [](ScoreOScoreServiceClient& client) { client.logout(); },
        std::move(done));
}

// Marked as a change although it returns data: the call requests a new captcha, and its cookies
// come back along with the url.
void GradeService::getCaptcha(const QObject* owner, Done<GradeCaptcha> done) {
    runScore<GradeCaptcha>(
        owner, RequestEffect::Change,
        [](ScoreOScoreServiceClient& client) { return gradeCaptcha(client.requestCaptcha()); },
        std::move(done));
}

// The overload without a captcha goes to the identity service instead of the score service, using
// credential type 6. Its result is the text that the service's login call returns.
void GradeService::login(const QString& name, const QString& pass, const QObject* owner, Done<QString> done) {
    auto credential = identityCredential(kCredentialNamePasswordLogin, name, pass);
    // The platform's server, with this service's headers.
    const QUrl platform(GXBuildManager::ZULServiceIP() + QStringLiteral("/service/oIdentityService"));
    // The client is put together by hand because the address differs from the one identityClient()
    // would use.
    auto client = std::make_shared<IdentityOIdentityServiceClient>(ServiceAPIManager::protocolOn(
        ServiceAPIManager::shareManager().httpClientWithURL(platform, RequestEffect::Change)));
    run<QString>(
        owner, std::move(client),
        [credential](IdentityOIdentityServiceClient& client) {
            return QString::fromStdString(client.login(credential, kIdentityLoginTtl));
        },
        std::move(done));
}

// Stores name and password as a credential of type 16, unlike the login above, which uses type 6.
// The result is the number returned by the service, widened to qint64.
void GradeService::createCredentialWithName(const QString& name, const QString& password,
                                            const QObject* owner, Done<qint64> done) {
    auto credential = identityCredential(kCredentialNamePassword, name, password);
    run<qint64>(
        owner, ServiceAPIManager::shareManager().identityClient(RequestEffect::Change),
        [credential](IdentityOIdentityServiceClient& client) {
            return static_cast<qint64>(client.createCredential(credential));
        },
        std::move(done));
}

void GradeService::listCredentials(const QObject* owner, Done<Credentials> done) {
    run<Credentials>(
        owner, ServiceAPIManager::shareManager().identityClient(RequestEffect::Read),
        [](IdentityOIdentityServiceClient& client) {
            // Filled on the worker and keyed by credential type. Null entries are dropped, so the
            // logged count may be lower than the number the service sent.
            Credentials credentials;
            for (const auto& [type, credential] : client.listCredentials()) {
                if (credential) credentials.emplace(type, gradeCredential(*credential));
            }
            // Their values are passwords and tokens: only the count is logged.
            qCInfo(lcGrade) << "listCredentials:" << credentials.size();
            return credentials;
        },
        std::move(done));
}

// Sends the entire credential back, not just its id, so pass one as listCredentials delivered it.
// The log line keeps to id and type.
void GradeService::removeCredential(const GradeCredential& credential, const QObject* owner,
                                    Done<ThriftVoid> done) {
    qCInfo(lcGrade) << "removeCredential: id" << credential.id << "type" << credential.type;
    run<ThriftVoid>(
        owner, ServiceAPIManager::shareManager().identityClient(RequestEffect::Change),
        [wire = identityCredential(credential)](IdentityOIdentityServiceClient& client) {
            client.removeCredential(wire);
        },
        std::move(done));
}

// True for codes 3601 to 3608, both ends included; an expired session, code 202, is outside and
// has its own retry rule.
bool GradeService::isInvalidCredential(const ServiceFailure& failure) {
    return failure && failure.code() >= 3601 && failure.code() <= 3608;
}

// Covers the same range as isInvalidCredential. 3606 gives the text for a wrong name or password;
// 202 or any other code gives an empty string, which callers take as "show nothing". A code added
// here needs the range above widened too.
QString GradeService::tipForGradeLoginErrorCode(int code) {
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
