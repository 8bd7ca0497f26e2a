#include "services/JsonVariantReader.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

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

// Text of valid UTF-8 (checked before). QString::fromUtf8 keeps a unit of room for every byte, three
// times what Chinese text needs, for the life of the string: text that leaves much of it unused
// moves to a string of its own size (the block it leaves is the one the next string takes).
QString textOfValidUtf8(QByteArrayView raw) {
    QString text = QString::fromUtf8(raw);
    if (text.capacity() - text.size() < 16) return text;
    return QString(text.constData(), text.size());
}

QString textOf(QByteArrayView raw, bool high) {
    return high ? textOfValidUtf8(raw) : QString::fromLatin1(raw);
}

// The keys of the service's replies are a small vocabulary of field names, met in reply after
// reply. The first kKeys distinct keys of up to kKeyLength bytes the process meets are kept for its
// lifetime, and the trees hold them the way they hold string literals: without a reference to
// count up and down in every member made and gone. Keys past those (long ones, or every key after
// the vocabulary is full, as with replies keyed by identifiers) are made per reply.
class KeyVocabulary {
public:
    // The kept key with these bytes, else null (checked: invalid UTF-8, which is not kept, gives
    // null too; high: the key has bytes past ASCII). A key that is not kept yet is kept while there
    // is room.
    QString find(QByteArrayView raw, bool high) {
        if (raw.size() > kKeyLength) return {};
        const QMutexLocker lock(&_mutex);
        auto it = _known.constFind(QByteArray::fromRawData(raw.data(), raw.size()));
        if (it == _known.constEnd()) {
            if (_known.size() >= kKeys || (high && !raw.isValidUtf8())) return {};
            it = _known.insert(raw.toByteArray(), textOf(raw, high));
        }
        // The kept text ends with a NUL, as the text of every string does.
        return QString::fromRawData(it->constData(), it->size());
    }

private:
    static constexpr qsizetype kKeyLength = 48;
    static constexpr qsizetype kKeys = 2048;
    QMutex _mutex;
    QHash<QByteArray, QString> _known;
};

// Kept to the end of the process, past the trees that may still hold its keys.
KeyVocabulary& keyVocabulary() {
    static KeyVocabulary* const vocabulary = new KeyVocabulary;
    return *vocabulary;
}

// Up to eight bytes as a word: from 4 on, the first four and the last four (overlapping); below,
// the first, middle and last byte, which are all of them.
quint64 shortWord(const char* p, qsizetype size) {
    if (size >= 4) {
        quint32 first = 0, last = 0;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + size - 4, 4);
        return quint64(first) | (quint64(last) << 32);
    }
    if (size == 0) return 0;
    const auto byte = [p](qsizetype at) { return quint64(static_cast<unsigned char>(p[at])); };
    return byte(0) | (byte(size / 2) << 8) | (byte(size - 1) << 16);
}

// Whether size bytes at a and b are equal: eight at a time (the last eight overlapping), as the
// keys and short values compared here are shorter than a call to memcmp is worth.
bool sameBytes(const char* a, const char* b, qsizetype size) {
    if (size < 8) return shortWord(a, size) == shortWord(b, size);
    quint64 x = 0, y = 0;
    for (qsizetype at = 0; at < size - 8; at += 8) {
        std::memcpy(&x, a + at, 8);
        std::memcpy(&y, b + at, 8);
        if (x != y) return false;
    }
    std::memcpy(&x, a + size - 8, 8);
    std::memcpy(&y, b + size - 8, 8);
    return x == y;
}

class Reader {
    // The key met last at a depth and position.
    struct Guess {
        QByteArrayView raw;
        QString key;
        bool set = false;
    };
    struct Shared {
        QByteArrayView raw;
        QString text;
    };

public:
    explicit Reader(QByteArrayView body) : _p(body.data()), _end(body.data() + body.size()) {}

