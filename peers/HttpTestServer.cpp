/*
 * Runs a scripted HTTP server on a thread of its own and keeps a record of what it was asked and
 * what it answered. Bytes from a socket gather in its connection's buffer, processBuffer() cuts
 * requests out of them, route() records each one and picks its reply, and the reply is sent at
 * once, after a delay, when a deferred answer comes, or as an endless stream. Scripts, records and
 * counters are shared with the calling threads under one mutex, while sockets and connections
 * belong to the server thread. start() and stop() bracket that thread's life; scripts and records
 * outlast it.
 */
#include "HttpTestServer.h"

#include "HttpWire.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPointer>
#include <QSet>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace peers {

namespace {

// "state=<n>" of a community envelope ({"json": {"state": n, ...}}); empty for anything else.
QByteArray envelopeState(const QByteArray& body) {
    // A cheap test on the first bytes spares other bodies the parsing; it expects the compact
    // form, without a space after the brace.
    if (!body.startsWith("{\"json\"")) return {};
    const QJsonValue state = QJsonDocument::fromJson(body).object().value("json").toObject().value("state");
    if (state.isUndefined() || state.isNull()) return {};
    // Some services write it as text ("1").
    return "state=" + QByteArray::number(state.toVariant().toInt());
}

// Servers of one process may share a log file: one writer at a time.
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

// Tabs separate the fields of a log line and a newline ends it, so either one inside a value would
// shift what parseLogLine() reads.
QByteArray logField(QByteArray text) { return text.replace('\t', ' ').replace('\n', ' ').replace('\r', ' '); }

void appendLogLine(const QString& path, const QString& server, const HttpTestServer::Exchange& exchange,
                   bool dropped) {
    const QByteArray status = dropped            ? QByteArray("dropped")
                              : !exchange.routed ? QByteArray::number(exchange.status) + " no route"
                                                 : QByteArray::number(exchange.status);
    // Six fields: time, server, method, target, status, outcome. parseLogLine() reads them by
    // position, so the order has to stay the same in both. An empty outcome leaves a tab at the
    // end of the line.
    const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + '\t' +
                            logField(server.toUtf8()) + '\t' + logField(exchange.method) + '\t' +
                            logField(exchange.target) + '\t' + status + '\t' + logField(exchange.outcome) +
                            '\n';
    std::lock_guard lock(logMutex());
    // Opened and closed for one line, so nothing stays buffered after the return. When the file
    // cannot be opened the line is left out and the exchange goes on.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) file.write(line);
}

// The most that may gather without the blank line that ends a head; past it processBuffer() aborts
// the connection.
constexpr int kMaxHeadBytes = 64 * 1024;

bool sameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Scripts are stored under upper-case names because route() looks them up that way. An empty
// method becomes "*", the key route() tries after the request's own method.
QByteArray normalizedMethod(const QByteArray& method) {
    return method.isEmpty() ? QByteArray("*") : method.toUpper();
}

}  // namespace

// ---- Request ----

QByteArray HttpTestServer::Request::header(const QByteArray& name) const {
    // The first match wins, and names compare without regard to case. A missing header and an
    // empty one both give an empty result; hasHeader() tells them apart.
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) return value;
    }
    return {};
}

bool HttpTestServer::Request::hasHeader(const QByteArray& name) const {
    for (const auto& header : headers) {
        if (sameName(header.first, name)) return true;
    }
    return false;
}

QList<QByteArray> HttpTestServer::Request::headerValues(const QByteArray& name) const {
    QList<QByteArray> values;
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) values.append(value);
    }
    return values;
}

QByteArray HttpTestServer::Request::cookie(const QByteArray& name) const {
    // Cookie names, unlike header names, are compared with their case.
    for (const auto& [key, value] : cookies) {
        if (key == name) return value;
    }
    return {};
}

QString HttpTestServer::Request::queryItem(const QString& name) const {
    for (const auto& [key, value] : queryItems) {
        if (key == name) return value;
    }
    return {};
}

QString HttpTestServer::Request::formField(const QString& name) const {
    for (const auto& [key, value] : formFields) {
        if (key == name) return value;
    }
    return {};
}

QString HttpTestServer::Request::field(const QString& name) const {
    // A form field that is present but empty counts as missing here, so the query item of that
    // name is used instead.
    const QString form = formField(name);
    return form.isEmpty() ? queryItem(name) : form;
}

