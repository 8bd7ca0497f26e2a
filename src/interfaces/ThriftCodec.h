#pragma once

// The value helpers that the generated Thrift classes share: reading and writing held values on a
// protocol, their description text and their keyed-archive form. Containers nest, so every helper
// is declared for every held form before any is defined.

#include "interfaces/KeyedArchive.h"

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TProtocol.h>
#include <thrift/protocol/TProtocolException.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace thrift_codec {

using ::apache::thrift::protocol::TProtocol;
using ::apache::thrift::protocol::TType;

// The wire type of a held form.
template <class T>
struct WireType;
template <>
struct WireType<bool> {
    static constexpr TType value = ::apache::thrift::protocol::T_BOOL;
};
template <>
struct WireType<int8_t> {
    static constexpr TType value = ::apache::thrift::protocol::T_BYTE;
};
template <>
struct WireType<int16_t> {
    static constexpr TType value = ::apache::thrift::protocol::T_I16;
};
template <>
struct WireType<int32_t> {
    static constexpr TType value = ::apache::thrift::protocol::T_I32;
};
template <>
struct WireType<int64_t> {
    static constexpr TType value = ::apache::thrift::protocol::T_I64;
};
template <>
struct WireType<double> {
    static constexpr TType value = ::apache::thrift::protocol::T_DOUBLE;
};
template <>
struct WireType<std::string> {
    static constexpr TType value = ::apache::thrift::protocol::T_STRING;
};
template <class T>
struct WireType<std::shared_ptr<T>> {
    static constexpr TType value = ::apache::thrift::protocol::T_STRUCT;
};
template <class E>
struct WireType<std::vector<E>> {
    static constexpr TType value = ::apache::thrift::protocol::T_LIST;
};
template <class E, class C>
struct WireType<std::set<E, C>> {
    static constexpr TType value = ::apache::thrift::protocol::T_SET;
};
template <class K, class V, class C>
struct WireType<std::map<K, V, C>> {
    static constexpr TType value = ::apache::thrift::protocol::T_MAP;
};

// A container reserves at most this many elements ahead; a larger count from the wire grows as
// the elements arrive, so a forged count cannot make one huge allocation.
constexpr uint32_t kMaxReserve = 4096;

// The structures of one list or set are made in blocks of at most this many bytes (and at most
// kMaxReserve elements), not one allocation each.
constexpr std::size_t kMaxBlockBytes = 64 * 1024;

template <class T>
struct IsHeldStructure : std::false_type {};
template <class T>
struct IsHeldStructure<std::shared_ptr<T>> : std::true_type {};

// Hands out the structures read from one list or set. A block is a vector reserved once and never
// grown past its capacity, so its elements stay where they are; each element goes out as a
// shared_ptr that shares the block's ownership (the aliasing constructor). Callers see the same
// distinct objects as before: each can be changed or replaced on its own, and an element that is
// still held keeps its block, siblings included, until it is let go.
template <class T>
class StructureBlocks {
public:
    explicit StructureBlocks(uint32_t count) : _left(count) {}

    std::shared_ptr<T> next() {
        if (!_block || _block->size() == _block->capacity()) {
            constexpr std::size_t perBlock =
                std::max<std::size_t>(1, std::min<std::size_t>(kMaxReserve, kMaxBlockBytes / sizeof(T)));
            _block = std::make_shared<std::vector<T>>();
            _block->reserve(std::min<std::size_t>(std::max<uint32_t>(_left, 1), perBlock));
        }
        if (_left > 0) --_left;
        T& element = _block->emplace_back();
        return std::shared_ptr<T>(_block, &element);
    }

private:
    std::shared_ptr<std::vector<T>> _block;
    uint32_t _left;
};

// ---- declarations ----

inline uint32_t read(TProtocol* p, bool& v) { return p->readBool(v); }
inline uint32_t read(TProtocol* p, int8_t& v) { return p->readByte(v); }
inline uint32_t read(TProtocol* p, int16_t& v) { return p->readI16(v); }
inline uint32_t read(TProtocol* p, int32_t& v) { return p->readI32(v); }
inline uint32_t read(TProtocol* p, int64_t& v) { return p->readI64(v); }
inline uint32_t read(TProtocol* p, double& v) { return p->readDouble(v); }
inline uint32_t read(TProtocol* p, std::string& v) { return p->readString(v); }
template <class T>
uint32_t read(TProtocol* p, std::shared_ptr<T>& v);
template <class E>
uint32_t read(TProtocol* p, std::vector<E>& v);
template <class E, class C>
uint32_t read(TProtocol* p, std::set<E, C>& v);
template <class K, class V, class C>
uint32_t read(TProtocol* p, std::map<K, V, C>& v);

