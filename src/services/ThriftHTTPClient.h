#pragma once

#include "services/RequestEffect.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QVariantList>

#include <thrift/transport/TVirtualTransport.h>

#include <cstdint>
#include <memory>

class SessionTicket;

// The Thrift transport over HTTP POST: the call is buffered whole and sent at flush with the
// content type "application/x-thrift" and the extra headers and cookies set on the transport; the
// whole reply is read before the protocol reads from it. Anything but status 200, any network
// failure and a reply over the reply limit (stopped as soon as it passes the limit) is a
// TTransportException. Once a reply is read, the transport's remaining message size is the reply's
// real size, so a BoundedBinaryProtocol on it never allocates for more than the reply holds.
//
// The exchange blocks the calling thread (it runs a local event loop there), so a transport is used
// on a background thread only, by one call at a time; on the main thread flush() refuses. The
// transports of one thread share that thread's network manager, so calls in a row reuse one
// kept-alive connection; the manager and its connections go with the thread.
class ThriftHTTPClient final : public apache::thrift::transport::TVirtualTransport<ThriftHTTPClient> {
public:
    // Keys of a header or cookie dictionary (setHeaders, setCookies).
    static constexpr char kName[] = "Name";
    static constexpr char kValue[] = "Value";
    static constexpr char kDomain[] = "Domain";
    static constexpr char kPath[] = "Path";
    // The idle time-out of every exchange: the longest the server may stay silent.
    static constexpr int kDefaultTimeoutMs = 60000;
    // The whole-exchange deadline, from the send to the last byte of the reply whatever its pace:
    // a server that sends a byte now and then never trips the idle time-out. A minute, as for the
    // community requests that keep the window waiting.
    static constexpr int kDefaultDeadlineMs = 60000;
    // The most of a reply the network layer holds before the transport has taken it: past it the
    // connection stops reading from the socket until the transport catches up.
    static constexpr qint64 kReadBufferBytes = 64 * 1024;
    // The largest reply read when none is given: 16 MiB.
    static constexpr std::int32_t kDefaultReplyLimit = 16 * 1024 * 1024;

    explicit ThriftHTTPClient(QUrl url, std::int32_t replyLimit = kDefaultReplyLimit);
    ~ThriftHTTPClient() override;

    const QUrl& url() const { return _url; }
    // The largest reply body accepted, in bytes.
    std::int32_t replyLimit() const { return _replyLimit; }
    // The idle time-out and the whole-exchange deadline, in milliseconds (each > 0). Either one
    // passed ends the exchange with a TIMED_OUT TTransportException.
    void setTimeouts(int idleMs, int deadlineMs);
    int idleTimeoutMs() const { return _idleTimeoutMs; }
    int deadlineMs() const { return _deadlineMs; }

    // Each dictionary sets the request header named by its kName entry to its kValue entry; a
    // later one with the same name replaces the earlier value. Kept for every call.
    void setHeaders(const QVariantList& headers);
    // One "Cookie" header made of all the cookies (kName, kValue, optional kDomain and kPath) that
    // can be sent (ServiceAccess::isSendableCookie).
    void setCookies(const QVariantList& cookies);
    // The extra headers in order, the "Cookie" header last when there is one.
    QList<QPair<QByteArray, QByteArray>> requestHeaders() const;

    // The session generation the call belongs to: once it ends, the exchange is stopped (or never
    // starts) and flush() throws an INTERRUPTED TTransportException. The end of the run (the
    // background drain, pf::Dispatcher::drainBackground) stops every exchange the same way.
    void setSession(std::shared_ptr<SessionTicket> session) { _session = std::move(session); }
    // What the calls on this transport do at the server (a change unless set): a read whose
    // connection closes before any of its reply goes once more, a change never goes twice
    // (RequestBody).
    RequestEffect effect() const { return _effect; }
    void setEffect(RequestEffect effect) { _effect = effect; }

    bool isOpen() const override { return true; }
    bool peek() override { return _readPosition < _reply.size(); }
    void open() override {}
    void close() override {}

    uint32_t read(uint8_t* buffer, uint32_t length);
    void write(const uint8_t* buffer, uint32_t length);
    // Sends the buffered call and waits for the whole reply.
    void flush() override;

private:
    QUrl _url;
    std::int32_t _replyLimit;
    int _idleTimeoutMs = kDefaultTimeoutMs;
    int _deadlineMs = kDefaultDeadlineMs;
    std::shared_ptr<SessionTicket> _session;
    RequestEffect _effect = RequestEffect::Change;
    QList<QPair<QByteArray, QByteArray>> _headers;
    QByteArray _cookieHeader;
    QByteArray _request;
    QByteArray _reply;
    qsizetype _readPosition = 0;
};
