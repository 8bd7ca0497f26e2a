/*
 * Turns raw HTTP/1.x bytes into request fields and replies back into bytes, keeping no state
 * between calls. A request goes through parseHead, then takeBody, which needs the parsed headers
 * to choose the framing, then decode, which reads the target, headers and request.body filled
 * before it. takeBody leaves the caller's buffer untouched until a whole body is there, so it can
 * be called again when more bytes have arrived. Repeated names stay separate entries, in the order
 * they came.
 */
#include "HttpWire.h"

#include <QUrl>

namespace peers {

namespace {

// Plus signs become spaces before the percent decoding, so an encoded plus survives: "a+b%2Bc"
// gives "a b+c". The other order would turn both into spaces.
QByteArray percentDecodeForm(QByteArray text) {
    text.replace('+', ' ');
    return QByteArray::fromPercentEncoding(text);
}

}  // namespace

// Splits at "\n" and trims, which also drops the "\r" of each line end. request is filled while
// the lines are read, so after a false it may hold part of the head.
bool HttpWire::parseHead(const QByteArray& head, HttpTestServer::Request& request) {
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty()) return false;
    // Exactly three pieces are wanted: a doubled space yields an empty fourth one, and the head is
    // refused.
    const QList<QByteArray> first = lines.first().trimmed().split(' ');
    if (first.size() != 3 || !first[2].startsWith("HTTP/1.")) return false;
    request.method = first[0];
    request.target = first[1];
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty()) continue;
        const int colon = line.indexOf(':');
        if (colon <= 0) return false;
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return true;
}

// Chunked framing is looked at first, so a Content-Length beside it is ignored. Bytes after the
// body stay in buffer, and body is written only with Complete.
HttpWire::BodyState HttpWire::takeBody(QByteArray& buffer, const HttpTestServer::Request& request,
                                       QByteArray& body) {
    if (request.header("Transfer-Encoding").toLower().contains("chunked")) {
        // Each call decodes again from the start of the buffer. For "4\r\nWiki\r\n0\r\n\r\n" the
        // first chunk needs 3 + 4 + 2 = 9 bytes, so pos becomes 9; the zero chunk's dataStart is
        // 12, the empty line is found there, and 14 bytes are removed.
        QByteArray out;
        int pos = 0;
        for (;;) {
            const int lineEnd = buffer.indexOf("\r\n", pos);
            if (lineEnd < 0) return BodyState::NeedMore;
            bool ok = false;
            // The size is hexadecimal, and what follows a ";" is a chunk extension, dropped here:
            // "1A;x=y" reads as 26.
            const qsizetype size =
                buffer.mid(pos, lineEnd - pos).split(';').first().trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0) return BodyState::Invalid;
            const int dataStart = lineEnd + 2;
            if (size == 0) {
                // Trailers end with an empty line.
                const int end = buffer.indexOf("\r\n\r\n", lineEnd);
                // Without trailers the empty line follows the zero chunk directly. Otherwise the
                // first "\r\n\r\n" ends the trailer lines, which are removed unread.
                if (buffer.mid(dataStart, 2) == "\r\n") {
                    buffer.remove(0, dataStart + 2);
                } else if (end >= 0) {
                    buffer.remove(0, end + 4);
                } else {
                    return BodyState::NeedMore;
                }
                body = out;
                return BodyState::Complete;
            }
            if (buffer.size() < dataStart + size + 2) return BodyState::NeedMore;
            out.append(buffer.constData() + dataStart, size);
            pos = dataStart + size + 2;
        }
    }
    bool ok = true;
    // A missing length means no body, so Complete comes at once with an empty one; "abc" and "-1"
    // are Invalid.
    const QByteArray lengthText = request.header("Content-Length");
    const qsizetype length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&ok);
    if (!ok || length < 0) return BodyState::Invalid;
    if (buffer.size() < length) return BodyState::NeedMore;
    body = buffer.left(length);
    buffer.remove(0, length);
    return BodyState::Complete;
}

void HttpWire::decode(HttpTestServer::Request& request) {
    // The target is cut at the first "?" before any decoding, so an encoded "%3F" stays part of
    // the path. A plus stays a plus in the path, unlike in the query.
    const int question = request.target.indexOf('?');
    const QByteArray rawPath = question < 0 ? request.target : request.target.left(question);
    request.query = question < 0 ? QByteArray() : request.target.mid(question + 1);
    request.path = QUrl::fromPercentEncoding(rawPath);
    request.queryItems = parseUrlEncoded(request.query);
    request.cookies = parseCookies(request.headerValues("Cookie"));
    const QByteArray contentType = request.header("Content-Type");
    // Lower case serves the comparison only: the boundary is read from the unchanged contentType,
    // because boundaries are case-sensitive.
    const QByteArray mime = contentType.split(';').first().trimmed().toLower();
    if (mime == "application/x-www-form-urlencoded") {
        request.formFields = parseUrlEncoded(request.body);
    } else if (mime == "multipart/form-data") {
        request.parts = parseMultipart(request.body, headerParameter(contentType, "boundary"));
    }
}