// Points into this request's own parts, so the pointer is good just as long as the request lives
// and its parts are unchanged.
const HttpTestServer::Part* HttpTestServer::Request::part(const QByteArray& name) const {
    for (const Part& part : parts) {
        if (part.name == name) return &part;
    }
    return nullptr;
}

// ---- Reply ----

HttpTestServer::Reply HttpTestServer::Reply::envelope(int state, int status, const QString& msg,
                                                      const QJsonValue& data) {
    QJsonObject inner{{"state", state}, {"status", status}, {"msg", msg}};
    // Null or undefined data leaves the key out instead of sending "data": null.
    if (!data.isNull() && !data.isUndefined()) inner.insert("data", data);
    return json(QJsonObject{{"json", inner}});
}

HttpTestServer::Reply HttpTestServer::Reply::json(const QJsonValue& value, int status) {
    QByteArray body;
    if (value.isObject()) {
        body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    } else if (value.isArray()) {
        body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    } else {
        // A bare scalar: wrap and cut the brackets off.
        body = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // QJsonDocument holds an object or an array at the top, hence the detour: true becomes
        // "[true]", and the middle 4 of its 6 bytes are "true".
        body = body.mid(1, body.size() - 2);
    }
    return raw(body, "application/json; charset=utf-8", status);
}

