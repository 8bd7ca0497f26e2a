#pragma once

#include "HttpTestServer.h"

namespace peers {

// The HTTP/1.1 text the test server reads and writes: request heads, chunked bodies, cookie,
// query, form and multipart decoding, and reply serialisation.
class HttpWire final {
public:
    enum class BodyState { NeedMore, Complete, Invalid };

    // Parses "METHOD target HTTP/1.1" and the header lines (without the blank line).
    static bool parseHead(const QByteArray& head, HttpTestServer::Request& request);
    // Takes a complete body from buffer (removing it), by Content-Length or chunked framing.
    static BodyState takeBody(QByteArray& buffer, const HttpTestServer::Request& request, QByteArray& body);
    // Fills path, query items, cookies, form fields and parts from target, headers and body.
    static void decode(HttpTestServer::Request& request);

    static FieldList parseUrlEncoded(const QByteArray& text);
    static HeaderList parseCookies(const QList<QByteArray>& cookieHeaders);
    static QList<HttpTestServer::Part> parseMultipart(const QByteArray& body, const QByteArray& boundary);
    // The parameter of a header value ("multipart/form-data; boundary=x" -> "x"), unquoted.
    static QByteArray headerParameter(const QByteArray& value, const QByteArray& name);

    static QByteArray serialize(const HttpTestServer::Reply& reply, bool keepAlive, bool headOnly);
    static QByteArray reasonPhrase(int status);
};

}  // namespace peers
