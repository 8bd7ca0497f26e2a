#include "services/GXHTTPRequest.h"

#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/UserDefaults.h"
#include "services/ApplicationContext.h"
#include "services/GXBuildManager.h"
#include "services/GXCrypto.h"
#include "services/GXHTTPQueue.h"
#include "services/GXServiceURLs.h"
#include "services/GXSessionState.h"
#include "services/ReloginHooks.h"
#include "services/ReplyReadBuffer.h"
#include "services/ServiceAccess.h"
#include "services/SessionGeneration.h"
#include "services/WQJSON.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>

#include <algorithm>

Q_LOGGING_CATEGORY(lcHTTP, "campus.services.http")

namespace {

// The URL as logged: never its query, which can carry names, passwords and tokens.
QString loggable(const QUrl& url, bool pathSecret) {
    if (pathSecret)
        return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveUserInfo |
                            QUrl::RemoveFragment)
                   .toString() +
               QStringLiteral("/…");
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString();
}

QByteArray formEncode(const QList<QPair<QString, QString>>& fields) {
    QByteArray body;
    for (const auto& field : fields) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
    }
    return body;
}

// A boundary no body will hold by chance: 24 random bytes in hexadecimal.
QByteArray multipartBoundary() {
    QByteArray random(24, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    return QByteArrayLiteral("campus-part-") + random.toHex();
}

}  // namespace

GXHTTPRequest::GXHTTPRequest(const QUrl& url) : _url(url), _timeOutSeconds(defaultTimeOutSeconds()) {
    addRequestHeader("user-agent", "iphone");
}

GXHTTPRequest::~GXHTTPRequest() {
    disarmTimeout();
    if (_deadlineId) pf::Clock::shared().cancel(_deadlineId);
    releaseReply();
}

std::shared_ptr<GXHTTPRequest> GXHTTPRequest::requestWithURL(const QUrl& url) {
    return std::shared_ptr<GXHTTPRequest>(new GXHTTPRequest(url));
}

std::shared_ptr<GXHTTPRequest> GXHTTPRequest::requestWithURL(const QUrl& url, const QVariantMap& paramDic) {
    auto request = requestWithURL(url);
    request->takeBody();  // a POST even without fields
    for (auto it = paramDic.constBegin(); it != paramDic.constEnd(); ++it) {
        request->setPostValue(it.value().toString(), it.key());
    }
    return request;
}

double GXHTTPRequest::defaultTimeOutSeconds() {
    return ApplicationContext::current().httpDefaultTimeOutSeconds();
}

void GXHTTPRequest::setDefaultTimeOutSeconds(double seconds) {
    ApplicationContext::current().setHTTPDefaultTimeOutSeconds(seconds);
}

void GXHTTPRequest::addRequestHeader(const QByteArray& name, const QByteArray& value) {
    for (auto& header : _headers) {
        if (header.first == name) {
            header.second = value;
            return;
        }
    }
    _headers.append({name, value});
}

void GXHTTPRequest::takeBody() {
    _hasBody = true;
    if (_method == "GET") _method = "POST";
}

void GXHTTPRequest::setPostValue(const QString& value, const QString& key) {
    takeBody();
    for (auto& field : _postFields) {
        if (field.first == key) {
            field.second = value;
            return;
        }
    }
    _postFields.append({key, value});
}

void GXHTTPRequest::addFile(const QString& path, const QString& fileName, const QString& contentType,
                            const QString& key) {
    takeBody();
    _files.append({key,
                   fileName.isEmpty() ? QFileInfo(path).fileName() : fileName,
                   contentType.isEmpty() ? QString("application/octet-stream") : contentType,
                   path,
                   {}});
}

void GXHTTPRequest::addData(const QByteArray& data, const QString& fileName, const QString& contentType,
                            const QString& key) {
    takeBody();
    _files.append({key,
                   fileName.isEmpty() ? QString("file") : fileName,
                   contentType.isEmpty() ? QString("application/octet-stream") : contentType,
                   {},
                   data});
}

void GXHTTPRequest::setPostBody(const QByteArray& body, const QByteArray& contentType) {
    takeBody();
    _postBody = body;
    _postContentType = contentType;
}

QByteArray GXHTTPRequest::responseHeader(const QByteArray& name) const {
    for (const auto& header : _responseHeaders) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) return header.second;
    }
    return {};
}

