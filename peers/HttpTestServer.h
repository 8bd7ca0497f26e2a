#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace peers {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;
using FieldList = QList<QPair<QString, QString>>;

// An HTTP/1.1 server on a loopback port with its own thread, for tests and the local demo peers.
//
// Replies are scripted per method and path (or path prefix): a fixed reply, a sequence of replies
// (the last one repeats), or a handler. Files can be served from a folder. Everything the server
// receives is recorded in arrival order. Scripting and the record may be used from any thread.
class HttpTestServer final {
public:
    // One part of a multipart/form-data body.
    struct Part {
        QByteArray name;
        QByteArray fileName;
        QByteArray contentType;
        HeaderList headers;
        QByteArray data;
    };

    // One request as the server received it.
    struct Request {
        int index = 0;         // 0-based arrival order
        QByteArray method;     // "GET", "POST", ...
        QByteArray target;     // as sent: path and query, still encoded
        QString path;          // decoded path without the query
        QByteArray query;      // raw query text without "?"
        FieldList queryItems;  // decoded, in order ('+' stands for a space)
        HeaderList headers;    // in order, names as sent
        HeaderList cookies;    // from the Cookie headers, in order
        FieldList formFields;  // application/x-www-form-urlencoded body, in order
        QList<Part> parts;     // multipart/form-data body, in order
        QByteArray body;       // the whole body as received (after chunked decoding)

        // First header with this name (case-insensitive); empty when absent.
        QByteArray header(const QByteArray& name) const;
        bool hasHeader(const QByteArray& name) const;
        QList<QByteArray> headerValues(const QByteArray& name) const;
        QByteArray cookie(const QByteArray& name) const;
        QString queryItem(const QString& name) const;
        QString formField(const QString& name) const;
        // The form field of that name, else the query item.
        QString field(const QString& name) const;
        const Part* part(const QByteArray& name) const;
    };

    // A scripted reply.
    struct Reply {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        HeaderList headers;  // extra headers (several Set-Cookie are fine)
        int delayMs = 0;     // real delay before the reply (keep tiny: for time-out tests)
        bool drop = false;   // close the connection without a reply
        // Only the first half of the reply's bytes go out (its head announcing the whole body),
        // then the server closes the connection: a reply cut short mid-way.
        bool cutShort = false;
        // A body without end (chunked): one byte every streamIntervalMs (a trickle), or with
        // streamIntervalMs 0 chunks as fast as the client takes them (a flood). It stops only
        // when the client closes the connection. A delay holds back its head; bodyDelayMs holds
        // back the body after the head.
        bool stream = false;
        int streamIntervalMs = 0;
        int bodyDelayMs = 0;
        // What the answer says beyond its status, for the request log (never sent): a Thrift
        // server's "thrift <service>.<method> exception". Left empty, a community envelope's
        // "state=<n>" is logged.
        QByteArray outcome;
        // An answer given later (deferred): the connection waits for it while the server answers
        // every other request; any other field of this reply is not used.
        using Answer = std::function<void(const Reply&)>;
        std::function<void(Answer)> later;

        // {"json": {"state", "status", "msg", "data"}}: the community service's envelope.
        static Reply envelope(int state, int status, const QString& msg = {},
                              const QJsonValue& data = QJsonValue::Null);
        static Reply ok(const QJsonValue& data = QJsonValue::Null) { return envelope(1, 1, {}, data); }
        static Reply json(const QJsonValue& value, int status = 200);
        static Reply raw(const QByteArray& body, const QByteArray& contentType, int status = 200);
        static Reply withStatus(int status, const QByteArray& body = {});
        static Reply dropped();
        // This reply with only its first half sent, then the connection closed.
        Reply& cutHalfway();
        static Reply notFound() { return withStatus(404, "not found"); }
        // One byte every intervalMs (real time), for ever.
        static Reply trickle(int intervalMs, const QByteArray& contentType = "application/octet-stream");
        // As many bytes as the client reads, for ever.
        static Reply flood(const QByteArray& contentType = "application/octet-stream");

