#include "services/JsonVariantReader.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Deeper documents go to QJsonDocument, whose own limit then decides.
constexpr int kMaxDepth = 256;

// The first byte from p on (before end) that ends the plain run of a string: a quote, a backslash
// or a control character; end when there is none. high is set when a byte of 0x80 or above comes
// before it (the run then needs its UTF-8 checked). Sixteen bytes a step where the machine can.
const char* plainRunEnd(const char* p, const char* end, bool& high) {
#ifdef __SSE2__
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes);
        const __m128i stop = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)), control);
        const unsigned stops = unsigned(_mm_movemask_epi8(stop));
        const unsigned highs = unsigned(_mm_movemask_epi8(bytes));
        if (stops != 0) {
            const int at = __builtin_ctz(stops);
            if ((highs & ((1u << at) - 1)) != 0) high = true;
            return p + at;
        }
        if (highs != 0) high = true;
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 0x20) return p;
        if (c >= 0x80) high = true;
    }
    return end;
}

class Reader {
public:
    explicit Reader(QByteArrayView body) : _p(body.data()), _end(body.data() + body.size()) {}

    std::optional<QVariantMap> document() {
        skipSpace();
        if (!consume('{')) return std::nullopt;
        QVariant object;
        if (!readObject(object)) return std::nullopt;
        skipSpace();
        if (_p != _end) return std::nullopt;
        return object.toMap();
    }

private:
    void skipSpace() {
        while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
    }
    bool consume(char c) {
        if (_p < _end && *_p == c) {
            ++_p;
            return true;
        }
        return false;
    }

    // After "{".
    bool readObject(QVariant& out) {
        if (++_depth > kMaxDepth) return false;
        std::map<QString, QVariant> members;
        int slot = 0;
        skipSpace();
        if (!consume('}')) {
            for (;;) {
                skipSpace();
                if (!consume('"')) return false;
                QString key;
                if (!readKey(key, slot++)) return false;
                skipSpace();
                if (!consume(':')) return false;
                skipSpace();
                if (_p >= _end) return false;
                // Members mostly come in key order: try the end first. A repeated key keeps its
                // last value, as QJsonObject does.
                auto at = members.end();
                if (members.empty() || std::prev(at)->first < key) {
                    at = members.emplace_hint(at, std::move(key), QVariant());
                } else {
                    at = members.insert_or_assign(std::move(key), QVariant()).first;
                }
                if (!readValue(at->second)) return false;
                skipSpace();
                if (consume(',')) continue;
                if (consume('}')) break;
                return false;
            }
        }
        --_depth;
        out = QVariant(QVariantMap(std::move(members)));
        return true;
    }

    // After "[".
    bool readArray(QVariant& out) {
        if (++_depth > kMaxDepth) return false;
        QVariantList items;
        skipSpace();
        if (!consume(']')) {
            for (;;) {
                items.emplace_back();
                if (!readValue(items.back())) return false;
                skipSpace();
                if (consume(',')) continue;
                if (consume(']')) break;
                return false;
            }
        }
        --_depth;
        out = QVariant(std::move(items));
        return true;
    }

    bool readValue(QVariant& out) {
        skipSpace();
        if (_p >= _end) return false;
        switch (*_p) {
            case '{':
                ++_p;
                return readObject(out);
            case '[':
                ++_p;
                return readArray(out);
            case '"': {
                ++_p;
                QString text;
                if (!readString(text)) return false;
                out = QVariant(std::move(text));
                return true;
            }
            case 't':
                return literal("true", QVariant(true), out);
            case 'f':
                return literal("false", QVariant(false), out);
            case 'n':
                return literal("null", QVariant::fromValue(nullptr), out);
            default:
                return readNumber(out);
        }
    }

    bool literal(const char* word, QVariant value, QVariant& out) {
        const size_t length = std::strlen(word);
        if (size_t(_end - _p) < length || std::memcmp(_p, word, length) != 0) return false;
        _p += length;
        out = std::move(value);
        return true;
    }