// Cuts at "&" and at the first "=" before decoding, so encoded separators stay inside values.
// "a=1&b&&c=x=y" gives a with "1", b with an empty value and c with "x=y".
FieldList HttpWire::parseUrlEncoded(const QByteArray& text) {
    FieldList fields;
    if (text.isEmpty()) return fields;
    for (const QByteArray& pair : text.split('&')) {
        if (pair.isEmpty()) continue;
        const int eq = pair.indexOf('=');
        const QByteArray name = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        fields.append(
            {QString::fromUtf8(percentDecodeForm(name)), QString::fromUtf8(percentDecodeForm(value))});
    }
    return fields;
}

HeaderList HttpWire::parseCookies(const QList<QByteArray>& cookieHeaders) {
    HeaderList cookies;
    for (const QByteArray& header : cookieHeaders) {
        for (const QByteArray& item : header.split(';')) {
            const QByteArray trimmed = item.trimmed();
            if (trimmed.isEmpty()) continue;
            const int eq = trimmed.indexOf('=');
            if (eq < 0) {
                cookies.append({trimmed, QByteArray()});
            } else {
                cookies.append({trimmed.left(eq).trimmed(), trimmed.mid(eq + 1).trimmed()});
            }
        }
    }
    return cookies;
}

// Item 0 is the header's own value, so the search starts at 1. An empty result can mean an absent
// parameter or an empty one.
QByteArray HttpWire::headerParameter(const QByteArray& value, const QByteArray& name) {
    const QList<QByteArray> items = value.split(';');
    for (int i = 1; i < items.size(); ++i) {
        const QByteArray item = items[i].trimmed();
        const int eq = item.indexOf('=');
        if (eq < 0 || item.left(eq).trimmed().toLower() != name.toLower()) continue;
        QByteArray result = item.mid(eq + 1).trimmed();
        if (result.size() >= 2 && result.startsWith('"') && result.endsWith('"')) {
            result = result.mid(1, result.size() - 2);
        }
        return result;
    }
    return {};
}

QList<HttpTestServer::Part> HttpWire::parseMultipart(const QByteArray& body, const QByteArray& boundary) {
    QList<HttpTestServer::Part> parts;
    if (boundary.isEmpty()) return parts;
    const QByteArray delimiter = "--" + boundary;
    int pos = body.indexOf(delimiter);
    while (pos >= 0) {
        int start = pos + delimiter.size();
        if (body.mid(start, 2) == "--") break;  // closing delimiter
        if (body.mid(start, 2) == "\r\n") start += 2;
        // The line break before a delimiter belongs to the delimiter, so it is searched for with
        // it and kept out of the part's data. A last part with no delimiter after it is dropped.
        const int next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0) break;
        const QByteArray chunk = body.mid(start, next - start);
        const int headEnd = chunk.indexOf("\r\n\r\n");
        HttpTestServer::Part part;
        const QByteArray head = headEnd < 0 ? chunk : chunk.left(headEnd);
        part.data = headEnd < 0 ? QByteArray() : chunk.mid(headEnd + 4);
        for (const QByteArray& line : head.split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const int colon = trimmed.indexOf(':');
            if (colon <= 0) continue;
            const QByteArray name = trimmed.left(colon).trimmed();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            part.headers.append({name, value});
            if (name.toLower() == "content-disposition") {
                part.name = headerParameter(value, "name");
                part.fileName = headerParameter(value, "filename");
            } else if (name.toLower() == "content-type") {
                part.contentType = value;
            }
        }
        parts.append(part);
        // Steps over that line break, so pos is again at the "--" of the delimiter just found.
        pos = next + 2;
    }
    return parts;
}

QByteArray HttpWire::reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

QByteArray HttpWire::serialize(const HttpTestServer::Reply& reply, bool keepAlive, bool headOnly) {
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty()) out += "Content-Type: " + reply.contentType + "\r\n";
    // The length is that of the full body even when headOnly leaves the body out, as a reply to
    // HEAD tells it.
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    if (!headOnly) out += reply.body;
    return out;
}

}  // namespace peers