HttpTestServer::Reply HttpTestServer::Reply::raw(const QByteArray& body, const QByteArray& contentType,
                                                 int status) {
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

HttpTestServer::Reply HttpTestServer::Reply::withStatus(int status, const QByteArray& body) {
    return raw(body, body.isEmpty() ? QByteArray() : QByteArray("text/plain"), status);
}

HttpTestServer::Reply HttpTestServer::Reply::dropped() {
    Reply reply;
    reply.drop = true;
    return reply;
}

HttpTestServer::Reply& HttpTestServer::Reply::cutHalfway() {
    cutShort = true;
    return *this;
}

HttpTestServer::Reply HttpTestServer::Reply::trickle(int intervalMs, const QByteArray& contentType) {
    Reply reply = raw({}, contentType);
    reply.stream = true;
    // At least 1 ms, because stream() takes an interval of 0 as a flood without pauses.
    reply.streamIntervalMs = std::max(intervalMs, 1);
    return reply;
}

HttpTestServer::Reply HttpTestServer::Reply::flood(const QByteArray& contentType) {
    Reply reply = raw({}, contentType);
    reply.stream = true;
    return reply;
}

HttpTestServer::Reply& HttpTestServer::Reply::header(const QByteArray& name, const QByteArray& value) {
    // Appends without looking for the name, so a repeated header such as Set-Cookie goes out once
    // for each call.
    headers.append({name, value});
    return *this;
}

HttpTestServer::Reply& HttpTestServer::Reply::setCookie(const QByteArray& name, const QByteArray& value,
                                                        const QByteArray& attributes) {
    QByteArray text = name + '=' + value;
    if (!attributes.isEmpty()) text += "; " + attributes;
    return header("Set-Cookie", text);
}

HttpTestServer::Reply& HttpTestServer::Reply::bodyAfter(int ms) {
    bodyDelayMs = ms;
    return *this;
}

HttpTestServer::Reply HttpTestServer::Reply::deferred(std::function<void(Answer answer)> start) {
    Reply reply;
    reply.later = std::move(start);
    return reply;
}

// Applies turn to the final answer. An immediate reply is turned right here; a deferred one
// becomes a new deferred reply that hands its answer through turn before passing it on. Calling
// then() on the answer, and not turn directly, covers an answer that is itself deferred.
HttpTestServer::Reply HttpTestServer::Reply::then(std::function<Reply(Reply)> turn) const {
    if (!later) return turn(*this);
    return deferred([start = later, turn](const Answer& answer) {
        start([answer, turn](const Reply& reply) { answer(reply.then(turn)); });
    });
}

HttpTestServer::Reply& HttpTestServer::Reply::delay(int ms) {
    delayMs = ms;
    return *this;
}

// ---- Server ----

struct HttpTestServer::Impl {
    // What one method and path answer. A handler goes before the replies; with neither, route()
    // falls through to the served files and the default reply.
    struct Script {
        QList<Reply> replies;  // a fixed reply or a sequence
        int served = 0;
        Handler handler;
    };
    struct Connection {
        QByteArray buffer;
        bool busy = false;       // a reply is being delayed
        bool continued = false;  // "100 Continue" went out for the request being read
        // Stays -1 unless a reply is owed; the disconnected handler takes 0 or more as a client
        // that left before its reply was finished.
        int pending = -1;        // index of the request whose reply is being delayed
    };

    // Where a deferred answer goes: the server thread's context while it runs, null once stopped.
    struct Gate {
        std::mutex mutex;
        QObject* context = nullptr;
    };

    // Guards the scripts, records, counters and log settings below, which the server thread and
    // the callers both use. It is not recursive, so a method holding it must not call another that
    // locks.
    mutable std::mutex mutex;
    // Notified when a request is recorded and when a connection closes, the two events the wait
    // methods look for.
    mutable std::condition_variable recorded;
    // method -> path -> script
    std::map<QByteArray, std::map<QString, Script>> exact;
    std::map<QByteArray, std::map<QString, Script>> prefixes;
    QList<QPair<QString, QString>> fileRoots;  // url prefix, folder
    QHash<QString, int> fileHits;
    Reply defaultReply = Reply::notFound();
    QList<Request> record;
    QList<int> dropped;  // requests whose client went away before the reply
    QList<Exchange> exchanges;
    QSet<int> unrouted;  // requests the default reply answered
    int acceptedConnections = 0;
    int openConnections = 0;
    qint64 streamedBytes = 0;
    QString logPath;  // the request log, when there is one
    QString logName;  // this server's name in it

    // Owned by the server thread once started.
    QThread* thread = nullptr;
    QObject* context = nullptr;
    QTcpServer* server = nullptr;
    // Touched on the server thread alone, hence without the mutex. A socket missing here is one
    // the server has finished with, and its late events are ignored.
    QHash<QTcpSocket*, Connection> connections;
    quint16 port = 0;
    std::shared_ptr<Gate> gate;

    Reply route(Request& request);
    bool serveFile(const Request& request, Reply& reply);
    void onReadable(QTcpSocket* socket);
    void processBuffer(QTcpSocket* socket);
    void send(QTcpSocket* socket, const Request& request, const Reply& reply);
    // Holds the connection until the deferred reply's answer comes, then sends it.
    void defer(QTcpSocket* socket, const Request& request, const Reply& reply);
    // Sends the head of an endless reply and keeps its body coming until the client goes.
    void stream(QTcpSocket* socket, const Request& request, const Reply& reply);
    void addStreamed(qint64 bytes) {
        std::lock_guard lock(mutex);
        streamedBytes += bytes;
    }
};

// Looks for an exact path first, then for the longest matching prefix, then for a served file, and
// falls back to the default reply. It runs on the server thread and fills in the request's index.
HttpTestServer::Reply HttpTestServer::Impl::route(Request& request) {
    Handler handler;
    Reply reply;
    bool scripted = false;
    {
        std::lock_guard lock(mutex);
        // Recorded together with the choice of its scripted reply: a test that has seen the request
        // can script the next reply without changing this one's.
        request.index = record.size();
        record.append(request);
        Script* script = nullptr;
        // The request's own method goes before "*", so a script for one method overrides one for
        // any method on the same path.
        for (const QByteArray& method : {request.method.toUpper(), QByteArray("*")}) {
            auto byMethod = exact.find(method);
            if (byMethod == exact.end()) continue;
            auto it = byMethod->second.find(request.path);
            if (it != byMethod->second.end()) {
                script = &it->second;
                break;
            }
        }
        if (!script) {
            // Starting at -1 lets an empty prefix match. The comparison is strict: between equal
            // lengths the first found stays, which is the one for the request's own method, while
            // a longer prefix under "*" beats a shorter one under that method.
            int best = -1;
            for (const QByteArray& method : {request.method.toUpper(), QByteArray("*")}) {
                auto byMethod = prefixes.find(method);
                if (byMethod == prefixes.end()) continue;
                for (auto& [prefix, candidate] : byMethod->second) {
                    if (request.path.startsWith(prefix) && prefix.size() > best) {
                        best = prefix.size();
                        script = &candidate;
                    }
                }
            }
        }
        if (script && script->handler) {
            handler = script->handler;
        } else if (script && !script->replies.isEmpty()) {
            // The last reply of a sequence repeats: with two replies, the requests get numbers 0,
            // 1, 1, 1 and so on.
            const int index = std::min<int>(script->served, script->replies.size() - 1);
            ++script->served;
            reply = script->replies[index];
            scripted = true;
        } else {
            reply = defaultReply;
        }
    }
    // Callers waiting for a request wake here, before its reply has been made or sent.
    recorded.notify_all();
    if (scripted) return reply;
    // Called on a copy and without the lock, so a handler may itself use this server's scripting
    // and record methods. It runs on the server thread and holds up all connections until it
    // returns.
    if (handler) return handler(request);
    Reply fileReply;
    if (serveFile(request, fileReply)) return fileReply;
    std::lock_guard lock(mutex);
    // send() and stream() look here to mark the exchange as not routed.
    unrouted.insert(request.index);
    return reply;
}

bool HttpTestServer::Impl::serveFile(const Request& request, Reply& reply) {
    if (request.method != "GET" && request.method != "HEAD") return false;
    QList<QPair<QString, QString>> roots;
    {
        std::lock_guard lock(mutex);
        // Copied, so that the files are read without holding the lock.
        roots = fileRoots;
    }
    for (const auto& [prefix, folder] : roots) {
        if (!request.path.startsWith(prefix)) continue;
        const QString relative = request.path.mid(prefix.size());
        // canonicalPath() is empty for a folder that does not exist, which the test below catches.
        const QString root = QDir(folder).canonicalPath();
        const QString candidate = QDir::cleanPath(root + '/' + relative);
        // Stay inside the served folder whatever the path says.
        if (root.isEmpty() || !candidate.startsWith(root + '/')) continue;
        QFile file(candidate);
        if (!QFileInfo(candidate).isFile() || !file.open(QIODevice::ReadOnly)) continue;
        {
            std::lock_guard lock(mutex);
            // Counts HEAD requests as well as GET, under the path as requested.
            ++fileHits[request.path];
        }
        const QByteArray body = file.readAll();
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(candidate);
        QByteArray type = mime.name().toUtf8();
        // Texts say their encoding when it is UTF-8, so a client does not read them as Latin-1;
        // others (the GBK notices) are left for the client to recognise.
        if (mime.inherits(QStringLiteral("text/plain"))) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = utf8.decode(body);  // decoded here: the result converts lazily
            if (!utf8.hasError()) type += "; charset=utf-8";
        }
        reply = Reply::raw(body, type);
        return true;
    }
    return false;
}

