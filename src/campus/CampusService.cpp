/*
 * Sends the requests of the campus screens and turns each answer into a typed result or a
 * ServiceFailure. The form and plain GET requests go through start(), which folds success and
 * failure into one callback; timetable and loans share callService for the POST and parse the body
 * themselves. Nothing about a request is kept in the class: what a callback needs is captured by
 * value in its lambda. The academic login differs, as it makes two calls in a fixed order on a
 * background thread and hands its result back through a completion.
 */
#include "campus/CampusService.h"

#include "campus/CampusMetrics.h"
#include "campus/Config.h"
#include "interfaces/identity/Identity.h"
#include "interfaces/identity/IdentityService.h"
#include "interfaces/identity/Profiles.h"
#include "platform/Dispatcher.h"
#include "services/CommunityCall.h"
#include "services/GXBuildManager.h"
#include "services/GXFileManager.h"
#include "services/GXHTTPRequest.h"
#include "services/ServiceAPIManager.h"
#include "services/ServiceObject.h"
#include "services/ThriftHTTPClient.h"
#include "services/ThriftResult.h"
#include "services/WQJSON.h"

#include <QLoggingCategory>
#include <QNetworkCookie>

Q_LOGGING_CATEGORY(lcCampusService, "campus.service")

namespace {

// Starts a request tied to owner; done gets the finished request and its transport outcome.
std::shared_ptr<GXHTTPRequest> start(const QObject* owner, std::shared_ptr<GXHTTPRequest> request,
                                     std::function<void(GXHTTPRequest&, const ServiceFailure&)> done) {
    request->setOwner(owner);
    // An empty ServiceFailure stands for success, so one done serves both blocks and callers tell
    // them apart with "if (failure)".
    request->setCompletionBlock([done](GXHTTPRequest& finished) { done(finished, ServiceFailure()); });
    request->setFailedBlock(
        [done](GXHTTPRequest& failed) { done(failed, ServiceFailure::fromRequest(failed)); });
    // Started last, once the owner and both blocks are in place; a caller must likewise finish
    // configuring the request before handing it to start().
    request->startAsynchronous();
    return request;
}

}  // namespace

PendingCall CampusService::callService(const QObject* owner, const QString& page, const Fields& fields,
                                       Done<QByteArray> done) {
    auto request = GXHTTPRequest::requestWithURL(QUrl(Config::shareSingleton().Host() + page));
    request->setRequestMethod(QStringLiteral("POST"));
    request->setEffect(RequestEffect::Read);  // a timetable or a book search
    // setPostValue takes the value first and the name second, which is why the loop below passes
    // field.second before field.first.
    request->setPostValue(QStringLiteral("getjson"), QStringLiteral("type"));
    for (const auto& field : fields) request->setPostValue(field.second, field.first);
    request->setTimeOutSeconds(CampusMetrics::kAcademicTimeoutSeconds);
    request->setNeedSessionCheck(false);
    return start(owner, request, [done](GXHTTPRequest& finished, const ServiceFailure& failure) {
        // Any reply that arrived is the page's answer; its reading decides.
        if (failure && failure.layer() != ServiceFailure::Layer::HTTPStatus)
            return done(QByteArray(), failure);
        // A failure of the HTTPStatus layer is dropped here: a 500 with a body reaches the caller
        // as that body with no failure, and timetable or loans then report kParseError if it does
        // not read.
        done(finished.responseData(), ServiceFailure());
    });
}

// The list is built once, on the first call. A value's position is the index timetableFields looks
// up, and the text goes out as it stands, so reordering or respelling an entry changes the
// request.
const QStringList& CampusService::weekValues() {
    static const QStringList values{"SUNDAY",   "MONDAY", "TUSEDAY", "WEDNESDAY",
                                    "THURSDAY", "FIRDAY", "SATURDAY"};
    return values;
}

