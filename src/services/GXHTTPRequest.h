#pragma once

#include "platform/DurableFile.h"
#include "services/GXSessionRelogin.h"
#include "services/RequestEffect.h"

#include <QByteArray>
#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

class GXHTTPQueue;
class SessionTicket;
class QNetworkReply;
class WQJSON;

// How a request failed to get a reply.
struct GXHTTPError {
    enum class Kind { None, Connection, TimedOut, Cancelled, HTTPStatus, File, TooLarge };
    Kind kind = Kind::None;
    QString message;
    int httpStatus = 0;
    bool isError() const { return kind != Kind::None; }
};

// A JSON-over-HTTP request of the community service.
//
// Every request starts with the session check on, the header "user-agent" = "iphone" and, when
// its headers are built, "User-Agent" = "Iphone" and the cookies "screenWidth", "screenHeight",
// "numVersion" and "codeProduct" ahead of the stored cookies for its URL. When the check is on
// and a password or login token is stored, a reply showing an unknown session (no envelope, or
// "status" not 1) turns the request into a login request (up to three attempts), renews the
// sessions and replays the first URL once; only the replay's reply reaches the completion block.
// A transport failure goes to the failure block without a re-login. The queue's GXSessionRelogin
// keeps one re-login at a time (requests refused meanwhile wait for it and share its outcome) and
// pauses the automatic login after rounds that did not cure the refusal. A re-login that keeps the
// same student renews the community and Thrift sessions only; the chat is logged in again when
// the chat key changed, and the shell's after-login work runs only for another student.
//
// The login attempts carry the stored password and token in their query; no log line holds that
// query, and a request's url() is its screen's URL again before its blocks run.
//
// Blocks run on the main thread, exactly one of them, once. A request tied to an owner (setOwner)
// is cancelled with it: when the owner is destroyed the blocks are dropped and the connection is
// aborted. clearDelegatesAndCancel() does the same at once.
class GXHTTPRequest final : public QObject, public std::enable_shared_from_this<GXHTTPRequest> {
    Q_OBJECT
public:
    using Block = std::function<void(GXHTTPRequest& request)>;

    // The idle time-out: the longest silence of the server (no byte sent or received).
    static constexpr double kDefaultTimeOutSeconds = 15.0;
    // The whole-request deadline, from startAsynchronous() to the last byte whatever the pace
    // (a server that keeps sending a byte now and then never trips the idle time-out): four default
    // idle periods for a request, three minutes for a download (a picture or file up to the
    // download cap on a slow link), and never less than two of the request's own idle periods.
    static constexpr double kDefaultDeadlineSeconds = 60.0;
    static constexpr double kDownloadDeadlineSeconds = 180.0;
    // The most of a reply the network layer holds before this request has read it: past it the
    // connection stops reading from the socket until the request catches up.
    static constexpr qint64 kReadBufferBytes = 64 * 1024;

    static std::shared_ptr<GXHTTPRequest> requestWithURL(const QUrl& url);
    // A form POST with one field per entry of the dictionary (an empty dictionary adds none).
    static std::shared_ptr<GXHTTPRequest> requestWithURL(const QUrl& url, const QVariantMap& paramDic);
    ~GXHTTPRequest() override;

    // The default time-out of new requests (15 s).
    static double defaultTimeOutSeconds();
    static void setDefaultTimeOutSeconds(double seconds);

    // --- set-up (before starting) ---
    QUrl url() const { return _url; }
    void setURL(const QUrl& url) { _url = url; }
    QString requestMethod() const { return _method; }
    void setRequestMethod(const QString& method) { _method = method; }
    bool needSessionCheck() const { return _needSessionCheck; }
    void setNeedSessionCheck(bool check) { _needSessionCheck = check; }
    double timeOutSeconds() const { return _timeOutSeconds; }
    void setTimeOutSeconds(double seconds) { _timeOutSeconds = seconds; }
    // The whole-request deadline (0: the default for the request's kind and idle time-out); covers the wait
    // for a place in the queue, the login attempts and the replay. Past it the request ends in the failure
    // block with a TimedOut error.
    double deadlineSeconds() const;
    void setDeadlineSeconds(double seconds) { _deadlineSeconds = seconds; }
    // What is left of the deadline of a started request, in ms on pf::Clock; -1 before the start
    // and once the request ended.
    qint64 msUntilDeadline() const;
    bool allowCompressedResponse() const { return _allowCompressedResponse; }
    void setAllowCompressedResponse(bool allow) { _allowCompressedResponse = allow; }
    bool useCookiePersistence() const { return _useCookiePersistence; }
    void setUseCookiePersistence(bool use) { _useCookiePersistence = use; }
    // A URL whose path carries secrets (an account and its password): logs show its host only.
    bool isPathSecret() const { return _pathSecret; }
    void setPathSecret(bool secret) { _pathSecret = secret; }
    // What the request does at the server (RequestEffect; a change unless set): a read whose
    // connection closes before any of its reply goes once more, a change never goes twice.
    RequestEffect effect() const { return _effect; }
    void setEffect(RequestEffect effect) { _effect = effect; }
    // A request that takes no place in the queue's four (a logout, which must not wait behind the
    // session's hanging reads): it goes on the wire as soon as it is started. Its own time-out and
    // deadline bound it as any other's.
    bool goesAtOnce() const { return _goesAtOnce; }
    void setGoesAtOnce(bool atOnce) { _goesAtOnce = atOnce; }