void HttpTestServer::Impl::onReadable(QTcpSocket* socket) {
    auto it = connections.find(socket);
    if (it == connections.end()) return;
    it->buffer += socket->readAll();
    processBuffer(socket);
}

// Answers the requests waiting in the buffer one after another until it runs short of bytes or a
// reply has to wait. Such a reply marks the connection busy, so requests sent behind it stay in
// the buffer and replies leave in the order of the requests.
void HttpTestServer::Impl::processBuffer(QTcpSocket* socket) {
    for (;;) {
        // Looked up anew in each round, as send() may have removed the connection in the one
        // before.
        auto it = connections.find(socket);
        if (it == connections.end() || it->busy) return;
        QByteArray& buffer = it->buffer;
        const int headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            if (buffer.size() > kMaxHeadBytes) socket->abort();
            return;
        }
        Request request;
        // A head that cannot be parsed gives no way to find the next request, so the connection
        // ends with a 400. It does not reach route() and leaves no record.
        if (!HttpWire::parseHead(buffer.left(headEnd), request)) {
            socket->write(HttpWire::serialize(Reply::withStatus(400), false, false));
            socket->disconnectFromHost();
            connections.remove(socket);
            return;
        }
        // Works on a copy: the buffer keeps head and body until the whole request is there, and
        // both are parsed again when more bytes arrive.
        QByteArray rest = buffer.mid(headEnd + 4);
        QByteArray body;
        const HttpWire::BodyState state = HttpWire::takeBody(rest, request, body);
        if (state == HttpWire::BodyState::NeedMore) {
            // Sent once for a request, though this place is reached at each read until the body is
            // complete.
            if (sameName(request.header("Expect"), "100-continue") && !it->continued) {
                socket->write("HTTP/1.1 100 Continue\r\n\r\n");
                it->continued = true;
            }
            return;
        }
        if (state == HttpWire::BodyState::Invalid) {
            socket->write(HttpWire::serialize(Reply::withStatus(400), false, false));
            socket->disconnectFromHost();
            connections.remove(socket);
            return;
        }
        buffer = rest;
        it->continued = false;
        request.body = body;
        HttpWire::decode(request);
        const Reply reply = route(request);
        // A deferred reply is looked at first, then a stream without delay, then the delay. Each
        // of these branches marks the connection busy and leaves; the timer or the answer takes up
        // the buffer again later.
        if (reply.later) {
            it->busy = true;
            it->pending = request.index;
            defer(socket, request, reply);
            return;
        }
        if (reply.stream && reply.delayMs <= 0) {
            it->busy = true;
            it->pending = request.index;
            stream(socket, request, reply);
            return;
        }
        if (reply.delayMs > 0) {
            it->busy = true;
            it->pending = request.index;
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(reply.delayMs, socket, [this, guard, request, reply] {
                if (!guard) return;
                // The socket object outlives its disconnection until deleteLater() runs, so the
                // guard alone is not enough; the entry shows whether the connection still counts.
                // For a stream it stays busy, as nothing can follow an endless body.
                auto again = connections.find(guard.data());
                if (again == connections.end()) return;
                if (reply.stream) {
                    stream(guard.data(), request, reply);
                    return;
                }
                // Cleared before processBuffer(), which would otherwise return at once and leave
                // requests that came during the delay unanswered.
                again->busy = false;
                again->pending = -1;
                send(guard.data(), request, reply);
                processBuffer(guard.data());
            });
            return;
        }
        send(socket, request, reply);
    }
}

