/*
 * Stores typed values under string keys and converts the whole set to bytes and back. In memory,
 * entries sit in a vector in the order their keys first came, with an index from key to position;
 * getters convert leniently and return a neutral value when the key or kind does not fit. For
 * storage, writeArchive() and writeValue() call each other down the tree, and readArchive() and
 * readValue() mirror them step by step, so any change to one side's layout needs the same change
 * on the other. Reading reports malformed input by returning false up to fromByteArray(), which
 * then returns nothing.
 */
#include "interfaces/KeyedArchive.h"

#include <cmath>
#include <cstring>

namespace {

// Getters hand out references to these three when they have nothing to return, so they must
// outlive every caller's use.
const KeyedArchive::Value kNullValue;
const KeyedArchive::Array kEmptyArray;
const KeyedArchive::Dictionary kEmptyDictionary;

// The stored form: a magic word, then the root archive. An archive is a count and per entry a
// length-prefixed key and a value; a value is a kind byte and its payload, little-endian.
constexpr char kMagic[4] = {'K', 'A', 'R', '1'};
// Bounds the recursion of the readers, so that deeply nested input fails instead of exhausting the
// stack. A nested archive uses two levels: the root is at 0, its values at 1, an archive held by
// one of them at 2 and that archive's values at 3.
constexpr int kMaxDepth = 64;

// Writes the lowest byte first whatever the machine's own byte order: 0x01020304 becomes 04 03 02
// 01.
void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void putU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void putText(std::string& out, const std::string& s) {
    putU32(out, static_cast<uint32_t>(s.size()));
    out += s;
}

// A cursor over bytes it does not own; the buffer must outlive it. The position never passes the
// size, which keeps the subtraction _size - _pos from wrapping. A failed read may already have
// consumed a length, so the caller has to give up rather than try something else.
class Reader {
public:
    Reader(const char* data, size_t size) : _data(data), _size(size) {}
    bool u8(uint8_t& v) {
        if (_pos + 1 > _size) return false;
        v = static_cast<uint8_t>(_data[_pos++]);
        return true;
    }
    bool u32(uint32_t& v) {
        if (_pos + 4 > _size) return false;
        v = 0;
        // The step through uint8_t matters where char is signed: a byte of 0xff would otherwise
        // widen to all ones and spoil the higher bytes.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(_data[_pos++])) << (8 * i);
        return true;
    }
    bool u64(uint64_t& v) {
        if (_pos + 8 > _size) return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<uint64_t>(static_cast<uint8_t>(_data[_pos++])) << (8 * i);
        return true;
    }
    bool text(std::string& s) {
        uint32_t n = 0;
        // Comparing with the remainder avoids adding an unchecked length to the position, a sum
        // that could wrap where size_t has 32 bits.
        if (!u32(n) || n > _size - _pos) return false;
        s.assign(_data + _pos, n);
        _pos += n;
        return true;
    }
    // A count of items each at least one byte long cannot exceed what is left.
    bool count(uint32_t& n) { return u32(n) && n <= _size - _pos; }
    bool atEnd() const { return _pos == _size; }

private:
    const char* _data;
    size_t _size;
    size_t _pos = 0;
};

// Declared ahead because values can contain archives and archives contain values.
void writeArchive(std::string& out, const KeyedArchive& archive);
bool readArchive(Reader& in, KeyedArchive& archive, int depth);

void writeValue(std::string& out, const KeyedArchive::Value& v) {
    using Kind = KeyedArchive::Value::Kind;
    // The numeric value of the kind goes into the stored bytes, so renumbering the enumeration
    // would make existing archives unreadable.
    out.push_back(static_cast<char>(v.kind()));
    switch (v.kind()) {
        case Kind::Null:
            break;
        case Kind::Bool:
            out.push_back(v.toBool() ? 1 : 0);
            break;
        case Kind::Integer:
            putU32(out, static_cast<uint32_t>(v.toInt32()));
            break;
        case Kind::Int64:
            putU64(out, static_cast<uint64_t>(v.toInt64()));
            break;
        case Kind::Double: {
            double d = v.toDouble();
            uint64_t bits;
            // Copies the bit pattern unchanged, so the exact double comes back, including negative
            // zero.
            std::memcpy(&bits, &d, sizeof bits);
            putU64(out, bits);
            break;
        }
        case Kind::Text:
            putText(out, v.toText());
            break;
        case Kind::Array:
            putU32(out, static_cast<uint32_t>(v.array().size()));
            for (const auto& e : v.array()) writeValue(out, e);
            break;
        case Kind::Dictionary:
            putU32(out, static_cast<uint32_t>(v.dictionary().size()));
            for (const auto& [key, value] : v.dictionary()) {
                writeValue(out, key);
                writeValue(out, value);
            }
            break;
        case Kind::Archive:
            writeArchive(out, *v.archive());
            break;
    }
}

// Assigns v only when the whole value was read; on failure the caller's value is untouched.
bool readValue(Reader& in, KeyedArchive::Value& v, int depth) {
    using Kind = KeyedArchive::Value::Kind;
    using Value = KeyedArchive::Value;
    if (depth > kMaxDepth) return false;
    uint8_t kind = 0;
    if (!in.u8(kind)) return false;
    switch (static_cast<Kind>(kind)) {
        case Kind::Null:
            v = Value();
            return true;
        case Kind::Bool: {
            uint8_t b = 0;
            if (!in.u8(b)) return false;
            v = Value::fromBool(b != 0);
            return true;
        }
        case Kind::Integer: {
            uint32_t n = 0;
            if (!in.u32(n)) return false;
            v = Value::fromInt32(static_cast<int32_t>(n));
            return true;
        }
        case Kind::Int64: {
            uint64_t n = 0;
            if (!in.u64(n)) return false;
            v = Value::fromInt64(static_cast<int64_t>(n));
            return true;
        }
        case Kind::Double: {
            uint64_t bits = 0;
            if (!in.u64(bits)) return false;
            double d;
            std::memcpy(&d, &bits, sizeof d);
            v = Value::fromDouble(d);
            return true;
        }
        case Kind::Text: {
            std::string s;
            if (!in.text(s)) return false;
            v = Value::fromText(std::move(s));
            return true;
        }
        case Kind::Array: {
            uint32_t n = 0;
            if (!in.count(n)) return false;
            KeyedArchive::Array a;
            // The count was checked against the bytes left, which bounds this reservation: a count
            // of 1000000 with 20 bytes remaining has already failed.
            a.reserve(n);
            for (uint32_t i = 0; i < n; ++i) {
                Value e;
                if (!readValue(in, e, depth + 1)) return false;
                a.push_back(std::move(e));
            }
            v = Value::fromArray(std::move(a));
            return true;
        }
        case Kind::Dictionary: {
            uint32_t n = 0;
            // An entry takes at least two bytes, a kind each for key and value, so this check is
            // looser than for arrays; a count that is still too high fails inside the loop.
            if (!in.count(n)) return false;
            KeyedArchive::Dictionary d;
            d.reserve(n);
            for (uint32_t i = 0; i < n; ++i) {
                Value key;
                Value value;
                if (!readValue(in, key, depth + 1) || !readValue(in, value, depth + 1)) return false;
                d.emplace_back(std::move(key), std::move(value));
            }
            v = Value::fromDictionary(std::move(d));
            return true;
        }
        case Kind::Archive: {
            KeyedArchive nested;
            if (!readArchive(in, nested, depth + 1)) return false;
            v = Value::fromArchive(std::move(nested));
            return true;
        }
    }
    // A kind byte that matches no enumerator falls through the switch and is refused here.
    return false;
}

void writeArchive(std::string& out, const KeyedArchive& archive) {
    // The keys come in insertion order, so the same sequence of entries gives the same bytes.
    const auto keys = archive.keys();
    putU32(out, static_cast<uint32_t>(keys.size()));
    for (const auto& key : keys) {
        putText(out, key);
        writeValue(out, archive.decodeObject(key));
    }
}

// On failure the archive may already hold the entries read before the bad one, so callers must
// discard it.
bool readArchive(Reader& in, KeyedArchive& archive, int depth) {
    if (depth > kMaxDepth) return false;
    uint32_t n = 0;
    if (!in.count(n)) return false;
    for (uint32_t i = 0; i < n; ++i) {
        std::string key;
        KeyedArchive::Value value;
        if (!in.text(key) || !readValue(in, value, depth + 1)) return false;
        archive.encodeObject(key, std::move(value));
    }
    return true;
}

}  // namespace