inline uint32_t write(TProtocol* p, bool v) { return p->writeBool(v); }
inline uint32_t write(TProtocol* p, int8_t v) { return p->writeByte(v); }
inline uint32_t write(TProtocol* p, int16_t v) { return p->writeI16(v); }
inline uint32_t write(TProtocol* p, int32_t v) { return p->writeI32(v); }
inline uint32_t write(TProtocol* p, int64_t v) { return p->writeI64(v); }
inline uint32_t write(TProtocol* p, double v) { return p->writeDouble(v); }
inline uint32_t write(TProtocol* p, const std::string& v) { return p->writeString(v); }
template <class T>
uint32_t write(TProtocol* p, const std::shared_ptr<T>& v);
template <class E>
uint32_t write(TProtocol* p, const std::vector<E>& v);
template <class E, class C>
uint32_t write(TProtocol* p, const std::set<E, C>& v);
template <class K, class V, class C>
uint32_t write(TProtocol* p, const std::map<K, V, C>& v);

void describe(std::string& out, bool v);
void describe(std::string& out, int8_t v);
void describe(std::string& out, int16_t v);
void describe(std::string& out, int32_t v);
void describe(std::string& out, int64_t v);
void describe(std::string& out, double v);
void describe(std::string& out, const std::string& v);
void describeNull(std::string& out);
template <class T>
void describe(std::string& out, const std::optional<T>& v);
template <class T>
void describe(std::string& out, const std::shared_ptr<T>& v);
template <class E>
void describe(std::string& out, const std::vector<E>& v);
template <class E, class C>
void describe(std::string& out, const std::set<E, C>& v);
template <class K, class V, class C>
void describe(std::string& out, const std::map<K, V, C>& v);

inline KeyedArchive::Value toArchive(bool v) { return KeyedArchive::Value::fromBool(v); }
inline KeyedArchive::Value toArchive(int8_t v) { return KeyedArchive::Value::fromInt32(v); }
inline KeyedArchive::Value toArchive(int16_t v) { return KeyedArchive::Value::fromInt32(v); }
inline KeyedArchive::Value toArchive(int32_t v) { return KeyedArchive::Value::fromInt32(v); }
inline KeyedArchive::Value toArchive(int64_t v) { return KeyedArchive::Value::fromInt64(v); }
inline KeyedArchive::Value toArchive(double v) { return KeyedArchive::Value::fromDouble(v); }
inline KeyedArchive::Value toArchive(const std::string& v) { return KeyedArchive::Value::fromText(v); }
template <class T>
KeyedArchive::Value toArchive(const std::optional<T>& v);
template <class T>
KeyedArchive::Value toArchive(const std::shared_ptr<T>& v);
template <class E>
KeyedArchive::Value toArchive(const std::vector<E>& v);
template <class E, class C>
KeyedArchive::Value toArchive(const std::set<E, C>& v);
template <class K, class V, class C>
KeyedArchive::Value toArchive(const std::map<K, V, C>& v);

inline void fromArchive(const KeyedArchive::Value& a, bool& v) { v = a.toBool(); }
inline void fromArchive(const KeyedArchive::Value& a, int8_t& v) { v = static_cast<int8_t>(a.toInt64()); }
inline void fromArchive(const KeyedArchive::Value& a, int16_t& v) { v = static_cast<int16_t>(a.toInt64()); }
inline void fromArchive(const KeyedArchive::Value& a, int32_t& v) { v = a.toInt32(); }
inline void fromArchive(const KeyedArchive::Value& a, int64_t& v) { v = a.toInt64(); }
inline void fromArchive(const KeyedArchive::Value& a, double& v) { v = a.toDouble(); }
inline void fromArchive(const KeyedArchive::Value& a, std::string& v) { v = a.toText(); }
template <class T>
void fromArchive(const KeyedArchive::Value& a, std::optional<T>& v);
template <class T>
void fromArchive(const KeyedArchive::Value& a, std::shared_ptr<T>& v);
template <class E>
void fromArchive(const KeyedArchive::Value& a, std::vector<E>& v);
template <class E, class C>
void fromArchive(const KeyedArchive::Value& a, std::set<E, C>& v);
template <class K, class V, class C>
void fromArchive(const KeyedArchive::Value& a, std::map<K, V, C>& v);