std::unique_ptr<WQJSON> GXHTTPRequest::envelope() const {
    const WQJSON* parsed = parsedEnvelope();
    return parsed ? std::make_unique<WQJSON>(*parsed) : nullptr;
}

const WQJSON* GXHTTPRequest::parsedEnvelope() const {
    if (!_envelopeParsed) {
        _envelope = WQJSON::wqjsonFromData(_responseData);
        _envelopeParsed = true;
    }
    return _envelope.get();
}

void GXHTTPRequest::forgetEnvelope() {
    _envelope.reset();
    _envelopeParsed = false;
}

// --- running ---

void GXHTTPRequest::startAsynchronous() {
    if (_started || _ended) return;
    _started = true;
    if (!_session) _session = SessionGeneration::currentTicket();
    auto self = shared_from_this();
    auto enqueue = [self] {
        self->armDeadline();
        self->_queue = &GXHTTPQueue::shared();
        self->_queue->add(self);
    };
    if (pf::Dispatcher::isMainThread()) {
        enqueue();
    } else {
        pf::Dispatcher::main(std::move(enqueue));
    }
}

void GXHTTPRequest::startNow() {
    if (_ended) return;
    if (GXSessionRelogin* coordinator = relogin()) _sentAtRenewal = coordinator->renewals();
    if ((_hasOwner && !_owner) || (_session && _session->isEnded())) {
        // The owner, or the session it belongs to, went while this waited for its turn: it never
        // goes out.
        clearDelegatesAndCancel();
        return;
    }
    buildRequestHeaders();
    send();
}

void GXHTTPRequest::buildRequestHeaders() {
    applyCookieHeader();
    bool hasAgent = false;
    for (const auto& header : _headers) hasAgent = hasAgent || header.first == "User-Agent";
    if (!hasAgent) addRequestHeader("User-Agent", "Iphone");
}

void GXHTTPRequest::applyCookieHeader() {
    const QSize pixels = ServiceAccess::screenPixels();
    const QString domain = GXBuildManager::chatDomain();
    const QList<QPair<QByteArray, QString>> device = {
        {"screenWidth", QString::number(pixels.width())},
        {"screenHeight", QString::number(pixels.height())},
        {"numVersion", ServiceAccess::bundleVersion()},
        {"codeProduct", GXBuildManager::tarvelProductCode()},
    };
    _requestCookies.clear();
    for (const auto& entry : device) {
        QNetworkCookie cookie(entry.first, entry.second.toUtf8());
        cookie.setDomain(domain);
        cookie.setPath("/");
        _requestCookies.append(cookie);
    }
    _requestCookies += _ownCookies;
    if (_useCookiePersistence) {
        _requestCookies += (_queue ? *_queue : GXHTTPQueue::shared()).cookieStore().cookiesForUrl(_url);
    }
    QByteArray header;
    for (const QNetworkCookie& cookie : _requestCookies) {
        if (!ServiceAccess::isSendableCookie(cookie.name(), cookie.value())) continue;
        if (!header.isEmpty()) header += "; ";
        header += cookie.name() + '=' + cookie.value();
    }
    _headers.erase(
        std::remove_if(_headers.begin(), _headers.end(), [](const auto& h) { return h.first == "Cookie"; }),
        _headers.end());
    if (!header.isEmpty()) _headers.append({"Cookie", header});
}