    std::optional<QVariantMap> document() {
        skipSpace();
        if (!consume('{')) return std::nullopt;
        QVariantMap object;
        if (!readObject(object)) return std::nullopt;
        skipSpace();
        if (_p != _end) return std::nullopt;
        return object;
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
    bool readObject(QVariantMap& out) {
        if (++_depth > kMaxDepth) return false;
        std::map<QString, QVariant> members;
        int slot = 0;
        skipSpace();
        if (!consume('}')) {
            QString escapedKey;
            for (;;) {
                skipSpace();
                if (!consume('"')) return false;
                const QString* key = readKey(escapedKey, slot++);
                if (!key) return false;
                skipSpace();
                if (!consume(':')) return false;
                // Members mostly come in key order: the end is tried first. A repeated key keeps
                // its last value, as QJsonObject does (the value read replaces the one there).
                const auto at = members.emplace_hint(members.end(), std::piecewise_construct,
                                                     std::forward_as_tuple(*key), std::forward_as_tuple());
                if (!readValue(at->second)) return false;
                skipSpace();
                if (consume(',')) continue;
                if (consume('}')) break;
                return false;
            }
        }
        --_depth;
        // An empty object holds no map data, as an empty QVariantMap made by inserting nothing.
        if (!members.empty()) out = QVariantMap(std::move(members));
        return true;
    }

    // After "[". The elements wait on one stack shared by every array of the reply, so that each
    // list is made once at its final size. The stack stays with the thread from reply to reply:
    // growing it anew for every reply would ask for ever larger blocks in the middle of reading,
    // each of which makes the allocator sort all the small blocks freed before it.
    bool readArray(QVariantList& out) {
        if (++_depth > kMaxDepth) return false;
        std::vector<QVariant>& elements = _stack.elements;
        const size_t base = elements.size();
        skipSpace();
        if (!consume(']')) {
            for (;;) {
                QVariant value;
                if (!readValue(value)) return false;
                elements.push_back(std::move(value));
                skipSpace();
                if (consume(',')) continue;
                if (consume(']')) break;
                return false;
            }
        }
        --_depth;
        const qsizetype count = qsizetype(elements.size() - base);
        if (count > 0) {
            QVariantList items(count);
            QVariant* item = items.data();
            for (qsizetype i = 0; i < count; ++i) item[i].swap(elements[base + size_t(i)]);
            elements.resize(base);
            out = std::move(items);
        }
        return true;
    }

    // Makes out hold value instead of what it held. A variant made from a string, list or map copies
    // it (one more reference to count up and down again): it is made from an empty one of the
    // type, and the value moves in.
    template <typename T>
    static void put(QVariant& out, T&& value) {
        using Type = std::decay_t<T>;
        std::destroy_at(&out);
        if constexpr (!std::is_lvalue_reference_v<T> &&
                      (std::is_same_v<Type, QString> || std::is_same_v<Type, QVariantMap> ||
                       std::is_same_v<Type, QVariantList>)) {
            std::construct_at(&out, Type());
            out.setValue(std::forward<T>(value));
        } else {
            std::construct_at(&out, std::forward<T>(value));
        }
    }

    // Into out, replacing what it held.
    bool readValue(QVariant& out) {
        skipSpace();
        if (_p >= _end) return false;
        switch (*_p) {
            case '{': {
                ++_p;
                QVariantMap object;
                if (!readObject(object)) return false;
                put(out, std::move(object));
                return true;
            }
            case '[': {
                ++_p;
                QVariantList items;
                if (!readArray(items)) return false;
                put(out, std::move(items));
                return true;
            }
            case '"':
                ++_p;
                return readValueString(out);
            case 't':
                return literal("true", true, out);
            case 'f':
                return literal("false", false, out);
            case 'n':
                return literal("null", nullptr, out);
            default:
                return readNumber(out);
        }
    }

    template <typename T>
    bool literal(const char* word, T value, QVariant& out) {
        const size_t length = std::strlen(word);
        if (size_t(_end - _p) < length || std::memcmp(_p, word, length) != 0) return false;
        _p += length;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            put(out, QVariant::fromValue(nullptr));
        } else {
            put(out, value);
        }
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
            put(out, qlonglong(negative ? -value : value));
            return true;
        }
        bool ok = false;
        const double value = QByteArrayView(start, _p - start).toDouble(&ok);
        if (!ok || !std::isfinite(value)) return false;
        // A whole number is kept as an integer, as QJsonValue keeps it.
        if (value == std::trunc(value)) {
            if (std::fabs(value) >= 4611686018427387904.0) return false;  // 2^62: left to the document reader
            put(out, qlonglong(value));
            return true;
        }
        put(out, value);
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
            out = textOf(text, high);
            ++_p;
            return true;
        }
        if (*_p == '\\') return readEscapedString(start, out);
        return false;  // a raw control character
    }

    // A string value, after the opening quote, into out. Short values repeat
    // within a reply (links, states, names): equal ones share one string. A plain value is looked
    // up by its bytes, which decide its text.
    bool readValueString(QVariant& out) {
        const char* start = _p;
        bool high = false;
        _p = plainRunEnd(_p, _end, high);
        if (_p >= _end) return false;
        QString text;
        if (*_p != '"') {
            if (*_p != '\\' || !readEscapedString(start, text)) return false;  // or a raw control character
            put(out, std::move(text));
            return true;
        }
        const QByteArrayView raw(start, _p - start);
        ++_p;
        if (raw.isEmpty() || raw.size() > kSharedLength) {
            if (!makeString(raw, high, text)) return false;
            put(out, std::move(text));
            return true;
        }
        Shared& shared = _shared[bytesHash(raw) & (kSharedSlots - 1)];
        if (shared.raw.size() != raw.size() || !sameBytes(shared.raw.data(), raw.data(), raw.size())) {
            if (!makeString(raw, high, shared.text)) return false;
            shared.raw = raw;
        }
        put(out, shared.text);
        return true;
    }

    static bool makeString(QByteArrayView raw, bool high, QString& out) {
        if (high && !raw.isValidUtf8()) return false;
        out = textOf(raw, high);
        return true;
    }

    // A hash of a short value from three words of it: its first, middle and last eight bytes
    // (overlapping in values up to 16 bytes, which they cover whole); shorter ones are one word.
    static quint64 bytesHash(QByteArrayView raw) {
        constexpr quint64 kMultiplier = 0x9E3779B97F4A7C15ull;
        const char* p = raw.data();
        const qsizetype size = raw.size();
        quint64 first = 0, middle = 0, last = 0;
        if (size >= 8) {
            std::memcpy(&first, p, 8);
            std::memcpy(&middle, p + size / 2 - 4, 8);
            std::memcpy(&last, p + size - 8, 8);
        } else {
            first = shortWord(p, size);
        }
        quint64 hash = (first ^ quint64(size)) * kMultiplier;
        hash = (hash ^ (middle + (last << 1))) * kMultiplier;
        return hash ^ (hash >> 29);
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
                out = textOfValidUtf8(plain);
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
    // and position is tried first, then every distinct key met so far; each is made once and
    // shared. Gives the key (a key with escapes is read into escaped), or null.
    const QString* readKey(QString& escaped, int slot) {
        const char* start = _p;
        bool high = false;
        while (_p < _end && *_p != '"' && *_p != '\\' && static_cast<unsigned char>(*_p) >= 0x20) {
            if (static_cast<unsigned char>(*_p) >= 0x80) high = true;
            ++_p;
        }
        if (_p >= _end) return nullptr;
        if (*_p != '"') {
            _p = start;
            return readString(escaped) ? &escaped : nullptr;
        }
        const QByteArrayView raw(start, _p - start);
        ++_p;
        Guess* guess = nullptr;
        if (_depth < kGuessDepth && slot < kGuessSlots) {
            guess = &_guesses[_depth][slot];
            if (guess->set && guess->raw.size() == raw.size() &&
                sameBytes(guess->raw.data(), raw.data(), raw.size())) {
                return &guess->key;
            }
        }
        // Keys are kept for the process while there is room; others are made once per reply. A key
        // is checked the first time it is met; a later one matches its bytes exactly.
        QString key = keyVocabulary().find(raw, high);
        if (key.isNull()) {
            auto it = _keys.constFind(raw);
            if (it == _keys.constEnd()) {
                if (high && !raw.isValidUtf8()) return nullptr;
                it = _keys.insert(raw, textOf(raw, high));
            }
            key = *it;
        }
        if (!guess) {
            _unguessedKey = std::move(key);
            return &_unguessedKey;
        }
        *guess = Guess{raw, std::move(key), true};
        return &guess->key;
    }
    static constexpr int kGuessDepth = 8;
    static constexpr int kGuessSlots = 32;
    Guess _guesses[kGuessDepth][kGuessSlots];
    static constexpr qsizetype kSharedLength = 64;
    static constexpr int kSharedSlots = 256;
    Shared _shared[kSharedSlots];
    // The stack of elements of the thread, left as the reader found it when it is done (also when
    // it gives up); a stack grown past kKeptElements by a very long reply goes with it.
    struct ElementStack {
        std::vector<QVariant>& elements;
        const size_t base;
        explicit ElementStack(std::vector<QVariant>& stack) : elements(stack), base(stack.size()) {}
        ~ElementStack() {
            elements.resize(base);
            if (base == 0 && elements.capacity() > kKeptElements) std::vector<QVariant>().swap(elements);
        }
    };
    static constexpr size_t kKeptElements = 4096;
    static std::vector<QVariant>& threadElements() {
        thread_local std::vector<QVariant> elements;
        return elements;
    }
    ElementStack _stack{threadElements()};

    const char* _p;
    const char* _end;
    int _depth = 0;
    QHash<QByteArrayView, QString> _keys;
    QString _unguessedKey;
};

}  // namespace

std::optional<QVariantMap> JsonVariantReader::readObject(QByteArrayView body) {
    // Invalid UTF-8 gives nullopt too: outside strings any byte past ASCII breaks the grammar, and
    // each string is checked as it is read.
    return Reader(body).document();
}