CampusService::Fields CampusService::timetableFields(const QString& account, int weekIndex) {
    Fields fields;
    // A null account leaves the field out, while an empty but non-null one still sends "Account"
    // with an empty value.
    if (!account.isNull()) fields.append({QStringLiteral("Account"), account});
    // Keeps at() below inside the seven entries: -1 becomes 0 and sends "SUNDAY", 9 becomes 6 and
    // sends "SATURDAY".
    const int day = std::clamp(weekIndex, 0, 6);
    fields.append({QStringLiteral("Week"), weekValues().at(day)});
    return fields;
}

void CampusService::timetable(const QObject* owner, const QString& account, int weekIndex,
                              Done<TimetableDay> done) {
    callService(owner, QString::fromLatin1(kTimetablePage), timetableFields(account, weekIndex),
                [done](const QByteArray& body, const ServiceFailure& failure) {
                    if (failure) return done({}, failure);
                    std::optional<TimetableDay> day = TimetableDay::fromBody(body);
                    // The body arrived but could not be read, so the failure is made here;
                    // callService reports only requests that got no reply.
                    if (!day) return done({}, ServiceFailure::reply(QString::fromUtf8(kParseError)));
                    done(*day, ServiceFailure());
                });
}

void CampusService::loans(const QObject* owner, const QString& account, Done<QList<CampusLoan>> done) {
    Fields fields;
    // Same rule as in timetableFields: with a null account the form holds nothing but the "type"
    // field.
    if (!account.isNull()) fields.append({QStringLiteral("Account"), account});
    callService(owner, QString::fromLatin1(kBookPage), fields,
                [done](const QByteArray& body, const ServiceFailure& failure) {
                    if (failure) return done({}, failure);
                    std::optional<QList<CampusLoan>> loans = CampusLoan::loansFromBody(body);
                    if (!loans) return done({}, ServiceFailure::reply(QString::fromUtf8(kParseError)));
                    done(*loans, ServiceFailure());
                });
}