// The 8 is the position of the archive pointer in Storage and has to agree with std::get<8> in
// archive(); the same holds for the other numbered accesses below. Copies of the value share one
// nested archive, which is const and so cannot change under any of them.
KeyedArchive::Value KeyedArchive::Value::fromArchive(KeyedArchive v) {
    return Value(Storage(std::in_place_index<8>, std::make_shared<const KeyedArchive>(std::move(v))));
}

bool KeyedArchive::Value::toBool() const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<1>(_storage);
        case Kind::Integer:
        case Kind::Int64:
            return toInt64() != 0;
        case Kind::Double:
            // Compared directly instead of through toInt64(), which would cut 0.5 down to 0 and
            // make it false.
            return std::get<4>(_storage) != 0;
        default:
            return false;
    }
}

int64_t KeyedArchive::Value::toInt64() const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<1>(_storage) ? 1 : 0;
        case Kind::Integer:
            return std::get<2>(_storage);
        case Kind::Int64:
            return std::get<3>(_storage);
        case Kind::Double: {
            // Out of range (or not a number) the conversion would be undefined: 0 instead.
            const double number = std::get<4>(_storage);
            // The bounds are 2^63 and -2^63. The upper one is excluded because the largest int64_t
            // is 2^63 - 1, while the lower one is itself a valid result. Inside the range the
            // fraction is dropped: 2.9 gives 2 and -2.9 gives -2.
            if (!std::isfinite(number) || number >= 9223372036854775808.0 ||
                number < -9223372036854775808.0) {
                return 0;
            }
            return static_cast<int64_t>(number);
        }
        default:
            return 0;
    }
}