void GXHTTPRequest::send() {
    resetResponse();
    QNetworkRequest request(_url);
    for (const auto& header : _headers) request.setRawHeader(header.first, header.second);
    if (!_allowCompressedResponse) request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute,
                         _useCookiePersistence ? QNetworkRequest::Automatic : QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    _replyLimit =
        _downloadPath.isEmpty() ? GXBuildManager::jsonReplyMaxBytes() : GXBuildManager::downloadMaxBytes();
    if (!_downloadPath.isEmpty()) {
        // A download goes to a cache (pictures, voice, files) and is fetched again when lost: not synced.
        pf::DurableFile::Options cache;
        cache.synced = false;
        _download = std::make_unique<pf::DurableFile::Writer>(_downloadPath, cache);
        if (!_download->open()) {
            const QString message = _download->errorString();
            _download.reset();
            fail({GXHTTPError::Kind::File, message, 0});
            return;
        }
    }

    auto& network = (_queue ? *_queue : GXHTTPQueue::shared()).network();
    const bool hasBody = !_files.isEmpty() || !_postBody.isEmpty() || !_postContentType.isEmpty() || _hasBody;
    // A change without a body (a POST with no fields, a GET such as the daily-login score) still goes
    // with an empty one, which refuses to go out twice: the network layer would send a GET again on
    // its own.
    const bool bodilessChange = _effect == RequestEffect::Change && _method != "HEAD";
    if (hasBody || bodilessChange) {
        // Every body goes through a RequestBody, which the network layer cannot send twice: a
        // connection lost after it went out fails the exchange, and onFinished sends a read once
        // more itself.
        QByteArray data;
        if (!_files.isEmpty()) {
            const QByteArray boundary = multipartBoundary();
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QByteArray("multipart/form-data; boundary=") + boundary);
            data = multipartBody(boundary);
        } else if (hasBody) {
            const bool raw = !_postBody.isEmpty() || !_postContentType.isEmpty();
            request.setHeader(
                QNetworkRequest::ContentTypeHeader,
                raw ? _postContentType : QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
            data = raw ? _postBody : formEncode(_postFields);
        }
        auto* body = new RequestBody(std::move(data));
        _reply = network.sendCustomRequest(request, _method.toLatin1(), body);
        body->setParent(_reply);
        body->limitReplyOnceSent(_reply, kReadBufferBytes);
    } else {
        _reply = network.sendCustomRequest(request, _method.toLatin1());
        limitReplyReadBuffer(_reply, kReadBufferBytes);
    }
    _exchangeSends = 0;
    connect(_reply, &QNetworkReply::requestSent, this, [this] { ++_exchangeSends; });
    connect(_reply, &QNetworkReply::readyRead, this, &GXHTTPRequest::onReadyRead);
    connect(_reply, &QNetworkReply::downloadProgress, this,
            [this](qint64 received, qint64) { stopIfOverLimit(received); });
    connect(_reply, &QNetworkReply::uploadProgress, this, [this] { armTimeout(); });
    connect(_reply, &QNetworkReply::finished, this, &GXHTTPRequest::onFinished);
    armTimeout();
}

QByteArray GXHTTPRequest::multipartBody(const QByteArray& boundary) const {
    QByteArray body;
    const auto partHead = [&](const QString& disposition) {
        body += "--" + boundary + "\r\nContent-Disposition: " + disposition.toUtf8() + "\r\n";
    };
    for (const auto& field : _postFields) {
        partHead(QStringLiteral("form-data; name=\"%1\"").arg(field.first));
        body += "\r\n" + field.second.toUtf8() + "\r\n";
    }
    for (const FilePart& file : _files) {
        partHead(QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(file.key, file.fileName));
        if (!file.contentType.isEmpty()) body += "Content-Type: " + file.contentType.toUtf8() + "\r\n";
        body += "\r\n";
        if (file.path.isEmpty()) {
            body += file.data;
        } else {
            QFile source(file.path);
            if (source.open(QIODevice::ReadOnly)) body += source.readAll();
        }
        body += "\r\n";
    }
    return body + "--" + boundary + "--\r\n";
}

void GXHTTPRequest::armTimeout() {
    disarmTimeout();
    if (_timeOutSeconds <= 0) return;
    _timeoutId = pf::Clock::shared().schedule(
        qint64(_timeOutSeconds * 1000), [this] { onTimeout(); }, this);
}

void GXHTTPRequest::disarmTimeout() {
    if (_timeoutId) pf::Clock::shared().cancel(_timeoutId);
    _timeoutId = 0;
}

void GXHTTPRequest::onTimeout() {
    _timeoutId = 0;
    if (!_reply) return;
    _timedOut = true;
    _reply->abort();  // finished() follows
}

double GXHTTPRequest::deadlineSeconds() const {
    if (_deadlineSeconds > 0) return _deadlineSeconds;
    // Never shorter than two idle periods: a request given a long idle time-out (a slow service)
    // keeps it.
    const double base = _downloadPath.isEmpty() ? kDefaultDeadlineSeconds : kDownloadDeadlineSeconds;
    return std::max(base, 2 * _timeOutSeconds);
}

void GXHTTPRequest::armDeadline() {
    if (_deadlineId) pf::Clock::shared().cancel(_deadlineId);
    const qint64 deadlineMs = qint64(deadlineSeconds() * 1000);
    _deadlineAt = pf::Clock::shared().now() + deadlineMs;
    _deadlineId = pf::Clock::shared().schedule(
        deadlineMs, [this] { onDeadline(); }, this);
}

