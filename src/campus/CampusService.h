#pragma once

#include "campus/CampusLoan.h"
#include "campus/TimetableDay.h"
#include "services/PendingCall.h"
#include "services/ServiceFailure.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class IdentityOUser;

// The requests of the campus screens: the university's academic web service (timetable, loans),
// the outside running-exercise count and its share picture, and the grade login's captcha.
// `done(result, failure)` runs once on the main thread, never after `owner` is destroyed (the
// request is then cancelled on the wire).
class CampusService final {
public:
    template <class T>
    using Done = std::function<void(T result, const ServiceFailure& failure)>;
    using Fields = QList<QPair<QString, QString>>;

    static constexpr char kTimetablePage[] = "timetable.aspx";
    static constexpr char kBookPage[] = "book.aspx";
    // The failure of a reply that does not read as the page's JSON.
    static constexpr char kParseError[] = "解析错误";

    // One request of the academic web service (the client is called CallService there): a form
    // POST to Config.Host + page, body "type=getjson" then the fields in order, each name and
    // value percent-encoded; 100 s; no session check. The result is the reply body, whatever the
    // HTTP status; only a transport failure fails.
    static PendingCall callService(const QObject* owner, const QString& page, const Fields& fields,
                                   Done<QByteArray> done);

    // The week day values sent as "Week", index 0 = Sunday (spelled as the service expects).
    static const QStringList& weekValues();
    // The fields of a timetable request: "Account" when known, "Week" always.
    static Fields timetableFields(const QString& account, int weekIndex);

    // The day of weekIndex (TimetableDay::fromBody); a body that does not read fails with
    // kParseError (a Reply failure).
    static void timetable(const QObject* owner, const QString& account, int weekIndex,
                          Done<TimetableDay> done);
    // The student's loans (CampusLoan::loansFromBody); a body that does not read fails with
    // kParseError (a Reply failure).
    static void loans(const QObject* owner, const QString& account, Done<QList<CampusLoan>> done);

    // The running count of a campus card.
    struct RunningAnswer {
        enum class Kind { Count, AccountError, ServerError, OtherError };
        Kind kind = Kind::OtherError;
        int count = 0;
    };
    // heraldHost + "/" + the access key + "/tyx/" + card + "/" + password + "/", each value
    // percent-encoded as one path segment. A transport failure, a status other than 200, or a
    // non-empty text that is neither a number nor an error text fails.
    static QUrl runningURL(const QString& card, const QString& password);
    static std::optional<RunningAnswer> runningAnswer(int status, const QByteArray& body);
    static void runningCount(const QObject* owner, const QString& card, const QString& password,
                             Done<RunningAnswer> done);
    // The share picture's address for a count: form POST mainHost + "/running/image", "count".
    static void runningShareImage(const QObject* owner, const QString& countText, Done<QString> done);

    // Downloads url into the file cache (the picture of a share): the cached path.
    static void downloadToCache(const QObject* owner, const QString& url, Done<QString> done);
    // The captcha picture: GET without session check or shared cookies, with the captcha's
    // cookies (name = key); the body.
    static void captchaImage(const QObject* owner, const QString& url, const QMap<QString, QString>& cookies,
                             Done<QByteArray> done);

    // ---- The web page and the academic login; nothing in the application opens them ----------

    // A profile's text (the profile service's "content"; empty when it has none).
    static void profileText(const QObject* owner, qint32 type, Done<QString> done);
    // A department's description.
    static void departmentText(const QObject* owner, qint64 departmentId, Done<QString> done);

    static constexpr qint32 kAcademicCredentialType = 7;
    static constexpr qint64 kAcademicLoginTtlMs = 2592000000LL;  // 30 days
    // A login at the identity service at identityURL: credential type 7 with the user name and
    // password, the application token as the cookie "ZUL_AT", a 30-day session; then the user,
    // asked with the returned session token as the cookie "ZUL_ST" beside "ZUL_AT". A refusal
    // fails with the service's message. Neither the password nor a token is logged.
    static void academicLogin(const QObject* owner, const QUrl& identityURL, const QString& username,
                              const QString& password, Done<std::shared_ptr<IdentityOUser>> done);
    // A new, empty identity user.
    static std::shared_ptr<IdentityOUser> emptyIdentityUser();
};
