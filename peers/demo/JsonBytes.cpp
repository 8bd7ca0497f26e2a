/*
 * Writes JSON straight into one byte buffer, a piece per call, with no document tree in between.
 * The calls share the flag _more, which tells whether the next value needs a comma before it:
 * opening an object or array clears it, and closing one or writing a field leaves it set. The
 * caller keeps the structure right, closing what it opened in reverse order and writing fields
 * only inside an object.
 */
#include "demo/JsonBytes.h"

#include <charconv>

namespace peers::demo {

void JsonBytes::separate() {
    if (_more) _out += ',';
    _more = true;
}

JsonBytes& JsonBytes::beginObject() {
    separate();
    _out += '{';
    // The first member after the brace must have no comma.
    _more = false;
    return *this;
}

JsonBytes& JsonBytes::endObject() {
    _out += '}';
    // Set even after an empty object: what was just closed is itself a value of the level around
    // it. That is why one flag is enough and no stack of levels is kept.
    _more = true;
    return *this;
}

JsonBytes& JsonBytes::beginArray() {
    separate();
    _out += '[';
    _more = false;
    return *this;
}

JsonBytes& JsonBytes::endArray() {
    _out += ']';
    _more = true;
    return *this;
}

// The key is written as it is, without escaping, so it must hold no quote, backslash or control
// character.
JsonBytes& JsonBytes::field(const char* key, QStringView text) {
    separate();
    _out += '"';
    _out += key;
    _out += "\":";
    appendString(_out, text);
    return *this;
}

// The number goes out as a quoted text: 42 becomes "42". The longest qint64 takes 20 characters
// with its sign, so 24 are enough. to_chars writes no closing zero, hence the explicit length.
JsonBytes& JsonBytes::field(const char* key, qint64 number) {
    separate();
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    _out += '"';
    _out += key;
    _out += "\":\"";
    _out.append(digits, written.ptr - digits);
    _out += '"';
    return *this;
}

// Commas inside the list go by index and leave _more to the object around it. An empty list gives
// [].
JsonBytes& JsonBytes::field(const char* key, const QStringList& texts) {
    separate();
    _out += '"';
    _out += key;
    _out += "\":[";
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0) _out += ',';
        appendString(_out, texts[i]);
    }
    _out += ']';
    return *this;
}

void JsonBytes::appendString(QByteArray& out, QStringView text) {
    static constexpr char kHex[] = "0123456789abcdef";
    // UTF-8 written here, a byte at a time into room made once: no text is converted on its own.
    const qsizetype at = out.size();
    out.resize(at + 2 + text.size() * 6);
    // Taken only after the resize, which may move the buffer.
    char* const begin = out.data();
    char* p = begin + at;
    *p++ = '"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = text[i].unicode();
        if (c < 0x80) {
            if (c >= 0x20 && c != u'"' && c != u'\\') {
                *p++ = char(c);
                continue;
            }
            *p++ = '\\';
            switch (c) {
                case u'"':
                    *p++ = '"';
                    break;
                case u'\\':
                    *p++ = '\\';
                    break;
                case u'\n':
                    *p++ = 'n';
                    break;
                case u'\r':
                    *p++ = 'r';
                    break;
                case u'\t':
                    *p++ = 't';
                    break;
                case u'\b':
                    *p++ = 'b';
                    break;
                case u'\f':
                    *p++ = 'f';
                    break;
                default:
                    *p++ = 'u';
                    *p++ = '0';
                    *p++ = '0';
                    *p++ = kHex[(c >> 4) & 0xf];
                    *p++ = kHex[c & 0xf];
            }
        } else if (c < 0x800) {
            *p++ = char(0xc0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3f));
        } else {
            char32_t point = c;
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                // ++i takes the second half as well, so it is not met again as a lone one. D83D
                // DE00 becomes U+1F600, four bytes in UTF-8.
                point = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
            } else if (QChar::isSurrogate(c)) {
                point = 0xfffd;  // half of a pair, which UTF-8 cannot hold
            }
            if (point < 0x10000) {
                *p++ = char(0xe0 | (point >> 12));
                *p++ = char(0x80 | ((point >> 6) & 0x3f));
                *p++ = char(0x80 | (point & 0x3f));
            } else {
                *p++ = char(0xf0 | (point >> 18));
                *p++ = char(0x80 | ((point >> 12) & 0x3f));
                *p++ = char(0x80 | ((point >> 6) & 0x3f));
                *p++ = char(0x80 | (point & 0x3f));
            }
        }
    }
    *p++ = '"';
    // Gives back the unused room; what stood in out before this text is kept.
    out.truncate(p - begin);
}

}  // namespace peers::demo