qint64 GXHTTPRequest::msUntilDeadline() const {
    if (!_deadlineId || _ended) return -1;
    return std::max<qint64>(_deadlineAt - pf::Clock::shared().now(), 0);
}

void GXHTTPRequest::onDeadline() {
    _deadlineId = 0;
    if (_ended) return;
    qCInfo(lcHTTP) << "request past its deadline of" << deadlineSeconds()
                   << "s:" << loggable(_url, _pathSecret);
    if (_reply) {
        _timedOut = true;
        _reply->abort();  // finished() follows
        return;
    }
    // Waiting for its turn or for a re-login: nothing runs on the wire for it.
    disarmTimeout();
    discardDownload();
    fail({GXHTTPError::Kind::TimedOut, QStringLiteral("The request timed out"), 0});
}

bool GXHTTPRequest::stopIfOverLimit(qint64 bytesSoFar) {
    if (!_reply || _overLimit) return _overLimit;
    const QVariant announced = _reply->header(QNetworkRequest::ContentLengthHeader);
    if ((announced.isValid() && announced.toLongLong() > _replyLimit) || bytesSoFar > _replyLimit) {
        _overLimit = true;
        _reply->abort();  // finished() follows
    }
    return _overLimit;
}

void GXHTTPRequest::onReadyRead() {
    // An aborted reply (timed out, over the limit) is closed: there is nothing left to read.
    if (!_reply || _overLimit || !_reply->isOpen()) return;
    armTimeout();
    // A body announced or grown past the cap is stopped before it is held.
    if (stopIfOverLimit(_receivedBytes + _reply->bytesAvailable())) return;
    const QByteArray chunk = _reply->readAll();
    _receivedBytes += chunk.size();
    if (_download) {
        _download->write(chunk);  // a failed part fails the commit, which reports it
    } else if (!chunk.isEmpty()) {
        _responseData += chunk;
        forgetEnvelope();
    }
}

void GXHTTPRequest::releaseReply() {
    if (!_reply) return;
    QNetworkReply* reply = _reply;
    _reply = nullptr;
    reply->disconnect(this);
    if (reply->isRunning()) reply->abort();
    reply->deleteLater();
}

void GXHTTPRequest::discardDownload() {
    _download.reset();  // removes the temporary file
}

void GXHTTPRequest::resetResponse() {
    _statusCode = 0;
    _responseData.clear();
    forgetEnvelope();
    _responseCookies.clear();
    _responseHeaders.clear();
    _timedOut = false;
    _overLimit = false;
    _receivedBytes = 0;
    _error = {};
}