        Reply& header(const QByteArray& name, const QByteArray& value);
        // Adds "Set-Cookie: name=value; attributes".
        Reply& setCookie(const QByteArray& name, const QByteArray& value,
                         const QByteArray& attributes = "Path=/");
        Reply& delay(int ms);
        // An endless reply's body starts this long (real time) after its head.
        Reply& bodyAfter(int ms);
        // A reply its handler cannot give at once (it waits on another server): start is called on
        // the server's thread with the answer, which any thread calls once with the reply (later
        // calls, and one after the server stopped or the client went, do nothing). Meanwhile the
        // server answers every other request; the request's own connection waits, in order.
        static Reply deferred(std::function<void(Answer answer)> start);
        // This reply turned by turn once it is known: at once, or for a deferred one when its
        // answer comes (a wrapper that looks at what a handler answered).
        Reply then(std::function<Reply(Reply)> turn) const;
    };

    using Handler = std::function<Reply(const Request&)>;

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // Listens on address:port (port 0 picks a free one); false when the port cannot be bound.
    bool start(quint16 port = 0, const QHostAddress& address = QHostAddress::LocalHost);
    void stop();
    bool isRunning() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    QUrl url(const QString& pathAndQuery) const;

    // Scripting. An empty method or "*" matches every method. Later scripts for the same method
    // and path replace earlier ones; exact paths win over prefixes, longer prefixes over shorter.
    void reply(const QByteArray& method, const QString& path, const Reply& reply);
    void replySequence(const QByteArray& method, const QString& path, const QList<Reply>& replies);
    void handle(const QByteArray& method, const QString& path, Handler handler);
    // The handler registered for exactly this method and path (empty: none, or a scripted reply).
    Handler handlerFor(const QByteArray& method, const QString& path) const;
    void handlePrefix(const QByteArray& method, const QString& prefix, Handler handler);
    // Every scripted path (a fixed reply, a sequence or a handler) as (method, path), the
    // prefixes among them ending in '*'; the method is "*" for a script of every method.
    QList<QPair<QByteArray, QString>> routes() const;
    // GET and HEAD under urlPrefix answer the file of the same relative path in folder.
    void serveFiles(const QString& urlPrefix, const QString& folder);
    int fileHits(const QString& path) const;
    // Answer to anything unscripted (404 by default).
    void setDefaultReply(const Reply& reply);
    void clearScript();

    // The record.
    QList<Request> requests() const;
    QList<Request> requests(const QString& path) const;
    int requestCount() const;
    int requestCount(const QString& path) const;
    Request request(int index) const;
    Request lastRequest() const;
    // Requests (by arrival index) whose connection the client closed while their reply was still
    // being held back (a delayed reply): how a test sees a request cancelled on the wire.
    QList<int> droppedRequests() const;
    void clearRecord();
    // What the server answered, one entry per request in the order the replies went out: the
    // status sent (0 for a dropped connection), its JSON or text body, and whether a script or a served file
    // answered it (false: the default reply). Cleared with the record.
    struct Exchange {
        int index = 0;  // the request's arrival index
        QByteArray method;
        QByteArray target;
        QString path;
        int status = 0;
        bool routed = true;
        QByteArray body;         // the reply's body when it is JSON or text (empty for files and pictures)
        QByteArray outcome;      // the reply's outcome, else "state=<n>" of a community envelope
        bool cutInHead = false;  // a reply cut halfway that closed before its head had ended
    };
    QList<Exchange> exchanges() const;

    // Appends a line to this file for every answer (any number of servers may share one file):
    // the time, this server's name, the method and target, the status ("no route" when nothing
    // was scripted for it, "dropped" for a closed connection) and the outcome, tab-separated. An
    // empty path stops the log.
    void setRequestLog(const QString& path, const QString& serverName);
    // The fields of one line of the log.
    struct LogLine {
        QString server;
        QByteArray method;
        QByteArray target;
        QString path;  // the target without its query
        int status = 0;
        bool routed = true;
        QByteArray outcome;
    };
    static std::optional<LogLine> parseLogLine(const QByteArray& line);
    // Blocks the calling thread until n requests were recorded or timeoutMs passed. For clients
    // that run on other threads; Qt clients on the main thread wait with spinUntil instead.
    bool waitForRequests(int n, int timeoutMs) const;
    // TCP connections accepted since the start, and those of them still open (closed by either
    // side is no longer open).
    int acceptedConnections() const;
    int openConnections() const;
    // Body bytes of endless replies handed to the connections so far (all of them together).
    qint64 streamedBytes() const;
    // Blocks the calling thread until no more than n connections are open or timeoutMs passed.
    bool waitForOpenConnectionsAtMost(int n, int timeoutMs) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _d;
};

}  // namespace peers