// The exception that a call raises when its reply holds neither a result nor a declared exception:
// MISSING_RESULT with "<method> failed: unknown result".
[[noreturn]] void throwMissingResult(const char* method);

// ---- reading and writing ----

template <class T>
uint32_t read(TProtocol* p, std::shared_ptr<T>& v) {
    v = std::make_shared<T>();
    return v->read(p);
}

template <class E>
uint32_t read(TProtocol* p, std::vector<E>& v) {
    TType elemType;
    uint32_t count = 0;
    uint32_t xfer = p->readListBegin(elemType, count);
    v.clear();
    v.reserve(std::min(count, kMaxReserve));
    if constexpr (IsHeldStructure<E>::value) {
        StructureBlocks<typename E::element_type> blocks(count);
        for (uint32_t i = 0; i < count; ++i) {
            E e = blocks.next();
            xfer += e->read(p);
            v.push_back(std::move(e));
        }
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            E e{};
            xfer += read(p, e);
            v.push_back(std::move(e));
        }
    }
    return xfer + p->readListEnd();
}

template <class E, class C>
uint32_t read(TProtocol* p, std::set<E, C>& v) {
    TType elemType;
    uint32_t count = 0;
    uint32_t xfer = p->readSetBegin(elemType, count);
    v.clear();
    if constexpr (IsHeldStructure<E>::value) {
        StructureBlocks<typename E::element_type> blocks(count);
        for (uint32_t i = 0; i < count; ++i) {
            E e = blocks.next();
            xfer += e->read(p);
            v.insert(v.end(), std::move(e));
        }
    } else {
        // A set written from a sorted set arrives in order: the end is then the right place, found
        // with one comparison; any other order falls back to the usual search.
        for (uint32_t i = 0; i < count; ++i) {
            E e{};
            xfer += read(p, e);
            v.insert(v.end(), std::move(e));
        }
    }
    return xfer + p->readSetEnd();
}

template <class K, class V, class C>
uint32_t read(TProtocol* p, std::map<K, V, C>& v) {
    TType keyType;
    TType valueType;
    uint32_t count = 0;
    uint32_t xfer = p->readMapBegin(keyType, valueType, count);
    v.clear();
    for (uint32_t i = 0; i < count; ++i) {
        K key{};
        xfer += read(p, key);
        // Keys written from a sorted map arrive in order: the end is then the right place, found
        // with one comparison; any other order falls back to the usual search. The value is read
        // in place, so a repeated key keeps the later value.
        auto at = v.try_emplace(v.end(), std::move(key));
        xfer += read(p, at->second);
    }
    return xfer + p->readMapEnd();
}

template <class T>
uint32_t write(TProtocol* p, const std::shared_ptr<T>& v) {
    if (v) return v->write(p);
    // A null element inside a container goes out as an empty structure, keeping the count true.
    uint32_t xfer = p->writeStructBegin("");
    xfer += p->writeFieldStop();
    return xfer + p->writeStructEnd();
}

template <class E>
uint32_t write(TProtocol* p, const std::vector<E>& v) {
    uint32_t xfer = p->writeListBegin(WireType<E>::value, static_cast<uint32_t>(v.size()));
    for (const auto& e : v) xfer += write(p, static_cast<const E&>(e));
    return xfer + p->writeListEnd();
}

template <class E, class C>
uint32_t write(TProtocol* p, const std::set<E, C>& v) {
    uint32_t xfer = p->writeSetBegin(WireType<E>::value, static_cast<uint32_t>(v.size()));
    for (const auto& e : v) xfer += write(p, e);
    return xfer + p->writeSetEnd();
}