void GXHTTPRequest::onFinished() {
    disarmTimeout();
    if (!_reply) return;
    onReadyRead();
    disarmTimeout();
    const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool timedOut = _timedOut;
    const bool overLimit = _overLimit;
    // The network layer would have sent the request again on a new connection, and its body
    // refused to go out twice (RequestBody): the server may have it.
    const QString errorText = _reply->error() == QNetworkReply::ContentReSendError
                                  ? QStringLiteral("The connection closed after the request went out")
                                  : _reply->errorString();
    const QNetworkReply::NetworkError transportError = _reply->error();
    const bool transportOK = transportError == QNetworkReply::NoError;
    // A connection that broke after the head came (the network errors below the proxy ones, or a
    // reply the protocol could not read to its end): what came is part of a reply, never a whole
    // one, whatever its status. An HTTP error status is no such break: its body is whole.
    const bool cutShort = !transportOK && (transportError < QNetworkReply::ProxyConnectionRefusedError ||
                                           transportError == QNetworkReply::ProtocolFailure);
    // The connection closed after the request went out and before any of the reply came (a server
    // ending an idle kept-alive connection): a read goes once more, unless the network layer sent
    // it again already (a request without a body) or this request did.
    const bool lostBeforeReply = !timedOut && !overLimit && !status.isValid() &&
                                 (transportError == QNetworkReply::RemoteHostClosedError ||
                                  transportError == QNetworkReply::ContentReSendError);
    if (lostBeforeReply && _effect == RequestEffect::Read && _exchangeSends < 2 && !_sentAgain) {
        _sentAgain = true;
        releaseReply();
        discardDownload();
        qCInfo(lcHTTP) << "connection closed before the reply, asking once more:"
                       << loggable(_url, _pathSecret);
        send();
        return;
    }
    if (!timedOut && status.isValid()) {
        _statusCode = status.toInt();
        _responseHeaders = _reply->rawHeaderPairs();
        _responseCookies = _reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
    }
    releaseReply();

    if (timedOut) {
        discardDownload();
        qCInfo(lcHTTP) << "request timed out:" << loggable(_url, _pathSecret);
        fail({GXHTTPError::Kind::TimedOut, QStringLiteral("The request timed out"), 0});
        return;
    }
    if (overLimit) {
        discardDownload();
        _responseData.clear();
        forgetEnvelope();
        qCInfo(lcHTTP) << "reply over" << _replyLimit << "bytes:" << loggable(_url, _pathSecret);
        fail({GXHTTPError::Kind::TooLarge,
              QStringLiteral("The reply is larger than the limit of %1 bytes").arg(_replyLimit),
              _statusCode});
        return;
    }
    if (!status.isValid() || cutShort) {
        discardDownload();
        if (cutShort) {
            _responseData.clear();
            forgetEnvelope();
        }
        // The error text can name the whole URL, and a login attempt's holds the password.
        const bool withheld = _pathSecret || _isReloging;
        qCInfo(lcHTTP) << "request failed:" << loggable(_url, _pathSecret)
                       << (withheld ? QStringLiteral("(error text withheld)") : errorText);
        fail({GXHTTPError::Kind::Connection, withheld ? QStringLiteral("connection failed") : errorText, 0});
        return;
    }
    if (_download) {
        // Only a complete 200 reply replaces the destination file.
        if (_statusCode != 200 || !transportOK) {
            discardDownload();
            fail({GXHTTPError::Kind::HTTPStatus, QString("HTTP status %1").arg(_statusCode), _statusCode});
            return;
        }
        std::unique_ptr<pf::DurableFile::Writer> file = std::move(_download);
        if (!file->commit()) {
            fail({GXHTTPError::Kind::File, file->errorString(), _statusCode});
            return;
        }
        finish();
        return;
    }
    reportFinished();
}

// --- the session check ---

void GXHTTPRequest::reportFinished() {
    if (!runSessionCheck()) finish();
}

QUrl GXHTTPRequest::loginURL(const QString& name, const QString& password, const QString& token) {
    QByteArray text = GXServiceURLs::snsLogin().toUtf8();
    text += "?name=" + QUrl::toPercentEncoding(name) + "&password=" + QUrl::toPercentEncoding(password);
    if (!token.isEmpty()) text += "&token=" + QUrl::toPercentEncoding(token);
    return QUrl::fromEncoded(text);
}

bool GXHTTPRequest::isLoginRequest(const QUrl& url) {
    const auto same = [&url](const QString& login) {
        const QUrl other(login);
        return url.host() == other.host() && url.port() == other.port() && url.path() == other.path();
    };
    return same(GXServiceURLs::snsLogin()) || same(GXServiceURLs::snsDOVALogin()) ||
           same(GXServiceURLs::snsAuthLogin());
}

GXSessionRelogin* GXHTTPRequest::relogin() const { return _queue ? &_queue->relogin() : nullptr; }

bool GXHTTPRequest::runSessionCheck() {
    if (!_needSessionCheck) return false;
    // A login's refusal is its screen's answer: logging in again with the stored account would send
    // another account's name, password and token in its place.
    if (!_isReloging && _failCount == 0 && !_replayed && isLoginRequest(_url)) return false;
    if (!hasStoredCredentials()) return false;

    const WQJSON* reply = parsedEnvelope();
    const bool sessionValid = reply && reply->status();
    if (!reply || !reply->status() || !reply->state()) {
        qCDebug(lcHTTP) << "++++++++++++++++++++++++++++++++";
        qCDebug(lcHTTP).noquote() << loggable(_url, _pathSecret);
        qCDebug(lcHTTP).noquote() << "请求出错"
                                  << (reply ? reply->logDescription() : QStringLiteral("(no envelope)"));
        qCDebug(lcHTTP) << "++++++++++++++++++++++++++++++++";
    }

    // The replay's reply is the screen's answer, whatever it is; the leader's tells whether the
    // round cured the refusal.
    if (_replayed) {
        _isReloging = false;
        if (std::exchange(_reportsRound, false)) {
            if (GXSessionRelogin* coordinator = relogin()) coordinator->roundEnded(sessionValid);
        }
        return false;
    }

    if (!_isReloging && _failCount == 0) {
        if (sessionValid) return false;
        return handleRefusal();
    }

    if (!sessionValid && _failCount <= 2) {
        sendLoginAttempt();
        return true;
    }

    _isReloging = false;
    if (reply) renewSessions(*reply);
    endLeading(sessionValid ? GXSessionRelogin::LoginOutcome::Accepted
                            : GXSessionRelogin::LoginOutcome::Refused);
    return replay();
}