void HttpTestServer::Impl::defer(QTcpSocket* socket, const Request& request, const Reply& reply) {
    const QPointer<QTcpSocket> guard(socket);
    // Shared by all copies of the answer function and atomic, since the answer may come from any
    // thread; the first call counts and later ones do nothing.
    const auto answered = std::make_shared<std::atomic_bool>(false);
    reply.later([this, guard, request, answered, gate = gate](const Reply& answer) {
        if (answered->exchange(true)) return;
        // Held over the check and the posting, so that stop(), which clears the context under this
        // lock, cannot delete it in between.
        std::lock_guard lock(gate->mutex);
        if (!gate->context) return;
        // Queued, so the reply is written on the server thread and, even when the answer comes
        // from within later() itself, after processBuffer() has returned.
        QMetaObject::invokeMethod(
            gate->context,
            [this, guard, request, answer] {
                if (!guard) return;
                auto again = connections.find(guard.data());
                if (again == connections.end()) return;
                // An answer may be deferred in turn; the connection stays busy and pending until a
                // final one comes.
                if (answer.later) {
                    defer(guard.data(), request, answer);
                    return;
                }
                again->busy = false;
                again->pending = -1;
                send(guard.data(), request, answer);
                processBuffer(guard.data());
            },
            Qt::QueuedConnection);
    });
}

void HttpTestServer::Impl::send(QTcpSocket* socket, const Request& request, const Reply& reply) {
    const bool keepAlive = !sameName(request.header("Connection"), "close");
    const QByteArray wire =
        reply.drop ? QByteArray() : HttpWire::serialize(reply, keepAlive, request.method == "HEAD");
    {
        // Recorded before a byte is written, so a client that has read its reply finds the
        // exchange already in the list.
        std::lock_guard lock(mutex);
        const bool textual = reply.contentType.contains("json") || reply.contentType.startsWith("text/");
        Exchange exchange{request.index,
                          request.method,
                          request.target,
                          request.path,
                          reply.drop ? 0 : reply.status,
                          !unrouted.contains(request.index),
                          textual ? reply.body : QByteArray(),
                          reply.outcome};
        // An outcome the reply names itself goes before the state read from its envelope.
        if (exchange.outcome.isEmpty() && reply.contentType.contains("json"))
            exchange.outcome = envelopeState(reply.body);
        // Tells whether half the reply ends before the blank line does. With a head of 100 bytes,
        // a 20-byte body is cut at 60, inside the head, and a 200-byte body at 150, after it.
        exchange.cutInHead = reply.cutShort && wire.size() / 2 < wire.indexOf("\r\n\r\n") + 4;
        exchanges.append(exchange);
        if (!logPath.isEmpty()) appendLogLine(logPath, logName, exchange, reply.drop);
    }
    if (reply.drop) {
        // Removed first, so the disconnected handler that abort() sets off finds no entry; it
        // still lowers the count of open connections.
        connections.remove(socket);
        socket->abort();
        return;
    }
    if (reply.cutShort) {
        // Half the reply, then an orderly close: the client reads an end of stream before the
        // end its head announced (or before the head's end).
        socket->write(wire.left(wire.size() / 2));
        connections.remove(socket);
        socket->disconnectFromHost();
        return;
    }
    socket->write(wire);
    if (!keepAlive) {
        // With the entry gone, requests left in the buffer are not answered. disconnectFromHost()
        // lets the bytes already written go out before it closes.
        connections.remove(socket);
        socket->disconnectFromHost();
    }
}

