#pragma once

#include "HttpTestServer.h"

#include <QHash>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace apache::thrift {
class TProcessor;
}

namespace peers {

// Thrift services over HTTP POST on a loopback port: POST "/service/<name>" with the binary
// protocol, as the campus platform serves them.
//
// A service answers through a processor (a `thrift --gen cpp` processor, run over memory buffers
// and the binary protocol) or a raw handler. Faults can be forced per service and method. Every
// call is recorded with its headers and the message read from its header. Processors and handlers
// run on the server's thread.
class ThriftTestServer final {
public:
    struct Call {
        int index = 0;
        QString service;     // "oIdentityService"
        std::string method;  // from the message header
        std::int32_t seqid = 0;
        int messageType = 0;  // apache::thrift::protocol::TMessageType
        bool validMessage = false;
        HeaderList headers;
        QByteArray message;    // the whole request body
        QByteArray arguments;  // the bytes after the message header

        QByteArray header(const QByteArray& name) const;
        bool hasHeader(const QByteArray& name) const;
    };

    // A forced answer in place of the service's own.
    struct Fault {
        enum class Kind { Exception, EmptyResult, HttpStatus, Drop, Cut, Raw };
        Kind kind = Kind::Exception;
        int exceptionType = 0;  // TApplicationException::TApplicationExceptionType
        std::string message;
        int httpStatus = 500;
        QByteArray bytes;

        static Fault exception(int type, const std::string& message);
        // A reply whose result holder carries no field: the client reports a missing result.
        static Fault emptyResult();
        static Fault status(int httpStatus);
        static Fault dropped();
        // The service's own answer, cut short: its first half, then the connection closes (the
        // call has been carried out).
        static Fault cutHalfway();
        static Fault raw(const QByteArray& bytes);
    };

    // Gets the request body and headers, returns the reply body.
    using RawHandler =
        std::function<QByteArray(const QByteArray& message, const HttpTestServer::Request& request)>;

    ThriftTestServer();
    ~ThriftTestServer();
    ThriftTestServer(const ThriftTestServer&) = delete;
    ThriftTestServer& operator=(const ThriftTestServer&) = delete;

    bool start(quint16 port = 0);
    void stop();
    quint16 port() const;
    // "http://127.0.0.1:<port>": the base that "/service/<name>" follows.
    QString baseUrl() const;
    QString serviceUrl(const QString& service) const;

    void setProcessor(const QString& service, std::shared_ptr<apache::thrift::TProcessor> processor);
    // What a reply body says, for the request log, where the service answers something other than
    // Thrift messages ("accepted", "refused").
    using OutcomeNamer = std::function<QByteArray(const QByteArray& reply)>;
    void setHandler(const QString& service, RawHandler handler, OutcomeNamer namer = {});
    // The services answered by a processor or a handler, sorted.
    QStringList services() const;
    // times < 0: until cleared; otherwise for the next `times` calls of that method.
    void setFault(const QString& service, const std::string& method, const Fault& fault, int times = -1);
    void clearFaults();

    // The request whose call the calling thread answers (its headers name the caller's session),
    // for a processor's handler while it runs; nullptr anywhere else.
    static const HttpTestServer::Request* currentRequest();

    QList<Call> calls() const;
    QList<Call> calls(const QString& service, const std::string& method = {}) const;
    int callCount() const;
    Call lastCall() const;
    void clearRecord();

    HttpTestServer& http();
    // The request log of HttpTestServer::setRequestLog, as server "thrift": each call's outcome is
    // "thrift <service>.<method> reply", "... exception" or "... declared exception".
    void setRequestLog(const QString& path);

    // Reads the message header of a binary-protocol message; false when it is not one.
    static bool readMessageHeader(const QByteArray& message, Call& call);
    // A binary-protocol EXCEPTION message carrying a TApplicationException.
    static QByteArray exceptionMessage(const std::string& method, std::int32_t seqid, int type,
                                       const std::string& text);
    // A REPLY message whose result structure is empty.
    static QByteArray emptyResultMessage(const std::string& method, std::int32_t seqid);
    // Runs a processor over a binary-protocol message in memory and returns its reply; nullopt
    // (with the reason in error) when the processor throws, as on a malformed message.
    static std::optional<QByteArray> process(apache::thrift::TProcessor& processor, const QByteArray& message,
                                             std::string* error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> _d;
};

}  // namespace peers