    // Headers in the order set; a name set again replaces its value (names compare exactly).
    void addRequestHeader(const QByteArray& name, const QByteArray& value);
    QList<QPair<QByteArray, QByteArray>> requestHeaders() const { return _headers; }
    // Cookies sent ahead of the stored ones.
    QList<QNetworkCookie> requestCookies() const { return _requestCookies; }
    // A cookie of this request alone, sent after the application's own.
    void addRequestCookie(const QNetworkCookie& cookie) { _ownCookies.append(cookie); }

    // Form POST: fields (urlencoded), or with any file a multipart body.
    void setPostValue(const QString& value, const QString& key);
    void addFile(const QString& path, const QString& fileName, const QString& contentType,
                 const QString& key);
    void addData(const QByteArray& data, const QString& fileName, const QString& contentType,
                 const QString& key);
    // A raw body (sent as is with the method, POST unless set otherwise).
    void setPostBody(const QByteArray& body, const QByteArray& contentType);

    // Downloads: the body goes to a temporary file next to the path and replaces the path only
    // after a complete reply with status 200; any other outcome leaves the path untouched and
    // goes to the failure block.
    //
    // Size caps (settings "jsonreplymaxbytes" and "downloadmaxbytes" of the build configuration,
    // read when the request is sent): a reply body, or a downloaded file, larger than its cap stops
    // the transfer at once and ends in the failure block with a TooLarge error.
    QString downloadDestinationPath() const { return _downloadPath; }
    void setDownloadDestinationPath(const QString& path) { _downloadPath = path; }

    void setCompletionBlock(Block block) { _completion = std::move(block); }
    void setFailedBlock(Block block) { _failed = std::move(block); }
    // Ties the request to its owner (a screen, a view, the shell), the normal form for every
    // request: the owner's destruction drops the blocks and cancels the request on the wire, so
    // neither block ever runs for a destroyed owner and the owner needs no clean-up of its own.
    void setOwner(const QObject* owner);
    QObject* owner() const { return _owner; }
    // Weaker: the context's destruction only drops the blocks; the request runs to its end (for
    // work whose result is kept even when nobody waits for it, such as a cache download).
    void setContext(const QObject* context) {
        _context = const_cast<QObject*>(context);
        _hasContext = context;
    }

    // The session generation the request belongs to: the one running when it was started, unless
    // set before. When that generation ends (a logout), the request stops on the wire and neither
    // block runs, whatever its owner.
    const SessionTicket* sessionTicket() const { return _session.get(); }
    void setSessionTicket(std::shared_ptr<SessionTicket> ticket) { _session = std::move(ticket); }

    // --- running ---
    // Queues the request on the shared queue (at most four run at once; see goesAtOnce()).
    void startAsynchronous();
    // Drops the blocks and stops the request; neither block runs afterwards.
    void clearDelegatesAndCancel();
    // Stops the request; the failure block runs with a Cancelled error.
    void cancel();

    // --- results ---
    bool complete() const { return _complete; }
    // Either block ran, or the request was cancelled or dropped with its owner or session.
    bool hasEnded() const { return _ended; }
    int responseStatusCode() const { return _statusCode; }
    QByteArray responseData() const { return _responseData; }
    // Body bytes taken in from the reply so far (written to the download or held).
    qint64 receivedBytes() const { return _receivedBytes; }
    QString responseString() const { return QString::fromUtf8(_responseData); }
    QList<QNetworkCookie> responseCookies() const { return _responseCookies; }
    QByteArray responseHeader(const QByteArray& name) const;
    const GXHTTPError& error() const { return _error; }
    // The envelope of the reply body, when it holds one.
    std::unique_ptr<WQJSON> envelope() const;

    // Session-check state.
    bool isReloging() const { return _isReloging; }
    qint32 failCount() const { return _failCount; }

    // Called by the queue when the request's turn comes.
    void startNow();

    // The re-login URL for the stored name, password and token (values percent-encoded).
    static QUrl loginURL(const QString& name, const QString& password, const QString& token);
    // A login request of the community service ("/sns/login", the campus and the platform logins):
    // the session check never turns one into another login.
    static bool isLoginRequest(const QUrl& url);
    // Shows the login screen after an expired account (through the re-login hooks).
    static void showLoginController();

private:
    explicit GXHTTPRequest(const QUrl& url);

