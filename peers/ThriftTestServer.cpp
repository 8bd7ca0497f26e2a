/*
 * Answers posts to "/service/<name>" as a Thrift service would, from processors, raw handlers or
 * scripted faults. The constructor routes requests to Impl::answer(), which gets the reply from
 * answerCall() and then names it for the request log. answerCall() records the call, applies a
 * fault if one is due and otherwise lets answerProcessed() run the service's handler or processor.
 * Registrations, faults and the record share one mutex, released before a handler or processor
 * runs, so a handler may itself read the record or set a fault.
 */
#include "ThriftTestServer.h"

#include <thrift/TApplicationException.h>
#include <thrift/TProcessor.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <map>
#include <mutex>

namespace peers {

using apache::thrift::TApplicationException;
using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TMessageType;
using apache::thrift::transport::TMemoryBuffer;

namespace {

constexpr char kServicePrefix[] = "/service/";

QByteArray bufferBytes(TMemoryBuffer& buffer) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    // The pointer leads into the buffer's own memory; the QByteArray copies the bytes, so the
    // result outlives the buffer.
    buffer.getBuffer(&data, &size);
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

HttpTestServer::Reply thriftReply(const QByteArray& bytes) {
    // answer() knows by this content type that a body has an outcome to read, so raw handlers'
    // replies pass through here as well, whatever they hold.
    return HttpTestServer::Reply::raw(bytes, "application/x-thrift");
}

// What a reply message says, for the request log: "reply", "exception" (an application exception)
// or "declared exception" (a result carrying one of the method's declared exceptions).
QByteArray replyOutcome(const QByteArray& bytes) {
    ThriftTestServer::Call header;
    if (!ThriftTestServer::readMessageHeader(bytes, header)) return "unreadable reply";
    if (header.messageType == TMessageType::T_EXCEPTION) return "exception";
    // The result structure: its first field is the success value (id 0) or a declared exception.
    const QByteArray& rest = header.arguments;
    // A field starts with a type byte and a two-byte id, high byte first: 0C 00 01 is a structure
    // with id 1, a declared exception, and 0B 00 00 is a string with id 0, the success value. A
    // first byte of 0 ends the structure at once, as for a void method, and counts as a plain
    // reply.
    if (rest.size() >= 3 && rest.at(0) != 0) {
        // Without the casts a byte of 0x80 or more could be negative and spoil the id.
        const int id = (static_cast<quint8>(rest.at(1)) << 8) | static_cast<quint8>(rest.at(2));
        if (id != 0) return "declared exception";
    }
    return "reply";
}

// The request whose call this thread answers, while a handler or processor runs.
thread_local const HttpTestServer::Request* tCurrentRequest = nullptr;

// Sets the thread's current request for one scope and puts the earlier one back at its end, also
// when a handler throws. It keeps a bare pointer, so the request must outlive the scope.
struct CurrentRequest final {
    explicit CurrentRequest(const HttpTestServer::Request& request) : _before(tCurrentRequest) {
        tCurrentRequest = &request;
    }
    ~CurrentRequest() { tCurrentRequest = _before; }
    CurrentRequest(const CurrentRequest&) = delete;
    CurrentRequest& operator=(const CurrentRequest&) = delete;

private:
    const HttpTestServer::Request* _before;
};

}  // namespace

// Names match without regard to case, as HTTP header names do, and the first match wins. Use
// hasHeader() to tell a missing header from an empty one.
QByteArray ThriftTestServer::Call::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

bool ThriftTestServer::Call::hasHeader(const QByteArray& name) const {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

ThriftTestServer::Fault ThriftTestServer::Fault::exception(int type, const std::string& message) {
    Fault fault;
    fault.kind = Kind::Exception;
    fault.exceptionType = type;
    fault.message = message;
    return fault;
}

ThriftTestServer::Fault ThriftTestServer::Fault::emptyResult() {
    Fault fault;
    fault.kind = Kind::EmptyResult;
    return fault;
}

ThriftTestServer::Fault ThriftTestServer::Fault::status(int httpStatus) {
    Fault fault;
    fault.kind = Kind::HttpStatus;
    fault.httpStatus = httpStatus;
    return fault;
}

ThriftTestServer::Fault ThriftTestServer::Fault::dropped() {
    Fault fault;
    fault.kind = Kind::Drop;
    return fault;
}

ThriftTestServer::Fault ThriftTestServer::Fault::cutHalfway() {
    Fault fault;
    fault.kind = Kind::Cut;
    return fault;
}

// The bytes go out as they are: the call's method and sequence id are not filled in, so a test
// that wants a matching reply must put them there.
ThriftTestServer::Fault ThriftTestServer::Fault::raw(const QByteArray& bytes) {
    Fault fault;
    fault.kind = Kind::Raw;
    fault.bytes = bytes;
    return fault;
}

struct ThriftTestServer::Impl {
    struct ScriptedFault {
        Fault fault;
        // Negative: for every matching call. Positive: the calls left, counted down by
        // answerCall(). Zero: used up; the entry stays but does nothing.
        int remaining = -1;
    };

    HttpTestServer http;
    mutable std::mutex mutex;
    QHash<QString, std::shared_ptr<apache::thrift::TProcessor>> processors;
    // A service found here is answered by its raw handler even when it has a processor too.
    QHash<QString, RawHandler> handlers;
    QHash<QString, OutcomeNamer> namers;
    // Keyed by service and exact method. An empty method is no wildcard: it matches calls without
    // a method name, such as form posts.
    std::map<std::pair<QString, std::string>, ScriptedFault> faults;
    QList<Call> record;

    HttpTestServer::Reply answer(const HttpTestServer::Request& request);
    HttpTestServer::Reply answerCall(const HttpTestServer::Request& request);
    HttpTestServer::Reply answerProcessed(const HttpTestServer::Request& request, const Call& call,
                                          const std::shared_ptr<apache::thrift::TProcessor>& processor,
                                          const RawHandler& handler);
};

HttpTestServer::Reply ThriftTestServer::Impl::answer(const HttpTestServer::Request& request) {
    HttpTestServer::Reply reply = answerCall(request);
    Call call;
    // Read again because answerCall() keeps its own Call to itself.
    readMessageHeader(request.body, call);
    // sizeof counts the closing zero, so this cuts 9 characters: "/service/oScoreService" becomes
    // "oScoreService".
    const QString service = request.path.mid(int(sizeof(kServicePrefix)) - 1);
    OutcomeNamer namer;
    {
        // The namer is copied out and called later without the lock.
        std::lock_guard lock(mutex);
        namer = namers.value(service);
    }
    // A service of plain bodies names its operation in the query ("_m").
    const QByteArray method = call.method.empty() ? request.queryItem(QStringLiteral("_m")).toUtf8()
                                                  : QByteArray::fromStdString(call.method);
    // Gives for example "thrift oScoreService.login declared exception"; a reply of another
    // content type gets the name alone, as it has no Thrift body to read.
    const QByteArray name = "thrift " + service.toUtf8() + '.' + method;
    if (reply.contentType != "application/x-thrift")
        reply.outcome = name;
    else
        reply.outcome = name + ' ' + (namer ? namer(reply.body) : replyOutcome(reply.body));
    return reply;
}

HttpTestServer::Reply ThriftTestServer::Impl::answerCall(const HttpTestServer::Request& request) {
    Call call;
    call.service = request.path.mid(int(sizeof(kServicePrefix)) - 1);
    call.headers = request.headers;
    call.message = request.body;
    readMessageHeader(request.body, call);

    std::shared_ptr<apache::thrift::TProcessor> processor;
    RawHandler handler;
    std::optional<Fault> fault;
    {
        std::lock_guard lock(mutex);
        // The call is recorded before anything can turn it away, so refused methods, dropped
        // connections and unreadable bodies show in calls() too. The index is its place in the
        // record and starts at 0 again after clearRecord().
        call.index = record.size();
        record.append(call);
        auto it = faults.find({call.service, call.method});
        // Looked up and counted down under one lock, so calls arriving together cannot use the
        // same turn twice. With times 2, two calls get the fault and the third a normal answer.
        if (it != faults.end() && it->second.remaining != 0) {
            fault = it->second.fault;
            if (it->second.remaining > 0) --it->second.remaining;
        }
        // These are copies, null or empty for an unknown service; a processor replaced during the
        // call stays alive until it is done.
        processor = processors.value(call.service);
        handler = handlers.value(call.service);
    }

    if (request.method != "POST") return HttpTestServer::Reply::withStatus(405);
    // Unlike the other faults, a cut reply comes after the handler or processor has run: the call
    // takes effect and only its answer is damaged. That is the case where a client cannot know
    // whether its call was carried out.
    if (fault && fault->kind == Fault::Kind::Cut) {
        fault.reset();
        return answerProcessed(request, call, processor, handler).cutHalfway();
    }
    if (fault) {
        switch (fault->kind) {
            case Fault::Kind::Exception:
                return thriftReply(
                    exceptionMessage(call.method, call.seqid, fault->exceptionType, fault->message));
            case Fault::Kind::EmptyResult:
                return thriftReply(emptyResultMessage(call.method, call.seqid));
            case Fault::Kind::HttpStatus:
                return HttpTestServer::Reply::withStatus(fault->httpStatus);
            case Fault::Kind::Drop:
                return HttpTestServer::Reply::dropped();
            case Fault::Kind::Raw:
                return thriftReply(fault->bytes);
            case Fault::Kind::Cut:
                break;
        }
    }
    return answerProcessed(request, call, processor, handler);
}

HttpTestServer::Reply ThriftTestServer::Impl::answerProcessed(
    const HttpTestServer::Request& request, const Call& call,
    const std::shared_ptr<apache::thrift::TProcessor>& processor, const RawHandler& handler) {
    // Lets a processor's handler, which is given no request, reach the headers and cookies through
    // currentRequest().
    const CurrentRequest current(request);
    // The body is not checked here, which lets a service take forms or other bodies that are no
    // Thrift messages.
    if (handler) return thriftReply(handler(request.body, request));
    if (processor) {
        std::string error;
        // An exception that escapes the processor becomes a 500 with its text as the body.
        if (const auto reply = process(*processor, request.body, &error)) return thriftReply(*reply);
        return HttpTestServer::Reply::withStatus(500, QByteArray::fromStdString(error));
    }
    // Nobody is registered for the service. A readable call gets a Thrift exception under its own
    // method and sequence id, which a client can report as such; anything else gets a plain 400.
    if (!call.validMessage) return HttpTestServer::Reply::withStatus(400, "not a thrift message");
    return thriftReply(exceptionMessage(call.method, call.seqid, TApplicationException::UNKNOWN_METHOD,
                                        "unknown service or method"));
}

ThriftTestServer::ThriftTestServer() : _d(std::make_unique<Impl>()) {
    Impl* d = _d.get();
    // The callback belongs to http, which Impl owns, so the plain pointer does not outlast what it
    // points to. Requests other than POST are turned away in answerCall(), after they are
    // recorded.
    _d->http.handlePrefix("*", kServicePrefix,
                          [d](const HttpTestServer::Request& request) { return d->answer(request); });
}

// http is the first member of Impl and so the last destroyed; unless stopped here it could still
// take requests after the mutex and the maps are gone.
ThriftTestServer::~ThriftTestServer() { stop(); }

bool ThriftTestServer::start(quint16 port) { return _d->http.start(port); }

void ThriftTestServer::stop() { _d->http.stop(); }

quint16 ThriftTestServer::port() const { return _d->http.port(); }

QString ThriftTestServer::baseUrl() const { return _d->http.baseUrl(); }

// Null on a thread that is not running a handler or processor. The pointer holds only until that
// handler returns, so copy what is needed later.
const HttpTestServer::Request* ThriftTestServer::currentRequest() { return tCurrentRequest; }

QString ThriftTestServer::serviceUrl(const QString& service) const {
    return baseUrl() + kServicePrefix + service;
}

void ThriftTestServer::setProcessor(const QString& service,
                                    std::shared_ptr<apache::thrift::TProcessor> processor) {
    std::lock_guard lock(_d->mutex);
    _d->processors.insert(service, std::move(processor));
}

QStringList ThriftTestServer::services() const {
    std::lock_guard lock(_d->mutex);
    QStringList out = _d->processors.keys() + _d->handlers.keys();
    // A service may have both a processor and a handler. The sort gives a steady order, which
    // QHash keys do not have.
    out.removeDuplicates();
    out.sort();
    return out;
}

void ThriftTestServer::setRequestLog(const QString& path) {
    _d->http.setRequestLog(path, QStringLiteral("thrift"));
}

void ThriftTestServer::setHandler(const QString& service, RawHandler handler, OutcomeNamer namer) {
    std::lock_guard lock(_d->mutex);
    _d->handlers.insert(service, std::move(handler));
    // Without a namer an earlier one is removed, or it would go on judging the new handler's
    // replies; replyOutcome() then reads them as Thrift.
    if (namer)
        _d->namers.insert(service, std::move(namer));
    else
        _d->namers.remove(service);
}

void ThriftTestServer::setFault(const QString& service, const std::string& method, const Fault& fault,
                                int times) {
    std::lock_guard lock(_d->mutex);
    // Replaces an earlier fault of the same service and method together with its remaining count.
    _d->faults[{service, method}] = {fault, times};
}

void ThriftTestServer::clearFaults() {
    std::lock_guard lock(_d->mutex);
    _d->faults.clear();
}

QList<ThriftTestServer::Call> ThriftTestServer::calls() const {
    std::lock_guard lock(_d->mutex);
    return _d->record;
}

QList<ThriftTestServer::Call> ThriftTestServer::calls(const QString& service,
                                                      const std::string& method) const {
    std::lock_guard lock(_d->mutex);
    QList<Call> matching;
    for (const Call& call : _d->record) {
        // Here an empty method stands for any method, unlike in setFault().
        if (call.service == service && (method.empty() || call.method == method)) matching.append(call);
    }
    return matching;
}

int ThriftTestServer::callCount() const {
    std::lock_guard lock(_d->mutex);
    return _d->record.size();
}

ThriftTestServer::Call ThriftTestServer::lastCall() const {
    std::lock_guard lock(_d->mutex);
    // With nothing recorded the caller gets a default Call, so check callCount() where the
    // difference matters.
    return _d->record.isEmpty() ? Call{} : _d->record.last();
}

void ThriftTestServer::clearRecord() {
    std::lock_guard lock(_d->mutex);
    _d->record.clear();
    // The HTTP server keeps a record of its own; both are emptied so that they start again
    // together.
    _d->http.clearRecord();
}

HttpTestServer& ThriftTestServer::http() { return _d->http; }

bool ThriftTestServer::readMessageHeader(const QByteArray& message, Call& call) {
    try {
        // OBSERVE reads the message's bytes in place without copying or writing them, which is why
        // the const_cast does no harm; the message must outlive the buffer.
        auto buffer = std::make_shared<TMemoryBuffer>(
            reinterpret_cast<uint8_t*>(const_cast<char*>(message.constData())),
            static_cast<uint32_t>(message.size()), TMemoryBuffer::OBSERVE);
        // A name can be no longer than the message: a body that is no Thrift message (a form) must not
        // make the reader reserve gigabytes for the "name" its first bytes would announce.
        TBinaryProtocol protocol(buffer, static_cast<int32_t>(message.size()), 0, false, true);
        TMessageType type;
        // Returns how many bytes the header took; what follows is the argument structure, or the
        // result structure in a reply. For a versioned call of "login" that is 4 bytes of version
        // and type, 4 of length, 5 of name and 4 of sequence id, so the arguments start at byte
        // 17.
        const uint32_t headerSize = protocol.readMessageBegin(call.method, type, call.seqid);
        call.messageType = type;
        call.arguments = message.mid(headerSize);
        call.validMessage = true;
    } catch (const std::exception&) {
        // Thrift reports a short or malformed header by throwing. Callers go by the result, as an
        // unreadable body is an ordinary case here.
        call.validMessage = false;
    }
    return call.validMessage;
}

QByteArray ThriftTestServer::exceptionMessage(const std::string& method, std::int32_t seqid, int type,
                                              const std::string& text) {
    auto buffer = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol protocol(buffer);
    TApplicationException exception(static_cast<TApplicationException::TApplicationExceptionType>(type),
                                    text);
    // The method and sequence id are the caller's, so the client can match this to its call. The
    // exception's structure has to stand between the begin and the end of the message.
    protocol.writeMessageBegin(method, apache::thrift::protocol::T_EXCEPTION, seqid);
    exception.write(&protocol);
    protocol.writeMessageEnd();
    return bufferBytes(*buffer);
}

std::optional<QByteArray> ThriftTestServer::process(apache::thrift::TProcessor& processor,
                                                    const QByteArray& message, std::string* error) {
    try {
        // An empty message gets an empty buffer: the buffer's copy hands an empty source to memcpy.
        auto input = message.isEmpty()
                         ? std::make_shared<TMemoryBuffer>()
                         : std::make_shared<TMemoryBuffer>(
                               reinterpret_cast<uint8_t*>(const_cast<char*>(message.constData())),
                               static_cast<uint32_t>(message.size()), TMemoryBuffer::COPY);
        auto output = std::make_shared<TMemoryBuffer>();
        auto inProtocol = std::make_shared<TBinaryProtocol>(input);
        auto outProtocol = std::make_shared<TBinaryProtocol>(output);
        // The returned bool is not used: what counts is what was written. A generated processor
        // answers an unknown method with an exception message in the output, and a oneway call
        // leaves the output empty, which gives an empty reply and no error.
        processor.process(inProtocol, outProtocol, nullptr);
        return bufferBytes(*output);
    } catch (const std::exception& e) {
        // The caller may pass no error string; the empty result alone tells of the failure.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Writes a reply whose result structure is a lone stop byte. For a void method that is an ordinary
// success; a generated client expecting a value finds neither it nor an exception and reports a
// missing result.
QByteArray ThriftTestServer::emptyResultMessage(const std::string& method, std::int32_t seqid) {
    auto buffer = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol protocol(buffer);
    protocol.writeMessageBegin(method, apache::thrift::protocol::T_REPLY, seqid);
    protocol.writeStructBegin("result");
    protocol.writeFieldStop();
    protocol.writeStructEnd();
    protocol.writeMessageEnd();
    return bufferBytes(*buffer);
}

}  // namespace peers