void HttpTestServer::Impl::stream(QTcpSocket* socket, const Request& request, const Reply& reply) {
    {
        // Recorded when the head goes out, as an endless reply has no end to wait for. The
        // connection's pending index is left set, so the client's going away adds the request to
        // the dropped ones.
        std::lock_guard lock(mutex);
        exchanges.append({request.index, request.method, request.target, request.path, reply.status,
                          !unrouted.contains(request.index), QByteArray(), QByteArray("endless")});
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " OK\r\n";
    if (!reply.contentType.isEmpty()) head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    head += "Transfer-Encoding: chunked\r\n\r\n";
    socket->write(head);
    const auto body = [this, socket, interval = reply.streamIntervalMs] {
        if (interval > 0) {
            // A child of the socket, so it stops and is deleted with it. Each tick sends a whole
            // chunk of one byte.
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [this, socket] {
                socket->write("1\r\nx\r\n");
                addStreamed(1);
            });
            timer->start(interval);
            return;
        }
        // Kept just ahead of the client: at most a few chunks wait in the socket.
        constexpr qint64 kChunk = 64 * 1024;
        // The size line is hexadecimal: 65536 is "10000". With it and the line ends, a chunk takes
        // 65545 bytes on the wire, of which addStreamed() counts the 65536 of the body.
        const QByteArray chunk = QByteArray::number(kChunk, 16) + "\r\n" + QByteArray(kChunk, 'x') + "\r\n";
        const auto topUp = [this, socket, chunk] {
            // From an empty socket, the fourth chunk brings 262180 waiting bytes, past the limit
            // of 262144, and the loop stops until bytesWritten starts it again. Without the state
            // test it could run forever on a closed socket, where writes no longer add to
            // bytesToWrite().
            while (socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() < 4 * kChunk) {
                socket->write(chunk);
                addStreamed(kChunk);
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
        topUp();
    };
    if (reply.bodyDelayMs > 0) {
        QTimer::singleShot(reply.bodyDelayMs, socket, body);
    } else {
        body();
    }
}

HttpTestServer::HttpTestServer() : _d(std::make_unique<Impl>()) {}

// The server thread works on a plain pointer to the Impl, so it has to end before _d is released.
HttpTestServer::~HttpTestServer() { stop(); }

bool HttpTestServer::start(quint16 port, const QHostAddress& address) {
    // A running server is left as it is, whatever port and address are asked for.
    if (_d->thread) return true;
    _d->thread = new QThread;
    _d->thread->setObjectName("HttpTestServer");
    // Has no parent, since a QObject with one cannot be moved to another thread.
    _d->context = new QObject;
    _d->context->moveToThread(_d->thread);
    _d->gate = std::make_shared<Impl::Gate>();
    _d->gate->context = _d->context;
    // Has to run before the blocking call below, which waits for that thread's event loop to do
    // the work.
    _d->thread->start();
    bool listening = false;
    Impl* d = _d.get();
    QMetaObject::invokeMethod(
        _d->context,
        [d, port, address, &listening] {
            // Created on the server thread, so the sockets it hands out live there and deliver
            // their signals there. The blocking call makes the references to this function's
            // locals valid.
            d->server = new QTcpServer(d->context);
            listening = d->server->listen(address, port);
            // With port 0 the system picks a free one; this is where the real number is learned.
            d->port = d->server->serverPort();
            QObject::connect(d->server, &QTcpServer::newConnection, d->server, [d] {
                // One signal may stand for several waiting connections, so all are taken.
                while (QTcpSocket* socket = d->server->nextPendingConnection()) {
                    d->connections.insert(socket, {});
                    {
                        std::lock_guard lock(d->mutex);
                        ++d->acceptedConnections;
                        ++d->openConnections;
                    }
                    QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                     [d, socket] { d->onReadable(socket); });
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, [d, socket] {
                        const auto it = d->connections.constFind(socket);
                        {
                            std::lock_guard lock(d->mutex);
                            // Looked at before the entry is removed below. An index of 0 or more
                            // means the client left while its reply was held back or still
                            // streaming.
                            if (it != d->connections.constEnd() && it->pending >= 0)
                                d->dropped.append(it->pending);
                            --d->openConnections;
                        }
                        d->recorded.notify_all();
                        d->connections.remove(socket);
                        // Deleted later, because this runs inside a signal of the socket itself.
                        socket->deleteLater();
                    });
                }
            });
        },
        Qt::BlockingQueuedConnection);
    // Takes the thread and context down again, so that start() can be tried once more with another
    // port.
    if (!listening) stop();
    return listening;
}