    // The request sends a body: a GET becomes a POST, any other method stays.
    void takeBody();
    void buildRequestHeaders();
    void applyCookieHeader();
    void send();
    void onReadyRead();
    void onFinished();
    void onTimeout();
    void armTimeout();
    void disarmTimeout();
    void armDeadline();
    void onDeadline();
    // Stops a reply past its cap as the bytes arrive (announced, received or buffered).
    bool stopIfOverLimit(qint64 bytesSoFar);
    void releaseReply();
    void resetResponse();
    // Drops an unfinished download; the destination path stays as it was.
    void discardDownload();
    // The envelope of _responseData, parsed on first use and kept until the response changes.
    const WQJSON* parsedEnvelope() const;
    void forgetEnvelope();
    void reportFinished();
    // The session check; true when the request was sent again and the reply is not final.
    bool runSessionCheck();
    static bool hasStoredCredentials();
    // A first reply that shows a refused session: lead a re-login, wait for the running one, replay
    // at once, or (while the automatic login is paused) hand the reply on (false).
    bool handleRefusal();
    // Sends this request to the login URL with the stored name, password and token.
    void sendLoginAttempt();
    // Sends the first URL again; false when there is none to replay.
    bool replay();
    // The leader's login attempts ended; the coordinator releases the waiting requests.
    void endLeading(GXSessionRelogin::LoginOutcome outcome);
    // Called by the coordinator on a request waiting for a re-login.
    friend class GXSessionRelogin;
    void reloginEnded(GXSessionRelogin::LoginOutcome outcome);
    GXSessionRelogin* relogin() const;
    void renewSessions(const WQJSON& envelope);
    void showScreenURL();
    void finish();
    void fail(GXHTTPError error);
    void done();
    bool blocksAllowed() const;

    struct FilePart {
        QString key;
        QString fileName;
        QString contentType;
        QString path;
        QByteArray data;
    };
    // The fields and files as a multipart/form-data body between these boundaries.
    QByteArray multipartBody(const QByteArray& boundary) const;

    QUrl _url;
    QString _method = QStringLiteral("GET");
    bool _needSessionCheck = true;
    bool _goesAtOnce = false;
    bool _isReloging = false;
    qint32 _failCount = 0;
    bool _replayed = false;
    QUrl _replayURL;
    // The re-login's renewal count when the request went out.
    std::uint64_t _sentAtRenewal = 0;
    // Makes the login attempts of the running re-login; then its replay's answer ends the round.
    bool _leading = false;
    bool _reportsRound = false;
    bool _waitingForRelogin = false;
    double _timeOutSeconds;
    double _deadlineSeconds = 0;
    bool _allowCompressedResponse = true;
    bool _useCookiePersistence = true;
    bool _pathSecret = false;
    RequestEffect _effect = RequestEffect::Change;
    QList<QPair<QByteArray, QByteArray>> _headers;
    QList<QNetworkCookie> _requestCookies;
    QList<QNetworkCookie> _ownCookies;
    QList<QPair<QString, QString>> _postFields;
    QList<FilePart> _files;
    QByteArray _postBody;
    QByteArray _postContentType;
    bool _hasBody = false;
    QString _downloadPath;
    std::unique_ptr<pf::DurableFile::Writer> _download;
    qint64 _replyLimit = 0;
    qint64 _receivedBytes = 0;
    bool _overLimit = false;

    Block _completion;
    Block _failed;
    QPointer<QObject> _owner;
    bool _hasOwner = false;
    QMetaObject::Connection _ownerWatch;
    QPointer<QObject> _context;
    bool _hasContext = false;
    std::shared_ptr<SessionTicket> _session;

    // The queue the request was started on (the current context's then); it reports to that one
    // even while a context ends.
    QPointer<GXHTTPQueue> _queue;
    QNetworkReply* _reply = nullptr;
    quint64 _timeoutId = 0;
    quint64 _deadlineId = 0;
    qint64 _deadlineAt = 0;  // on pf::Clock, while _deadlineId runs
    bool _timedOut = false;
    // How many times the network layer sent the running exchange (it sends a request without a
    // body again on its own), and whether this request sent a read again itself (once at most).
    int _exchangeSends = 0;
    bool _sentAgain = false;
    bool _started = false;
    bool _complete = false;
    bool _ended = false;
    int _statusCode = 0;
    QByteArray _responseData;
    mutable std::unique_ptr<WQJSON> _envelope;
    mutable bool _envelopeParsed = false;
    QList<QNetworkCookie> _responseCookies;
    QList<QPair<QByteArray, QByteArray>> _responseHeaders;
    GXHTTPError _error;
};
