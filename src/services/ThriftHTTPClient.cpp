#include "services/ThriftHTTPClient.h"

#include "platform/Dispatcher.h"
#include "services/ReplyReadBuffer.h"
#include "services/ServiceAccess.h"
#include "services/SessionGeneration.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadStorage>
#include <QTimer>

#include <thrift/TConfiguration.h>
#include <thrift/transport/TTransportException.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

Q_LOGGING_CATEGORY(lcThriftHttp, "campus.services.thrift.http")

using apache::thrift::transport::TTransportException;

namespace {

// A message may be as large as the reply limit, no larger.
std::shared_ptr<apache::thrift::TConfiguration> limitedTo(std::int32_t replyLimit) {
    return std::make_shared<apache::thrift::TConfiguration>(std::max<std::int32_t>(replyLimit, 1));
}

TTransportException tooLarge(std::int32_t limit) {
    return TTransportException(TTransportException::CORRUPTED_DATA,
                               "Reply larger than the limit of " + std::to_string(limit) + " bytes");
}

// The calling thread's network manager: made at the thread's first call and kept for its later
// ones, which reuse its kept-alive connections. A manager belongs to the thread it was made on; Qt
// deletes it, closing its connections, as that thread ends. (The storage itself is never deleted:
// a pool thread may end after static destruction began.)
QNetworkAccessManager& threadNetworkManager() {
    static auto* const managers = new QThreadStorage<QNetworkAccessManager*>;
    if (!managers->hasLocalData()) managers->setLocalData(new QNetworkAccessManager);
    return *managers->localData();
}

}  // namespace

ThriftHTTPClient::ThriftHTTPClient(QUrl url, std::int32_t replyLimit)
    : TVirtualTransport(limitedTo(replyLimit)),
      _url(std::move(url)),
      _replyLimit(std::max<std::int32_t>(replyLimit, 1)) {}

ThriftHTTPClient::~ThriftHTTPClient() = default;

void ThriftHTTPClient::setTimeouts(int idleMs, int deadlineMs) {
    _idleTimeoutMs = std::max(idleMs, 1);
    _deadlineMs = std::max(deadlineMs, 1);
}

void ThriftHTTPClient::setHeaders(const QVariantList& headers) {
    for (const QVariant& entry : headers) {
        const QVariantMap header = entry.toMap();
        const QByteArray name = header.value(kName).toString().toUtf8();
        const QByteArray value = header.value(kValue).toString().toUtf8();
        if (name.isEmpty()) continue;
        bool replaced = false;
        for (auto& [existing, existingValue] : _headers) {
            if (existing.compare(name, Qt::CaseInsensitive) == 0) {
                existingValue = value;
                replaced = true;
                break;
            }
        }
        if (!replaced) _headers.append({name, value});
    }
}

void ThriftHTTPClient::setCookies(const QVariantList& cookies) {
    QList<QByteArray> parts;
    for (const QVariant& entry : cookies) {
        const QVariantMap properties = entry.toMap();
        const QString name = properties.value(kName).toString();
        if (name.isEmpty()) continue;
        const QByteArray value = properties.value(kValue).toString().toUtf8();
        if (!ServiceAccess::isSendableCookie(name.toUtf8(), value)) continue;
        QNetworkCookie cookie(name.toUtf8(), value);
        cookie.setDomain(properties.value(kDomain).toString());
        cookie.setPath(properties.value(kPath).toString());
        parts << cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
    }
    _cookieHeader = parts.join("; ");
}

QList<QPair<QByteArray, QByteArray>> ThriftHTTPClient::requestHeaders() const {
    auto headers = _headers;
    if (!_cookieHeader.isEmpty()) headers.append({"Cookie", _cookieHeader});
    return headers;
}

uint32_t ThriftHTTPClient::read(uint8_t* buffer, uint32_t length) {
    const qsizetype available = _reply.size() - _readPosition;
    const uint32_t count = uint32_t(std::min<qsizetype>(available, length));
    if (count > 0) {
        std::memcpy(buffer, _reply.constData() + _readPosition, count);
        _readPosition += count;
        countConsumedMessageBytes(count);
    }
    return count;
}

void ThriftHTTPClient::write(const uint8_t* buffer, uint32_t length) {
    _request.append(reinterpret_cast<const char*>(buffer), qsizetype(length));
}