// Must not be called on the server thread, so not from a handler: the blocking call and wait()
// would wait for themselves. Scripts, records and counters are kept, and start() may follow.
void HttpTestServer::stop() {
    if (!_d->thread) return;
    {
        // A deferred answer that comes from now on goes nowhere.
        std::lock_guard lock(_d->gate->mutex);
        _d->gate->context = nullptr;
    }
    Impl* d = _d.get();
    QMetaObject::invokeMethod(
        _d->context,
        [d] {
            // Forgotten first: closing them here is no client going away.
            const QList<QTcpSocket*> sockets = d->connections.keys();
            d->connections.clear();
            for (QTcpSocket* socket : sockets) socket->abort();
            // Deletes the sockets too, as they are children of the server; done on the thread they
            // live on.
            delete d->server;
            d->server = nullptr;
        },
        Qt::BlockingQueuedConnection);
    _d->thread->quit();
    // The thread has to be finished before the context is deleted from here; calls still queued
    // for the context go with it.
    _d->thread->wait();
    delete _d->context;
    delete _d->thread;
    _d->context = nullptr;
    _d->thread = nullptr;
    _d->port = 0;
}

bool HttpTestServer::isRunning() const { return _d->thread != nullptr; }

quint16 HttpTestServer::port() const { return _d->port; }

QString HttpTestServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(_d->port); }

QUrl HttpTestServer::url(const QString& pathAndQuery) const { return QUrl(baseUrl() + pathAndQuery); }

void HttpTestServer::reply(const QByteArray& method, const QString& path, const Reply& reply) {
    // A sequence of one, whose last reply repeats for every further request.
    replySequence(method, path, {reply});
}

void HttpTestServer::replySequence(const QByteArray& method, const QString& path,
                                   const QList<Reply>& replies) {
    std::lock_guard lock(_d->mutex);
    // A fresh script replaces the old one, a handler included, and starts its sequence at the
    // first reply.
    Impl::Script script;
    script.replies = replies;
    _d->exact[normalizedMethod(method)][path] = script;
}

void HttpTestServer::handle(const QByteArray& method, const QString& path, Handler handler) {
    std::lock_guard lock(_d->mutex);
    Impl::Script script;
    script.handler = std::move(handler);
    _d->exact[normalizedMethod(method)][path] = script;
}

// Looks at exact paths under the given method alone, without the fallback to "*" that route() has.
// A path with fixed replies gives an empty handler, as does an unknown one.
HttpTestServer::Handler HttpTestServer::handlerFor(const QByteArray& method, const QString& path) const {
    std::lock_guard lock(_d->mutex);
    const auto scripts = _d->exact.find(normalizedMethod(method));
    if (scripts == _d->exact.end()) return {};
    const auto script = scripts->second.find(path);
    return script == scripts->second.end() ? Handler() : script->second.handler;
}

// Prefixes are marked by a "*" at the end; served folders are not listed.
QList<QPair<QByteArray, QString>> HttpTestServer::routes() const {
    std::lock_guard lock(_d->mutex);
    QList<QPair<QByteArray, QString>> out;
    for (const auto& [method, scripts] : _d->exact)
        for (const auto& [path, script] : scripts) out.append({method, path});
    for (const auto& [method, scripts] : _d->prefixes)
        for (const auto& [prefix, script] : scripts) out.append({method, prefix + QLatin1Char('*')});
    return out;
}

void HttpTestServer::handlePrefix(const QByteArray& method, const QString& prefix, Handler handler) {
    std::lock_guard lock(_d->mutex);
    Impl::Script script;
    script.handler = std::move(handler);
    _d->prefixes[normalizedMethod(method)][prefix] = script;
}

void HttpTestServer::serveFiles(const QString& urlPrefix, const QString& folder) {
    std::lock_guard lock(_d->mutex);
    // Folders are tried in the order they were added, so the first one that has the file answers.
    _d->fileRoots.append({urlPrefix, folder});
}

int HttpTestServer::fileHits(const QString& path) const {
    std::lock_guard lock(_d->mutex);
    return _d->fileHits.value(path);
}

void HttpTestServer::setDefaultReply(const Reply& reply) {
    std::lock_guard lock(_d->mutex);
    _d->defaultReply = reply;
}