template <class K, class V, class C>
uint32_t write(TProtocol* p, const std::map<K, V, C>& v) {
    uint32_t xfer = p->writeMapBegin(WireType<K>::value, WireType<V>::value, static_cast<uint32_t>(v.size()));
    for (const auto& [key, value] : v) {
        xfer += write(p, key);
        xfer += write(p, value);
    }
    return xfer + p->writeMapEnd();
}

// ---- description ----

template <class T>
void describe(std::string& out, const std::optional<T>& v) {
    if (v)
        describe(out, *v);
    else
        describeNull(out);
}

template <class T>
void describe(std::string& out, const std::shared_ptr<T>& v) {
    if (v)
        out += v->description();
    else
        describeNull(out);
}

template <class E>
void describe(std::string& out, const std::vector<E>& v) {
    out += '[';
    bool first = true;
    for (const auto& e : v) {
        if (!first) out += ", ";
        first = false;
        describe(out, static_cast<const E&>(e));
    }
    out += ']';
}

template <class E, class C>
void describe(std::string& out, const std::set<E, C>& v) {
    out += '{';
    bool first = true;
    for (const auto& e : v) {
        if (!first) out += ", ";
        first = false;
        describe(out, e);
    }
    out += '}';
}

template <class K, class V, class C>
void describe(std::string& out, const std::map<K, V, C>& v) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : v) {
        if (!first) out += ", ";
        first = false;
        describe(out, key);
        out += ": ";
        describe(out, value);
    }
    out += '}';
}

// ---- keyed archive ----

template <class T>
KeyedArchive::Value toArchive(const std::optional<T>& v) {
    return v ? toArchive(*v) : KeyedArchive::Value();
}

template <class T>
KeyedArchive::Value toArchive(const std::shared_ptr<T>& v) {
    if (!v) return KeyedArchive::Value();
    KeyedArchive nested;
    v->encodeWithCoder(nested);
    return KeyedArchive::Value::fromArchive(std::move(nested));
}

template <class E>
KeyedArchive::Value toArchive(const std::vector<E>& v) {
    KeyedArchive::Array a;
    a.reserve(v.size());
    for (const auto& e : v) a.push_back(toArchive(static_cast<const E&>(e)));
    return KeyedArchive::Value::fromArray(std::move(a));
}

template <class E, class C>
KeyedArchive::Value toArchive(const std::set<E, C>& v) {
    KeyedArchive::Array a;
    a.reserve(v.size());
    for (const auto& e : v) a.push_back(toArchive(e));
    return KeyedArchive::Value::fromArray(std::move(a));
}

template <class K, class V, class C>
KeyedArchive::Value toArchive(const std::map<K, V, C>& v) {
    KeyedArchive::Dictionary d;
    d.reserve(v.size());
    for (const auto& [key, value] : v) d.emplace_back(toArchive(key), toArchive(value));
    return KeyedArchive::Value::fromDictionary(std::move(d));
}

template <class T>
void fromArchive(const KeyedArchive::Value& a, std::optional<T>& v) {
    if (a.isNull()) {
        v.reset();
        return;
    }
    fromArchive(a, v.emplace());
}

template <class T>
void fromArchive(const KeyedArchive::Value& a, std::shared_ptr<T>& v) {
    const KeyedArchive* nested = a.archive();
    v = nested ? T::initWithCoder(*nested) : nullptr;
}

template <class E>
void fromArchive(const KeyedArchive::Value& a, std::vector<E>& v) {
    v.clear();
    v.reserve(a.array().size());
    for (const auto& item : a.array()) {
        E e{};
        fromArchive(item, e);
        v.push_back(std::move(e));
    }
}

template <class E, class C>
void fromArchive(const KeyedArchive::Value& a, std::set<E, C>& v) {
    v.clear();
    for (const auto& item : a.array()) {
        E e{};
        fromArchive(item, e);
        v.insert(std::move(e));
    }
}

template <class K, class V, class C>
void fromArchive(const KeyedArchive::Value& a, std::map<K, V, C>& v) {
    v.clear();
    for (const auto& [keyItem, valueItem] : a.dictionary()) {
        K key{};
        fromArchive(keyItem, key);
        V value{};
        fromArchive(valueItem, value);
        v.insert_or_assign(std::move(key), std::move(value));
    }
}

}  // namespace thrift_codec
