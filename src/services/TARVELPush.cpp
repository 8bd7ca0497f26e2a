/*
 * Posts one registration form at a time and reports its outcome to the delegate. methodRegister
 * drops a running request, sends the new one and starts a timer; the reply's signals fill _buffer,
 * and finished() makes the report. A non-null _reply marks a running request, so both finished()
 * and stop() clear it before they let the reply go.
 */
#include "services/TARVELPush.h"

#include "platform/Clock.h"
#include "services/ApplicationContext.h"
#include "services/GXHTTPQueue.h"
#include "services/ReplyReadBuffer.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

Q_LOGGING_CATEGORY(lcPush, "campus.services.push")

TARVELPush& TARVELPush::sharedPush() { return ApplicationContext::current().push(); }

TARVELPush::~TARVELPush() { stop(); }

void TARVELPush::registWithToken(const QByteArray& token, const QString& appCode, const QString& clientKey,
                                 TARVELPushDelegate* delegate) {
    if (token.isEmpty()) {
        qCInfo(lcPush) << "token is empty";
        return;
    }
    auto& push = sharedPush();
    push.setDelegate(delegate);
    push.methodRegister(token, appCode, clientKey);
}

QString TARVELPush::tokenDescription(const QByteArray& token) {
    QString text = "<";
    for (int i = 0; i < token.size(); ++i) {
        // Bytes 01 02 03 04 05 give "<01020304 05>"; an empty token gives "<>".
        if (i > 0 && i % 4 == 0) text += ' ';
        // The quint8 cast keeps a byte such as 0xff at two digits where char is signed.
        text += QString::asprintf("%02x", quint8(token[i]));
    }
    return text + ">";
}

QByteArray TARVELPush::registrationBody(const QByteArray& token, const QString& appCode,
                                        const QString& clientKey) {
    const QString text =
        QString("token=%1&codeApp=%2&clientSecret=%3").arg(tokenDescription(token), appCode, clientKey);
    // ASCII with lossy conversion: anything outside it becomes "?".
    QByteArray body;
    body.reserve(text.size());
    for (const QChar c : text) body += c.unicode() < 0x80 ? char(c.unicode()) : '?';
    return body;
}

void TARVELPush::methodRegister(const QByteArray& token, const QString& appCode, const QString& clientKey) {
    if (_serviceURL.isEmpty()) {
        qCInfo(lcPush) << "please set serviceURL...";
        return;
    }
    // Comes after the URL check, so a call without a URL leaves a running registration alone.
    stop();
    const QByteArray body = registrationBody(token, appCode, clientKey);
    QNetworkRequest request(_serviceURL);
    request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    // The network manager is shared: its cookies are neither sent with this request nor changed by
    // the reply.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    _buffer.clear();
    _timedOut = false;
    // A registration changes the push server's record: its body refuses to go out twice
    // (RequestBody), so a connection lost after it went out fails it instead of sending it again.
    auto* upload = new RequestBody(body);
    _reply = GXHTTPQueue::shared().network().post(request, upload);
    // The reply reads the body while sending, so the body must live as long as the reply and is
    // deleted with it.
    upload->setParent(_reply);
    connect(_reply, &QNetworkReply::metaDataChanged, this, [this] { _buffer.clear(); });
    connect(_reply, &QNetworkReply::readyRead, this, [this] {
        if (_reply) _buffer += _reply->readAll();
    });
    connect(_reply, &QNetworkReply::finished, this, &TARVELPush::finished);
    // Limits the whole request, 60.0 * 1000 = 60000; arriving data does not restart it.
    _timeoutId = pf::Clock::shared().schedule(
        qint64(kTimeOutSeconds * 1000),
        [this] {
            _timeoutId = 0;
            // Set before abort(), which makes the reply emit finished: finished() reads the flag
            // to report a timeout.
            _timedOut = true;
            if (_reply) _reply->abort();
        },
        this);
}

void TARVELPush::finished() {
    if (_timeoutId) pf::Clock::shared().cancel(_timeoutId);
    _timeoutId = 0;
    QNetworkReply* reply = _reply;
    // Cleared before the delegate is told, so that it may start another registration from its
    // callback.
    _reply = nullptr;
    if (!reply) return;
    _buffer += reply->readAll();
    // Any HTTP status counts as an answer: a 404 or 500 also reaches the delegate as data. Only a
    // timeout or a missing status is a failure.
    const bool answered = !_timedOut && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    const QString error = _timedOut ? QStringLiteral("The request timed out") : reply->errorString();
    reply->disconnect(this);
    reply->deleteLater();
    TARVELPushDelegate* delegate = _delegate;
    if (answered) {
        // A copy, because a registration started by the delegate clears _buffer while the data is
        // still in use.
        const QByteArray data = _buffer;
        if (delegate) delegate->tarvelPushDidFinishingWithData(data);
        _buffer.clear();
    } else {
        _buffer.clear();
        if (delegate) delegate->tarvelPushDidFailedWithError(error);
    }
}

void TARVELPush::stop() {
    if (_timeoutId) pf::Clock::shared().cancel(_timeoutId);
    _timeoutId = 0;
    if (!_reply) return;
    QNetworkReply* reply = _reply;
    _reply = nullptr;
    // Disconnected before abort(), whose finished signal would otherwise reach finished().
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

#include "moc_TARVELPush.cpp"