// Takes effect from the next request; the record and the open connections stay.
void HttpTestServer::clearScript() {
    std::lock_guard lock(_d->mutex);
    _d->exact.clear();
    _d->prefixes.clear();
    _d->fileRoots.clear();
    _d->fileHits.clear();
    _d->defaultReply = Reply::notFound();
}

QList<HttpTestServer::Request> HttpTestServer::requests() const {
    std::lock_guard lock(_d->mutex);
    return _d->record;
}

QList<HttpTestServer::Request> HttpTestServer::requests(const QString& path) const {
    std::lock_guard lock(_d->mutex);
    QList<Request> matching;
    for (const Request& request : _d->record) {
        if (request.path == path) matching.append(request);
    }
    return matching;
}

int HttpTestServer::requestCount() const {
    std::lock_guard lock(_d->mutex);
    return _d->record.size();
}

// Locks through requests(path), so it must not take the mutex itself.
int HttpTestServer::requestCount(const QString& path) const { return requests(path).size(); }

HttpTestServer::Request HttpTestServer::request(int index) const {
    std::lock_guard lock(_d->mutex);
    // An index out of range gives an empty Request instead of failing.
    return index >= 0 && index < _d->record.size() ? _d->record[index] : Request{};
}

HttpTestServer::Request HttpTestServer::lastRequest() const {
    std::lock_guard lock(_d->mutex);
    return _d->record.isEmpty() ? Request{} : _d->record.last();
}

QList<int> HttpTestServer::droppedRequests() const {
    std::lock_guard lock(_d->mutex);
    return _d->dropped;
}

// Request indexes start at 0 again after this. The counts of connections and streamed bytes go on.
void HttpTestServer::clearRecord() {
    std::lock_guard lock(_d->mutex);
    _d->record.clear();
    _d->dropped.clear();
    _d->exchanges.clear();
    _d->unrouted.clear();
}

void HttpTestServer::setRequestLog(const QString& path, const QString& serverName) {
    std::lock_guard lock(_d->mutex);
    // An empty path turns the log off.
    _d->logPath = path;
    _d->logName = serverName;
}

std::optional<HttpTestServer::LogLine> HttpTestServer::parseLogLine(const QByteArray& text) {
    // trimmed() also removes the tab that an empty outcome leaves, so such a line has five fields
    // and not six; fewer than five is no log line.
    const QList<QByteArray> fields = text.trimmed().split('\t');
    if (fields.size() < 5) return std::nullopt;
    LogLine line;
    line.server = QString::fromUtf8(fields[1]);
    line.method = fields[2];
    line.target = fields[3];
    const qsizetype query = line.target.indexOf('?');
    // The query is cut off before decoding, so an encoded question mark stays in the path:
    // "/a%3Fb?x=1" gives "/a?b".
    line.path = QUrl::fromPercentEncoding(query < 0 ? line.target : line.target.left(query));
    // "404 no route" gives 404 and not routed; "dropped" gives 0, as in the exchange of a dropped
    // reply.
    const QList<QByteArray> status = fields[4].split(' ');
    line.status = status.first() == "dropped" ? 0 : status.first().toInt();
    line.routed = !fields[4].contains("no route");
    if (fields.size() > 5) line.outcome = fields[5];
    return line;
}

QList<HttpTestServer::Exchange> HttpTestServer::exchanges() const {
    std::lock_guard lock(_d->mutex);
    return _d->exchanges;
}

int HttpTestServer::acceptedConnections() const {
    std::lock_guard lock(_d->mutex);
    return _d->acceptedConnections;
}

qint64 HttpTestServer::streamedBytes() const {
    std::lock_guard lock(_d->mutex);
    return _d->streamedBytes;
}

int HttpTestServer::openConnections() const {
    std::lock_guard lock(_d->mutex);
    return _d->openConnections;
}

// Returns at once when the count is already low enough, and false when the time runs out first.
// Waiting releases the mutex, which the server thread needs to count a closed connection.
bool HttpTestServer::waitForOpenConnectionsAtMost(int n, int timeoutMs) const {
    std::unique_lock lock(_d->mutex);
    return _d->recorded.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [this, n] { return _d->openConnections <= n; });
}

// Counts the requests recorded since the last clearRecord(). True means they have arrived, not
// that their replies have been sent.
bool HttpTestServer::waitForRequests(int n, int timeoutMs) const {
    std::unique_lock lock(_d->mutex);
    return _d->recorded.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [this, n] { return _d->record.size() >= n; });
}

}  // namespace peers
