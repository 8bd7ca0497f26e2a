/*
 * Sorts the outcome of an HTTP request or a Thrift hub result into one failure value, and turns
 * that value into text. Both converters test from the most specific evidence to the least, and an
 * empty return value means success.
 */
#include "services/ServiceFailure.h"

#include "services/GXHTTPRequest.h"
#include "services/ServiceObject.h"

ServiceFailure ServiceFailure::fromRequest(const GXHTTPRequest& request) {
    const GXHTTPError& error = request.error();
    switch (error.kind) {
        case GXHTTPError::Kind::None:
            break;
        case GXHTTPError::Kind::HTTPStatus:
            return {Layer::HTTPStatus, error.httpStatus, error.message};
        case GXHTTPError::Kind::Connection:
        case GXHTTPError::Kind::TimedOut:
        case GXHTTPError::Kind::Cancelled:
        case GXHTTPError::Kind::File:
        case GXHTTPError::Kind::TooLarge:
            return network(error.message);
    }
    // Reached only when the request recorded no error, so the status decides: 204 passes, 304
    // becomes an HTTPStatus failure with code 304, and 0 counts as success.
    const int status = request.responseStatusCode();
    if (status != 0 && (status < 200 || status > 299)) {
        return {Layer::HTTPStatus, status, QStringLiteral("HTTP status %1").arg(status)};
    }
    return {};
}

ServiceFailure ServiceFailure::fromServiceObject(const ServiceObject* object) {
    if (!object) return reply(QStringLiteral("no result"));
    if (object->succeeded()) return {};
    const auto& error = object->error();
    // Rejected without an error object: the result's state is the only clue left, so it becomes
    // the code.
    if (!error) return {Layer::Thrift, object->state(), QString()};
    switch (error->origin()) {
        case ServiceError::Origin::Platform:
            return {Layer::Thrift, error->code(), error->message()};
        case ServiceError::Origin::Transport:
            return network(error->message());
        case ServiceError::Origin::Protocol:
            return reply(error->message());
        // An unclassified error, the default origin, is reported as Thrift too, keeping its code
        // and message.
        case ServiceError::Origin::Other:
            break;
    }
    return {Layer::Thrift, error->code(), error->message()};
}

QString ServiceFailure::layerName(Layer layer) {
    switch (layer) {
        case Layer::None:
            return QStringLiteral("none");
        case Layer::Network:
            return QStringLiteral("network");
        case Layer::HTTPStatus:
            return QStringLiteral("http");
        case Layer::Envelope:
            return QStringLiteral("envelope");
        case Layer::Session:
            return QStringLiteral("session");
        case Layer::Reply:
            return QStringLiteral("reply");
        case Layer::Thrift:
            return QStringLiteral("thrift");
    }
    return QString();
}

QString ServiceFailure::description() const {
    QString text = layerName(_layer);
    // Zero means no code and is left out: Thrift with 2003 and "x" gives "thrift 2003: x".
    if (_code != 0) text += QLatin1Char(' ') + QString::number(_code);
    if (!_message.isEmpty()) text += QStringLiteral(": ") + _message;
    return text;
}