double KeyedArchive::Value::toDouble() const {
    if (kind() == Kind::Double) return std::get<4>(_storage);
    // Covers booleans and both integer kinds, and gives 0 for the rest. Integers beyond 2^53 may
    // be rounded.
    return static_cast<double>(toInt64());
}

std::string KeyedArchive::Value::toText() const {
    return kind() == Kind::Text ? std::get<5>(_storage) : std::string();
}

const KeyedArchive::Array& KeyedArchive::Value::array() const {
    return kind() == Kind::Array ? std::get<6>(_storage) : kEmptyArray;
}

const KeyedArchive::Dictionary& KeyedArchive::Value::dictionary() const {
    return kind() == Kind::Dictionary ? std::get<7>(_storage) : kEmptyDictionary;
}

// The pointer is borrowed: it stays valid while some copy of the value still holds the archive.
// Any other kind gives null.
const KeyedArchive* KeyedArchive::Value::archive() const {
    return kind() == Kind::Archive ? std::get<8>(_storage).get() : nullptr;
}

// Replacing a value keeps the key's place: setting a, b and then a again leaves the order a, b
// with the second value for a. The index stores positions, so removing or reordering entries would
// require rebuilding it.
void KeyedArchive::set(const std::string& key, Value v) {
    auto it = _index.find(key);
    if (it != _index.end()) {
        _entries[it->second].second = std::move(v);
        return;
    }
    // Must come before the append, since the current size is the position the new entry will get.
    _index.emplace(key, _entries.size());
    _entries.emplace_back(key, std::move(v));
}

// A null string is stored as a Null value and an empty one as empty text, so decodeString() can
// give back the same distinction.
void KeyedArchive::encodeString(const std::string& key, const QString& v) {
    set(key, v.isNull() ? Value() : Value::fromText(v.toStdString()));
}

// A key stored with a Null value counts as contained, which decodeObject() alone cannot tell from
// a missing key.
bool KeyedArchive::containsValueForKey(const std::string& key) const { return _index.count(key) != 0; }

// The reference points into the entry vector; adding a new key may move the entries, so copy the
// value if it is needed after that.
const KeyedArchive::Value& KeyedArchive::decodeObject(const std::string& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? kNullValue : _entries[it->second].second;
}

bool KeyedArchive::decodeBool(const std::string& key) const { return decodeObject(key).toBool(); }

int32_t KeyedArchive::decodeInt32(const std::string& key) const { return decodeObject(key).toInt32(); }

int64_t KeyedArchive::decodeInt64(const std::string& key) const { return decodeObject(key).toInt64(); }

double KeyedArchive::decodeDouble(const std::string& key) const { return decodeObject(key).toDouble(); }

QString KeyedArchive::decodeString(const std::string& key) const {
    const Value& v = decodeObject(key);
    if (v.kind() != Value::Kind::Text) return QString();
    const std::string text = v.toText();
    // Passing the size keeps zero bytes inside the text from ending it early.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::vector<std::string> KeyedArchive::keys() const {
    std::vector<std::string> out;
    out.reserve(_entries.size());
    for (const auto& entry : _entries) out.push_back(entry.first);
    return out;
}

QByteArray KeyedArchive::toByteArray() const {
    // The size is given because kMagic has no terminating zero.
    std::string out(kMagic, sizeof kMagic);
    writeArchive(out, *this);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

std::optional<KeyedArchive> KeyedArchive::fromByteArray(const QByteArray& bytes) {
    // The length test comes first so that the comparison never reads past a short input.
    if (bytes.size() < static_cast<qsizetype>(sizeof kMagic) ||
        std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    Reader in(bytes.constData() + sizeof kMagic, static_cast<size_t>(bytes.size()) - sizeof kMagic);
    KeyedArchive archive;
    // Bytes left over after the root archive make the input invalid, even if everything before
    // them was read.
    if (!readArchive(in, archive, 0) || !in.atEnd()) return std::nullopt;
    return archive;
}