    // The strict grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool readNumber(QVariant& out) {
        const char* start = _p;
        bool negative = consume('-');
        if (_p >= _end || *_p < '0' || *_p > '9') return false;
        const char* digits = _p;
        if (*_p == '0') {
            ++_p;
            if (_p < _end && *_p >= '0' && *_p <= '9') return false;
        } else {
            while (_p < _end && *_p >= '0' && *_p <= '9') ++_p;
        }
        const char* integerEnd = _p;
        bool whole = true;
        if (_p < _end && *_p == '.') {
            whole = false;
            ++_p;
            if (_p >= _end || *_p < '0' || *_p > '9') return false;
            while (_p < _end && *_p >= '0' && *_p <= '9') ++_p;
        }
        if (_p < _end && (*_p == 'e' || *_p == 'E')) {
            whole = false;
            ++_p;
            if (_p < _end && (*_p == '+' || *_p == '-')) ++_p;
            if (_p >= _end || *_p < '0' || *_p > '9') return false;
            while (_p < _end && *_p >= '0' && *_p <= '9') ++_p;
        }
        if (whole) {
            // Up to 18 digits always fit; longer ones are left to the document reader.
            if (integerEnd - digits > 18) return false;
            qint64 value = 0;
            for (const char* d = digits; d < integerEnd; ++d) value = value * 10 + (*d - '0');
            out = QVariant(qlonglong(negative ? -value : value));
            return true;
        }
        bool ok = false;
        const double value = QByteArrayView(start, _p - start).toDouble(&ok);
        if (!ok || !std::isfinite(value)) return false;
        // A whole number is kept as an integer, as QJsonValue keeps it.
        if (value == std::trunc(value)) {
            if (std::fabs(value) >= 4611686018427387904.0) return false;  // 2^62: left to the document reader
            out = QVariant(qlonglong(value));
            return true;
        }
        out = QVariant(value);
        return true;
    }

    // After the opening quote; the text up to the closing one. Bytes outside strings are ASCII in
    // strict JSON, so checking the UTF-8 of every string that has other bytes checks the body.
    bool readString(QString& out) {
        const char* start = _p;
        bool high = false;
        _p = plainRunEnd(_p, _end, high);
        if (_p >= _end) return false;
        if (*_p == '"') {
            const QByteArrayView text(start, _p - start);
            if (high && !text.isValidUtf8()) return false;
            out = high ? QString::fromUtf8(text) : QString::fromLatin1(text);
            ++_p;
            return true;
        }
        if (*_p == '\\') return readEscapedString(start, out);
        return false;  // a raw control character
    }

    bool readEscapedString(const char* start, QString& out) {
        // Room for the text so far and as much again (an escape makes the text shorter); not the rest
        // of the body, which for a reply full of escaped strings would be a large block a string.
        QByteArray plain;
        plain.reserve(std::min<qsizetype>(_end - start, 2 * (_p - start) + 64));
        plain.append(start, _p - start);
        bool high = false;
        while (_p < _end) {
            const unsigned char c = static_cast<unsigned char>(*_p);
            if (c == '"') {
                // The string as written in the body: its UTF-8 is checked, escapes and all.
                if (high && !QByteArrayView(start, _p - start).isValidUtf8()) return false;
                ++_p;
                out = QString::fromUtf8(plain);
                return true;
            }
            if (c < 0x20) return false;
            if (c != '\\') {
                if (c >= 0x80) high = true;
                plain.append(char(c));
                ++_p;
                continue;
            }
            if (++_p >= _end) return false;
            switch (*_p++) {
                case '"':
                    plain.append('"');
                    break;
                case '\\':
                    plain.append('\\');
                    break;
                case '/':
                    plain.append('/');
                    break;
                case 'b':
                    plain.append('\b');
                    break;
                case 'f':
                    plain.append('\f');
                    break;
                case 'n':
                    plain.append('\n');
                    break;
                case 'r':
                    plain.append('\r');
                    break;
                case 't':
                    plain.append('\t');
                    break;
                case 'u': {
                    if (_end - _p < 4) return false;
                    char32_t unit = 0;
                    for (int i = 0; i < 4; ++i) {
                        const char h = *_p++;
                        unit <<= 4;
                        if (h >= '0' && h <= '9')
                            unit |= char32_t(h - '0');
                        else if (h >= 'a' && h <= 'f')
                            unit |= char32_t(h - 'a' + 10);
                        else if (h >= 'A' && h <= 'F')
                            unit |= char32_t(h - 'A' + 10);
                        else
                            return false;
                    }
                    // Surrogates (pairs or lone ones) and NUL are left to the document reader.
                    if (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF)) return false;
                    if (unit < 0x80) {
                        plain.append(char(unit));
                    } else if (unit < 0x800) {
                        plain.append(char(0xC0 | (unit >> 6)));
                        plain.append(char(0x80 | (unit & 0x3F)));
                    } else {
                        plain.append(char(0xE0 | (unit >> 12)));
                        plain.append(char(0x80 | ((unit >> 6) & 0x3F)));
                        plain.append(char(0x80 | (unit & 0x3F)));
                    }
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }

    // Keys repeat from item to item, mostly in the same order: the key met last at the same depth
    // and position is tried first, then every distinct key met so far; each is made once and shared.
    bool readKey(QString& out, int slot) {
        const char* start = _p;
        bool high = false;
        while (_p < _end && *_p != '"' && *_p != '\\' && static_cast<unsigned char>(*_p) >= 0x20) {
            if (static_cast<unsigned char>(*_p) >= 0x80) high = true;
            ++_p;
        }
        if (_p >= _end) return false;
        if (*_p != '"') {
            _p = start;
            return readString(out);
        }
        const QByteArrayView raw(start, _p - start);
        ++_p;
        Guess* guess = nullptr;
        if (_depth < kGuessDepth && slot < kGuessSlots) {
            guess = &_guesses[_depth][slot];
            if (guess->set && guess->raw.size() == raw.size() &&
                (raw.isEmpty() || std::memcmp(guess->raw.data(), raw.data(), size_t(raw.size())) == 0)) {
                out = guess->key;
                return true;
            }
        }
        // A key is checked the first time it is met; a later one matches its bytes exactly.
        auto it = _keys.constFind(raw);
        if (it == _keys.constEnd()) {
            if (high && !raw.isValidUtf8()) return false;
            it = _keys.insert(raw, high ? QString::fromUtf8(raw) : QString::fromLatin1(raw));
        }
        out = *it;
        if (guess) *guess = Guess{raw, *it, true};
        return true;
    }

    struct Guess {
        QByteArrayView raw;
        QString key;
        bool set = false;
    };
    static constexpr int kGuessDepth = 8;
    static constexpr int kGuessSlots = 32;
    Guess _guesses[kGuessDepth][kGuessSlots];

    const char* _p;
    const char* _end;
    int _depth = 0;
    QHash<QByteArrayView, QString> _keys;
};

}  // namespace

std::optional<QVariantMap> JsonVariantReader::readObject(QByteArrayView body) {
    // Invalid UTF-8 gives nullopt too: outside strings any byte past ASCII breaks the grammar, and
    // each string is checked as it is read.
    return Reader(body).document();
}