bool GXHTTPRequest::hasStoredCredentials() {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    if (!defaults.stringForKey("autologinpassword").isEmpty()) return true;
    return !GXCrypto::aesDecrypt(defaults.stringForKey("password"), GXBuildManager::passwordAESKey())
                .isEmpty();
}

bool GXHTTPRequest::handleRefusal() {
    GXSessionRelogin* coordinator = relogin();
    const auto decision =
        coordinator ? coordinator->decide(_sentAtRenewal) : GXSessionRelogin::Decision::Lead;
    // The URL to replay stays with the request, in memory only: it can carry names and tokens,
    // which never go to the plain defaults file.
    _replayURL = _url;
    switch (decision) {
        case GXSessionRelogin::Decision::Pause:
            qCDebug(lcHTTP) << "session refused; automatic login paused for another"
                            << coordinator->pauseRemainingMs() / 1000 << "s";
            _replayURL = QUrl();
            return false;
        case GXSessionRelogin::Decision::Replay:
            // Refused for the session a re-login has renewed since this request went out.
            return replay();
        case GXSessionRelogin::Decision::Wait:
            _waitingForRelogin = true;
            coordinator->join(shared_from_this());
            return true;
        case GXSessionRelogin::Decision::Lead:
            _leading = true;
            if (coordinator) coordinator->lead(shared_from_this());
            sendLoginAttempt();
            return true;
    }
    return false;
}

void GXHTTPRequest::sendLoginAttempt() {
    ++_failCount;
    _isReloging = true;
    qCInfo(lcHTTP) << "session refused; login attempt" << _failCount;
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    const QString password =
        GXCrypto::aesDecrypt(defaults.stringForKey("password"), GXBuildManager::passwordAESKey());
    _url = loginURL(defaults.stringForKey("loingName"), password, defaults.stringForKey("autologinpassword"));
    _complete = false;
    applyCookieHeader();
    send();
}

bool GXHTTPRequest::replay() {
    if (!_replayURL.isValid()) return false;
    _url = _replayURL;
    _replayURL = QUrl();
    _replayed = true;
    _complete = false;
    applyCookieHeader();
    send();
    return true;
}

void GXHTTPRequest::endLeading(GXSessionRelogin::LoginOutcome outcome) {
    if (!std::exchange(_leading, false)) return;
    _reportsRound = outcome == GXSessionRelogin::LoginOutcome::Accepted ||
                    outcome == GXSessionRelogin::LoginOutcome::Refused;
    if (GXSessionRelogin* coordinator = relogin()) coordinator->loginEnded(this, outcome);
}

void GXHTTPRequest::reloginEnded(GXSessionRelogin::LoginOutcome outcome) {
    if (!std::exchange(_waitingForRelogin, false) || _ended) return;
    if (!blocksAllowed()) {
        clearDelegatesAndCancel();
        return;
    }
    switch (outcome) {
        case GXSessionRelogin::LoginOutcome::Accepted:
            if (!replay()) finish();
            return;
        case GXSessionRelogin::LoginOutcome::Refused:
        case GXSessionRelogin::LoginOutcome::Failed:
            // The refused reply this request holds is its screen's answer.
            _replayURL = QUrl();
            finish();
            return;
        case GXSessionRelogin::LoginOutcome::Abandoned: {
            // The leader was cancelled: this request decides again once the cancelling is over (a
            // logout cancels the waiters too, and then nothing is sent).
            std::weak_ptr<GXHTTPRequest> weak = weak_from_this();
            pf::Dispatcher::main([weak] {
                const auto self = weak.lock();
                if (!self || self->_ended) return;
                if (!self->blocksAllowed()) {
                    self->clearDelegatesAndCancel();
                    return;
                }
                if (!self->handleRefusal()) self->finish();
            });
            return;
        }
    }
}

