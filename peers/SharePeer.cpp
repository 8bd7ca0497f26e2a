/*
 * Plays the share service: it decodes each form post, records it and answers with the reply a test
 * has chosen. The constructor registers one handler on the ThriftTestServer; that handler runs on
 * the server's thread and shares the record, the chosen answer and the hold flag with the test's
 * thread under _lock. A dropped connection is the exception, as the server makes it before the
 * handler is reached.
 */
#include "peers/SharePeer.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QUrl>

namespace peers {

namespace {

// The request log's word for an answer: the client takes a numeric code 0 as success, anything else
// (another code, no code, no JSON) as a refusal.
QByteArray answerOutcome(const QByteArray& reply) {
    // No step needs a check of its own: a body that does not parse gives an empty object, and a
    // missing key gives a value that is no number. A code sent as the text "0" is refused too.
    const QJsonValue code = QJsonDocument::fromJson(reply).object().value(QStringLiteral("code"));
    return code.isDouble() && code.toDouble() == 0 ? "accepted" : "refused";
}

}  // namespace

// Gives the first part of that name. A missing part and one sent without "=" both come back as a
// null string; partNames() tells them apart.
QString SharePeer::Received::part(const QString& name) const {
    for (const auto& [key, value] : parts)
        if (key == name) return value;
    return {};
}

QStringList SharePeer::Received::partNames() const {
    QStringList names;
    for (const auto& part : parts) names << part.first;
    return names;
}

SharePeer::SharePeer(ThriftTestServer& server) : _server(server) {
    server.setHandler(
        kService,
        [this](const QByteArray&, const HttpTestServer::Request& request) {
            Received received;
            received.operation = request.queryItem(QStringLiteral("_m"));
            received.zulAT = request.cookie("ZUL_AT");
            received.body = request.body;
            // The standard form decoder: "&" between parts, "=" after the key, "+" a space, %XX a byte.
            for (const QByteArray& piece : request.body.split('&')) {
                // "a=1&&b=2" and an empty body give empty pieces, which are no parts.
                if (piece.isEmpty()) continue;
                const qsizetype equals = piece.indexOf('=');
                const auto decode = [](QByteArray text) {
                    // The plus signs go first: "a%2Bb+c" becomes "a+b c", while the other order
                    // would turn the encoded plus into a space as well.
                    text.replace('+', ' ');
                    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
                };
                received.parts.append({decode(piece.left(equals < 0 ? piece.size() : equals)),
                                       equals < 0 ? QString() : decode(piece.mid(equals + 1))});
            }
            QMutexLocker locker(&_lock);
            _received.append(received);
            // Set once, so a wake-up does not lengthen the wait. Waiting gives up _lock, so a test
            // can read received() or call setAnswer() meanwhile, and the answer is chosen only
            // afterwards.
            QDeadlineTimer deadline(30000);
            while (_holding && !deadline.hasExpired()) _released.wait(&_lock, deadline);
            switch (_answer) {
                case Answer::Code0:
                    return QByteArray(R"({"code":0})");
                case Answer::Code1:
                    return QByteArray(R"({"code":1,"msg":"refused"})");
                case Answer::NoCode:
                    return QByteArray(R"({"msg":"done"})");
                case Answer::Empty:
                    return QByteArray();
                case Answer::Junk:
                    return QByteArray("<html>busy</html>");
                // Reached by a share already held here when Dropped was set; it gets an empty
                // body.
                case Answer::Dropped:
                    break;
            }
            return QByteArray();
        },
        answerOutcome);
}

// Wakes a held answer, which would otherwise wait out its deadline.
SharePeer::~SharePeer() { releaseAnswers(); }

void SharePeer::holdAnswers() {
    QMutexLocker locker(&_lock);
    _holding = true;
}

void SharePeer::releaseAnswers() {
    QMutexLocker locker(&_lock);
    _holding = false;
    _released.wakeAll();
}

// Shares dropped by the server never reach received(). Setting any other answer clears all faults
// of the server, those of other services included.
void SharePeer::setAnswer(Answer answer) {
    {
        QMutexLocker locker(&_lock);
        _answer = answer;
    }
    // A dropped connection is the server's own fault (the share service's bodies are no Thrift
    // messages, so they carry no method name).
    if (answer == Answer::Dropped)
        _server.setFault(kService, std::string(), ThriftTestServer::Fault::dropped());
    else
        _server.clearFaults();
}

QList<SharePeer::Received> SharePeer::received() const {
    QMutexLocker locker(&_lock);
    return _received;
}

QList<SharePeer::Received> SharePeer::received(const QString& operation) const {
    // Takes no lock itself: received() does, and QMutex is not recursive.
    QList<Received> matching;
    for (const Received& r : received())
        if (r.operation == operation) matching.append(r);
    return matching;
}

void SharePeer::clear() {
    QMutexLocker locker(&_lock);
    _received.clear();
}

}  // namespace peers