QUrl CampusService::runningURL(const QString& card, const QString& password) {
    // toPercentEncoding also encodes "/", so a password "a/b" becomes "a%2Fb" and stays one path
    // segment. Its output is plain ASCII, so fromLatin1 loses nothing.
    const auto segment = [](const QString& value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    // The pattern below brings its own "/" after the host, so trailing ones are removed to avoid
    // an empty segment.
    QString host = GXBuildManager::heraldHost();
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    // All four values go into a single arg() call, which replaces the markers in one pass. Chained
    // calls would take the "%2" of an encoded "%2F" for a marker and damage the card or password.
    return QUrl(QStringLiteral("%1/%2/tyx/%3/%4/")
                    .arg(host, segment(GXBuildManager::heraldAppID()), segment(card), segment(password)),
                QUrl::StrictMode);
}

// Separates answers from unreadable replies: the service's own error texts come back as a
// RunningAnswer with a kind, and nullopt is left for a status other than 200 or a text that makes
// no sense. The error test comes before the number test, so an error text is not mistaken for an
// unreadable count.
std::optional<CampusService::RunningAnswer> CampusService::runningAnswer(int status, const QByteArray& body) {
    if (status != 200) return std::nullopt;
    const QString text = QString::fromUtf8(body);
    RunningAnswer answer;
    // Leaving out the first letter matches "Error" and "error" alike. The two named kinds need the
    // exact text, so "Account Error" with a trailing newline ends as OtherError.
    if (text.contains(QLatin1String("rror"))) {
        if (text == QLatin1String("Account Error"))
            answer.kind = RunningAnswer::Kind::AccountError;
        else if (text == QLatin1String("Server Error"))
            answer.kind = RunningAnswer::Kind::ServerError;
        else
            answer.kind = RunningAnswer::Kind::OtherError;
        return answer;
    }
    // The answer still has its defaults here, kind OtherError and count 0. Text of blanks only is
    // not empty and fails as a number below.
    if (text.isEmpty()) return answer;  // an empty answer: the login panel, no toast
    bool number = false;
    // Surrounding blanks are allowed, so " 12\n" gives 12; "12.5" or a value too large for int
    // leaves number false and yields nullopt.
    const int count = text.trimmed().toInt(&number);
    if (!number) return std::nullopt;
    answer.kind = RunningAnswer::Kind::Count;
    // A negative number still counts as an answer, so "-3" is reported as 0.
    answer.count = std::max(0, count);
    return answer;
}

void CampusService::runningCount(const QObject* owner, const QString& card, const QString& password,
                                 Done<RunningAnswer> done) {
    auto request = GXHTTPRequest::requestWithURL(runningURL(card, password));
    request->setPathSecret(true);  // the card and its password are in the path
    request->setEffect(RequestEffect::Read);
    // A plain-text reply: no envelope, so no session check.
    request->setNeedSessionCheck(false);
    start(owner, request, [done](GXHTTPRequest& finished, const ServiceFailure& failure) {
        // A bad HTTP status is let through on purpose: runningAnswer checks the status itself, and
        // a 404 then ends in the logged "unreadable" branch.
        if (failure && failure.layer() != ServiceFailure::Layer::HTTPStatus) return done({}, failure);
        std::optional<RunningAnswer> answer =
            runningAnswer(finished.responseStatusCode(), finished.responseData());
        if (!answer) {
            // Only the status is logged, because the request's address holds the card and its
            // password.
            qCInfo(lcCampusService) << "running count: unreadable reply, status"
                                    << finished.responseStatusCode();
            return done({}, ServiceFailure::reply(QStringLiteral("unreadable running count")));
        }
        // An account or server error text also arrives here without a failure, so the receiver has
        // to look at the answer's kind before using its count.
        done(*answer, ServiceFailure());
    });
}

void CampusService::runningShareImage(const QObject* owner, const QString& countText, Done<QString> done) {
    CommunityRequest request{QUrl(GXBuildManager::mainHost() + QStringLiteral("/running/image")),
                             RequestEffect::Change};
    request.rule = EnvelopeRule::State;
    request.field(QStringLiteral("count"), countText);
    CommunityCall::send<QString>(
        owner, request,
        [](const WQJSON& envelope) -> std::optional<QString> {
            // An empty address is turned into nullopt, so it does not pass for a usable picture
            // address.
            const QString url = WQStringForKey(envelope.data().toMap(), QStringLiteral("shareImage"));
            if (url.isEmpty()) return std::nullopt;
            return url;
        },
        std::move(done));
}

void CampusService::downloadToCache(const QObject* owner, const QString& url, Done<QString> done) {
    // The path is worked out before the download and captured, since the callback brings only a
    // failure; on failure the caller gets an empty path.
    const QString path = GXFileManager::filePathForURL(QUrl(url));
    GXFileManager::download(
        QUrl(url), path, GXHTTPRequest::defaultTimeOutSeconds(), owner,
        [done, path](const ServiceFailure& failure) { done(failure ? QString() : path, failure); });
}

void CampusService::captchaImage(const QObject* owner, const QString& url,
                                 const QMap<QString, QString>& cookies, Done<QByteArray> done) {
    auto request = GXHTTPRequest::requestWithURL(QUrl(url));
    request->setNeedSessionCheck(false);
    request->setEffect(RequestEffect::Read);
    // Cookie persistence is off and the header is built by hand below, so the cookies come from
    // the map passed in.
    request->setUseCookiePersistence(false);
    QList<QByteArray> pairs;
    for (auto it = cookies.cbegin(); it != cookies.cend(); ++it) {
        const QNetworkCookie cookie(it.key().toUtf8(), it.value().toUtf8());
        if (it.key().isEmpty()) continue;  // no cookie can be made of it
        // NameAndValueOnly leaves out attributes such as the path, as a Cookie header requires:
        // {a: 1, b: 2} is sent as "a=1; b=2".
        pairs.append(cookie.toRawForm(QNetworkCookie::NameAndValueOnly));
    }
    if (!pairs.isEmpty()) request->addRequestHeader("Cookie", pairs.join("; "));
    start(owner, request, [done](GXHTTPRequest& finished, const ServiceFailure& failure) {
        // Unlike callService, a bad HTTP status fails here too, because an error page's body is no
        // picture.
        if (failure) return done({}, failure);
        done(finished.responseData(), ServiceFailure());
    });
}

void CampusService::profileText(const QObject* owner, qint32 type, Done<QString> done) {
    ServiceAPIManager::shareManager().getProfile(
        type, thriftResult<std::shared_ptr<ProfilesTProfiles>>(
                  owner, [done = std::move(done)](std::shared_ptr<ProfilesTProfiles> profile,
                                                  const ServiceFailure& failure) {
                      QString text;
                      // Both the profile and its content may be missing; the text then stays empty
                      // and the failure is passed on unchanged beside it.
                      if (profile && profile->content()) text = QString::fromStdString(*profile->content());
                      done(text, failure);
                  }));
}

void CampusService::departmentText(const QObject* owner, qint64 departmentId, Done<QString> done) {
    ServiceAPIManager::shareManager().getDept(departmentId, thriftResult<QString>(owner, std::move(done)));
}

std::shared_ptr<IdentityOUser> CampusService::emptyIdentityUser() {
    return std::make_shared<IdentityOUser>();
}

void CampusService::academicLogin(const QObject* owner, const QUrl& identityURL, const QString& username,
                                  const QString& password, Done<std::shared_ptr<IdentityOUser>> done) {
    // The token is read and the completion tied to owner before the work leaves the calling
    // thread. The background lambda captures copies and the completion, not the owner pointer.
    const QString appToken = ServiceAPIManager::shareManager().zul_at();
    ServiceCompletion completion = thriftResult<std::shared_ptr<IdentityOUser>>(owner, std::move(done));
    pf::Dispatcher::background([identityURL, username, password, appToken, completion] {
        std::shared_ptr<ServiceObject> result;
        try {
            const auto cookie = [](const QString& name, const QString& value) {
                return QVariantMap{{ThriftHTTPClient::kName, name},
                                   {ThriftHTTPClient::kValue, value},
                                   {ThriftHTTPClient::kPath, QStringLiteral("/")}};
            };
            auto transport = std::make_shared<ThriftHTTPClient>(identityURL);
            // The login opens a session; the summary after it only reads.
            transport->setEffect(RequestEffect::Change);
            // A logout stops the exchanges of the session the login was asked in.
            transport->setSession(completion.session());
            transport->setCookies({cookie(QStringLiteral("ZUL_AT"), appToken)});
            IdentityOIdentityServiceClient client(ServiceAPIManager::protocolOn(transport));
            const auto credential = IdentityTCredential::initWithId0(
                0, 0, kAcademicCredentialType, username.toStdString(), password.toStdString(), std::nullopt);
            // The session token exists only once login() returns, so the "ZUL_ST" cookie is set
            // between the two calls, on the same transport the client already uses. An exception
            // from login() skips getSimpleUser().
            const std::string token = client.login(credential, kAcademicLoginTtlMs);
            transport->setEffect(RequestEffect::Read);
            transport->setCookies({cookie(QStringLiteral("ZUL_ST"), QString::fromStdString(token)),
                                   cookie(QStringLiteral("ZUL_AT"), appToken)});
            result = ServiceObject::objectWithState<std::shared_ptr<IdentityOUser>>(1, client.getSimpleUser(),
                                                                                    nullptr);
        } catch (const std::exception&) {
            // A login given up at the end of the run: nobody hears of it.
            if (pf::Dispatcher::draining()) return;
            // current_exception() has to be called inside the handler; it keeps the exception
            // alive after the handler ends, so that it can travel with the result.
            result = ServiceObject::objectWithException(std::current_exception());
            qCInfo(lcCampusService).noquote()
                << "academic login failed:" << (result->error() ? result->error()->message() : QString());
        }
        // Success and failure meet here, so the completion is delivered at one place, with either
        // the user or the stored exception.
        ServiceAPIManager::deliver(completion, std::move(result));
    });
}