void GXHTTPRequest::renewSessions(const WQJSON& reply) {
    if (reply.data().typeId() != QMetaType::QVariantMap) return;
    const QVariantMap data = reply.data().toMap();
    if (!data.contains("key")) return;
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    const QString chatKey = data.value("key").toString();
    // The same student as before: one is logged in and the login names nobody else.
    const QString userCode = WQStringForKey(data, "codeUser");
    const QString storedUser = GXSessionState::userCode();
    const bool sameStudent = !storedUser.isEmpty() && (userCode.isEmpty() || userCode == storedUser);
    const bool sameChatKey = chatKey == defaults.stringForKey("chatkey");
    defaults.setObject(chatKey, "chatkey");
    const QString token = WQStringForKey(data, "token");
    if (!token.isEmpty()) defaults.setObject(token, "autologinpassword");
    defaults.synchronize();

    ReloginHooks& hooks = ServiceAccess::reloginHooks();
    if (!sameStudent) {
        // Another student, or none known: the chat starts again under the new key and the shell's
        // after-login work runs.
        hooks.renewChatSession(chatKey);
        hooks.setRefreshTable(true);
        hooks.registerAPNS();
    } else if (!sameChatKey) {
        // The same student with a new chat key: the chat logs in again with it; the screens keep
        // what they show.
        hooks.renewChatSession(chatKey);
    }
    // Otherwise only the sessions are renewed: the chat stream and the screens stay as they are.

    // The fresh session cookie of the login reply, else the one this request sent.
    ServiceAccess::openThriftSession(_responseCookies + _requestCookies);
}

// --- endings ---

bool GXHTTPRequest::blocksAllowed() const {
    return (!_hasOwner || !_owner.isNull()) && (!_hasContext || !_context.isNull()) &&
           (!_session || !_session->isEnded());
}

void GXHTTPRequest::setOwner(const QObject* owner) {
    if (_ownerWatch) disconnect(_ownerWatch);
    _owner = const_cast<QObject*>(owner);
    _hasOwner = owner != nullptr;
    if (!owner) return;
    _ownerWatch = connect(owner, &QObject::destroyed, this, [this] {
        const auto self = weak_from_this().lock();  // alive until the cancel has run
        clearDelegatesAndCancel();
    });
}

void GXHTTPRequest::showScreenURL() {
    // A request that ends during its login attempts shows its own URL again: the login URL holds
    // the stored password and token.
    if (_replayURL.isValid()) _url = _replayURL;
    _replayURL = QUrl();
}

void GXHTTPRequest::finish() {
    if (_ended) return;
    _ended = true;
    _complete = true;
    showScreenURL();
    auto self = shared_from_this();
    Block completion = std::move(_completion);
    _completion = nullptr;
    _failed = nullptr;
    if (completion && blocksAllowed()) completion(*this);
    done();
}

void GXHTTPRequest::fail(GXHTTPError error) {
    if (_ended) return;
    _ended = true;
    _error = std::move(error);
    showScreenURL();
    auto self = shared_from_this();
    Block failed = std::move(_failed);
    _completion = nullptr;
    _failed = nullptr;
    if (failed && blocksAllowed()) failed(*this);
    done();
}

void GXHTTPRequest::done() {
    disarmTimeout();
    if (_deadlineId) pf::Clock::shared().cancel(_deadlineId);
    _deadlineId = 0;
    // A leader that ends before its login was answered releases the requests waiting for it.
    endLeading(_error.kind == GXHTTPError::Kind::Cancelled ? GXSessionRelogin::LoginOutcome::Abandoned
                                                           : GXSessionRelogin::LoginOutcome::Failed);
    _reportsRound = false;
    _waitingForRelogin = false;
    if (GXHTTPQueue* queue = _queue) queue->requestDone(this);
}

void GXHTTPRequest::cancel() {
    if (_ended) return;
    disarmTimeout();
    releaseReply();
    discardDownload();
    fail({GXHTTPError::Kind::Cancelled, QStringLiteral("The request was cancelled"), 0});
}

void GXHTTPRequest::clearDelegatesAndCancel() {
    _completion = nullptr;
    _failed = nullptr;
    cancel();
}

void GXHTTPRequest::showLoginController() { ServiceAccess::reloginHooks().showLoginController(); }

#include "moc_GXHTTPRequest.cpp"