void ThriftHTTPClient::flush() {
    const QByteArray body = std::exchange(_request, QByteArray());
    _reply.clear();
    _readPosition = 0;
    resetConsumedMessageSize();
    if (pf::Dispatcher::isMainThread()) {
        throw TTransportException(TTransportException::NOT_OPEN,
                                  "Thrift calls are not made on the main thread");
    }

    QNetworkRequest request(_url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-thrift"));
    request.setRawHeader("Accept", "application/x-thrift");
    for (const auto& [name, value] : requestHeaders()) {
        // An empty value is still a header to send (Qt drops null values).
        request.setRawHeader(name, value.isNull() ? QByteArray("") : value);
    }
    request.setTransferTimeout(_idleTimeoutMs);
    // The manager outlives the call: its cookie jar is neither read nor filled, so nothing of one
    // call's reply travels with a later call (the cookies sent are the transport's own).
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    const auto sessionEnded = [] {
        return TTransportException(TTransportException::INTERRUPTED, "The session of the call has ended");
    };
    // The end of the run gives up every call at once, whatever the server does.
    const auto runEnding = [] {
        return TTransportException(TTransportException::INTERRUPTED, "The application is ending");
    };
    // The body is taken as it arrives, so no more than the limit (and one buffer) is ever held.
    QByteArray received;
    // The whole-call deadline runs from here, a second exchange of a read included.
    QElapsedTimer callTime;
    callTime.start();
    for (int exchange = 1;; ++exchange) {
        if (_session && _session->isEnded()) throw sessionEnded();
        if (pf::Dispatcher::draining()) throw runEnding();
        received.clear();

        // The body goes before the reply, which reads it until its end.
        RequestBody upload(body);
        std::unique_ptr<QNetworkReply> reply(threadNetworkManager().post(request, &upload));
        // The session's end and the end of the run stop the exchange from the main thread: each
        // posts the abort to this thread's loop, and is forgotten before the reply goes.
        QNetworkReply* const running = reply.get();
        const auto abortRunning = [running] {
            QMetaObject::invokeMethod(
                running, [running] { running->abort(); }, Qt::QueuedConnection);
        };
        const std::uint64_t stopId = _session ? _session->onEnd(abortRunning) : 0;
        const std::uint64_t drainId = pf::Dispatcher::onDrain(abortRunning);
        struct Forget {
            SessionTicket* session;
            std::uint64_t id;
            std::uint64_t drainId;
            ~Forget() {
                if (session) session->forget(id);
                pf::Dispatcher::forgetOnDrain(drainId);
            }
        } forget{_session.get(), stopId, drainId};
        if ((_session && _session->isEnded()) || pf::Dispatcher::draining()) reply->abort();
        // What streams in faster than this thread takes it waits on the socket instead of piling up
        // in memory.
        upload.limitReplyOnceSent(reply.get(), kReadBufferBytes);
        // A reply announced or grown past the limit is stopped at once.
        bool overLimit = false;
        bool pastDeadline = false;
        const auto stop = [&](qint64 bytesSoFar) {
            const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
            if ((announced.isValid() && announced.toLongLong() > _replyLimit) || bytesSoFar > _replyLimit) {
                overLimit = true;
                reply->abort();
            }
            return overLimit;
        };
        const auto take = [&] {
            if (overLimit || pastDeadline || !reply->isOpen()) return;
            const qint64 waiting = reply->bytesAvailable();
            if (stop(received.size() + waiting)) return;
            if (waiting > 0) received += reply->read(waiting);
        };
        if (!reply->isFinished()) {
            QEventLoop loop;
            QTimer deadline;
            deadline.setSingleShot(true);
            deadline.setTimerType(Qt::PreciseTimer);
            QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
                pastDeadline = true;
                reply->abort();
            });
            deadline.start(int(std::max<qint64>(0, _deadlineMs - callTime.elapsed())));
            // A reply announced over the limit is stopped as its head comes.
            QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, take);
            QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
            QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 bytes, qint64) {
                if (!overLimit && !pastDeadline) stop(bytes);
            });
            QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        take();
        if (_session && _session->isEnded()) throw sessionEnded();
        // A reply that came whole before the end of the run began is the call's answer still.
        if (pf::Dispatcher::draining() && reply->error() == QNetworkReply::OperationCanceledError)
            throw runEnding();
        if (pastDeadline || (!overLimit && reply->error() == QNetworkReply::TimeoutError)) {
            qCInfo(lcThriftHttp) << "call timed out after" << (pastDeadline ? _deadlineMs : _idleTimeoutMs)
                                 << "ms:" << _url.path();
            throw TTransportException(TTransportException::TIMED_OUT, "The call timed out");
        }
        if (overLimit) {
            qCInfo(lcThriftHttp) << "reply over" << _replyLimit << "bytes from" << _url.path();
            throw tooLarge(_replyLimit);
        }

        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() != 200) {
            qCInfo(lcThriftHttp) << "HTTP status" << status.toInt() << "from" << _url.path();
            throw TTransportException(TTransportException::UNKNOWN,
                                      "Bad HTTP status: " + std::to_string(status.toInt()));
        }
        if (reply->error() != QNetworkReply::NoError || !status.isValid()) {
            // The connection closed after the call went out and before any of its reply came (a
            // server ending an idle kept-alive connection): a read goes once more on a new one.
            const bool lostBeforeReply =
                !status.isValid() && (reply->error() == QNetworkReply::RemoteHostClosedError ||
                                      reply->error() == QNetworkReply::ContentReSendError);
            if (lostBeforeReply && _effect == RequestEffect::Read && exchange == 1) {
                qCInfo(lcThriftHttp) << "connection closed before the reply, asking once more:"
                                     << _url.path();
                continue;
            }
            qCInfo(lcThriftHttp) << "request failed:" << reply->error() << "for" << _url.path();
            // ContentReSendError: the connection closed after the call went out and its body refused
            // to go out again (RequestBody); the server may have carried the call out.
            const std::string why = reply->error() == QNetworkReply::ContentReSendError
                                        ? std::string("the connection closed after the call went out")
                                        : reply->errorString().toStdString();
            throw TTransportException(TTransportException::NOT_OPEN, "HTTP request failed: " + why);
        }
        break;
    }
    _reply = std::move(received);
    // From here the protocol may read no more than the reply holds.
    resetConsumedMessageSize(long(_reply.size()));
}
