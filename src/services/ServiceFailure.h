#pragma once

#include <QString>

class GXHTTPRequest;
class ServiceObject;
class WQJSON;

// Why a service call failed, by the layer that said no. A default-constructed failure means
// success: `if (failure)` reads "if the call failed".
//
//   Network    no reply: refused, cut, timed out, cancelled, over the size cap, a Thrift transport
//              failure (message: what happened)
//   HTTPStatus a reply with a status other than 2xx (code: the status)
//   Envelope   a community reply with no envelope (no message), or one whose "state" is false
//              (message: "msg")
//   Session    an envelope whose "status" is false after the re-login (message: "msg")
//   Reply      a reply that arrived whole but does not read as the expected result (a malformed
//              Thrift reply, a payload the model cannot be made from)
//   Thrift     the platform refused the call: its declared exception (code and message), or a
//              result the call's success rule rejects (code: the result's state)
class ServiceFailure final {
public:
    enum class Layer { None, Network, HTTPStatus, Envelope, Session, Reply, Thrift };

    ServiceFailure() = default;
    ServiceFailure(Layer layer, int code, QString message)
        : _layer(layer), _code(code), _message(std::move(message)) {}

    static ServiceFailure network(QString message) { return {Layer::Network, 0, std::move(message)}; }
    static ServiceFailure reply(QString message) { return {Layer::Reply, 0, std::move(message)}; }
    // A community reply without an envelope: the peer said nothing, so there is no message and a
    // screen shows its own text.
    static ServiceFailure noEnvelope() { return {Layer::Envelope, 0, QString()}; }
    // A refusal in the envelope, with the peer's "msg".
    static ServiceFailure refused(QString message) { return {Layer::Envelope, 0, std::move(message)}; }
    // The transport's outcome of a finished or failed request: None for a 2xx reply.
    static ServiceFailure fromRequest(const GXHTTPRequest& request);
    // The outcome of a hub result: None when the call's success rule accepted it.
    static ServiceFailure fromServiceObject(const ServiceObject* object);

    Layer layer() const { return _layer; }
    int code() const { return _code; }
    // The peer's message (an envelope's "msg", an exception's message) or what went wrong; may be
    // empty. Never holds a payload, cookie or token: safe to log and to show.
    const QString& message() const { return _message; }
    explicit operator bool() const { return _layer != Layer::None; }
    // The request never got an answer the service could read (Network) or the peer answered with
    // an HTTP status other than 2xx: screens show the network toast, not a refusal.
    bool isTransport() const { return _layer == Layer::Network || _layer == Layer::HTTPStatus; }

    // "network: connection refused", "envelope: 昵称已存在", "thrift 2003: …", for logs and tests.
    QString description() const;
    static QString layerName(Layer layer);

private:
    Layer _layer = Layer::None;
    int _code = 0;
    QString _message;
};
